#!/usr/bin/env bash
# Every C++ file of the program, its tests, the stand-in and the benchmarks is
# laid out as .clang-format says: `clang-format --dry-run -Werror` fails on
# any difference and names the files. Skipped (exit 77) without clang-format
# 14, the version the layout is written for: another version lays some lines
# out differently and would fail files nobody changed.
#   clang_format_test.sh <source folder>
set -uo pipefail
source=$1

formatter=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null && "$candidate" --version | grep -q "version 14\."; then
    formatter=$candidate
    break
  fi
done
if [ -z "$formatter" ]; then
  echo "skipped: clang-format 14 is not installed (Debian: apt-get install clang-format-14)"
  exit 77
fi

cd "$source" || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
find src tests tools bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z >"$work/files"
count=$(tr -cd '\0' <"$work/files" | wc -c)
# Two processes halve the few seconds one takes, without crowding a machine
# that runs the rest of the suite beside it.
xargs -0 -n 64 -P 2 "$formatter" --dry-run -Werror <"$work/files" >"$work/out" 2>&1
status=$?
if [ "$status" -ne 0 ]; then
  echo "These files differ from the layout of .clang-format ($formatter -i <file> writes it):"
  grep -Eo '^[^: ]+:[0-9]+:[0-9]+: error' "$work/out" | cut -d: -f1 | sort -u | sed 's/^/  /'
  echo
  head -n 60 "$work/out"
  exit 1
fi
echo "$count files laid out as .clang-format says ($formatter)"
