#pragma once
// A file as it was before an action wrote it, to put back when a later step
// of the action fails: its bytes written again, or the file removed when
// there was none. A file that was there but could not be read is left as
// the action made it.
#include <filesystem>
#include <optional>
#include <string>

class KeptFile {
public:
    // path: the program's own form ("\"-separated).
    explicit KeptFile(const std::wstring& path);

    // False when the old state could not be put back.
    bool Restore() const;

private:
    enum class Before { Absent, Read, Unreadable };

    std::filesystem::path path_;
    Before before_ = Before::Absent;
    std::string bytes_;
};
