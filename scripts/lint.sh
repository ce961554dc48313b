#!/usr/bin/env bash
# Runs the checks of .clang-tidy over the program's sources in src/ (not the tests, the
# benchmarks or what the build generates) and fails on any finding. Needs a built folder: its
# compile_commands.json and the headers that moc and uic write.
# Usage: scripts/lint.sh [build folder] [jobs]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-build}" && pwd)
jobs=${2:-$(nproc)}

[ -f "$build/compile_commands.json" ] || { echo "lint: $build/compile_commands.json is missing" >&2; exit 1; }
command -v run-clang-tidy >/dev/null || { echo "lint: run-clang-tidy is missing (scripts/install-deps.sh --lint)" >&2; exit 1; }

log=$(mktemp /tmp/vellox-lint.XXXXXX)
trap 'rm -f "$log"' EXIT
# The sources as a regular expression: the folder's own characters stand for themselves.
sources="^$(printf '%s' "$root/src/" | sed 's/[][\.*^$()+?{}|]/\\&/g')"
rc=0
run-clang-tidy -quiet -j "$jobs" -p "$build" "$sources" >"$log" 2>&1 || rc=$?

# run-clang-tidy prints every command and the count of the warnings it hid, always in colour.
sed -i -E 's/\x1b\[[0-9;]*m//g' "$log"
grep -vE '^(clang-tidy(-[0-9]+)? |[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$)' "$log" || true
# A header's finding comes once for every file that includes it.
findings=$({ grep -E '^/.*:[0-9]+:[0-9]+: (warning|error): ' "$log" || true; } | sort -u | wc -l)
if [ "$findings" -gt 0 ]; then
  echo "lint: $findings finding(s)" >&2
  exit 1
fi
if [ "$rc" -ne 0 ]; then
  echo "lint: run-clang-tidy failed (exit $rc) without a finding" >&2
  exit 1
fi
echo "lint: clean ($(grep -c '^clang-tidy' "$log") files)"
