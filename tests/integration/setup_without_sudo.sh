#!/usr/bin/env bash
# scripts/setup ($1) run as a user on a system without sudo, with a package
# missing: it names the packages and says how to install them as root, with
# status 1, instead of failing on "sudo: command not found".
set -u
setup=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# A PATH of the commands the script uses, without sudo, where the user is
# not root.
mkdir "$work/bin"
for c in bash dirname sed head dpkg-query grep; do
  ln -s "$(command -v "$c")" "$work/bin/$c" || fail "no $c"
done
printf '#!%s\necho 1000\n' "$(command -v bash)" >"$work/bin/id"
chmod +x "$work/bin/id"
missing=a320-no-such-package
PATH=$work/bin "$work/bin/bash" "$setup" "$missing" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "status $status: $(cat "$work/err")"
grep -q "sudo: command not found" "$work/err" && fail "it ran sudo: $(cat "$work/err")"
grep -q "missing packages: $missing" "$work/err" || fail "the packages are not named: $(cat "$work/err")"
grep -q "su -c" "$work/err" || fail "root's way is not said: $(cat "$work/err")"
echo ok
