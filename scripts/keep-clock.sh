# shellcheck shell=bash
# Sourced by the test drivers (bash). keep_clock CMD...: runs CMD where no
# process may set the computer's clock. The tills set it to the server's at
# a shift's opening; run as root (as CI runs), a test of a program that
# starts it, or a test without the setter's stand-in, would set the real
# machine's clock, and under a moved clock (scripts/run-tests-moved-clock)
# push it on by the move each time. CAP_SYS_TIME is dropped, so the setting
# fails as it does for a workstation user without the right.
keep_clock() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --bounding-set -sys_time -- "$@"
  else
    "$@"
  fi
}
