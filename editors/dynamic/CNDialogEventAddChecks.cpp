// The checks and digests of the server-event dialog that need no window.
#include "editors/dynamic/CNDialogEventAdd.h"

#include "dynamic/EventNameRule.h"
#include "generate/CLanBaseWrite.h"
#include "model/helpers/TextHelpers.h"
#include "store/CProjectModel.h"
#include "store/CStoreServices.h"

namespace {

const wchar_t kCommonClass[] = L"common";
const wchar_t kNoCommonLogic[] = L"请填写逻辑类代码";
const wchar_t kCommonWithData[] = L"common类中不能填写数据脚本！";
const wchar_t kLogicClassMissing[] = L"无法在逻辑类中找到类名称:\"%s\"";
const wchar_t kDataClassMissing[] = L"无法在数据类中找到类名称:\"%s\"";
const wchar_t kFunctionMissing[] = L"无法在逻辑类\"%s\"中找到函数名称:\"%s\"";
const wchar_t kContextPrefix[] = L"在事件\"%s\"中,";
// The layer argument of ScanEventClasses: it says whether the logic or the data class is searched
// for.
constexpr int kLogicLayer = 1;
constexpr int kDataLayer = 0;

// The message with each "%s" replaced by the next argument.
std::wstring Format(std::wstring text, std::initializer_list<std::wstring> args)
{
    size_t at = 0;
    for (const std::wstring& arg : args) {
        at = text.find(L"%s", at);
        // Surplus arguments are ignored, and markers left without an argument stay in the text.
        if (at == std::wstring::npos)
            break;
        text.replace(at, 2, arg);
        // The search goes on behind the inserted text, so a "%s" inside an argument is not filled
        // again. With "a%sb%s" and the arguments "xy" and "z", the position moves from 1 to 3, the
        // next marker is found at 4 and the result is "axybz".
        at += arg.size();
    }
    return text;
}

// A name that is no identifier names nothing in code, so it never reaches
// a scan; an empty code is the writer's to judge.
bool ClassFound(CLanBaseWrite& writer, const std::wstring& code, const std::wstring& className, int layer)
{
    if (!code.empty() && !IsEventWordName(className))
        return false;
    return writer.ScanEventClasses(code, className, layer) != 0;
}

bool FunctionFound(CLanBaseWrite& writer, const std::wstring& code, const std::wstring& function)
{
    if (!code.empty() && !IsEventWordName(function))
        return false;
    return writer.ScanPublicMethods(code, function) != 0;
}

// Gives false so that a check can show its reason and fail in one return statement.
bool Tell(const std::wstring& text)
{
    AppServices().ShowAlert(text, os::kPromptOk);
    return false;
}

}

bool CNDialogEventAdd::CheckEventCode(CLanBaseWrite& writer, const ServerEventRecord& record,
                                      const std::wstring& className, const std::wstring& function,
                                      const std::wstring& context)
{
    // The prefix tells the user which event a failure belongs to when the code is checked on
    // behalf of another event; an empty context adds nothing.
    const std::wstring prefix = context.empty() ? std::wstring() : Format(kContextPrefix, {context});
    // For "common" no class is searched in the code: it needs a logic script and must have no data
    // script. Its function is still looked up below, as for other classes.
    if (IsSameTextNoCase(className, kCommonClass)) {
        if (record.logicScript.empty())
            return Tell(kNoCommonLogic);
        if (!record.dataScript.empty())
            return Tell(kCommonWithData);
    } else {
        // Logic comes before data and the first failure ends the check, so the user sees one
        // message at a time.
        if (!ClassFound(writer, record.logicScript, className, kLogicLayer))
            return Tell(prefix + Format(kLogicClassMissing, {className}));
        if (!ClassFound(writer, record.dataScript, className, kDataLayer))
            return Tell(prefix + Format(kDataClassMissing, {className}));
    }
    if (!FunctionFound(writer, record.logicScript, function))
        return Tell(prefix + Format(kFunctionMissing, {className, function}));
    return true;
}

std::vector<ServerEventRecord*> CNDialogEventAdd::FindClassSharers(CProjectModel& project,
                                                                   const std::wstring& className,
                                                                   const std::wstring& excludedKey)
{
    std::vector<ServerEventRecord*> sharers;
    // Bound by reference, so the pointers lead to the records in the project's map and not to
    // copies. They hold only as long as those records stay in the map.
    for (auto& [name, event] : project.GetServerEvents())
        if (IsSameTextNoCase(event.className, className) && event.identifier != excludedKey)
            sharers.push_back(&event);
    return sharers;
}
