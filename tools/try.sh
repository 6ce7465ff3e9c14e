#!/usr/bin/env bash
# Builds the program and starts it against the local server set with sample content and a
# simulated transmitter attached. Everything the run makes stays in one run folder under /tmp:
# the program's home, its output, the build log and the servers' files. The servers stop when
# the program ends; the run folder is removed then, unless --keep is given or something failed.
#   bash tools/try.sh [--keep] [PROGRAM ARGUMENT...]
set -euo pipefail
cd "$(dirname "$0")/.."

keep=""
if [ "${1:-}" = "--keep" ]; then
    keep=yes
    shift
fi

run_dir=$(mktemp -d /tmp/tavlex-try.XXXXXX)
keep_run_dir=$keep
trap '[ -n "$keep_run_dir" ] && echo "The run folder stays: $run_dir" || rm -rf "$run_dir"' EXIT
if [ -n "$keep" ]; then
    echo "This run's folder: $run_dir (kept at the end)"
else
    echo "This run's folder: $run_dir (removed at the end; tools/try.sh --keep keeps it)"
fi

if ! bash tools/setup.sh --log "$run_dir/build.log" tavlex-assistant-sim; then
    keep_run_dir=yes
    exit 1
fi
# After the installation, which brings the virtual display that README.md suggests.
if [ -z "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display: the program needs one for its windows. README.md (Trying the program) says" \
         "how to try it without one." >&2
    exit 1
fi

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
mkdir -m700 -p "$XDG_RUNTIME_DIR"
echo "Starting the local servers (their files: $run_dir/servers)"
status=0
/usr/bin/python3 tools/serverset/serverset.py ${keep:+--keep} --dir "$run_dir/servers" -- \
    bash tools/try-session.sh "$run_dir" build/src/tavlex-assistant-sim "$@" \
    2>"$run_dir/serverset.log" || status=$?
if [ ! -e "$run_dir/program.log" ]; then
    echo "The local servers did not start. The last lines of $run_dir/serverset.log:" >&2
    tail -n 25 "$run_dir/serverset.log" >&2
fi
# A failed run keeps its logs.
[ "$status" -eq 0 ] || keep_run_dir=yes
exit "$status"
