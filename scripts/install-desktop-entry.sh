#!/usr/bin/env bash
# Puts the designer into the desktop's application menu: its icon into the
# user's icon theme folder and a desktop entry that starts the built program.
# usage: install-desktop-entry.sh BUILD_DIR (the folder that holds tavrosoft)
set -euo pipefail
build=$(cd "$1" && pwd)
program="$build/tavrosoft"
icon="$build/resources/icon/128.png"
[[ -x "$program" && -f "$icon" ]] || { echo "install-desktop-entry: build $build first" >&2; exit 1; }
data="${XDG_DATA_HOME:-$HOME/.local/share}"
mkdir -p "$data/applications" "$data/icons/hicolor/256x256/apps"
cp "$icon" "$data/icons/hicolor/256x256/apps/tavrosoft.png"
# Exec takes the path quoted, with the characters the entry format reserves escaped.
quoted=$(printf '%s' "$program" | sed -e 's/[\\"`$]/\\\\&/g')
entry="$data/applications/tavrosoft.desktop"
cat > "$entry.new" <<ENTRY
[Desktop Entry]
Type=Application
Name=TAVROSoft
GenericName=Web Site Designer
Comment=Design web sites visually and generate their pages and server code
Exec="$quoted"
Icon=tavrosoft
Terminal=false
Categories=Development;WebDevelopment;
StartupWMClass=tavrosoft
ENTRY
mv "$entry.new" "$entry"
# Menus pick the entry up by themselves; refresh the caches where the tools exist.
if command -v update-desktop-database >/dev/null; then update-desktop-database -q "$data/applications" || true; fi
if command -v gtk-update-icon-cache >/dev/null && [[ -f "$data/icons/hicolor/index.theme" ]]; then
  gtk-update-icon-cache -q "$data/icons/hicolor" || true
fi
