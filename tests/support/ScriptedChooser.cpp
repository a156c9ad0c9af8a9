/*
 * Installs a chooser handler that captures this object, records each question before answering it,
 * and puts the previous handler back on destruction, so nested instances must end in reverse
 * order.
 */
#include "support/ScriptedChooser.h"

namespace tavrotest {

ScriptedChooser::ScriptedChooser()
{
    previous_ = os::SetFileChooserHandler([this](const os::FileChoice& choice) -> std::optional<std::wstring> {
        asked_.push_back(choice);
        if (answers_.empty())
            return std::nullopt;
        std::optional<std::wstring> answer = answers_.front();
        answers_.pop_front();
        return answer;
    });
}

ScriptedChooser::~ScriptedChooser()
{
    os::SetFileChooserHandler(std::move(previous_));
}

}
