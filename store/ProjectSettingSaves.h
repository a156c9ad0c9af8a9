#pragma once
// What the project-wide style and reference dialogs do once the user has
// said yes: one setting of the project takes its new value and the project
// file is written. When the file cannot be written the setting gets its old
// value back, so memory keeps matching the file on disk.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/CProjectModel.h"

enum class SettingSaveOutcome {
    Saved,
    ProjectNotSaved,  // the project file could not be written (the user was told)
};

// The project's default font.
SettingSaveOutcome SaveDefaultFont(CProjectModel& project, const CFontStyle& font);
// The project's default background; null for none.
SettingSaveOutcome SaveBodyStyle(CProjectModel& project, std::unique_ptr<CStyleTable> style);
// The font of one key in one of the project's shared-font maps (its fonts
// or its hover styles); none removes the key.
SettingSaveOutcome SaveSharedFont(CProjectModel& project, CProjectModel::FontMap& map, int key,
                                  const std::optional<CFontStyle>& font);
// The files the project refers to.
SettingSaveOutcome SaveReferencedFiles(CProjectModel& project, std::vector<std::wstring> files);
