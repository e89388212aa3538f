#!/usr/bin/env bash
# What the program, the stand-in and the scripts answer on a terminal:
# --help and --version without a display, the version the about screen shows,
# and the exit status of a bad argument or of a port another stand-in holds.
#   command_line_test.sh <program> <devserver> <version label> <source folder>
set -uo pipefail
program=$1 devserver=$2 version=$3 source=$4

work=$(mktemp -d)
first_pid=""
cleanup() {
  if [ -n "$first_pid" ]; then kill "$first_pid" 2>/dev/null; wait "$first_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
failures=0

# check <what> <status> <stdout pattern> <stderr pattern> <command...>:
# the command exits with <status> and each stream matches its extended
# regular expression ("^$" for nothing at all).
check() {
  local what=$1 status=$2 out=$3 err=$4
  shift 4
  "$@" >"$work/out" 2>"$work/err" </dev/null
  local got=$?
  local problems=""
  [ "$got" -eq "$status" ] || problems+=" exit status $got, not $status;"
  if [ "$out" = "^$" ]; then [ ! -s "$work/out" ] || problems+=" something on standard output;"
  else grep -Eq -- "$out" "$work/out" || problems+=" standard output lacks /$out/;"; fi
  if [ "$err" = "^$" ]; then [ ! -s "$work/err" ] || problems+=" something on standard error;"
  else grep -Eq -- "$err" "$work/err" || problems+=" standard error lacks /$err/;"; fi
  if [ -n "$problems" ]; then
    failures=$((failures + 1))
    echo "FAIL: $what:$problems" >&2
    sed 's/^/  out| /' "$work/out" >&2
    sed 's/^/  err| /' "$work/err" >&2
  fi
}
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
regex_version=$(printf '%s' "$version" | sed 's/[][().*^$+?{}|\\]/\\&/g')

check "kaveron-pos --help" 0 "--version" "^$" "${no_display[@]}" "$program" --help
check "kaveron-pos --help" 0 "^Usage: " "^$" "${no_display[@]}" "$program" --help
check "kaveron-pos --version" 0 "^KaveronPOS $regex_version\$" "^$" "${no_display[@]}" "$program" --version
check "kaveron-pos -v" 0 "^KaveronPOS $regex_version\$" "^$" "${no_display[@]}" "$program" -v
check "kaveron-pos with an unknown option" 1 "^$" "Unknown option" env QT_QPA_PLATFORM=offscreen "$program" --no-such-option
check "kaveron-pos with a stray argument" 1 "^$" "unexpected argument 'stray'" env QT_QPA_PLATFORM=offscreen "$program" stray

check "kaveron-devserver --help" 0 "^usage: kaveron-devserver" "^$" "$devserver" --help
check "kaveron-devserver -h" 0 "^usage: kaveron-devserver" "^$" "$devserver" -h
check "kaveron-devserver with an unknown option" 2 "^$" "^usage: kaveron-devserver" "$devserver" --no-such-option
check "kaveron-devserver with a port that is no number" 2 "^$" "bad argument: --port 80x" "$devserver" --port 80x
check "kaveron-devserver with an empty port" 2 "^$" "bad argument" "$devserver" --port ""
check "kaveron-devserver without a port after --port" 2 "^$" "bad argument" "$devserver" --port
check "kaveron-devserver --lose-answer without a path" 2 "^$" "bad argument: --lose-answer" "$devserver" --lose-answer POST

# A second stand-in on the port of a running one is refused.
"$devserver" --port 0 >"$work/first" 2>&1 &
first_pid=$!
port=""
for _ in $(seq 300); do
  port=$(sed -n 's|^Kaveron stand-in back office on http://127\.0\.0\.1:\([0-9]*\)/.*|\1|p' "$work/first")
  [ -z "$port" ] || break
  sleep 0.1
done
if [ -n "$port" ]; then
  check "a second kaveron-devserver on a port in use" 1 "^$" "already listens on that port" "$devserver" --port "$port"
else
  failures=$((failures + 1))
  echo "FAIL: the first stand-in did not report its port within 30 seconds:" >&2
  sed 's/^/  | /' "$work/first" >&2
fi

for script in "$source"/scripts/*; do
  name=scripts/$(basename "$script")
  check "$name --help" 0 "^usage: $name" "^$" "$script" --help
done

[ "$failures" -eq 0 ] || exit 1
echo "command lines: every answer as expected"
