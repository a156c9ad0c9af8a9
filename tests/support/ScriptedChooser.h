#pragma once
// Answers the file and folder choosers while alive: the queued answers in
// order (nothing chosen once they run out); records what was asked.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/FileChooser.h"

namespace tavrotest {

class ScriptedChooser {
public:
    ScriptedChooser();
    ~ScriptedChooser();
    ScriptedChooser(const ScriptedChooser&) = delete;
    ScriptedChooser& operator=(const ScriptedChooser&) = delete;

    void Choose(const std::wstring& path) { answers_.push_back(path); }
    void Cancel() { answers_.push_back(std::nullopt); }
    const std::vector<os::FileChoice>& Asked() const { return asked_; }

private:
    std::deque<std::optional<std::wstring>> answers_;
    std::vector<os::FileChoice> asked_;
    os::FileChooserHandler previous_;
};

}
