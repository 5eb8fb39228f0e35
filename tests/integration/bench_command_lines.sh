#!/usr/bin/env bash
# The benchmark tools' command lines, without a build or a display: each tool
# answers --help with its usage and status 0, and a call without a build
# folder with its usage and status 2; a time or a delay no run can take is
# refused, naming the argument, before any build is looked for.
# Usage: bench_command_lines.sh SOURCE_DIR
set -u
root=$1
fail() { echo "FAIL: $*"; exit 1; }
tool() { timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY python3 "$root/bench/$1" "${@:2}" 2>&1; }

tools=$(cd "$root/bench" && find . -name '*.py' ! -path './support/*' | sort)
[ -n "$tools" ] || fail "no tools under $root/bench"
for t in $tools; do
  out=$(tool "$t" --help)
  status=$?
  [ "$status" = 0 ] || fail "$t --help ended with status $status: $out"
  grep -q "^usage: $(basename "$t")" <<<"$out" && grep -q "^  BUILD_DIR " <<<"$out" ||
    fail "$t --help gives no usage that explains BUILD_DIR: $out"
  out=$(tool "$t")
  status=$?
  [ "$status" = 2 ] || fail "$t without arguments ended with status $status: $out"
  grep -q "^usage: $(basename "$t")" <<<"$out" || fail "$t without arguments says no usage: $out"
done

# A whole number past what a float holds.
big=1$(printf '%0400d' 0)
# tool and arguments | what the refusal says (the build folder does not exist)
while IFS='|' read -r args said; do
  read -ra args <<<"$args"
  out=$(tool "${args[@]}")
  status=$?
  [ "$status" = 2 ] || fail "${args[*]} ended with status $status: $out"
  grep -qF -- "$said" <<<"$out" || fail "${args[*]} does not say \"$said\": $out"
done <<CASES
network/link_table.py nowhere 0 --seconds 0|argument --seconds: '0' is not more than 0 seconds
network/link_table.py nowhere 0 --seconds -5|argument --seconds: '-5' is not more than 0 seconds
network/link_table.py nowhere 0 --seconds nan|argument --seconds: 'nan' is not a number of seconds
network/link_table.py nowhere 50 -5|argument D: '-5' is less than 0 ms
network/idle_link.py --stall=0 nowhere|argument --stall: '0' is not more than 0 seconds
network/idle_link.py --stalls=1.5 nowhere|argument --stalls: '1.5' is not a whole number
server/hostile_peers.py --hold=-1 nowhere|argument --hold: '-1' is less than 0 seconds
server/hostile_peers.py --connections=$big nowhere|argument --connections: '$big' is too large
clients/display_cpu.py --seconds=inf nowhere|argument --seconds: 'inf' is not a number of seconds
network/link_table.py nowhere 0|error: no build folder nowhere
CASES
echo ok
