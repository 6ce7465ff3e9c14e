#!/usr/bin/env bash
# The whole test suite: set-up and build, then every test against the local server set.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
mkdir -m700 -p "$XDG_RUNTIME_DIR"
run_dir=$(mktemp -d /tmp/tavlex-tests.XXXXXX)
/usr/bin/python3 tools/serverset/serverset.py --dir "$run_dir" -- \
    ctest --test-dir build --output-on-failure --no-tests=error --parallel "$(nproc)"
