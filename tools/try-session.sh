#!/usr/bin/env bash
# Runs the program for tools/try.sh (inside serverset.py, which sets SERVERSET_DIR) and returns
# only when the program and every instance it restarted (log-out, installer) have ended, so that
# the local servers outlive a restart.
#   try-session.sh RUN_DIR PROGRAM [ARG...]
# The program's home is RUN_DIR/home, so that a run starts as on a fresh machine and leaves the
# user's own home alone; its output goes to RUN_DIR/program.log. A restarted instance inherits
# both, and a session mark in its environment that nothing else gets.
set -u
run_dir=$1
shift
log=$run_dir/program.log
mark="TAVLEX_TRY_SESSION=$$"
mkdir -p "$run_dir/home"

echo "Starting the program (its output: $log)"
echo "Log-in codes arrive in $SERVERSET_DIR/sms.log (SMS) and $SERVERSET_DIR/cloudmail.log (e-mail)"
# The XDG folders would lead the program back into the user's home; the X server's cookie stays
# where the user's session has it.
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME \
    "$mark" HOME="$run_dir/home" XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}" "$@" >"$log" 2>&1
status=$?
while grep -qsxz -F "$mark" /proc/[0-9]*/environ 2>/dev/null; do
    sleep 1
done
if [ "$status" -eq 0 ]; then
    echo "The program has ended."
else
    echo "The program ended with exit status $status. The last lines of $log:"
    tail -n 25 "$log"
fi
exit $status
