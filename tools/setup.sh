#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures and builds into build/: every
# target, or only the targets named.
#   bash tools/setup.sh [--log FILE] [TARGET...]
# With --log, what the installation and the build print goes into FILE and only the steps are
# shown; a step that fails says so with the last lines of FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

log=""
if [ "${1:-}" = "--log" ]; then
    log=$2
    shift 2
fi
targets=("$@")

# Runs one step: its output goes into the log when there is one.
step() {
    local what=$1
    shift
    if [ -z "$log" ]; then
        "$@"
        return
    fi
    if ! "$@" >>"$log" 2>&1; then
        echo "$what failed. The last lines of $log:" >&2
        tail -n 25 "$log" >&2
        exit 1
    fi
}

missing=""
for p in $(grep -v '^#' tools/packages.txt); do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing:$missing${log:+ (log: $log)}"
    step "Updating the package lists" $sudo apt-get update -q
    step "Installing the packages" $sudo env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends $missing
fi

if [ -n "$log" ]; then
    echo "Building ${targets[*]:-everything} into build/ (log: $log)"
    step "Configuring the build" cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
else
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
step "The build" cmake --build build --parallel "$(nproc)" ${targets[@]/#/--target }
