/*
 * Writes the configuration files of the generated site. WriteDbConfig fills a Web.config template
 * with the version and a connection string, quoting values first for the connection string and
 * then for XML. WriteImageObjectConfig lists the project's images as XML, or removes the list when
 * there are none. The remaining method clears the VersionSQL folder.
 */
#include "generate/CAspNetWrite.h"

#include <cstdio>
#include <cwctype>
#include <filesystem>
#include <system_error>

#include "generate/CSiteServices.h"
#include "model/helpers/FileHelpers.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/WinPath.h"
#include "store/CProjectModel.h"

namespace {

constexpr const wchar_t* kCutModeNames[] = {L"Cut_None", L"Cut_H", L"Cut_W", L"Cut_WH"};
constexpr int kCutModeCount = 4;

std::wstring VersionText()
{
    char text[32];
    // The %f format prints six decimals, so a version of 1.5 becomes 1.500000.
    std::snprintf(text, sizeof text, "%f", static_cast<double>(CAppServices::kVersion));
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

bool HasOuterBlank(const std::wstring& value)
{
    // The empty check must come first, because front and back are undefined on an empty string.
    return !value.empty() && (std::iswspace(value.front()) || std::iswspace(value.back()));
}

}

void CAspNetWrite::CutModeName(std::wstring& out, int cutMode)
{
    // A mode outside 0 to 3 gives an empty name instead of reading past the table.
    out = cutMode >= 0 && cutMode < kCutModeCount ? kCutModeNames[cutMode] : L"";
}

// Quotes a connection string value only where needed. A plain value is returned as it is; a;b
// becomes "a;b"; a"b becomes 'a"b'. A value with both kinds of quote is wrapped in double quotes
// with the inner ones doubled, so a"b'c becomes "a""b'c". Outer blanks also force quoting, as the
// parser would otherwise trim them.
std::wstring CAspNetWrite::ConnectionValue(const std::wstring& value)
{
    const bool hasDouble = value.find(L'"') != std::wstring::npos;
    const bool hasSingle = value.find(L'\'') != std::wstring::npos;
    if (value.find(L';') == std::wstring::npos && !hasDouble && !hasSingle && !HasOuterBlank(value))
        return value;
    if (!hasDouble)
        return L"\"" + value + L"\"";
    if (!hasSingle)
        return L"'" + value + L"'";
    std::wstring doubled = value;
    ReplaceAll(doubled, L"\"", L"\"\"");
    return L"\"" + doubled + L"\"";
}

// Works character by character, so the & of an entity just written is not escaped again: <&
// becomes &lt;&amp;.
std::wstring CAspNetWrite::XmlText(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t ch : text) {
        switch (ch) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'"': out += L"&quot;"; break;
        case L'\'': out += L"&apos;"; break;
        default: out += ch;
        }
    }
    return out;
}

// Uses the given project or else project_. With neither it returns without an error text; a
// missing or unreadable template sets one and leaves the site's Web.config untouched.
void CAspNetWrite::WriteDbConfig(std::wstring& error, const CProjectModel* project)
{
    error.clear();
    if (!project)
        project = project_;
    if (!project)
        return;
    bool present = false;
    const std::wstring templatePath = SiteServices().EnsureDataFile(L"data\\Web.config", present);
    if (!present) {
        error = L"无法找到web.config文件！";
        return;
    }
    std::wstring text;
    if (!ReadUtf8File(templatePath, text)) {
        error = L"无法获取web.config文件！";
        return;
    }
    const CDBConnectInfo& c = project->connection;
    const std::wstring connection = L"Data Source=" + ConnectionValue(c.server) + L";Initial Catalog=" +
                                    ConnectionValue(c.databaseName) + L";User ID=" + ConnectionValue(c.user) +
                                    L";Password=" + ConnectionValue(c.password);
    // The version goes in first, so a connection value that happens to contain @version is not
    // altered. XmlText wraps the finished string because the XML layer is the first to be decoded:
    // "a;b" is stored as &quot;a;b&quot;.
    ReplaceAll(text, L"@version", VersionText());
    ReplaceAll(text, L"@sqlconnection", XmlText(connection));
    WriteUtf8File(project->folder + L"\\HTML\\Web.config", text, false);
}

void CAspNetWrite::WriteImageObjectConfig()
{
    const std::wstring path = ProjectFolder() + L"\\HTML\\App_data\\ImageObject.config";
    if (!project_ || project_->GetImages().empty()) {
        // Removing the file keeps entries of deleted images from surviving. The error_code
        // overload does not throw when the file is absent.
        std::error_code ignored;
        std::filesystem::remove(os::ResolveWinPath(path), ignored);
        return;
    }
    std::wstring text = L"<?xml version=\"1.0\"?>\r\n";
    text += L"<ArrayOfImageObjectInfo xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            L"xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\r\n";
    for (const auto& [key, image] : project_->GetImages()) {
        std::wstring cutMode;
        CutModeName(cutMode, image.type);
        text += L"  <ImageObjectInfo>\r\n";
        text += L"    <Type>" + cutMode + L"</Type>\r\n";
        text += L"    <Width>" + std::to_wstring(image.width) + L"</Width>\r\n";
        text += L"    <Height>" + std::to_wstring(image.height) + L"</Height>\r\n";
        text += L"    <Name>" + XmlText(image.name) + L"</Name>\r\n";
        text += L"    <Guid>" + XmlText(key) + L"</Guid>\r\n";
        text += L"    <DefaultPath>" + XmlText(image.path) + L"</DefaultPath>\r\n";
        text += L"  </ImageObjectInfo>\r\n";
    }
    text += L"</ArrayOfImageObjectInfo>\r\n";
    EnsureParentFolder(path);
    WriteOutputFile(path, text);
}

void CAspNetWrite::CreateVersionSqlFolder()
{
    // This only deletes the folder. The project is project_ or else the current one, and with
    // neither nothing happens.
    if (const CProjectModel* project = project_ ? project_ : SiteServices().GetCurrentProject())
        DeleteFolder(project->folder + L"\\HTML\\App_Data\\VersionSQL");
}
