#pragma once
// Temporary files that a whole-file write left behind when the program was
// killed before it renamed them over their target (".<name>.<16 hex>.tmp").
// A writer holds an exclusive lock on its temporary file for as long as the
// file has a name, so a file that can be locked has no writer any more; only
// such files are removed.
#include <filesystem>
#include <string>

namespace os {

// The target's leftovers in its folder; called before the target is written.
void RemoveStaleTempFiles(const std::filesystem::path& folder, const std::string& targetName);
// Every leftover directly in the folder.
void RemoveStaleTempFilesIn(const std::filesystem::path& folder);
// Every leftover in the folder and the folders below it (links not followed).
void RemoveStaleTempFilesBelow(const std::filesystem::path& root);

}
