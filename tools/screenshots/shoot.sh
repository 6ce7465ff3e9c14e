#!/usr/bin/env bash
# Pictures of the shell windows, the device pages, the account windows and the after-sales pages in
# Chinese and in English on a virtual display:
#   bash tools/screenshots/shoot.sh [OUTDIR]     (default /tmp/tavlex-screens; build first)
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-/tmp/tavlex-screens}
programs="build/tools/screenshots/shell_screens build/tools/screenshots/devicepage_screens build/tools/screenshots/account_screens build/tools/screenshots/service_screens"
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1400x900x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb' EXIT
sleep 1
for program in $programs; do
    DISPLAY=$display "$program" "$out/zh" >/dev/null 2>&1
    DISPLAY=$display "$program" "$out/en" en >/dev/null 2>&1
done
echo "pictures in $out/zh and $out/en"
