#!/usr/bin/env bash
# The include checks of CI: each passes on the source tree, and each fails,
# naming the offending file, on a small tree that breaks its rule.
# Usage: IncludeRulesTest.sh <source tree>
set -uo pipefail
source_tree=$1
scripts="$source_tree/scripts"
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# expect <exit: 0 or 1> <script> <tree> <text the output must hold>
expect() {
  local want=$1 script=$2 tree=$3 text=$4 output status
  output=$(bash "$scripts/$script" "$tree" 2>&1)
  status=$?
  if [[ "$want" == 0 && $status -ne 0 ]]; then
    fail "$script fails on $tree: $output"
  elif [[ "$want" == 1 && $status -eq 0 ]]; then
    fail "$script passes on a tree holding $text"
  elif [[ -n "$text" && "$output" != *"$text"* ]]; then
    fail "$script does not name $text: $output"
  fi
}

# tree <file> <include>...: a scratch tree of files, each with one include.
tree() {
  local dir
  dir=$(mktemp -d)
  while (($#)); do
    mkdir -p "$dir/$(dirname "$1")"
    printf '#include "%s"\n' "$2" >>"$dir/$1"
    shift 2
  done
  echo "$dir"
}

expect 0 check-includes.sh "$source_tree" ""
expect 0 check-include-loops.sh "$source_tree" ""

# Upward includes, one per rule, each against files that keep the rules.
while read -r file include; do
  t=$(tree model/CKept.h platform/os/FileSystem.h canvas/CKept.cpp model/CPageSide.h "$file" "$include")
  expect 1 check-includes.sh "$t" "$file"
  rm -rf "$t"
done <<'CASES'
model/CUpward.cpp canvas/CPageView.h
model/CUpward.h shell/CTAVROSoftApp.h
store/CUpward.cpp generate/CPageWrite.h
generate/CUpward.cpp canvas/CBView.h
generate/CUpward.cpp platform/os/CWnd.h
canvas/CUpward.cpp editors/CDialogPSetting.h
editors/CUpward.cpp shell/CMenuTools.h
uikit/controls/CUpward.cpp shell/CTAVROSoftApp.h
uikit/controls/CUpward.cpp model/CElemeBaseAttrModel.h
platform/os/CUpward.cpp model/CIntRect.h
newfolder/CUnplaced.cpp model/CIntRect.h
CASES

# The toolkit may name the model's value headers.
t=$(tree uikit/controls/CValue.cpp model/CColorRGBA.h uikit/base/CValue.cpp model/helpers/CssHelpers.h)
expect 0 check-includes.sh "$t" ""
rm -rf "$t"

# A loop between two folders, and a chain without one.
t=$(tree store/CA.cpp generate/CB.h generate/CB.cpp store/CA.h)
expect 1 check-include-loops.sh "$t" "generate"
rm -rf "$t"
t=$(tree store/CA.cpp model/CB.h generate/CB.cpp store/CA.h)
expect 0 check-include-loops.sh "$t" ""
rm -rf "$t"

if ((failures)); then
  echo "$failures include-check case(s) failed" >&2
  exit 1
fi
echo "include checks: all cases passed"
