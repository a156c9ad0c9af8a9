/*
 * Generates the PHP side of server events: the class files with the events' scripts, the page
 * lines that create an event object and call it, and servers.php, which runs an event by its
 * action name. Scan functions check given PHP code for an expected class or method. A nonzero
 * regenerate flag marks an event whose class file is due; handling the event clears the flag, so a
 * later pass skips it. Events of the class Common share one file, so they are gathered and written
 * together.
 */
#include <cwctype>

#include "generate/CPHPWrite.h"
#include "generate/CSiteServices.h"
#include "generate/CodeTextUtils.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/helpers/TextHelpers.h"
#include "store/CDataTableInfo.h"
#include "store/CProjectModel.h"

namespace {

// The index is the source number of a parameter, and the word becomes the start of a PHP method
// name: 1 gives PostValue, 4 gives CookiesValue. kHighestEventSource must stay the last index of
// this array.
constexpr const wchar_t* kEventSourceWords[] = {L"", L"Post", L"Get", L"Session", L"Cookies"};
constexpr int kHighestEventSource = 4;
constexpr const wchar_t* kCommonClass = L"Common";
constexpr const wchar_t* kSysEventClass = L"SysEvent";

// Spaces around the name and letter case do not count, so " common " and "COMMON" also belong to
// the shared class.
bool IsCommonClass(const std::wstring& className)
{
    return IsSameTextNoCase(TrimText(className), L"common");
}

// ECMAScript's \s.
bool IsSpace(wchar_t ch)
{
    // Characters up to 0xFF are listed by hand, because iswspace may also accept some that \s does
    // not, such as 0x85.
    return ch == L' ' || ch == L'\t' || ch == L'\n' || ch == L'\r' || ch == L'\v' || ch == L'\f'
        || ch == 0xA0 || ch == 0xFEFF || ch == 0x2028 || ch == 0x2029 || (ch > 0xFF && std::iswspace(ch));
}

size_t SkipSpaces(const std::wstring& text, size_t at)
{
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    return at;
}

// The word at the position, and where it ends; npos when it is not there.
size_t MatchWord(const std::wstring& text, size_t at, const std::wstring& word)
{
    // The position must not lie past the end of the text, or compare throws; the end itself is
    // fine and simply does not match. Nothing checks what follows the word, so callers test the
    // next character where it matters.
    return text.compare(at, word.size(), word) == 0 ? at + word.size() : std::wstring::npos;
}

// "(\s*\$\w+\s*,?)*\)" from the position: the parameter list of a method.
bool MatchParameterList(const std::wstring& text, size_t at)
{
    // Each round takes one variable with its optional comma. Only bare names are accepted: "$a,
    // $b)" and ")" match, while "int $a)", "&$a)" and "$a = 1)" do not.
    for (;;) {
        size_t next = SkipSpaces(text, at);
        if (next >= text.size() || text[next] != L'$')
            break;
        size_t name = ++next;
        while (next < text.size() && IsIdentChar(text[next]))
            ++next;
        if (next == name)
            return false;
        next = SkipSpaces(text, next);
        if (next < text.size() && text[next] == L',')
            ++next;
        at = next;
    }
    // Spaces are skipped only around a variable, so a list of nothing but spaces, "( )", does not
    // match, just as in the pattern above.
    return at < text.size() && text[at] == L')';
}

// "public\s+function\s+NAME\s*\(" followed by a parameter list, from the
// position of "public".
bool MatchPublicMethod(const std::wstring& code, size_t at, const std::wstring& name)
{
    // 6 is the length of "public". When SkipSpaces does not move, there was no space between the
    // words and the match fails. As "function" must come next, "public static function" does not
    // match either.
    size_t next = at + 6;
    size_t spaced = SkipSpaces(code, next);
    if (spaced == next || (next = MatchWord(code, spaced, L"function")) == std::wstring::npos)
        return false;
    spaced = SkipSpaces(code, next);
    if (spaced == next || (next = MatchWord(code, spaced, name)) == std::wstring::npos)
        return false;
    // The bracket has to follow the name, apart from spaces, so looking for Save does not find
    // SaveAll.
    next = SkipSpaces(code, next);
    if (next >= code.size() || code[next] != L'(')
        return false;
    return MatchParameterList(code, next + 1);
}

// "class\s*NAME\s*extends\s*BASE" from the position of "class".
bool MatchClassHead(const std::wstring& code, size_t at, const std::wstring& name, const std::wstring& base)
{
    // 5 is the length of "class". Spaces are optional between the parts, as in the pattern, and
    // the text after the base name is not looked at.
    size_t next = MatchWord(code, SkipSpaces(code, at + 5), name);
    if (next == std::wstring::npos)
        return false;
    next = MatchWord(code, SkipSpaces(code, next), L"extends");
    return next != std::wstring::npos && MatchWord(code, SkipSpaces(code, next), base) != std::wstring::npos;
}

}

