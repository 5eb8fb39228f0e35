#!/usr/bin/env bash
# Every command of scripts/ answers -h and --help with its usage on standard
# output and status 0, and an option it does not take, or one word more than
# it takes (a word at all for one that takes none), with that usage on
# standard error and status 2, doing nothing else: it runs from a copy of the
# scripts beside which nothing appears (no build folder), and no build, package
# tool or display (stand-ins first in PATH) is started. Its usage names every
# A320_ variable the script reads.
# Usage: scripts_answer_help.sh SOURCE_DIR
set -u
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$work/tree" "$work/bin"
cp -r "$root/scripts" "$work/tree/"
for tool in cmake ninja ctest git clang-format dpkg-query apt-get sudo xvfb-run flock; do
  printf '#!/bin/sh\necho %s >>"%s/started"\nexit 1\n' "$tool" "$work" >"$work/bin/$tool"
done
chmod +x "$work"/bin/*

# The most words each command takes; setup takes any number of packages.
declare -A most=(
  [bench]=1 [check-format]=0 [check-rooms]=1 [demo]=0 [fcu-screenshot]=2 [fuzz]=2
  [mcdu-screenshot]=1 [nd-screenshot]=1 [overhead-crew-screenshot]=2 [overhead-screenshot]=1
  [pfd-screenshot]=1 [setup]=any [test]=0
)
commands=$(cd "$work/tree/scripts" && find . -maxdepth 1 -type f -perm -u+x -printf '%f\n' | sort)
[ -n "$commands" ] || fail "no commands under $root/scripts"
for name in $commands; do
  script=$work/tree/scripts/$name
  [ -n "${most[$name]:-}" ] || fail "$name: how many words it takes is not in the test"
  stray=
  [ "${most[$name]}" = any ] || stray="$(seq -s ' ' -f 'WORD%g' $((most[$name] + 1)))|2"
  while IFS='|' read -r args want; do
    [ -n "$want" ] || continue
    read -ra argv <<<"$args"
    timeout 20 env PATH="$work/bin:$PATH" "$script" "${argv[@]}" >"$work/out" 2>"$work/err"
    status=$?
    usage=$work/out quiet=$work/err
    [ "$want" = 0 ] || usage=$work/err quiet=$work/out
    [ "$status" = "$want" ] || fail "$name $args ended with status $status, not $want: $(cat "$work/err")"
    grep -q "^usage: scripts/$name" "$usage" || fail "$name $args gives no usage: $(cat "$usage")"
    [ ! -s "$quiet" ] || fail "$name $args wrote on its other stream: $(cat "$quiet")"
    [ ! -e "$work/started" ] || fail "$name $args started $(paste -sd' ' "$work/started")"
    [ "$(ls -A "$work/tree")" = scripts ] || fail "$name $args made $(ls -A "$work/tree")"
    [ "$args" != --help ] || cp "$work/out" "$work/help"
  done <<CASES
-h|0
--help|0
--help --no-such-option|0
--no-such-option|2
ARG -x|2
$stray
CASES
  for variable in $(grep -o '\${\?A320_[A-Z0-9_]*' "$script" | tr -d '${' | sort -u); do
    grep -qw "$variable" "$work/help" || fail "$name reads $variable, which its usage does not name"
  done
done
echo ok
