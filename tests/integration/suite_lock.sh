#!/usr/bin/env bash
# The demo's single-suite lock on its own: taken on a free file, refused
# (status 1, naming the holder) while a live shell holds it, and taken over
# once that holder has died. A holder killed outright leaves the programs it
# started running (one of them stopped): the next take names them and ends
# them before it returns, and leaves a process that is not of the suite alone.
set -u
lib=$1
work=$(mktemp -d)
holder='' members=() other='' readers=()
trap 'kill -9 $holder "${members[@]}" $other "${readers[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
lock=$work/suite.lock
take() { bash -c '. "$1"; take_suite_lock "$2"' _ "$lib" "$lock"; }
# Whether process $1 runs (a zombie left unreaped does not).
runs() {
  local state
  state=$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null) && [ "$state" != Z ] && [ "$state" != X ]
}

take >/dev/null || fail "a free lock was refused"

# A holder that starts two programs as the demo starts them (without the
# lock), then keeps the lock until killed.
ln -s "$(command -v sleep)" "$work/fake-server"
ln -s "$(command -v sleep)" "$work/fake-display"
bash -c '. "$1"; take_suite_lock "$2" || exit 1
  "$3/fake-server" 600 9>&- &
  echo $! >"$3/members"
  "$3/fake-display" 600 9>&- &
  echo $! >>"$3/members"
  echo taken >"$3/taken"
  exec sleep 600' _ "$lib" "$lock" "$work" 9>&- >/dev/null &
holder=$!
sleep 600 &
other=$!
for _ in $(seq 300); do
  [ -f "$work/taken" ] && break
  sleep 0.05
done
[ -f "$work/taken" ] || fail "the holder did not take the lock"
# One that reads the members file (a pager, an editor) is no member, even on
# the members' descriptor.
sleep 600 3<"$work/suite.members" &
readers+=($!)
sleep 600 8<"$work/suite.members" &
readers+=($!)
mapfile -t members <"$work/members"
# Each program runs as itself; the display is then stopped.
for pid in "${members[@]}"; do
  for _ in $(seq 300); do
    grep -q fake- "/proc/$pid/cmdline" 2>/dev/null && break
    sleep 0.05
  done
done
kill -STOP "${members[1]}"

if out=$(take 2>&1); then fail "taken while a live holder has it"; fi
case $out in
*"already running (pid $holder"*) ;;
*) fail "refusal does not name the holder $holder: $out" ;;
esac
for pid in "${members[@]}"; do runs "$pid" || fail "a refused take ended $pid"; done

kill -9 "$holder"
wait "$holder" 2>/dev/null
out=$(take 2>&1) || fail "the lock of a dead holder was not taken over: $out"
case $out in
*"taking over"*"pid $holder"*) ;;
*) fail "takeover not said: $out" ;;
esac
case $out in
*"fake-server (pid ${members[0]})"*"fake-display (pid ${members[1]})"*) ;;
*) fail "the programs left running are not named: $out" ;;
esac
for pid in "${members[@]}"; do runs "$pid" && fail "$pid of the dead suite runs on: $out"; done
runs "$other" || fail "a process not of the suite was ended"
for pid in "${readers[@]}"; do
  runs "$pid" || fail "process $pid reading the members file was ended"
  case $out in *"(pid $pid)"*) fail "process $pid reading the members file named: $out" ;; esac
done
echo ok
