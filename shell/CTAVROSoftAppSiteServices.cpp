/*
 * Writes text files in the project's encoding and serves two data files read on demand, the system
 * variables and the base style sheet. Each is kept in a member that is filled while still empty,
 * so a missing file is tried again on the next call.
 */
#include "shell/CTAVROSoftApp.h"

#include "model/helpers/Catalogues.h"
#include "model/helpers/FileHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"
#include "platform/os/WinPath.h"
#include "store/CProjectModel.h"

#include <regex>

bool CTAVROSoftApp::WriteTextFile(const std::wstring& path, const std::wstring& text, bool withBom)
{
    const CProjectModel* project = GetCurrentProject();
    // Without a project the text is written as UTF-8. Any other charset goes through ToAnsi, and
    // withBom then has no effect.
    const bool utf8 = !project || IsSameTextNoCase(project->charset, L"utf-8");
    std::string bytes = utf8 ? os::ToUtf8(text) : os::ToAnsi(text);
    if (utf8 && withBom)
        bytes.insert(0, "\xEF\xBB\xBF");
    std::filesystem::path resolved = os::ResolveWinPath(path);
    return !resolved.empty() && os::WriteFileAtomic(resolved, bytes);
}

const CTAVROSoftApp::SysVariable* CTAVROSoftApp::FindSysVariable(const std::wstring& name)
{
    if (sysVariables_.empty())
        LoadSysVariables(sysVariables_);
    const CProjectModel* project = GetCurrentProject();
    const int language = project ? GetProjectServerLang(*project) : 0;
    // The table's keys end in the language number: "sys_a" under language 1 is looked up as
    // "sys_a1", and without a project as "sys_a0".
    auto found = sysVariables_.find(name + std::to_wstring(language));
    return found == sysVariables_.end() ? nullptr : &found->second;
}

void CTAVROSoftApp::LoadSysVariables(SysVariableTable& table)
{
    bool present = false;
    std::wstring path = EnsureDataFile(L"Data\\var.tc", present);
    std::wstring text;
    if (!present || !ReadUtf8File(path, text))
        return;
    // From "sys_a1,b,1,0,2,3" come the key "sys_a1", expression "b", callable 1, flag 0 and
    // parameter kinds 2 and 3.
    static const std::wregex pattern(L"(sys_\\w+),(\\w+),(\\d),(\\d)((\\,(\\d))*)");
    for (std::wsregex_iterator match(text.begin(), text.end(), pattern), end; match != end; ++match) {
        SysVariable record;
        record.expression = (*match)[2].str();
        record.callable = (*match)[3].str()[0] - L'0';
        record.flag = (*match)[4].str()[0] - L'0';
        for (wchar_t ch : (*match)[5].str())
            if (ch != L',')
                record.paramKinds.push_back(ch - L'0');
        // On a repeated key the first record stays.
        table.emplace((*match)[1].str(), std::move(record));
    }
}

const std::wstring& CTAVROSoftApp::GetBaseStyleSheet()
{
    if (baseStyleSheet_.empty()) {
        bool present = false;
        std::wstring path = EnsureDataFile(L"data\\base.css", present);
        if (present)
            ReadUtf8File(path, baseStyleSheet_);
    }
    return baseStyleSheet_;
}
