#!/usr/bin/env bash
# Ctrl-C, SIGTERM or a hang-up to a script of scripts/ while a child of it
# runs: the script ends with the signal's status once that child and
# everything under it have ended, leaving nothing in its temporary folder. The child is a build
# (cmake, ninja and the steps ninja runs in process groups of their own) of a
# tiny CMake project whose steps sleep, put in place of the script's own build
# by a cmake first in PATH, beside a dpkg-query that says every package is
# installed and a clang-format that passes every file; and, with a virtual
# display, a program (a stand-in) under xvfb-run. Whatever the script starts
# carries a mark in its environment, so that one left running is found.
# scripts/demo is stopped alike but is left out here: it takes the suite lock
# of the source folder's run folder.
# Usage: scripts_stop_children.sh SOURCE_DIR
set -u
root=$1
work=$(mktemp -d)
mark=A320_STOPPED_SCRIPT=$work
# The processes that carry the mark.
marked() { grep -lzxF -- "$mark" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3; }
end_marked() {
  local p
  for p in $(marked); do kill -KILL "$p" 2>/dev/null; done
}
trap 'end_marked; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake=$(command -v cmake) || fail "no cmake"
command -v ninja >/dev/null || fail "no ninja"
mkdir -p "$work/bin" "$work/slow" "$work/tmp" "$work/programs"
cat >"$work/slow/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(slow NONE)
foreach(step one two)
  add_custom_target(${step} ALL COMMAND touch started-${step} COMMAND sleep 300)
endforeach()
CMAKE
cat >"$work/bin/cmake" <<STUB
#!/bin/sh
case " \$* " in
*" --build "*) exec "$cmake" --build "$work/slow/build" -j 2 ;;
*) exec "$cmake" -S "$work/slow" -B "$work/slow/build" -G Ninja ;;
esac
STUB
printf '#!/bin/sh\nprintf "install ok installed"\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/clang-format"
# The programs of a picture script: the offset space tool does nothing, the
# panel runs until it is ended.
printf '#!/bin/sh\nexit 0\n' >"$work/programs/sim-offsets"
printf '#!/bin/sh\ntouch "%s/started-panel"\nexec sleep 300\n' "$work" >"$work/programs/overhead-panel"
chmod +x "$work"/bin/* "$work"/programs/*
programs=$(realpath --relative-to="$root" "$work/programs")

# Whether every file of the list $1 exists.
all_there() {
  local f
  for f in $1; do [ -e "$f" ] || return 1; done
}
# stop SCRIPT SIGNAL STARTED ARGUMENTS...: runs SCRIPT in a process group of
# its own, as a terminal runs a command, until the files STARTED (a list)
# exist, then sends SIGNAL to the script (INT and HUP: to its group, as Ctrl-C
# and a terminal closed do).
stop() {
  local script=$1 signal=$2 started=$3 pid status left expected
  shift 3
  rm -f "$work"/slow/build/started-* "$work/started-panel"
  set -m
  env -u A320_BUILD -u A320_IN_XVFB -u A320_FUZZ_BUILD "$mark" PATH="$work/bin:$PATH" \
    TMPDIR="$work/tmp" ${A320_PICTURE_BUILD:+A320_BUILD=$A320_PICTURE_BUILD} \
    "$root/scripts/$script" "$@" >"$work/log" 2>&1 &
  pid=$!
  set +m
  for _ in $(seq 600); do
    all_there "$started" && break
    sleep 0.1
  done
  all_there "$started" || fail "$script: its child did not start: $(cat "$work/log")"
  if [ "$signal" = TERM ]; then kill -TERM "$pid"; else kill -"$signal" -- "-$pid"; fi
  wait "$pid"
  status=$?
  expected=$((128 + $(kill -l "$signal")))
  [ "$status" = "$expected" ] || fail "$script after SIG$signal: status $status, not $expected"
  left=$(marked | paste -sd,)
  [ -z "$left" ] || fail "$script after SIG$signal left running: $(ps -o pid,ppid,cmd -p "$left")"
  [ -z "$(ls -A "$work/tmp")" ] || fail "$script left in its temporary folder: $(ls -A "$work/tmp")"
  echo "$script: ended on SIG$signal with status $status, nothing left"
}

build="$work/slow/build/started-one $work/slow/build/started-two"
stop bench TERM "$build"
stop bench INT "$build"
stop bench HUP "$build"
stop fuzz TERM "$build" build
stop test TERM "$build"
stop pfd-screenshot TERM "$build" "$work/pfd"
stop nd-screenshot TERM "$build" "$work/nd"
for script in fcu-screenshot overhead-crew-screenshot; do
  stop "$script" TERM "$build" "$work/a.png" "$work/b.png"
done
for script in mcdu-screenshot overhead-screenshot; do
  stop "$script" TERM "$build" "$work/a.png"
done
if command -v xvfb-run >/dev/null && command -v xauth >/dev/null && command -v xdotool >/dev/null; then
  A320_PICTURE_BUILD=$programs stop overhead-screenshot TERM "$work/started-panel" "$work/a.png"
else
  echo "no xvfb-run, xauth or xdotool: the picture script's programs are not tried"
fi
echo ok
