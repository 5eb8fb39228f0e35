#!/usr/bin/env bash
# Starts a program in a scratch home, checks it is still running after two
# seconds, then ends it.
set -u
program=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
. "$(dirname "$0")/private_link.sh"
case "$(basename "$program")" in
  fmgs-server) private_link "$home" server ;;
  *) private_link "$home" client ;;
esac
"$program" --home "$home" &
pid=$!
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"; echo "$program ended early with status $?"; exit 1
fi
kill -TERM "$pid"
wait "$pid" 2>/dev/null
exit 0
