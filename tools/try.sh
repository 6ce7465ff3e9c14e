#!/usr/bin/env bash
# Starts the program against the local server set with sample content and a simulated
# transmitter attached; the servers stop when the program ends.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
mkdir -m700 -p "$XDG_RUNTIME_DIR"
program=build/src/tavlex-assistant-sim
[ -x "$program" ] || program=build/src/tavlex-assistant
run_dir=$(mktemp -d /tmp/tavlex-try.XXXXXX)
exec /usr/bin/python3 tools/serverset/serverset.py --dir "$run_dir" -- bash tools/try-session.sh "$program" "$@"
