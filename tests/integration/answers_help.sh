#!/usr/bin/env bash
# A program answers -h and --help with its usage on standard output and
# status 0, before it starts anything (its home stays empty), and an unknown
# argument by naming it (--home without its folder by saying so), then the
# usage, on standard error and status 2; both without a display, as on a
# computer where none is open (Qt's default platform and no X server). A
# program with windows started there says that it has no display and how to
# run without one, status 1, instead of Qt's abort; so does one whose DISPLAY
# names an X server that is gone.
# Usage: answers_help.sh PROGRAM [PART...]: a tool without a home (sim-offsets)
# is given the PARTs its usage says.
set -u
program=$1
shift
name=$(basename "$program")
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
nodisplay() {
  timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE -u QT_QPA_PLATFORM "$@"
}
parts=("$@") homed=()
if [ ${#parts[@]} = 0 ]; then
  parts=("--home DIR" "Environment:" "Home folder:")
  homed=(--home "$home")
fi

for help in --help -h; do
  out=$(nodisplay "$program" "$help" "${homed[@]}" 2>"$home.err")
  status=$?
  rm -f "$home.err"
  [ "$status" = 0 ] || fail "$help ended with status $status"
  for part in "usage: $name" "-h, --help" "${parts[@]}"; do
    grep -qF -- "$part" <<<"$out" || fail "$help does not say '$part': $out"
  done
  [ -z "$(ls -A "$home")" ] || fail "$help wrote into the home: $(ls -A "$home")"
done

# Ends with status $2, saying $1 first on standard error, for the arguments
# that follow, the program run after the words in `before`; the home stays
# empty.
before=()
refused() {
  local says=$1 want=$2
  shift 2
  err=$(nodisplay "${before[@]}" "$program" "$@" 2>&1 >/dev/null)
  local status=$?
  [ "$status" = "$want" ] || fail "'$*' ended with status $status: $err"
  head -n 1 <<<"$err" | grep -qF -- "$says" || fail "'$*' does not say '$says' first: $err"
  [ -z "$(ls -A "$home")" ] || fail "'$*' wrote into the home: $(ls -A "$home")"
}

refused "'--no-such-option'" 2 "${homed[@]}" --no-such-option
grep -qF -- "usage: $name" <<<"$err" || fail "no usage for an unknown option: $err"
if [ ${#homed[@]} != 0 ]; then
  refused "$name: --home needs a folder" 2 --home
  refused "$name: --home needs a folder" 2 --home=
  refused "$name: no display" 1 "${homed[@]}"
  grep -qF -- "QT_QPA_PLATFORM=offscreen $name" <<<"$err" ||
    fail "no word of how to run without a display: $err"
  # A DISPLAY whose X server is gone: no socket, abstract or in the folder,
  # and nothing on its TCP port.
  dead=90
  while [ -e "/tmp/.X11-unix/X$dead" ] || grep -q "@/tmp/.X11-unix/X$dead\$" /proc/net/unix ||
    (exec 3<>"/dev/tcp/127.0.0.1/$((6000 + dead))") 2>/dev/null; do
    dead=$((dead + 1))
  done
  before=(env "DISPLAY=:$dead")
  refused "$name: no display to open the windows on: the X display :$dead (DISPLAY) does not answer" \
    1 "${homed[@]}"
  before=()
  grep -qF -- "QT_QPA_PLATFORM=offscreen $name" <<<"$err" ||
    fail "no word of how to run without a display: $err"
fi
echo ok
