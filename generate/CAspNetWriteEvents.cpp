/*
 * Builds the C# behind server events as text and writes it out: the shared Common class and the
 * servers.ashx handler. WriteEventClassFiles works from the regenerate flags of the records in
 * project_, while WriteServersHandler rebuilds the whole handler on each call and, if a case uses
 * Common, writes Common.cs too. The two scan methods go the other way: they search C# text for a
 * class or public method, trying a small matcher at each keyword hit. Those matchers move a
 * position through the text with the Skip and Take helpers, and give up at the first part that
 * does not fit.
 */
#include "generate/CAspNetWrite.h"

#include <cwctype>

#include "generate/CSiteServices.h"
#include "model/helpers/TextHelpers.h"
#include "store/CProjectModel.h"
#include "store/ServerEventRecord.h"

namespace {

// Number of leading identifier characters that go into a handler variable's name; a shorter
// identifier is used whole.
constexpr size_t kHandlerIdLength = 6;
constexpr const wchar_t* kLogicNamespace = L"namespace QVServers.BLLEvents";
constexpr const wchar_t* kDataNamespace = L"namespace QVServers.DALEvents";

bool IsCommon(const std::wstring& className) { return IsSameTextNoCase(className, L"common"); }

std::wstring Usings(std::initializer_list<const wchar_t*> names)
{
    std::wstring text;
    for (const wchar_t* name : names)
        text += L"using " + std::wstring(name) + L";\r\n";
    return text;
}

// The character classes of the code checks: ASCII blanks and word
// characters, as the editor's patterns have always meant them.
bool IsBlank(wchar_t ch) { return ch == L' ' || (ch >= L'\t' && ch <= L'\r'); }

// The range test comes first because iswalnum follows the locale and may accept letters beyond
// ASCII.
bool IsWord(wchar_t ch) { return ch < 0x80 && (std::iswalnum(ch) || ch == L'_'); }

bool IsWordStart(wchar_t ch) { return ch < 0x80 && (std::iswalpha(ch) || ch == L'_'); }

// Returns the position unchanged when there is no blank, which is how PublicMethodAt detects a
// missing separator. At the end of the text it returns the text's size, still a valid start for
// TakeText.
size_t SkipBlanks(const std::wstring& text, size_t at)
{
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    return at;
}

size_t SkipWord(const std::wstring& text, size_t at)
{
    while (at < text.size() && IsWord(text[at]))
        ++at;
    return at;
}

// Moves the position on a match and leaves it alone otherwise. The position must not lie beyond
// the end of the text, or compare throws; exactly at the end it is just a mismatch for a part that
// is not empty.
bool TakeText(const std::wstring& text, size_t& at, const std::wstring& part)
{
    if (text.compare(at, part.size(), part) != 0)
        return false;
    at += part.size();
    return true;
}

// "class", blanks, the name, blanks, ":", blanks, the base, from at.
bool ClassDeclarationAt(const std::wstring& code, size_t at, const std::wstring& name, const wchar_t* base)
{
    at = SkipBlanks(code, at);
    if (!TakeText(code, at, name))
        return false;
    // A longer class name drops out here: looking for Order in "class OrderList : SYSBLL", the
    // next character is "L" and not the colon.
    at = SkipBlanks(code, at);
    if (!TakeText(code, at, L":"))
        return false;
    at = SkipBlanks(code, at);
    return TakeText(code, at, base);
}

// "(type name,type name)": pairs of identifiers, a comma right after each
// but the last allowed.
bool ParameterListAt(const std::wstring& code, size_t at)
{
    if (!TakeText(code, at, L"("))
        return false;
    // For "(int id,string name)" the first round takes "int", the blank, "id" and the comma, the
    // second "string" and "name", and the loop stops at the closing parenthesis. An empty list
    // skips the loop and matches. A blank after a comma ends the loop early, so the final test
    // fails.
    while (at < code.size() && IsWordStart(code[at])) {
        at = SkipWord(code, at);
        const size_t blanks = SkipBlanks(code, at);
        // A type must be a single word followed by blanks and a name, so "List<int> ids" and
        // "int[] ids" are no match.
        if (blanks == at || blanks >= code.size() || !IsWordStart(code[blanks]))
            return false;
        at = SkipWord(code, blanks);
        if (at < code.size() && code[at] == L',')
            ++at;
    }
    return at < code.size() && code[at] == L')';
}

// "public", blanks, a word, blanks, the name, blanks, a parameter list.
bool PublicMethodAt(const std::wstring& code, size_t at, const std::wstring& name)
{
    size_t next = SkipBlanks(code, at);
    // At least one blank must follow the keyword, which rules out words such as "publicKey".
    if (next == at)
        return false;
    at = SkipWord(code, next);
    if (at == next)
        return false;
    // Exactly one word may stand between "public" and the name. "public int Save(int id)" matches
    // Save; in "public static int Save(int id)" the word taken is "static", and the name is then
    // compared with "int" and fails.
    next = SkipBlanks(code, at);
    if (next == at)
        return false;
    at = next;
    if (!TakeText(code, at, name))
        return false;
    return ParameterListAt(code, SkipBlanks(code, at));
}

}

