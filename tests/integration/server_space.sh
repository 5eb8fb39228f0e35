# Sourced by the scripts that run fmgs-server ($program) beside a private
# offset space made with sim-offsets ($offsets): a scratch home, the space
# inside it, and an exit trap that ends the server and removes both.
home=$(mktemp -d)
export A320_SIM_SPACE=$home/offsets
pid=
trap 'kill -TERM "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$home"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
get() { "$offsets" get "$1" "$2" 2>/dev/null; }
