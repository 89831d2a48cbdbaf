# Shared by the command-line test scripts (sourced).
fail() { echo "FAIL: $*"; exit 1; }
refused() {  # refused NAME COMMAND...: exit 2 and one line on stderr
  local name=$1; shift
  set +e
  msg=$("$@" 2>&1 >/dev/null); status=$?
  set -e
  [ $status = 2 ] || fail "$name exited $status: $msg"
  [ "$(wc -l <<<"$msg")" = 1 ] || fail "$name said: $msg"
}