void CAspNetWrite::WriteEventClassFiles()
{
    if (!project_ || project_->serverEvents.empty())
        return;
    const std::wstring eventFolder = GetAppCodePath(L"");
    bool commonModified = false;
    // The const is cast away because the loop resets flags on the project's own records.
    for (auto& [key, event] : const_cast<CProjectModel*>(project_)->serverEvents) {
        if (IsCommon(event.className)) {
            // Events of the common class share a single file, so one flagged event is enough to
            // rewrite it. The rewrite waits until after the loop and so happens once, however many
            // are flagged.
            commonModified = commonModified || event.regenerate != 0;
            event.regenerate = 0;
        } else if (event.regenerate) {
            WriteModifiedEventClass(event, eventFolder);
        }
    }
    if (commonModified)
        WriteCommonEventClass(eventFolder);
}

void CAspNetWrite::WriteCommonEventClass(const std::wstring& eventFolder)
{
    std::wstring text = Usings({L"System", L"System.Collections.Generic", L"System.Linq", L"System.Web", L"System.Text",
                                L"System.Framework", L"System.Framework.Converter", L"System.Framework.Http",
                                L"System.Framework.Security", L"QVServers.Pages"});
    text += L"\r\n";
    text += L"namespace QVServers.BLLEvents {\r\n";
    text += L"    /// <summary>\r\n    /// Common \r\n    /// </summary>\r\n";
    text += L"    public class Common : SYSBLL {\r\n        \r\n";
    // Takes in the common events whether flagged or not, since the text built here is the complete
    // class. Each logicScript is pasted unchanged and must be valid as class members.
    if (project_)
        for (const auto& [key, event] : project_->serverEvents)
            if (IsCommon(event.className))
                text += event.logicScript + L"        \r\n";
    text += L"    }\r\n}\r\n";
    WriteOutputFile(eventFolder + L"\\BLL\\Events\\Common.cs", text);
}

