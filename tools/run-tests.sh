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
# Full stacks for every allocation, so that the suppressions (Qt's platform plugin, fontconfig)
# never hide a leak of our own code that passes through Qt. The sanitized code runs slower: the
# device protocol in the tests runs slower by the same measure (TAVLEX_TEST_SLOWDOWN).
ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0 \
LSAN_OPTIONS=suppressions=$PWD/tools/sanitizers/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
TAVLEX_TEST_SLOWDOWN=2 \
    ctest --test-dir build-asan --output-on-failure --no-tests=error --parallel "$jobs" || status=1
exit $status
