#!/usr/bin/env bash
# Runs inside the minimal Debian 12 root of scripts/package-clean-root.sh:
# installs the package as a user would, uses both programs and the window,
# then purges it. Every failure is one line in $out/failures; the pictures of
# the window's pages and the logs go to $out as well.
set -uo pipefail
deb=$1
out=$2
mkdir -p "$out"
: >"$out/failures"
export DEBIAN_FRONTEND=noninteractive
export HOME=/tmp/kalmeno-home
mkdir -p "$HOME"

fail() {
    echo "$*" >>"$out/failures"
}

# Every path of the root a package can own, to compare before and after.
root_paths() {
    find / -xdev \( -path /tmp -o -path /proc -o -path /sys -o -path /dev -o -path /run \
        -o -path /var/log -o -path /var/cache/apt -o -path /var/lib/apt \
        -o -path /var/cache/debconf -o -path /var/lib/dpkg \) -prune -o -print | sort
}

root_paths >"$out/paths-before"
dpkg-query -W -f='${Package}\n' | sort >"$out/packages-before"
if ! apt-get install -y "$deb" >"$out/apt-install.log" 2>&1; then
    fail "apt install of $deb failed (see apt-install.log)"
    exit 0
fi
dpkg -L kalmeno >"$out/package-files"
dpkg-query -W -f='${Package}\n' | grep -E '^fonts-' >"$out/font-packages"
version=$(dpkg-query -W -f='${Version}' kalmeno)

# Both programs, on every installed example and as the examples' README
# prints them.
[ "$(env -u DISPLAY kalmeno --version)" = "kalmeno (Kalmeno) $version" ] ||
    fail "kalmeno --version does not answer \"kalmeno (Kalmeno) $version\""
for example in /usr/share/kalmeno/examples/*.ini; do
    if ! kalmeno-calc "$example" >"$out/report-$(basename "$example" .ini).txt" 2>&1; then
        fail "kalmeno-calc failed on $example"
    elif ! grep -q 'Расчеты' "$out/report-$(basename "$example" .ini).txt"; then
        fail "kalmeno-calc printed no report for $example"
    fi
done
readme=/usr/share/doc/kalmeno/examples/README.md
commands=$(sed -n '/^```/,/^```/{/^```/d;p}' "$readme")
[ -n "$commands" ] || fail "$readme shows no commands"
mkdir -p /tmp/readme-run
while IFS= read -r command; do
    (cd /tmp/readme-run && bash -c "$command") >/dev/null 2>&1 ||
        fail "the command \"$command\" of $readme fails"
done <<<"$commands"

# The window on the installed demo: its class as the desktop entry names it,
# then every page checked for cut captions in the fonts this root has.
desktop=/usr/share/applications/org.kalmeno.Kalmeno.desktop
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$wm_class" ] || fail "$desktop has no StartupWMClass"
xvfb-run -a -s '-screen 0 1024x768x24' bash -c '
    out=$1
    kalmeno /usr/share/kalmeno/examples/demo.ini >"$out/window.log" 2>&1 &
    pid=$!
    for _ in $(seq 100); do
        window=$(xwininfo -root -tree | grep -o "^ *0x[0-9a-f]* \"[^\"]*\": (\"kalmeno\" \"[^\"]*\")" | head -n 1)
        [ -n "$window" ] && break
        sleep 0.2
    done
    [ -n "$window" ] && xprop -id "$(awk "{print \$1}" <<<"$window")" WM_CLASS >"$out/xprop"
    kill "$pid"
    wait "$pid"
    kalmeno --check-captions "$out" /usr/share/kalmeno/examples/demo.ini >"$out/captions" 2>&1
    echo $? >"$out/captions-status"
' check "$out" >"$out/xvfb.log" 2>&1
if ! grep -q "WM_CLASS(STRING) = \"kalmeno\", \"$wm_class\"" "$out/xprop" 2>/dev/null; then
    fail "the window's WM_CLASS is not (\"kalmeno\", \"$wm_class\") of $desktop: $(cat "$out/xprop" 2>/dev/null || echo 'no window found')"
fi
if [ "$(cat "$out/captions-status" 2>/dev/null)" != 0 ]; then
    fail "the window cuts captions: $(grep -v '^font:' "$out/captions" 2>/dev/null | tr '\n' ';')"
fi
for page in 1 2 3 4; do
    [ -s "$out/page$page.png" ] || fail "no picture of page $page"
done

# Purged, nothing of Kalmeno stays: no file of the package, no path that
# names it, and dpkg has forgotten it. Other packages' leftovers (what
# required packages such as mount and the scripts of systemd leave) are
# listed in other-leftovers, not failures.
dpkg-query -W -f='${Package}\n' | sort >"$out/packages-installed"
apt-get purge -y kalmeno >"$out/apt-purge.log" 2>&1 || fail "apt purge kalmeno failed"
apt-get autoremove --purge -y >>"$out/apt-purge.log" 2>&1 || fail "apt autoremove --purge failed"
dpkg-query -W kalmeno >/dev/null 2>&1 && fail "dpkg still knows kalmeno after the purge"
while IFS= read -r path; do
    [ -e "$path" ] && ! grep -qxF "$path" "$out/paths-before" && fail "left after purge: $path"
done <"$out/package-files"
root_paths >"$out/paths-after"
comm -13 "$out/paths-before" "$out/paths-after" >"$out/other-leftovers"
grep -i kalmeno "$out/other-leftovers" | while IFS= read -r path; do
    fail "left after purge: $path"
done
find /var/lib/dpkg /var/cache/debconf -iname '*kalmeno*' | while IFS= read -r path; do
    fail "left after purge: $path"
done
dpkg-query -W -f='${Package}\n' | sort | comm -13 "$out/packages-before" - >"$out/packages-left"
exit 0
