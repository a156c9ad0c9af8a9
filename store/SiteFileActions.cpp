/*
 * Checks and carries out additions to a project's folders: an imported page, a new folder or a
 * copied outside file. Each action returns through Refused or Made, so a result carries either a
 * message or the new path and name. Import and folder creation test their refusals before they
 * change the disk. Paths are joined with "\" and resolved to system paths just before the copy
 * calls.
 */
#include "store/SiteFileActions.h"

#include <algorithm>
#include <filesystem>

#include "model/CPageData.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"
#include "platform/os/WinPath.h"
#include "store/ProjectRollback.h"

namespace {

const wchar_t kSameFolderText[] = L"不能选择本文件夹！";
const wchar_t kNotAPageText[] = L"无效文件";
const wchar_t kNoNameText[] = L"请填写文件夹名称";
const wchar_t kBadNameText[] = L"请填写有效的文件夹名称，不能包含“\\/:*?\"<>|”";
const wchar_t kFolderTakenText[] = L"文件夹已经存在！";
const wchar_t kFolderNotMadeText[] = L"无法创建文件夹！";
const wchar_t kCopyFailedText[] = L"移动文件到缓存目录错误！";
const wchar_t kForbidden[] = L"\\/:*?\"<>|";
// "name(1).png" rather than "name1.png".
constexpr int kCounterInBrackets = 1;

SiteFileResult Refused(SiteFileOutcome outcome, std::wstring message)
{
    return {outcome, std::move(message), {}, {}, -1, false};
}

SiteFileResult Made(std::wstring path, std::wstring name, int pageKind = -1)
{
    return {SiteFileOutcome::Done, {}, std::move(path), std::move(name), pageKind, true};
}

// "." and ".." (and any name of dots only) name the folder itself or its
// parent, never a new folder.
bool IsDotsOnly(const std::wstring& name)
{
    return name.find_first_not_of(L'.') == std::wstring::npos;
}

}

// The dot is part of each ending, so "a.tqel" does not match ".qel" and the order of the tests
// does not matter.
int PageKindOfName(const std::wstring& name)
{
    if (EndsWith(name, L".tqel", true))
        return PageType::Template;
    if (EndsWith(name, L".mqel", true))
        return PageType::Master;
    if (EndsWith(name, L".qel", true))
        return PageType::Normal;
    return -1;
}

SiteFileResult ImportPageFile(const std::wstring& source, const std::wstring& folder)
{
    // Lower-cased first, so the existence test, the extension test and the copy all use one name:
    // "Index.QEL" arrives as "index.qel".
    const std::wstring name = LowerCaseAZ(GetFileNameOfPath(source));
    // Tested before the name, as a page already lying in this folder could otherwise be reported
    // as a taken name.
    if (os::IsSameEntry(os::ResolveWinPath(GetParentFolder(source)), os::ResolveWinPath(folder)))
        return Refused(SiteFileOutcome::SameFolder, kSameFolderText);
    const std::wstring target = folder + L"\\" + name;
    if (PathExists(target))
        return Refused(SiteFileOutcome::NameTaken, L"文件“" + name + L"”已经存在，不能添加！");
    // Only page files come in; anything else is refused before a copy is
    // made.
    const int kind = PageKindOfName(name);
    if (kind < 0)
        return Refused(SiteFileOutcome::NotAPage, kNotAPageText);
    if (!os::CopyFileOver(os::ResolveWinPath(source), os::ResolveWinPath(target)))
        return Refused(SiteFileOutcome::NotMade, L"不能添加“" + name + L"”到指定的目录中！");
    return Made(target, name, kind);
}

SiteFileResult AddSiteFolder(const std::wstring& parent, const std::wstring& projectFolder, const std::wstring& name)
{
    const std::wstring trimmed = TrimText(name);
    // Must come before the dots test, which is also true for an empty string and would answer with
    // the bad-name message.
    if (trimmed.empty())
        return Refused(SiteFileOutcome::NoName, kNoNameText);
    if (trimmed.find_first_of(kForbidden) != std::wstring::npos || IsDotsOnly(trimmed))
        return Refused(SiteFileOutcome::BadName, kBadNameText);
    // The wanted name is looked up in lower case, so the listing has to hold lower-cased names for
    // the match to work.
    if (ListFolder(parent, true).count(LowerCaseAZ(trimmed)))
        return Refused(SiteFileOutcome::NameTaken, kFolderTakenText);
    ProjectRollback rollback;
    const std::wstring path = parent + L"\\" + trimmed;
    // Registered before the folder is made, so that a return ahead of Commit leaves it to be
    // undone. The mirror below is registered the same way.
    rollback.KeepFolder(path);
    if (!EnsureFolder(path))
        return Refused(SiteFileOutcome::NotMade, kFolderNotMadeText);
    // The mirror under HTML: the part of the new path after the project's
    // BIN folder.
    const std::wstring bin = projectFolder + L"\\BIN\\";
    if (StartsWith(path, bin, true)) {
        // For project "D:\site" and path "D:\site\BIN\img\icons", relative is "img\icons" and the
        // mirror is "D:\site\HTML\img\icons". The part can span several levels.
        const std::wstring relative = path.substr(bin.size());
        const std::wstring mirror = projectFolder + L"\\HTML\\" + relative;
        rollback.KeepFolder(mirror);
        EnsureFolderPath(projectFolder + L"\\HTML", relative);
        // Success is judged by whether the mirror exists now, not by the result of the call above.
        if (!PathExists(mirror))
            return Refused(SiteFileOutcome::NotMade, kFolderNotMadeText + mirror);
    }
    // From here both folders stay; a new step that can fail belongs above this line.
    rollback.Commit();
    return Made(path, trimmed);
}

SiteFileResult CopyIntoSiteFolder(const std::wstring& source, const std::wstring& folder)
{
    const std::filesystem::path from(os::ToUtf8(source));
    std::wstring fileName = os::FromUtf8(from.filename().string());
    std::replace(fileName.begin(), fileName.end(), L'\\', L'_');
    // Split at the last dot: "a.tar.gz" gives base "a.tar" and extension ".gz", so a taken name
    // becomes "a.tar(1).gz".
    const std::size_t dot = fileName.rfind(L'.');
    const std::wstring extension = dot == std::wstring::npos ? L"." : fileName.substr(dot);
    const std::wstring base = dot == std::wstring::npos ? fileName : fileName.substr(0, dot);
    const std::wstring name = MakeUniqueName(ListFolder(folder, false), base, extension, kCounterInBrackets) + extension;
    const std::wstring target = folder + L"\\" + name;
    if (!os::CopyFileOver(from, os::ResolveWinPath(target)))
        return Refused(SiteFileOutcome::NotMade, kCopyFailedText);
    return Made(target, name);
}
