#!/usr/bin/env bash
# Makes the pictures of docs/guide.md (docs/images/*.png) from the current
# program under a virtual X display: the three input pages with
# examples/demo.ini open, the ends of the reports of demo.ini, no-solution.ini
# and no-apparatus.ini, the help behind the "[?]" of the first caption, and
# the batch-cycle chart of demo.ini as the command line writes it.
# Run it again after a change of the window or the report.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh xvfb xauth xdotool imagemagick
# KALMENO_BUILD names an existing build to take the window from.
build=${KALMENO_BUILD:-build/release}
if [ -z "${KALMENO_BUILD:-}" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DKALMENO_BUILD_TESTS=OFF -DKALMENO_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target kalmeno kalmeno-calc
app=$build/app/kalmeno
out=docs/images
mkdir -p "$out"

# The examples are written with a decimal comma, the guide shows a Russian
# desktop.
export LC_ALL=ru_RU.UTF-8
display=(xvfb-run -a -s '-screen 0 1280x1024x24')

# Page N of the window with PROJECT open (and calculated) into FILE.
page() {
    "${display[@]}" "$app" --screenshot-page "$1" "$out/$2" "examples/$3"
}
page 1 page1.png demo.ini
page 2 page2.png demo.ini
page 3 page3.png demo.ini
page 4 report.png demo.ini
page 4 report-no-solution.png no-solution.ini
page 4 report-no-apparatus.png no-apparatus.ini

# The tooltip needs a real pointer: hover over the "[?]" of the first
# caption, wait for the tooltip and photograph the screen.
"${display[@]}" bash -c '
    set -euo pipefail
    "$1" &
    app=$!
    trap "kill $app" EXIT
    window=$(xdotool search --sync --name "^Kalmeno$" | head -n 1)
    xdotool windowmove --sync "$window" 0 0
    # Without a window manager nothing activates the window, and the toolkit
    # shows tooltips in the active window only.
    xdotool windowfocus --sync "$window"
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove --sync $((X + $3)) $((Y + $4))
    sleep 2
    import -window root -crop 720x700+0+0 +repage "$2"
' help "$app" "$out/help.png" 187 47
"$build/cli/kalmeno-calc" examples/demo.ini --decimal-separator , --chart "$out/cycle-demo.svg" \
    >/dev/null
echo "Pictures in $out: $(ls "$out" | tr '\n' ' ')"