void CAspNetWrite::WriteServersHandler()
{
    if (!project_ || project_->serverEvents.empty())
        return;
    std::wstring getCases;
    std::wstring postCases;
    bool usesCommon = false;
    for (const auto& [key, event] : project_->serverEvents) {
        // Load events get no case, so they cannot be reached through the handler.
        if (event.requestType == EventMethod::Load)
            continue;
        // The sections of a C# switch share one scope, so a case needs a variable name of its own.
        // Identifier "ab12cd34" gives e_ab12cd.
        const std::wstring variable = L"e_" + event.identifier.substr(0, kHandlerIdLength);
        std::wstring cls = event.className;
        // An event without a class calls a system function, as in page
        // code; an unknown one has nothing to dispatch to.
        if (cls.empty()) {
            const CSiteServices::SysVariable* function = SiteServices().FindSysVariable(event.mainFunction);
            if (!function || !function->callable)
                continue;
            cls = L"SysEvent";
        }
        // The class name is compared without case, but C# tells cases apart, so it is set to the
        // exact spelling WriteCommonEventClass declares.
        if (IsCommon(cls)) {
            cls = L"Common";
            usesCommon = true;
        }
        // Whatever is neither Load nor Get is dispatched by the POST method.
        std::wstring& cases = event.requestType == EventMethod::Get ? getCases : postCases;
        // The label is in lower case and a C# switch on strings is case-sensitive, so the action
        // has to arrive in lower case to match.
        cases += L"            case \"" + EscapeLiteral(LowerCaseAZ(event.identifier)) + L"\":\r\n";
        cases += L"                var " + variable + L" = new QVServers.BLLEvents." + cls + L"();\r\n";
        cases += L"                outBLL = " + variable + L";\r\n";
        cases += L"                resultValue = " + variable + L"." + event.mainFunction + L"(" +
                 BuildEventCallArgs(event.parameters) + L");\r\n";
        cases += L"                break;\r\n";
    }
    auto method = [](const wchar_t* title, const wchar_t* name, const std::wstring& cases) {
        std::wstring text = L"    /// <summary>\r\n    /// " + std::wstring(title) + L"\r\n    /// </summary>\r\n";
        text += L"    /// <param name=\"context\"></param>\r\n";
        text += L"    protected override object " + std::wstring(name) +
                L"(HttpContext context, string action, out SYSBLL outBLL) {\r\n";
        // C# demands that an out parameter is assigned before the method returns. With an action
        // no case knows, both the result and outBLL stay null.
        text += L"        outBLL = null;\r\n        object resultValue = null;\r\n";
        // Without cases the switch is left out, since C# warns about an empty switch block.
        if (!cases.empty())
            text += L"        switch (action) { \r\n" + cases + L"        }\r\n";
        text += L"        return resultValue;\r\n    }\r\n\r\n";
        return text;
    };
    std::wstring text = L"<%@ WebHandler Language=\"C#\" Class=\"servers\" %>\r\n\r\n";
    text += Usings({L"System", L"System.Web", L"System.Framework.Http", L"QVServers.Pages"});
    text += L"\r\npublic class servers : QVServers.Pages.HttpHandlerPage {\r\n\r\n";
    text += method(L"Get 方式", L"GetAsyn", getCases);
    text += method(L"POST 方式", L"PostAsyn", postCases);
    text += L"\r\n}\r\n";
    WriteOutputFile(ProjectFolder() + L"\\HTML\\servers.ashx", text);
    // Done regardless of the regenerate flags, so that the class named in the cases just written
    // is there.
    if (usesCommon)
        WriteCommonEventClass(GetAppCodePath(L""));
}

// Returns 1 if the code declares the class with the layer's base class, otherwise 0. Empty code
// counts as a match, so 1 does not prove that a declaration was seen.
int CAspNetWrite::ScanEventClasses(const std::wstring& code, const std::wstring& className, int logicLayer)
{
    if (code.empty())
        return 1;
    if (code.find(logicLayer ? kLogicNamespace : kDataNamespace) == std::wstring::npos || !IsIdentifier(className))
        return 0;
    const wchar_t* base = logicLayer ? L"SYSBLL" : L"DataBase";
    // Hits inside other words or comments are tried as well, so a failed hit just moves the search
    // on by one character. The 5 is the length of "class".
    for (size_t at = code.find(L"class"); at != std::wstring::npos; at = code.find(L"class", at + 1))
        if (ClassDeclarationAt(code, at + 5, className, base))
            return 1;
    return 0;
}

int CAspNetWrite::ScanPublicMethods(const std::wstring& code, const std::wstring& methodName)
{
    if (code.empty())
        return 1;
    if (!IsIdentifier(methodName))
        return 0;
    // Overloads and other public members are passed over until one hit fits completely; the 6 is
    // the length of "public". As in ScanEventClasses, empty code has already returned 1.
    for (size_t at = code.find(L"public"); at != std::wstring::npos; at = code.find(L"public", at + 1))
        if (PublicMethodAt(code, at + 6, methodName))
            return 1;
    return 0;
}
