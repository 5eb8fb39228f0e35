# shellcheck shell=bash
# Sourced first by every command of scripts/, before it changes folder: its
# usage is the comment at its top. answer_usage "$@" prints it and exits when
# an argument asks for it or is not one the script takes: -h or --help on
# standard output with status 0; any other argument that begins with "-" (no
# script takes an option), or one more than the usage's first line names (a
# script whose usage names none takes none), on standard error with status 2.
# Otherwise it returns and the script goes on, nothing done yet.

# The comment after "#!", without its "# ".
usage_text() { sed -n '2,${/^#/!q;s/^# \{0,1\}//;p}' "$0"; }

# Says what is wrong with the command line, then the usage; status 2.
refuse_arguments() {
  echo "${0##*/}: $1" >&2
  usage_text >&2
  exit 2
}

answer_usage() {
  local a words most
  for a in "$@"; do
    case $a in
      -h | --help) usage_text; exit 0 ;;
    esac
  done
  for a in "$@"; do
    case $a in
      -*) refuse_arguments "unknown option '$a'" ;;
    esac
  done
  # "usage: scripts/NAME [A] [B]": two at most; "[PACKAGE...]": any number.
  read -ra words <<<"$(usage_text | head -n 1)"
  case "${words[*]}" in *...*) return ;; esac
  most=$((${#words[@]} - 2))
  [ $# -le "$most" ] || refuse_arguments "unexpected argument '${*:most+1:1}'"
}
