#!/usr/bin/env bash
# Installs the Debian package into a minimal Debian 12 root, made with
# mmdebstrap from this machine's own apt sources, exactly as a user of a
# clean machine gets it (`apt install ./kalmeno_*.deb`, recommended packages
# too), and checks it there: both programs on every installed example, the
# examples' README as printed, the window under Xvfb (its WM_CLASS against
# the desktop entry, every page checked for cut captions in the fonts the
# root has, pictures of the pages), then that purging it leaves nothing.
# Everything, the root included, stays in build/clean-root.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS

bash scripts/package.sh >/dev/null
deb=$(ls build/package/kalmeno_*.deb)
work=$PWD/build/clean-root
rm -rf "$work"
mkdir -p "$work/tmp" "$work/result"

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi

# The machine's Debian 12 sources (third-party ones are left out).
sources=()
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    if [ -f "$file" ] && grep -Eq '(^|[[:space:]])bookworm(-[a-z]+)?([[:space:]]|$)' "$file"; then
        sources+=("$file")
    fi
done
[ ${#sources[@]} -gt 0 ] || {
    echo "clean root: no apt sources for bookworm on this machine" >&2
    exit 1
}

echo "Checking $deb in a clean Debian 12 root (sources: ${sources[*]})"
# The X server and its tools come with the root; the package comes in
# through apt like any user's, with the root's own apt settings: mmdebstrap's
# own (no recommended packages) are dropped first, as a Debian system has
# none of them. A root thrown away needs no fsync from dpkg, and a lost
# download is retried. The window there runs on Xvfb, whatever platform the
# tests before chose for Qt.
"${as_root[@]}" env TMPDIR="$work/tmp" mmdebstrap --quiet --mode=root --variant=apt \
    --include=xvfb,xauth,x11-utils \
    --dpkgopt=force-unsafe-io --aptopt='Acquire::Retries "3"' \
    --customize-hook=': >"$1/etc/apt/apt.conf.d/00mmdebstrap"' \
    --customize-hook="upload $deb /tmp/$(basename "$deb")" \
    --customize-hook="upload scripts/package-clean-root-inside.sh /tmp/check.sh" \
    --customize-hook="chroot \"\$1\" env -u APT_CONFIG -u QT_QPA_PLATFORM bash /tmp/check.sh /tmp/$(basename "$deb") /tmp/kalmeno-check" \
    --customize-hook="sync-out /tmp/kalmeno-check $work/result" \
    bookworm /dev/null "${sources[@]}"

result=$work/result
echo "Fonts in the root: $(tr '\n' ' ' <"$result/font-packages")"
grep '^font:' "$result/captions" || true
echo "Window: $(cat "$result/xprop" 2>/dev/null)"
echo "Pages: $result/page1.png .. page4.png"
echo "Still installed after the purge: $(tr '\n' ' ' <"$result/packages-left")"
echo "Left by those: $(wc -l <"$result/other-leftovers") paths (see $result/other-leftovers)"
echo "clean root: $(( (SECONDS - start) / 60 )) min $(( (SECONDS - start) % 60 )) s"
if [ -s "$result/failures" ]; then
    sed 's/^/clean root: /' "$result/failures" >&2
    exit 1
fi
echo "clean root: $deb installs, works and purges cleanly"