// Guards names that become part of generated PHP code and of file names. Empty names and names
// with a leading digit are refused.
bool CPHPWrite::IsPhpIdentifier(const std::wstring& name)
{
    if (name.empty() || (name[0] >= L'0' && name[0] <= L'9'))
        return false;
    // Characters from 0x80 up are let through because PHP allows them in identifiers, so a name in
    // Chinese is accepted.
    for (wchar_t ch : name)
        if (!IsIdentChar(ch) && ch < 0x80)
            return false;
    return true;
}

// Returns 1 when the code declares the class with the expected namespace and base, otherwise 0. A
// nonzero logicLayer expects BLLEvents and SYSBLL, zero expects DALEvents and DBBase. Empty code
// counts as 1, since there is nothing to check.
int CPHPWrite::ScanEventClasses(const std::wstring& code, const std::wstring& className, int logicLayer)
{
    if (code.empty())
        return 1;
    const std::wstring space = logicLayer ? L"namespace QVServers\\BLLEvents;" : L"namespace QVServers\\DALEvents;";
    if (code.find(space) == std::wstring::npos || !IsPhpIdentifier(className))
        return 0;
    const std::wstring base = logicLayer ? L"\\QVServers\\Pages\\SYSBLL" : L"\\QVServers\\DAL\\DBBase";
    // The search goes on after a failed match, because the word "class" may turn up earlier, for
    // example in a comment.
    for (size_t at = code.find(L"class"); at != std::wstring::npos; at = code.find(L"class", at + 1))
        if (MatchClassHead(code, at, className, base))
            return 1;
    return 0;
}

// Returns 1 when the code has a public method of this name with a plain parameter list, or when
// the code is empty; otherwise 0.
int CPHPWrite::ScanPublicMethods(const std::wstring& code, const std::wstring& methodName)
{
    if (code.empty())
        return 1;
    if (!IsPhpIdentifier(methodName))
        return 0;
    for (size_t at = code.find(L"public"); at != std::wstring::npos; at = code.find(L"public", at + 1))
        if (MatchPublicMethod(code, at, methodName))
            return 1;
    return 0;
}

// May return null, which callers check. The project itself must not be defined const, since
// writing to a const object through this pointer would be undefined.
CProjectModel* CPHPWrite::EventProject() const
{
    // The writer clears the events' changed flags; everything else it only
    // reads.
    return const_cast<CProjectModel*>(project_);
}

// Builds the argument text of an event call. A required parameter UserName from source 1 gives
// $this->PostValue(...,"username",..., true), with the type and the default value in the gaps. The
// text uses $this, so it must stand in a class that has these methods.
std::wstring CPHPWrite::BuildEventCallArgs(const std::vector<EventParamRecord>& parameters)
{
    std::wstring args;
    for (const EventParamRecord& parameter : parameters) {
        const std::wstring value = parameter.defaultValue.empty() ? DefaultValueOf(parameter.type)
                                                                  : ValueLiteral(parameter.defaultValue, parameter.type);
        // With a source outside 1 to 4 there is no request value to read, so the default itself
        // becomes the argument.
        if (parameter.source <= 0 || parameter.source > kHighestEventSource) {
            args += value + L", ";
            continue;
        }
        args += L"$this->" + std::wstring(kEventSourceWords[parameter.source]) + L"Value('"
            + PhpTypeName(parameter.type) + L"'," + DoubleQuotedLiteral(LowerCaseAZ(parameter.name)) + L"," + value;
        if (parameter.required)
            args += L", true";
        args += L"), ";
    }
    // Each argument ends in ", ", so the space has to be trimmed before the comma can be reached.
    return TrimChars(TrimChars(args, L" "), L",");
}

