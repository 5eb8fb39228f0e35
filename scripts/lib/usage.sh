# shellcheck shell=bash
# Sourced first by every command of scripts/, before it changes folder: its
# usage is the comment at its top. answer_usage "$@" prints it and exits when
# an argument asks for it or is an option: -h or --help on standard output
# with status 0, any other argument that begins with "-" (no script takes an
# option) on standard error with status 2. Otherwise it returns and the
# script goes on, nothing done yet.

# The comment after "#!", without its "# ".
usage_text() { sed -n '2,${/^#/!q;s/^# \{0,1\}//;p}' "$0"; }

answer_usage() {
  local a
  for a in "$@"; do
    case $a in
      -h | --help) usage_text; exit 0 ;;
    esac
  done
  for a in "$@"; do
    case $a in
      -*)
        echo "${0##*/}: unknown option '$a'" >&2
        usage_text >&2
        exit 2
        ;;
    esac
  done
}
