#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages a task needs, and only those missing:
#   bash scripts/deps.sh [--check] [build|test|fuzz|bench|style|ci]...
# build  building the programs (scripts/try.sh): cmake, make, g++ and the
#        libraries of the zrfmt command
# test   build, and what the suite runs (scripts/test.sh): GoogleTest,
#        GnuCOBOL's cobc, tmux, patch and python3
# fuzz   build, and clang with its fuzzing runtime (fuzz/run.sh)
# bench  build, and what bench/run.sh uses: python3, cobc, GNU time, valgrind
# style  clang-format (scripts/check_format.sh)
# ci     test, fuzz and style (.ci/run)
# No profile means build.
#
# Every need is checked first (a command on the PATH, a header, or an
# installed package); when all are there nothing else happens: no network,
# no root. Otherwise, as root it runs apt-get update once and then
# apt-get install; as another user it does the same through "sudo -n". Where
# neither can install, or with --check, it stops with one message naming the
# missing packages and the command that installs them (status 1). It never
# asks a question: apt-get runs with DEBIAN_FRONTEND=noninteractive, -y and
# standard input from /dev/null.
set -euo pipefail

# The one list of needs: profile, Debian package, and how to tell it is there
# (cmd:NAME a command on the PATH, file:PATH a file, pkg:NAME an installed
# package).
needs='
build cmake               cmd:cmake
build make                cmd:make
build g++                 cmd:g++
build libcli11-dev        file:/usr/include/CLI/CLI.hpp
build libtomlplusplus-dev file:/usr/include/toml++/toml.h
build libdtl-dev          file:/usr/include/dtl/dtl.hpp
test  libgtest-dev        file:/usr/include/gtest/gtest.h
test  gnucobol            cmd:cobc
test  tmux                cmd:tmux
test  patch               cmd:patch
test  python3             cmd:python3
fuzz  clang               cmd:clang++
fuzz  libclang-rt-14-dev  pkg:libclang-rt-14-dev
style clang-format        cmd:clang-format
bench python3             cmd:python3
bench gnucobol            cmd:cobc
bench time                file:/usr/bin/time
bench valgrind            cmd:valgrind
'

usage() {
  echo "usage: $0 [--check] [build|test|fuzz|bench|style|ci]..." >&2
  exit 64
}

check_only=0
profiles=()
for arg in "$@"; do
  case "$arg" in
    --check) check_only=1 ;;
    build|test|fuzz|bench|style) profiles+=(build "$arg") ;;
    ci) profiles+=(build test fuzz style) ;;
    *) usage ;;
  esac
done
[ ${#profiles[@]} -gt 0 ] || profiles=(build)

wanted() {
  local p
  for p in "${profiles[@]}"; do [ "$p" = "$1" ] && return 0; done
  return 1
}

present() {
  case "$1" in
    cmd:*) command -v "${1#cmd:}" >/dev/null 2>&1 ;;
    file:*) [ -e "${1#file:}" ] ;;
    pkg:*) dpkg-query -W -f='${Status}' "${1#pkg:}" 2>/dev/null | grep -q ' installed$' ;;
    *) echo "$0: bad check '$1' in the list of needs" >&2; exit 70 ;;
  esac
}

missing_packages() {
  local profile package check seen=" "
  while read -r profile package check; do
    [ -n "$profile" ] || continue
    wanted "$profile" || continue
    case "$seen" in *" $package "*) continue ;; esac
    if ! present "$check"; then
      seen+="$package "
      printf '%s\n' "$package"
    fi
  done <<<"$needs"
}

mapfile -t missing < <(missing_packages)
[ ${#missing[@]} -gt 0 ] || exit 0

install_command="apt-get install ${missing[*]}"
[ "$(id -u)" -eq 0 ] || install_command="sudo $install_command"
give_up() {
  echo "Missing: ${missing[*]}. $1 Install them with:" >&2
  echo "    $install_command" >&2
  exit 1
}

[ "$check_only" -eq 0 ] || give_up "(--check: nothing installed.)"
command -v apt-get >/dev/null 2>&1 ||
  give_up "There is no apt-get here; install the same packages with this system's package manager, on Debian or Ubuntu"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || give_up "Not root, and no sudo to install them."
  sudo -n true </dev/null 2>/dev/null || give_up "Not root, and sudo wants a password."
  as_root=(sudo -n)
fi

# apt-get's output (some hundred lines on a bare system) goes to a log that
# is shown only when something fails.
log=$(mktemp "${TMPDIR:-/tmp}/zr-deps.XXXXXX.log")
apt() {
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@" </dev/null >>"$log" 2>&1 || {
    tail -n 20 "$log" >&2
    give_up "apt-get $1 failed (whole output in $log)."
  }
}
echo "Installing ${missing[*]} with ${as_root[*]:+${as_root[*]} }apt-get (a few minutes; output in $log)..." >&2
apt update
apt install -y "${missing[@]}"
rm -f "$log"

mapfile -t missing < <(missing_packages)
[ ${#missing[@]} -eq 0 ] || give_up "They are still missing after apt-get install."
echo "Installed." >&2
