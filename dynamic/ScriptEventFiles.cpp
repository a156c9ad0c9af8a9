/*
 * Converts the file lists of a script event to an editable text and back, and holds small rules on
 * comparing events and building a plugin page address. Formatting writes one path per line with a
 * closing ";", and parsing strips that ending and sorts each path into its list by extension. The
 * comparison reuses the formatted text.
 */
#include "dynamic/ScriptEventFiles.h"

#include <vector>

#include "dynamic/PackageChecks.h"
#include "model/ScriptEventRecord.h"
#include "model/helpers/TextHelpers.h"

namespace {

const wchar_t kLineEnd[] = L";\r\n";

void AppendLines(std::wstring& text, const std::vector<std::wstring>& paths)
{
    for (const std::wstring& path : paths)
        text += path + kLineEnd;
}

std::wstring Extension(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"/\\");
    // A dot before the last slash belongs to a folder name, so "v1.2/readme" has no extension. The
    // result keeps its dot, as in ".js".
    const size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return L"";
    return path.substr(dot);
}

bool IsPictureExtension(const std::wstring& extension)
{
    for (const wchar_t* known : {L".png", L".bmp", L".jpg", L".jpeg", L".gif"})
        if (extension == known)
            return true;
    return false;
}

bool IsPlainAddress(const std::wstring& site)
{
    // Spaces and control characters are refused anywhere in the address, not just at its start.
    for (wchar_t ch : site)
        if (ch <= L' ' || ch == 0x7F)
            return false;
    return StartsWith(site, L"http://", true) || StartsWith(site, L"https://", true);
}

}

std::wstring FormatReferencedFiles(const ScriptEventRecord& record, bool withImages)
{
    std::wstring text;
    AppendLines(text, record.stylesheets);
    AppendLines(text, record.scripts);
    if (withImages)
        AppendLines(text, record.images);
    return text;
}

void ParseReferencedFiles(const std::wstring& text, ScriptEventRecord& record, bool withImages)
{
    record.stylesheets.clear();
    record.scripts.clear();
    record.images.clear();
    std::vector<std::wstring> lines;
    SplitLines(text, lines);
    for (const std::wstring& raw : lines) {
        // The ";" goes before the slashes because it stands outside the path. " /JS/App.js;"
        // becomes "JS/App.js" here and is stored as "/js/app.js" in scripts.
        std::wstring line = TrimChars(TrimChars(TrimChars(TrimText(raw), L";"), L"/"), L"\\");
        if (line.empty())
            continue;
        line = LowerCaseAZ(line);
        const std::wstring extension = Extension(line);
        if (extension == L".js")
            record.scripts.push_back(L"/" + line);
        else if (extension == L".css")
            record.stylesheets.push_back(L"/" + line);
        else if (withImages && IsPictureExtension(extension))
            record.images.push_back(L"/" + line);
    }
}

std::wstring ReferencedFileLine(const std::wstring& text, const std::wstring& relativePath)
{
    std::wstring path = relativePath;
    // Brought to the form of stored paths before the search. A picked "js\App.js" becomes
    // "js/app.js", which the substring search finds in "/js/app.js;" although the leading slash is
    // absent.
    ReplaceAll(path, L"\\", L"/");
    path = LowerCaseAZ(path);
    if (path.empty() || LowerCaseAZ(text).find(path) != std::wstring::npos)
        return L"";
    return path + kLineEnd;
}

bool IsSameLibraryEvent(const ScriptEventRecord& a, const ScriptEventRecord& b)
{
    auto same = [](const std::wstring& x, const std::wstring& y) { return TrimText(x) == TrimText(y); };
    // Pictures are always included, and the order within each list counts: the same files in
    // another order make a different event.
    return IsSameTextNoCase(FormatReferencedFiles(a, true), FormatReferencedFiles(b, true)) &&
           same(a.description, b.description) && same(a.name, b.name) && same(a.script, b.script) &&
           same(a.extraText, b.extraText) && same(a.globalScript, b.globalScript);
}

std::wstring PluginPageAddress(const std::wstring& site, const std::wstring& id)
{
    // Both parts are checked before they are joined, and failing either one gives an empty
    // address.
    if (!IsPlainAddress(site) || !IsPackageId(id))
        return L"";
    return site + L"/plugin/" + id;
}
