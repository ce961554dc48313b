#!/usr/bin/env bash
# Logic files must not depend on widgets: only windows and dialogs (Un*), the shared widget
# helpers in src/ui and the program entry points may include QtWidgets headers.
set -euo pipefail
cd "$(dirname "$0")/.."

widgets_dir=$(qmake -query QT_INSTALL_HEADERS 2>/dev/null)/QtWidgets
[ -d "$widgets_dir" ] || { echo "check-layers: QtWidgets headers not found at $widgets_dir" >&2; exit 1; }

bad=0
while IFS= read -r -d '' f; do
  name=$(basename "$f")
  case "$f" in src/ui/*) continue ;; esac
  case "$name" in Un*|main.cpp) continue ;; esac
  while IFS= read -r inc; do
    header=${inc#QtWidgets/}
    if [ "$inc" != "$header" ] || { [ -n "$header" ] && [ -f "$widgets_dir/$header" ]; }; then
      echo "check-layers: $f includes <$inc> (QtWidgets) but is not a window, dialog or ui helper" >&2
      bad=1
    fi
  done < <(sed -nE 's/^\s*#\s*include\s*[<"]([^>"]+)[>"].*/\1/p' "$f")
done < <(find src -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

[ "$bad" = 0 ] && echo "check-layers: ok"
exit "$bad"
