#!/usr/bin/env bash
# tools/sample-terrain/make-sample-terrain answers -h and --help with its
# usage on standard output and status 0, and an unknown option or a second
# folder with its usage on standard error and status 2, writing nothing; given
# a folder, it writes there the tiles committed under data/sample/.
# Usage: sample_terrain_command_line.sh SOURCE_DIR
set -u
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || fail "no scratch folder"
tool=$root/tools/sample-terrain/make-sample-terrain

while IFS='|' read -r args want; do
  read -ra argv <<<"$args"
  timeout 60 "$tool" "${argv[@]}" >out 2>err
  status=$?
  usage=out quiet=err
  [ "$want" = 0 ] || usage=err quiet=out
  [ "$status" = "$want" ] || fail "'$args' ended with status $status, not $want: $(cat err)"
  grep -q '^usage: tools/sample-terrain/make-sample-terrain' "$usage" ||
    fail "'$args' gives no usage: $(cat "$usage")"
  [ ! -s "$quiet" ] || fail "'$args' wrote on its other stream: $(cat "$quiet")"
  [ "$(ls -A)" = "$(printf 'err\nout')" ] || fail "'$args' wrote $(ls -A)"
done <<CASES
-h|0
--help|0
--help --nope|0
--nope|2
tiles more|2
CASES

timeout 120 "$tool" tiles || fail "writing into a folder ended with status $?"
diff -r -x README.md tiles "$root/data/sample/EGPWS data" || fail "the tiles written are not the committed ones"
echo ok
