# shellcheck shell=bash
# Sourced, after children.sh, by the scripts that run themselves again on a
# virtual X display. on_virtual_display SCREEN COMMAND... runs COMMAND with
# A320_IN_XVFB=1 under xvfb-run, on a screen of SCREEN (WIDTHxHEIGHTxDEPTH).
# Its X authority file is one this script removes: xvfb-run, stopped, leaves
# the folder of its own behind.
on_virtual_display() {
  local screen=$1
  shift
  xauthority=$(mktemp)
  trap 'end_children; rm -f "$xauthority"' EXIT
  run env A320_IN_XVFB=1 xvfb-run -a -f "$xauthority" -s "-screen 0 $screen" "$@"
}
