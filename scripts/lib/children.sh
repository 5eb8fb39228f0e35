# shellcheck shell=bash
# Sourced by the scripts that start builds, programs or servers: however the
# script ends (done, failed, Ctrl-C, SIGTERM, SIGHUP), nothing it started runs
# on. Every process under the script, its children and theirs (a build's
# compilers too), gets SIGTERM at once and is waited for; what still runs 30 s
# later is killed. Only the script's own descendants are signalled, never a
# process group, so whoever started the script (a terminal, ctest, another
# script) is left alone.
#
# A script with more to clean up sets its own EXIT trap and calls end_children
# first in it. A long command runs through `run`: bash runs no trap while a
# command runs in the foreground, so a SIGTERM would wait for the whole build.

trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
trap end_children EXIT

# Runs "$@" as a child the script can be stopped during; returns its status.
run() {
  "$@" &
  wait $!
}

# Sets children_tree to the processes under this shell, parents first, each as
# "pid:start" (its start time, so that a pid taken again is not mistaken for
# it). Reads /proc without starting a process, which would join the tree.
children_tree=()
list_children() {
  local -A kids=()
  local d stat fields queue
  for d in /proc/[0-9]*; do
    { read -r stat <"$d/stat"; } 2>/dev/null || continue
    read -ra fields <<<"${stat##*) }"
    kids[${fields[1]}]+=" ${d#/proc/}:${fields[19]}"
  done
  children_tree=()
  queue=("$BASHPID")
  while [ ${#queue[@]} -gt 0 ]; do
    for d in ${kids[${queue[0]}]:-}; do
      children_tree+=("$d")
      queue+=("${d%%:*}")
    done
    queue=("${queue[@]:1}")
  done
}

# Whether "pid:start" $1 still runs (an ended child not yet reaped does not).
child_runs() {
  local stat fields
  { read -r stat <"/proc/${1%%:*}/stat"; } 2>/dev/null || return 1
  read -ra fields <<<"${stat##*) }"
  [ "${fields[19]}" = "${1##*:}" ] && [ "${fields[0]}" != Z ] && [ "${fields[0]}" != X ]
}

# Ends every process under this shell and waits for them. Succeeds, so that a
# trap under `set -e` goes on with its own clean-up and the script keeps the
# status it is ending with.
end_children() {
  local entry running until=$((SECONDS + 30))
  local -A signalled=()
  # A second Ctrl-C does not cut the clean-up short.
  trap '' INT TERM HUP
  while :; do
    list_children
    for entry in "${children_tree[@]}"; do
      [ -z "${signalled[$entry]:-}" ] || continue
      signalled[$entry]=1
      # A stopped process takes the signal once it goes on.
      kill -TERM "${entry%%:*}" 2>/dev/null || true
      kill -CONT "${entry%%:*}" 2>/dev/null || true
    done
    running=()
    for entry in "${!signalled[@]}"; do
      child_runs "$entry" && running+=("$entry")
    done
    [ ${#running[@]} -gt 0 ] || break
    if [ "$SECONDS" -ge "$until" ]; then
      echo "${0##*/}: killing what outlived SIGTERM by 30 s:" "${running[@]%%:*}" >&2
      for entry in "${running[@]}"; do
        kill -KILL "${entry%%:*}" 2>/dev/null || true
      done
      break
    fi
    sleep 0.1
  done
  wait 2>/dev/null || true
}