// Writes the class files of one event that has its own class. The callers keep Common events away
// from here, because this would write one event's script over the shared Common.php. They also
// make sure that project_ is not null, which the table lookup below relies on.
void CPHPWrite::WriteEventFiles(ServerEventRecord& event, const std::wstring& appCode)
{
    // The flag is cleared first, so an event whose class name is refused is not tried again in the
    // next pass.
    event.regenerate = 0;
    if (!IsPhpIdentifier(event.className))
        return;
    if (!event.logicScript.empty())
        WriteOutputFile(appCode + L"\\BLL\\Events\\" + event.className + L".php", event.logicScript);
    if (event.dataScript.empty())
        return;
    // The placeholders are replaced in a copy, so the stored script keeps its table ids and the
    // names are looked up afresh at each writing.
    std::wstring data = event.dataScript;
    CodeTextUtils::ReplaceTablePlaceholders(data, [this](const std::wstring& id) -> std::optional<std::wstring> {
        const CDataTableInfo* table = project_->FindDataSource(id);
        return table ? std::optional<std::wstring>(table->name) : std::nullopt;
    });
    WriteOutputFile(appCode + L"\\DAL\\Events\\" + event.className + L".php", data);
}

// Appends to out the PHP lines that create and run each event, and collects the require lines they
// need in requireCode. Calls whose event is not in the project are passed over. With itemMode the
// event object also receives $resultInfo, and the early exit returns null.
void CPHPWrite::WriteEventCalls(const std::vector<EventPropertyRecord>& calls, std::wstring& out, bool itemMode)
{
    CProjectModel* project = EventProject();
    if (!project)
        return;
    const std::wstring appCode = GetAppCodePath(L"");
    bool commonChanged = false;
    for (const EventPropertyRecord& call : calls) {
        ServerEventRecord* event = project->FindServerEvent(call.name);
        if (!event)
            continue;
        const std::wstring e = EventPrefix(call.identifier);
        std::wstring cls;
        std::wstring required;
        std::wstring function = event->mainFunction;
        // An event without a class stands for a system function. Its name is looked up among the
        // system variables, and the found expression is the method to call on SysEvent. When none
        // is callable, the page gets a WriteError line in place of the call.
        if (event->className.empty()) {
            const CSiteServices::SysVariable* variable = SiteServices().FindSysVariable(event->mainFunction);
            if (!variable || !variable->callable) {
                out += L"\t\t$this->WriteError(" + DoubleQuotedLiteral(L"无法找到函数\"" + event->mainFunction + L"\"")
                    + L");\n";
                continue;
            }
            cls = kSysEventClass;
            required = L"QVServers/SysEvent";
            function = variable->expression;
        } else if (IsCommonClass(event->className)) {
            cls = kCommonClass;
            required = L"BLL/Events/Common";
            // Clearing the flag here keeps the event out of the WriteEventFiles call at the end of
            // the loop. The shared file is written once, after the loop.
            if (event->regenerate) {
                commonChanged = true;
                event->regenerate = 0;
            }
        } else {
            cls = event->className;
            required = L"BLL/Events/" + cls;
        }
        // A name that is no identifier would write code, not name a class.
        if (!IsPhpIdentifier(cls) || !IsPhpIdentifier(function))
            continue;
        // requiredNames remembers what has been loaded, so several events of one class add a
        // single require line.
        if (requiredNames.insert(required).second)
            requireCode += L"require_once (ROOT .'AppCode/" + required + L".php');\n";
        const std::wstring object = L"\t\t$event_" + e;
        out += object + L" = new QVServers\\BLLEvents\\" + cls + L"();\n";
        if (page && page->pageType == PageType::Template)
            out += object + L"->AddTemplagePage($this);\n";
        else
            out += object + L"->AddPage($this);\n";
        if (itemMode)
            out += object + L"->SetItemPageValue($resultInfo);\n";
        // Properties are set before the event function is called, so that the function finds them
        // in place.
        for (const NamedValue& property : call.values)
            out += object + L"->AddPropertyValue(" + DoubleQuotedLiteral(property.name) + L","
                + ValueLiteral(property.value, property.type) + L");\n";
        out += object + L"->" + function + L"(" + BuildEventCallArgs(event->parameters) + L");\n";
        if (hasBoundControls && cls != kSysEventClass)
            out += L"\t\t$this->AddSysBLL($event_" + e + L");\n";
        out += L"\t\tif($event_" + e + L"->IsEndScript) return" + (itemMode ? L" null" : L"") + L";\n";
        if (event->regenerate)
            WriteEventFiles(*event, appCode);
    }
    // This waits until the loop is done, because the file holds the functions of all Common events
    // and one writing covers them all.
    if (commonChanged)
        WriteCommonEventClass(appCode);
}

