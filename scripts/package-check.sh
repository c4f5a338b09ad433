#!/usr/bin/env bash
# Builds the Debian package and checks it as a user's machine would see it:
# its files, its dependencies, the debug package and the hardening of the
# programs, the desktop entry, the AppStream metainfo, lintian, and both
# programs run from the unpacked package. scripts/package-clean-root.sh
# installs it into a clean Debian 12 root.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/package.sh
deb=$(ls build/package/kalmeno_*.deb)
dbgsym=$(ls build/package/kalmeno-dbgsym_*.ddeb)
echo "Checking $deb"
root=$(mktemp -d)
debug_root=$(mktemp -d)
trap 'rm -rf "$root" "$debug_root"' EXIT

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

# Dependencies: the toolkit's libraries come from the binaries; libqt6gui6
# holds the X11 platform plugin (qt6-qpa-plugins only VNC and TUIO). The
# font the layout is made for and the toolkit's Russian texts are
# recommended, with no alternative a clean machine already has.
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
for needed in libqt6widgets6 libqt6printsupport6 libqt6gui6 libqt6core6 libc6; do
    grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed"
done
if command -v dpkg-query >/dev/null && dpkg-query -W libqt6gui6 >/dev/null 2>&1; then
    dpkg -L libqt6gui6 | grep -q '/platforms/libqxcb\.so$' ||
        fail "libqt6gui6 does not hold the xcb platform plugin"
fi
[ "$recommends" = "fonts-wine, qt6-translations-l10n" ] ||
    fail "Recommends is \"$recommends\", not \"fonts-wine, qt6-translations-l10n\""
[ -z "$(dpkg-deb -f "$deb" Homepage)" ] || fail "the package names a homepage"
if command -v apt-get >/dev/null; then
    apt-get install --simulate --no-install-recommends "./$deb" >/dev/null ||
        fail "apt cannot satisfy the dependencies"
fi
if ldd "$root"/usr/bin/* | grep 'not found'; then
    fail "a library of the programs is missing"
fi

# The programs: stripped, with a debug link to the debug package's file of
# their build ID, immediate binding, no compiler notes.
dpkg-deb -x "$dbgsym" "$debug_root"
for program in "$root"/usr/bin/*; do
    name=$(basename "$program")
    sections=$(readelf -S -W "$program")
    grep -q ' .gnu_debuglink ' <<<"$sections" || fail "$name has no debug link"
    grep -q ' .debug_info ' <<<"$sections" && fail "$name is not stripped"
    grep -q ' .comment ' <<<"$sections" && fail "$name keeps its .comment section"
    readelf -d "$program" | grep -q 'FLAGS.*BIND_NOW' || fail "$name binds lazily"
    id=$(readelf -n "$program" | sed -n 's/.*Build ID: //p')
    [ -s "$debug_root/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" ] ||
        fail "$(basename "$dbgsym") lacks the symbols of $name (build ID $id)"
done

# The changelog and the metainfo's newest release are the newest of NEWS.
news_version=$(grep -m1 -E '^[0-9][^ ]* \(' NEWS | cut -d' ' -f1)
news_date=$(grep -m1 -E '^[0-9][^ ]* \(' NEWS | sed 's/.*(\(.*\))/\1/')
[ "$news_version" = "$(dpkg-deb -f "$deb" Version)" ] ||
    fail "NEWS's newest release $news_version is not the package's version"
zcat "$root/usr/share/doc/kalmeno/changelog.gz" | head -n1 | grep -qF "kalmeno ($news_version)" ||
    fail "the changelog does not start with release $news_version"
grep -qF "<release version=\"$news_version\" date=\"$news_date\">" \
    "$root/usr/share/metainfo/org.kalmeno.Kalmeno.metainfo.xml" ||
    fail "the metainfo lacks release $news_version of $news_date"

desktop-file-validate "$root/usr/share/applications/org.kalmeno.Kalmeno.desktop"
# With the network: the metainfo names no address that could be checked and
# fail.
appstreamcli validate --pedantic "$root/usr/share/metainfo/org.kalmeno.Kalmeno.metainfo.xml"
lintian --fail-on error,warning --display-level '>=warning' "$deb" "$dbgsym"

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
