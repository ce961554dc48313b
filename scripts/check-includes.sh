#!/usr/bin/env bash
# The include listing of src/: which folder includes which.
#   - no file outside src/shell includes shell/UnMain.h (windows meet through the session);
#   - ui/ includes only platform/ and storage/ besides itself;
#   - logic files (not Un*, not in ui/) include no window or dialog (Un*) and nothing of ui/;
#   - no include circle runs between folders. Each folder counts as two nodes, its logic and its
#     windows (files named Un*, and all of ui/), since windows of a subsystem sit above the
#     session and the session above the logic. The programs' entry points (main.cpp, the
#     composition roots) are left out.
# With --list it prints the folder-to-folder edges it found.
set -euo pipefail
cd "$(dirname "$0")/.."

node_of() { # path relative to src -> folder or folder/Un
  local f=$1 dir name
  dir=${f%%/*}
  name=$(basename "$f")
  if [ "$dir" = ui ] || [[ "$name" == Un* ]]; then echo "$dir/Un"; else echo "$dir"; fi
}

bad=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

while IFS= read -r -d '' path; do
  f=${path#src/}
  [ "$(basename "$f")" = main.cpp ] && continue
  from=$(node_of "$f")
  fromdir=${f%%/*}
  while IFS= read -r inc; do
    [ -f "src/$inc" ] || continue
    todir=${inc%%/*}
    to=$(node_of "$inc")
    if [ "$inc" = shell/UnMain.h ] && [ "$fromdir" != shell ]; then
      echo "check-includes: $path includes shell/UnMain.h; windows meet through the session" >&2
      bad=1
    fi
    if [ "$fromdir" = ui ] && [ "$todir" != ui ] && [ "$todir" != platform ] && [ "$todir" != storage ]; then
      echo "check-includes: $path includes $inc; ui/ uses only platform/ and storage/" >&2
      bad=1
    fi
    if [[ "$from" != */Un ]] && [[ "$to" == */Un ]]; then
      echo "check-includes: logic file $path includes the window or ui helper $inc" >&2
      bad=1
    fi
    [ "$from" != "$to" ] && echo "$from $to" >>"$edges"
  done < <(sed -nE 's/^\s*#\s*include\s*"([^"]+)".*/\1/p' "$path")
done < <(find src -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

sort -u "$edges" -o "$edges"
if [ "${1:-}" = --list ]; then
  cat "$edges"
fi

# tsort reports a circle on stderr and fails.
if ! cycle=$(tsort "$edges" 2>&1 >/dev/null) || [ -n "$cycle" ]; then
  echo "check-includes: include circle between folders:" >&2
  echo "$cycle" | sed 's/^tsort: /  /' >&2
  bad=1
fi

[ "$bad" = 0 ] && echo "check-includes: ok"
exit "$bad"