// Follows renamed tables and event classes through generated text. The search texts must keep the
// form in which the calls and require lines are written. The marks around a name protect longer
// ones: renaming News changes \BLL\News:: but not \BLL\NewsType::.
void CPHPWrite::GetClassRefName(std::wstring& text, const std::map<std::wstring, std::wstring>& classRenames,
                                const std::map<std::wstring, std::wstring>& eventRenames)
{
    CLanBaseWrite::GetClassRefName(text, classRenames, eventRenames);
    for (const auto& [oldName, newName] : classRenames) {
        const std::wstring from = Capitalize(oldName);
        const std::wstring to = Capitalize(newName);
        ReplaceAll(text, L"\\BLL\\" + from + L"::", L"\\BLL\\" + to + L"::");
        ReplaceAll(text, L"BLL/" + from + L".php", L"BLL/" + to + L".php");
    }
    // Event class names are written as they stand, so they are not capitalized here as the table
    // classes above are.
    for (const auto& [oldName, newName] : eventRenames) {
        ReplaceAll(text, L"BLLEvents\\" + oldName + L"(", L"BLLEvents\\" + newName + L"(");
        ReplaceAll(text, L"BLL/Events/" + oldName + L".php", L"BLL/Events/" + newName + L".php");
    }
}

void CPHPWrite::WritePageEventsCode()
{
    if (page && !page->eventProperties1.empty())
        WriteEventCalls(page->eventProperties1, pageEventCode, false);
}

// Writes the class files still marked for regeneration. Events already handled by WriteEventCalls
// have a cleared flag and are passed over.
void CPHPWrite::WriteEventClassFiles()
{
    CProjectModel* project = EventProject();
    if (!project || project->GetServerEvents().empty())
        return;
    const std::wstring appCode = GetAppCodePath(L"");
    bool commonChanged = false;
    for (auto& [key, event] : project->GetServerEvents()) {
        if (!event.regenerate)
            continue;
        if (IsCommonClass(event.className)) {
            commonChanged = true;
            event.regenerate = 0;
        } else {
            WriteEventFiles(event, appCode);
        }
    }
    if (commonChanged)
        WriteCommonEventClass(appCode);
}

