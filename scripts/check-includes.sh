#!/usr/bin/env bash
# Checks the include rules between the source folders (README, "Include
# rules"). Prints every include that breaks one and fails when there is any.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

failed=0

# report <rule> <grep output lines>
report() {
  local rule=$1 hits=$2
  if [[ -n "$hits" ]]; then
    echo "include rule broken: $rule" >&2
    echo "$hits" >&2
    failed=1
  fi
}

# Project includes ("folder/...") of the files under a folder.
includes_of() {
  grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+/' --include='*.h' --include='*.cpp' "$@" 2>/dev/null || true
}

window_headers='platform/os/(WindowApi|CWnd|CDialogEx|WindowSystem|Window|TestHarness)\.h'
# The model's value records and helpers that the toolkit's interfaces name.
uikit_model_values='model/(CColorRGBA|CUnitValue|helpers/(NumberHelpers|IdHelpers|ClipboardHelpers|CssHelpers))\.h'

report "platform/ includes nothing outside itself" \
  "$(includes_of platform | grep -vE '#[[:space:]]*include[[:space:]]+"platform/' || true)"

report "model/ and store/ include no uikit/, editors/ or window header" \
  "$(includes_of model store | grep -E "\"(uikit/|editors/|$window_headers)" || true)"

report "uikit/ includes no model/, store/ or canvas/" \
  "$(includes_of uikit | grep -E '"(model|store|canvas)/' | grep -vE "\"$uikit_model_values\"" || true)"

if [[ -f canvas/CPageView.h ]]; then
  report "canvas/CPageView.h only forward-declares the canvas window" \
    "$(includes_of canvas/CPageView.h | grep -E "\"(canvas/view/|uikit/|$window_headers)" || true)"
fi

exit $failed
