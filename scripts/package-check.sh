#!/usr/bin/env bash
# Builds the Debian package and checks it as a user's machine would see it:
# its files, its dependencies, the desktop entry, the AppStream metainfo,
# lintian, and both programs run from the unpacked package.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/package.sh
deb=$(ls build/package/kalmeno_*.deb)
echo "Checking $deb"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

fail() {
    echo "package check: $*" >&2
    exit 1
}

# Files a user relies on.
dpkg-deb -x "$deb" "$root"
for path in \
    usr/bin/kalmeno usr/bin/kalmeno-calc \
    usr/share/applications/org.kalmeno.Kalmeno.desktop \
    usr/share/metainfo/org.kalmeno.Kalmeno.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/kalmeno.svg \
    usr/share/icons/hicolor/48x48/apps/kalmeno.png \
    usr/share/icons/hicolor/256x256/apps/kalmeno.png \
    usr/share/man/man1/kalmeno.1.gz usr/share/man/man1/kalmeno-calc.1.gz \
    usr/share/kalmeno/examples/demo.ini \
    usr/share/doc/kalmeno/copyright usr/share/doc/kalmeno/changelog.gz \
    usr/share/doc/kalmeno/guide.md usr/share/doc/kalmeno/images/page1.png; do
    [ -s "$root/$path" ] || fail "missing /$path"
done
manual=$(zcat "$root/usr/share/man/man1/kalmeno-calc.1.gz")
grep -q 'decimal.-separator' <<<"$manual" || fail "the manual page of kalmeno-calc lacks its options"

# Dependencies: the toolkit's libraries come from the binaries, and apt can
# satisfy all of them.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6widgets6 libqt6printsupport6 libqt6core6 qt6-qpa-plugins libc6; do
    grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed"
done
if command -v apt-get >/dev/null; then
    apt-get install --simulate --no-install-recommends "./$deb" >/dev/null ||
        fail "apt cannot satisfy the dependencies"
fi
if ldd "$root"/usr/bin/* | grep 'not found'; then
    fail "a library of the programs is missing"
fi

desktop-file-validate "$root/usr/share/applications/org.kalmeno.Kalmeno.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.kalmeno.Kalmeno.metainfo.xml"
lintian --fail-on error --display-level '>=warning' "$deb"

# Both programs, from the unpacked tree.
version=$(dpkg-deb -f "$deb" Version)
[ "$("$root/usr/bin/kalmeno-calc" --version)" = "kalmeno-calc (Kalmeno) $version" ] ||
    fail "kalmeno-calc --version"
[ "$(env -u DISPLAY "$root/usr/bin/kalmeno" --version)" = "kalmeno (Kalmeno) $version" ] ||
    fail "kalmeno --version"
report=$("$root/usr/bin/kalmeno-calc" "$root/usr/share/kalmeno/examples/demo.ini" \
    --decimal-separator ,) || fail "kalmeno-calc failed on the installed example"
grep -q "Общая длительность ТС получения 1 партии продукта" <<<"$report" ||
    fail "kalmeno-calc did not calculate the installed example"
echo "package check: $deb is fine"
