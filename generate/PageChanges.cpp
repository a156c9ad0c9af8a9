#include "generate/PageChanges.h"

#include "generate/CPageWrite.h"
#include "model/CPageData.h"
#include "model/CPageDocument.h"
#include "model/CPageSide.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"

namespace {

const wchar_t kExistsText[] = L"文件已经存在";
const wchar_t kMoveFailedText[] = L"无法重命名文件：";
const wchar_t kOutputMoveFailedText[] = L"无法重命名生成的页面：";

// The path with its last component replaced, its folder part kept as
// written, so the page keeps matching the paths others hold for it.
std::wstring WithFileName(const std::wstring& path, const std::wstring& fileName)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? fileName : path.substr(0, slash + 1) + fileName;
}

// Moves a file the site was built with from the old page's place to the
// new one's; the text to tell when it stays behind.
std::wstring MoveBuiltFile(const std::wstring& oldPath, const std::wstring& newPath)
{
    if (PathExists(oldPath) && !RenamePath(oldPath, newPath))
        return kOutputMoveFailedText + PathForDisplay(oldPath);
    return {};
}

// Moves the page built from the page file, and the stylesheet it was built
// with, along with it: no file of the old name stays in the site.
std::wstring MoveBuiltPage(const CProjectModel& project, const CPageData& page, const std::wstring& oldPath,
                           const std::wstring& oldSheet)
{
    const std::wstring bin = project.folder + L"\\BIN\\";
    if (!StartsWith(oldPath, bin, true))
        return {};
    const std::wstring oldOutput =
        CPageWrite::GetOutputPath(project.folder, oldPath.substr(bin.size()), page.pageType, project.kind);
    const std::wstring newOutput =
        CPageWrite::GetOutputPath(project.folder, page.filePath.substr(bin.size()), page.pageType, project.kind);
    const std::wstring styles = project.folder + L"\\HTML\\styles\\";
    const std::wstring pageTold = MoveBuiltFile(oldOutput, newOutput);
    const std::wstring sheetTold =
        MoveBuiltFile(styles + oldSheet + L".css", styles + CPageWrite::GetStyleSheetName(page) + L".css");
    return pageTold.empty() ? sheetTold : pageTold;
}

}

PageChangeResult ChangePageProperties(CPageSide& page, const PageProperties& properties)
{
    CPageData& data = *page.GetDocument().GetPageData();
    data.title = properties.title;
    data.outputScript = properties.outputScript ? 1 : 0;
    data.positionElements = properties.positionElements ? 1 : 0;
    if (!CPageLoader(&page).SavePage())
        return {PageChangeOutcome::NotSaved, {}};
    return {};
}

PageChangeResult RenamePage(CPageSide& page, const CProjectModel* project, const std::wstring& newFileName,
                            const PageProperties& properties)
{
    CPageData& data = *page.GetDocument().GetPageData();
    const std::wstring oldPath = data.filePath;
    // Names that differ in letter case only are one name to the site's users.
    if (ListFolder(GetParentFolder(oldPath), false).count(LowerCaseAZ(newFileName)))
        return {PageChangeOutcome::NameTaken, kExistsText};
    const std::wstring newPath = WithFileName(oldPath, newFileName);
    const std::wstring oldSheet = CPageWrite::GetStyleSheetName(data);
    // The file moves first: when the disk refuses, nothing else has changed.
    if (!RenamePath(oldPath, newPath))
        return {PageChangeOutcome::NotMoved, kMoveFailedText + PathForDisplay(oldPath)};
    data.filePath = newPath;
    data.name = CutAtFirstDot(newFileName);
    const std::wstring told = project ? MoveBuiltPage(*project, data, oldPath, oldSheet) : std::wstring();
    PageChangeResult result = ChangePageProperties(page, properties);
    result.message = told;
    return result;
}
