# Sourced: one suite at a time. take_suite_lock FILE holds an exclusive lock
# on FILE (on descriptor 9) for the life of the calling shell and writes its
# pid into it; while another live shell holds it, it says who and returns 1.
# The kernel drops the lock when its holder dies, so the lock of a dead demo
# is simply taken over. Programs started under the lock get `9>&-` so they do
# not hold it on after the demo.
take_suite_lock() {
  local file=$1 holder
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
  return 0
}
