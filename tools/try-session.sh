#!/usr/bin/env bash
# Runs the program for tools/try.sh and returns only when the program and every instance it
# restarted (log-out, installer) have ended, so that the local servers outlive a restart.
# The instances carry a session mark in their environment; nothing else gets it.
set -u
mark="TAVLEX_TRY_SESSION=$$"
env "$mark" "$@"
status=$?
while grep -qsxz -F "$mark" /proc/[0-9]*/environ 2>/dev/null; do
    sleep 1
done
exit $status
