# shellcheck shell=bash
# Sourced: one suite at a time. take_suite_lock FILE holds an exclusive lock
# on FILE (on descriptor 9) for the life of the calling shell and writes its
# pid into it; while another live shell holds it, it says who and returns 1.
# The kernel drops the lock when its holder dies, so the lock of a dead demo
# is taken over. Programs started under the lock get `9>&-` so they do not
# hold it on after the demo.
#
# A demo killed outright (SIGKILL) cannot end what it started, so every
# process of a suite is marked: it holds FILE's ".members" file (suite.lock:
# suite.members) open for appending, on descriptor 8, which take_suite_lock
# opens and all that the shell starts after it inherits. Taking over the
# lock, it names the processes that still hold that file so, the programs of
# the suite that is gone, and ends them as the demo's own stop would
# (SIGTERM, SIGKILL 30 s later), before the new suite starts; returns 1 should
# one outlive that.
# Only what holds this very file open as a member does is signalled, so no
# other process, whatever its name or pid, is taken for one of them.
take_suite_lock() {
  local file=$1 holder members
  members=${file%.lock}.members
  exec 9<>"$file"
  if ! flock -n 9; then
    holder=$(cat "$file" 2>/dev/null || true)
    echo "a suite is already running (pid ${holder:-unknown}, lock $file); stop it first" >&2
    exec 9>&-
    return 1
  fi
  holder=$(cat "$file" 2>/dev/null || true)
  if [ -n "$holder" ]; then echo "taking over the lock of a suite that is gone (pid $holder)"; fi
  echo $$ >"$file"
  end_suite_members "$members" || return 1
  exec 8>>"$members"
  return 0
}

# Ends, as the demo's stop, the members of the suite this shell holds that it
# did not start itself: programs started again by hand on descriptor 8.
end_own_suite_members() {
  local members=${1%.lock}.members
  exec 8>&-
  end_suite_members "$members" "programs of this suite started by hand still run" || true
}

# Sets suite_members to the processes that hold file $1 open on descriptor 8
# as a member inherits it, opened for appending, as "pid:name" (the name its
# command line starts with), and suite_parents to each one's parent by pid:
# one that opened the file to read it, even on descriptor 8, is none. One find
# reads every process's descriptor 8 (/proc/PID/fd/8, a link to the file), and
# its flags tell how it was opened (/proc/PID/fdinfo/8, in octal).
suite_members=()
declare -gA suite_parents=()
list_suite_members() {
  local path pattern pid argv0 stat fields key flags
  suite_members=()
  suite_parents=()
  path=$(realpath -e "$1" 2>/dev/null) || return 0
  # -lname takes a pattern: the path's own *, ? and [ are matched as written.
  pattern=$(printf '%s' "$path" | sed 's/[][*?\\]/\\&/g')
  for pid in $(find /proc/[0-9]*/fd/8 -maxdepth 0 -lname "$pattern" -printf '%h\n' 2>/dev/null |
    cut -d/ -f3 | sort -un); do
    flags=
    { while read -r key flags; do [ "$key" != flags: ] || break; done <"/proc/$pid/fdinfo/8"; } 2>/dev/null
    # O_APPEND (02000), and written to (O_WRONLY 1 or O_RDWR 2).
    [ -n "$flags" ] && (((8#$flags & 02000) && (8#$flags & 3))) || continue
    argv0=
    { IFS= read -r -d '' argv0 <"/proc/$pid/cmdline"; } 2>/dev/null || [ -n "$argv0" ] || continue
    { read -r stat <"/proc/$pid/stat"; } 2>/dev/null || continue
    read -ra fields <<<"${stat##*) }"
    suite_members+=("$pid:${argv0##*/}")
    suite_parents[$pid]=${fields[1]}
  done
}

# Ends the processes that hold file $1 open, having named those that none of
# them started (the programs, not their logs' tees) after the words $2 (by
# default, those of a suite that is gone): SIGTERM (and SIGCONT, for a stopped
# one), and SIGKILL to what runs on 30 s later. Fails, saying which, when one
# still holds it 5 s after that.
end_suite_members() {
  local entry named='' killed='' until=$((SECONDS + 30))
  list_suite_members "$1"
  [ ${#suite_members[@]} -gt 0 ] || return 0
  for entry in "${suite_members[@]}"; do
    [ -z "${suite_parents[${suite_parents[${entry%%:*}]}]:-}" ] || continue
    named+="${named:+, }${entry#*:} (pid ${entry%%:*})"
  done
  echo "${2:-the programs of a suite that is gone still run}: $named; ending them and what" \
    "they started as a Ctrl-C would"
  for entry in "${suite_members[@]}"; do
    kill -TERM "${entry%%:*}" 2>/dev/null || true
    kill -CONT "${entry%%:*}" 2>/dev/null || true
  done
  while list_suite_members "$1" && [ ${#suite_members[@]} -gt 0 ]; do
    if [ "$SECONDS" -ge "$until" ] && [ -z "$killed" ]; then
      echo "killing what outlived SIGTERM by 30 s:" "${suite_members[@]}"
      for entry in "${suite_members[@]}"; do kill -KILL "${entry%%:*}" 2>/dev/null || true; done
      killed=1 until=$((SECONDS + 5))
    elif [ "$SECONDS" -ge "$until" ]; then
      echo "cannot end the programs of the suite that is gone:" "${suite_members[@]}" >&2
      return 1
    fi
    sleep 0.2
  done
  echo "the programs of that suite have ended"
}
