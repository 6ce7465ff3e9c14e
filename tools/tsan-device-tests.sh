#!/usr/bin/env bash
# The device and window tests once under ThreadSanitizer, built into build-tsan, against the local
# server set (started around this script):
#
#   /usr/bin/python3 tools/serverset/serverset.py --dir "$(mktemp -d /tmp/tavlex-t.XXXXXX)" -- \
#       bash tools/tsan-device-tests.sh [ctest regex]
#
# Not part of the test command: Debian's Qt is not instrumented, so ThreadSanitizer cannot see the
# synchronisation inside QMutex and queued signals and reports races there that are none. Every
# report is kept in build-tsan/tsan/; at the end the reports are listed by the two places that
# raced, and those whose two accesses both lie in this program's own sources are listed apart:
# they are the ones to read first (a race there is real unless a Qt lock or a queued signal
# orders the two accesses).
set -uo pipefail
cd "$(dirname "$0")/.."
tests=${1:-'^(TestMainWindow|TestHomePage|TestDevicePages|TestUpdatePage|TestOfflineWindow|TestPersonalPages|TestDeviceInfo|TestProgressForm)$'}

cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null || exit 1
targets=$(echo "$tests" | tr -d '^$()' | tr '|' ' ')
# shellcheck disable=SC2086
cmake --build build-tsan --parallel 4 --target $targets || exit 1

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
mkdir -m700 -p "$XDG_RUNTIME_DIR"
reports=$PWD/build-tsan/tsan
rm -rf "$reports"
mkdir -p "$reports"
# The instrumented code runs several times slower: the device protocol in the tests runs slower
# by the same measure, so that every reply window keeps its margin.
TSAN_OPTIONS="halt_on_error=0 history_size=4 log_path=$reports/report" \
TAVLEX_TEST_SLOWDOWN=5 \
    ctest --test-dir build-tsan --output-on-failure --no-tests=error -R "$tests"
status=$?

/usr/bin/python3 tools/tsan-summary.py "$reports" "$PWD"
exit $status
