#!/usr/bin/env bash
# Builds the Debian package build/package/kalmeno_VERSION_ARCH.deb and its
# debug symbols kalmeno-dbgsym_VERSION_ARCH.ddeb: a release build with all of
# Debian's hardening flags (immediate binding too), installed under /usr by
# CPack.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
build=build/package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKALMENO_BUILD_TESTS=OFF -DKALMENO_BUILD_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr \
    "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" \
    "${launcher[@]}" >/dev/null
cmake --build "$build"
rm -f "$build"/kalmeno_*.deb "$build"/kalmeno-dbgsym_*.ddeb
(cd "$build" && cpack -G DEB >/dev/null)

# CPack 3.25 lists the debug files in md5sums by their paths in the build
# folder, makes them executable and leaves out the documentation link that
# Debian's debug packages carry: the debug package is repacked as dh_strip
# would have made it.
ddeb=$(ls "$build"/kalmeno-dbgsym_*.ddeb)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -R "$ddeb" "$tree"
find "$tree/usr/lib/debug" -type f -exec chmod 0644 {} +
mkdir -p "$tree/usr/share/doc"
ln -s kalmeno "$tree/usr/share/doc/kalmeno-dbgsym"
(cd "$tree" && find usr -type f -exec md5sum {} + | sort -k 2 >DEBIAN/md5sums)
dpkg-deb --root-owner-group --build "$tree" "$ddeb" >/dev/null
ls "$build"/kalmeno_*.deb "$build"/kalmeno-dbgsym_*.ddeb
