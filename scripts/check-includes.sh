#!/usr/bin/env bash
# Checks the include rules between the source folders (README, "Layers" and
# "Include rules"): each folder includes only itself and the folders its
# layer sits on. Prints every include that breaks a rule and fails when
# there is any. Usage: check-includes.sh [tree], the repository by default.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# The layers from the bottom up; a folder may include the folders named
# after it. uikit/ sits on platform/ and the model's value headers only.
declare -A below=(
  [platform]=""
  [lumenor]=""
  [model]="platform"
  [uikit]="platform"
  [packwell]="platform"
  [storelink]="platform model"
  [store]="platform model storelink packwell"
  [dynamic]="platform model storelink packwell store"
  [generate]="platform model storelink packwell store dynamic"
  [canvas]="platform model storelink packwell store dynamic generate uikit lumenor"
  [editors]="platform model storelink packwell store dynamic generate uikit lumenor canvas"
  [shell]="platform model storelink packwell store dynamic generate uikit lumenor canvas editors"
  [faultpost]="platform"
  [app]="platform model storelink packwell store dynamic generate uikit lumenor canvas editors shell faultpost"
)
# The model's value records and helpers that the toolkit's interfaces name.
uikit_model_values='model/(CColorRGBA|CUnitValue|helpers/(NumberHelpers|IdHelpers|ClipboardHelpers|CssHelpers))\.h'
# Below the canvas nothing opens a window: the site builds without one.
window_headers='platform/os/(WindowApi|CWnd|CDialogEx|WindowSystem|Window|TestHarness)\.h'
windowless="model storelink packwell store dynamic generate"

failed=0

# report <rule> <lines>
report() {
  if [[ -n "$2" ]]; then
    echo "include rule broken: $1" >&2
    echo "$2" >&2
    failed=1
  fi
}

# Project includes ("folder/...") of the files under the folders.
includes_of() {
  local folders=()
  for folder in "$@"; do
    [[ -e "$folder" ]] && folders+=("$folder")
  done
  ((${#folders[@]})) || return 0
  grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+/' --include='*.h' --include='*.cpp' "${folders[@]}" 2>/dev/null || true
}

for folder in "${!below[@]}"; do
  allowed="$folder ${below[$folder]}"
  pattern="\"($(tr ' ' '|' <<<"$allowed" | sed 's/|$//'))/"
  hits=$(includes_of "$folder" | grep -vE "#[[:space:]]*include[[:space:]]+$pattern" || true)
  rule="$folder/ includes only ${allowed// /\/, }/"
  if [[ "$folder" == uikit ]]; then
    hits=$(grep -vE "\"$uikit_model_values\"" <<<"$hits" || true)
    rule+=" and the model's value headers"
  fi
  report "$rule" "$hits"
done

# A folder that no layer names cannot be checked: it needs a place first.
for folder in */; do
  folder=${folder%/}
  [[ -n "${below[$folder]+set}" || "$folder" =~ ^(tests|bench|build|data|resources|screenshots|scripts)$ ]] && continue
  report "$folder/ has no place among the layers (scripts/check-includes.sh)" "$(includes_of "$folder")"
done

# shellcheck disable=SC2086
report "$windowless include no window header" \
  "$(includes_of $windowless | grep -E "\"$window_headers\"" || true)"

if [[ -f canvas/CPageView.h ]]; then
  report "canvas/CPageView.h only forward-declares the canvas window" \
    "$(includes_of canvas/CPageView.h | grep -E "\"(canvas/view/|uikit/|$window_headers)" || true)"
fi

exit $failed
