#!/usr/bin/env bash
# The whole test suite: set-up and build, a second build with AddressSanitizer and
# UndefinedBehaviorSanitizer, then every test of both builds against the local server set.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVLEX_SANITIZE=ON >/dev/null
cmake --build build-asan --parallel "$(nproc)"

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
mkdir -m700 -p "$XDG_RUNTIME_DIR"
run_dir=$(mktemp -d /tmp/tavlex-tests.XXXXXX)
/usr/bin/python3 tools/serverset/serverset.py --dir "$run_dir" -- bash tools/run-tests.sh
