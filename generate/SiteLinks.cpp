/*
 * Turns links stored in a project into the addresses written to pages. IsAddressAsTyped looks only
 * at the text, while the other functions clean the separators, ask for the current project and
 * match the path against its HTML or BIN folder on disk. With no current project the cleaned path
 * comes back unchanged.
 */
#include "generate/SiteLinks.h"

#include "generate/CSiteServices.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/CodePage.h"
#include "platform/os/WinPath.h"
#include "store/CProjectModel.h"

#include <cwctype>

namespace sitelinks {
namespace {

const wchar_t kPageExtension[] = L".qel";
const wchar_t kDefaultImage[] = L"images/default.png";

const CProjectModel* Project()
{
    return SiteServices().GetCurrentProject();
}

// The path below the folder with each component that exists under another
// letter case spelled as the disk spells it, the rest kept as written.
std::wstring SpellAsOnDisk(const std::wstring& folder, const std::wstring& below)
{
    if (below.empty())
        return below;
    const std::string base = os::ResolveWinPath(folder).string() + "/";
    const std::string resolved = os::ResolveWinPath(folder + L"\\" + below).string();
    // The folder part is cut off only when the resolved path really lies below it; otherwise the
    // caller's spelling stands.
    if (resolved.size() <= base.size() || resolved.compare(0, base.size(), base) != 0)
        return below;
    return os::FromUtf8(resolved.substr(base.size()));
}

// "name:" before any "/", "?" or "#": a scheme of its own.
bool HasScheme(const std::wstring& address)
{
    if (address.empty() || !std::iswalpha(address[0]))
        return false;
    for (wchar_t ch : address) {
        if (ch == L':')
            return true;
        // "mailto:x" reaches its colon and has a scheme; "a/b:c" stops at the "/" and has none.
        if (!(std::iswalnum(ch) || ch == L'+' || ch == L'-' || ch == L'.') || ch > 0x7F)
            return false;
    }
    return false;
}

}

bool IsAddressAsTyped(const std::wstring& address)
{
    const std::wstring trimmed = TrimText(address);
    return StartsWith(trimmed, L"http", true) || StartsWith(trimmed, L"www", true) || StartsWith(trimmed, L"//", false)
        || StartsWith(trimmed, L"#", false) || HasScheme(trimmed);
}

std::wstring SiteFile(const std::wstring& relative)
{
    const CProjectModel* project = Project();
    const std::wstring below = TrimPathSeparators(ToForwardSlashes(relative));
    return project ? SpellAsOnDisk(project->folder + L"\\HTML", below) : below;
}

std::wstring DefaultImage()
{
    return SiteFile(kDefaultImage);
}

std::wstring GeneratedPage(const std::wstring& pagePath, const std::wstring& extension)
{
    std::wstring page = TrimPathSeparators(ToForwardSlashes(pagePath));
    if (!EndsWith(page, kPageExtension, true))
        return SiteFile(page);
    // The page is matched under BIN first, because the built file takes its name from the page
    // file: "sub/page2.qel" stored for "Sub/Page2.qel" gives "Sub/Page2.php".
    if (const CProjectModel* project = Project())
        page = SpellAsOnDisk(project->folder + L"\\BIN", page);
    // The array size counts the terminating null, hence the minus 1: four characters go, dot
    // included.
    page.resize(page.size() - (sizeof kPageExtension / sizeof kPageExtension[0] - 1));
    return SiteFile(page + L"." + extension);
}

}
