#!/usr/bin/env bash
# Pictures of the shell windows, the device pages, the account windows and the after-sales pages in
# Chinese and in English on a virtual display of their own:
#   bash tools/screenshots/shoot.sh [OUTDIR]     (default /tmp/tavlex-screens; build first)
# A program that fails stops the run and shows what it printed.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-/tmp/tavlex-screens}
programs="shell_screens devicepage_screens account_screens service_screens"
for program in $programs; do
    if [ ! -x "build/tools/screenshots/$program" ]; then
        echo "build/tools/screenshots/$program is missing; build it first:" >&2
        echo "  cmake --build build --target $programs" >&2
        exit 1
    fi
done
mkdir -p "$out/zh" "$out/en"
echo "Pictures go to $out/zh and $out/en"

work=$(mktemp -d /tmp/tavlex-shoot.XXXXXX)
xvfb=""
trap '[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
# Xvfb takes the first free display and writes its number to descriptor 3 once it is ready.
Xvfb -displayfd 3 -screen 0 1400x900x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    if [ -s "$work/display" ] || ! kill -0 "$xvfb" 2>/dev/null; then
        break
    fi
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
display=:$(cat "$work/display")

for program in $programs; do
    for language in zh en; do
        if ! DISPLAY=$display "build/tools/screenshots/$program" "$out/$language" "$language" \
            >"$work/output" 2>&1; then
            echo "$program ($language) failed; it printed:" >&2
            cat "$work/output" >&2
            exit 1
        fi
    done
done
echo "Done: the pictures are in $out/zh and $out/en"