// Rewrites Common.php as a whole from all Common events, whatever their flags say, since a partial
// file would lose the functions of unchanged events. Here logicScript is placed inside the class
// braces, whereas WriteEventFiles saves it as a complete file.
void CPHPWrite::WriteCommonEventClass(const std::wstring& appCodeFolder)
{
    std::wstring text = L"<?php\n";
    text += L"namespace QVServers\\BLLEvents;\n";
    text += L"require_once (ROOT . 'AppCode/QVServers/Utils.php');\n";
    text += L"require_once (ROOT . 'AppCode/QVServers/SYSBLL.php');\n";
    text += L"use \\QVServers\\Utils as Utils;\n";
    text += L"class Common extends \\QVServers\\Pages\\SYSBLL{\n";
    // PHP refuses a class that declares a method twice, so of several events with the same main
    // function only the first in project order is added.
    std::set<std::wstring> functions;
    if (project_)
        for (const auto& [key, event] : project_->serverEvents)
            if (IsCommonClass(event.className) && functions.insert(event.mainFunction).second)
                text += event.logicScript + L"\n";
    text += L"}\n";
    text += L"?>";
    WriteOutputFile(appCodeFolder + L"\\BLL\\Events\\Common.php", text);
}

// Writes servers.php, whose GetAsyn and PostAsyn choose the event by $action. Events of type Load
// are left out, and so are events without a class name, because an empty name is no identifier. A
// project without events gets no file.
void CPHPWrite::WriteServersHandler()
{
    if (!project_ || project_->serverEvents.empty())
        return;
    std::wstring requireLines;
    std::set<std::wstring> required;
    std::wstring getCases;
    std::wstring postCases;
    bool commonUsed = false;
    for (const auto& [key, event] : project_->serverEvents) {
        if (event.requestType == EventMethod::Load)
            continue;
        const bool common = IsCommonClass(event.className);
        const std::wstring cls = common ? std::wstring(kCommonClass) : event.className;
        if (!IsPhpIdentifier(cls) || !IsPhpIdentifier(event.mainFunction))
            continue;
        commonUsed = commonUsed || common;
        // Names are compared in lower case, so two spellings of one class load it only once.
        if (required.insert(LowerCaseAZ(cls)).second)
            requireLines += L"require_once (ROOT .'AppCode/BLL/Events/" + cls + L".php');\n";
        // Every request type other than Load and Get is answered by PostAsyn.
        std::wstring& cases = event.requestType == EventMethod::Get ? getCases : postCases;
        // The case label is in lower case and PHP compares these strings exactly, so an event
        // named SaveUser is reached with $action "saveuser".
        cases += L"            case " + DoubleQuotedLiteral(LowerCaseAZ(event.name)) + L":\n";
        cases += L"                $outBLL = new \\QVServers\\BLLEvents\\" + cls + L"();\n";
        cases += L"                return $outBLL->" + event.mainFunction + L"(" + BuildEventCallArgs(event.parameters)
            + L");\n";
        cases += L"\n";
    }
    // Each case returns, so no break is needed, and an unknown action falls through to the NULL
    // after the switch. Without cases the switch is left out altogether.
    auto dispatch = [](const std::wstring& cases) {
        if (cases.empty())
            return std::wstring();
        return L"        $outBLL = NULL;\n        switch ($action) { \n" + cases + L"        }\n";
    };
    std::wstring text = L"<?php \n";
    // ROOT has to be defined before the first require_once, because each path starts with it.
    text += L"define('ROOT' , '');\n";
    text += L"require_once (ROOT .'AppCode/QVServers/HttpHandlerPage.php');\n";
    text += requireLines;
    text += L"\n";
    text += L"class Servers extends \\QVServers\\Pages\\HttpHandlerPage {\n";
    text += L"\n";
    text += L"    public function GetAsyn($action,& $outBLL) {\n";
    text += dispatch(getCases);
    text += L"        return NULL;\n";
    text += L"    }\n";
    text += L"\n";
    text += L"    public function PostAsyn($action,& $outBLL) {\n";
    text += dispatch(postCases);
    text += L"        return NULL;\n";
    text += L"    }\n";
    text += L"}\n";
    text += L"$page = new Servers();\n";
    text += L"?>\n";
    WriteOutputFile(ProjectFolder() + L"\\HTML\\servers.php", text);
    // servers.php loads Common.php as soon as one case uses it, so the file is written here even
    // if no Common event has changed.
    if (commonUsed)
        WriteCommonEventClass(GetAppCodePath(L""));
}
