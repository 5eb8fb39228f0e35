# shellcheck shell=bash
# Sourced: whether a server this script started listens, and on which port.
# A connection to its port does not tell: another process (a suite left
# running) may hold the port while this one only logs that it cannot listen.

# The TCP ports process $1 listens on (IPv4 or IPv6), one a line: those of the
# sockets among its open files that /proc/net/tcp lists in state 0A (listen).
listening_ports() {
  local inodes tables=() table
  inodes=$(find "/proc/$1/fd" -maxdepth 1 -lname 'socket:\[*' -printf '%l ' 2>/dev/null)
  [ -n "$inodes" ] || return 0
  for table in /proc/net/tcp /proc/net/tcp6; do
    [ -r "$table" ] && tables+=("$table")
  done
  # Without a table awk would read the terminal.
  [ ${#tables[@]} -gt 0 ] || return 0
  awk -v inodes=" $inodes" '
    $4 == "0A" && index(inodes, " socket:[" $10 "] ") {
      n = split($2, a, ":")
      print a[n]
    }' "${tables[@]}" | sort -u | while read -r port; do echo $((16#$port)); done
}

# Waits until process $1 listens, and prints its first port; fails once the
# process has ended, once command $3 (when given) succeeds, or after $2
# seconds.
wait_listening() {
  local until=$((SECONDS + $2)) ports
  while kill -0 "$1" 2>/dev/null; do
    ports=$(listening_ports "$1")
    if [ -n "$ports" ]; then
      echo "${ports%%$'\n'*}"
      return 0
    fi
    [ "$SECONDS" -lt "$until" ] || return 1
    if [ -n "${3:-}" ] && "$3"; then return 1; fi
    sleep 0.2
  done
  return 1
}
