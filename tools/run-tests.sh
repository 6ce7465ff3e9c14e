#!/usr/bin/env bash
# Runs the whole suite twice against the server set that is already up (tools/test.sh starts
# it): the plain build, then the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer, where any sanitizer report fails the test that made it.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

status=0
ctest --test-dir build --output-on-failure --no-tests=error --parallel "$jobs" || status=1

echo "== the same tests with AddressSanitizer and UndefinedBehaviorSanitizer"
# Allocation stacks by frame pointers, so that the suppressions (Qt's platform plugin, fontconfig,
# GLib) name the library that allocated and never the event loop a callback of ours ran in (see
# tools/sanitizers/lsan.supp); full stacks also made the sanitized window tests ten times slower,
# too slow for a loaded machine. The sanitized code runs slower all the same: the device
# protocol in the tests runs slower by the same measure (TAVLEX_TEST_SLOWDOWN).
ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=1 \
LSAN_OPTIONS=suppressions=$PWD/tools/sanitizers/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
TAVLEX_TEST_SLOWDOWN=2 \
    ctest --test-dir build-asan --output-on-failure --no-tests=error --parallel "$jobs" || status=1
exit $status
