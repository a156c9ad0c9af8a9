/*
 * Applies one data row to an element: visibility, image, background colour and text.
 * ApplyElementDataCalls is the entry point; it runs the element's calls one by one, or falls back
 * to the image and text templates when there are none. Each call looks up its column in the row,
 * changes the element and records the result in the view's class map under the owner key and
 * column. Both image routes end in ApplyImagePath. A view is optional for the calls: without one
 * the model still changes, but class map entries and queued updates are left out.
 */
#include "canvas/ElementDataCalls.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "canvas/CCanvasServices.h"
#include "canvas/CImageCache.h"
#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "canvas/ElementDataImages.h"
#include "canvas/PagePictureRead.h"
#include "generate/CodeTextUtils.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElementResizer.h"
#include "model/CFunCallRecord.h"
#include "model/CImageAttr.h"
#include "model/CStyleTable.h"
#include "model/CTEventQueue.h"
#include "model/helpers/CssHelpers.h"
#include "model/helpers/HideDelta.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/ProjectPathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/WinPath.h"
#include "store/CProjectModel.h"
#include "uikit/base/CssColorNames.h"

namespace {

constexpr wchar_t kHiddenClass[] = L"_none";
constexpr wchar_t kImageIdSuffix[] = L"5";
constexpr std::int32_t kDataImageType = 3;

// Null means the row lacks the column, which callers treat differently from an empty value. The
// pointer leads into the row and is good only as long as the row is unchanged.
const std::wstring* FindValue(const DataRow& row, const std::wstring& column)
{
    const auto it = row.find(column);
    return it == row.end() ? nullptr : &it->second;
}

bool LookupColorName(const std::wstring& name, std::wstring& hex)
{
    // The binary search relies on a table sorted by name and on the same letter case in key and
    // table, so ParseCssColorValue lowers the text first.
    const auto it = std::lower_bound(kCssColorNames.begin(), kCssColorNames.end(), name,
        [](const CssColorName& entry, const std::wstring& key) { return entry.first < key; });
    if (it == kCssColorNames.end() || name != it->first)
        return false;
    hex = it->second;
    return true;
}

// One to three digits starting at pos, then the expected separator.
bool ReadComponent(const std::wstring& text, std::size_t& pos, wchar_t end, int& value)
{
    std::size_t digits = 0;
    value = 0;
    // Stops after three digits: in "1234," it reads 123, finds 4 where the separator should be and
    // fails. A value such as 300 is read but refused by the 255 limit. pos moves even on failure.
    while (pos < text.size() && text[pos] >= L'0' && text[pos] <= L'9' && digits < 3) {
        value = value * 10 + (text[pos] - L'0');
        ++pos;
        ++digits;
    }
    if (digits == 0 || pos >= text.size() || text[pos] != end)
        return false;
    ++pos;
    return value <= 255;
}

// "rgb(r,g,b)" or "rgb(r,g,b,a)", letter case ignored, no blanks.
bool ParseRgbText(const std::wstring& text, CColorRGBA& color)
{
    if (text.size() < 4 || LowerCaseAZ(text.substr(0, 4)) != L"rgb(")
        return false;
    std::size_t pos = 4;
    int red = 0, green = 0, blue = 0, alpha = 255;
    if (!ReadComponent(text, pos, L',', red) || !ReadComponent(text, pos, L',', green))
        return false;
    const std::size_t afterGreen = pos;
    // Blue is first tried as the last part. For "rgb(1,2,3,128)" it meets a comma instead of the
    // bracket, so pos goes back to the 3 and blue is read again, followed by alpha. With three
    // parts alpha stays 255.
    if (!ReadComponent(text, pos, L')', blue)) {
        pos = afterGreen;
        if (!ReadComponent(text, pos, L',', blue) || !ReadComponent(text, pos, L')', alpha))
            return false;
    }
    if (pos != text.size())
        return false;
    color = CColorRGBA::FromRGBA(red, green, blue, alpha);
    return true;
}

// The element's own page view goes first, then the one handed in, then the current view.
CPageView* OwnViewOf(const CElemeBaseAttrModel& element, CPageView* given)
{
    if (auto* own = dynamic_cast<CPageView*>(element.GetPageView()))
        return own;
    return given ? given : CanvasServices().GetCurrentView();
}

// The HTML-folder file of a relative path, "" when the path would leave the
// folder or no project is open.
std::wstring ResolveHtmlPath(const std::wstring& path, std::wstring& normalised)
{
    CProjectModel* project = CanvasServices().GetCurrentProject();
    if (!project || !NormaliseRelativePath(path, normalised))
        return L"";
    return project->MakeHtmlPath(normalised);
}

std::wstring ExtensionOf(const std::wstring& fileName)
{
    const std::size_t dot = fileName.rfind(L'.');
    return dot == std::wstring::npos ? L"" : fileName.substr(dot);
}

}

// Tries a colour name, then a hex value, then the rgb form. Hex text must start with '#', so bare
// digits are refused, as is empty text.
bool ParseCssColorValue(const std::wstring& text, CColorRGBA& color)
{
    std::wstring hex;
    if (LookupColorName(LowerCaseAZ(text), hex))
        return ParseHexColor(hex, color);
    if (LowerCaseAZ(text).find(L"rgb") == std::wstring::npos)
        return !text.empty() && text.front() == L'#' && ParseHexColor(text, color);
    return ParseRgbText(text, color);
}

void CDataBindApply(const std::wstring& ownerKey, CElemeBaseAttrModel& element, const std::wstring& column,
                    const DataRow& row, CPageView* view)
{
    const std::wstring* value = FindValue(row, column);
    if (!value)
        return;
    const std::wstring lowered = LowerCaseAZ(*value);
    // Only "true" and "1" show the element; any other value, an empty one included, hides it.
    const bool shown = lowered == L"true" || lowered == L"1";
    // Recorded before the early return below, so an element that is already hidden still gets its
    // class for this row.
    if (!shown && view)
        view->GetClassMap().AddClass(ownerKey, column, kHiddenClass, L"");
    if (shown == (element.visible != 0))
        return;
    // The delta is taken while the element still has its old visibility, then the flag changes,
    // then the change is queued. Swapping the first two would measure the wrong state.
    const CIntPair delta = ComputeHideDelta(element, view);
    element.visible = shown ? 1 : 0;
    if (view)
        view->GetQueue().PostNoneChange(&element, delta, false);
}

void ApplyTextCall(const std::wstring& ownerKey, CElemeBaseAttrModel& element, const std::wstring& column,
                   const DataRow& row, CPageView* view)
{
    const std::wstring* value = FindValue(row, column);
    // Without the column the element keeps its text, and that text goes into the class map, so the
    // row still has an entry.
    if (!value) {
        if (view)
            view->GetClassMap().AddClass(ownerKey, column, element.GetText(), L"");
        return;
    }
    if (CPageDraw* draw = CPageDraw::Of(element.GetDrawObject()))
        draw->InvalidateTextLayout();
    element.SetText(*value);
    if (!view)
        return;
    view->GetClassMap().AddClass(ownerKey, column, *value, L"");
    CElementResizer(&element, view).RelayoutAndRedraw(false, false);
}

void ApplyBgColorCall(const std::wstring& ownerKey, CElemeBaseAttrModel& element, const std::wstring& column,
                      const DataRow& row, CPageView* view)
{
    const std::wstring* value = FindValue(row, column);
    if (!value)
        return;
    const std::wstring text = TrimText(LowerCaseAZ(*value));
    if (text.empty())
        return;
    CStyleTable* style = element.GetStyleTable(true);
    CColorRGBA color;
    // A colour that cannot be read leaves the background and the class map as they were.
    if (!ParseCssColorValue(text, color))
        return;
    style->backgroundColor = color;
    if (view)
        view->GetClassMap().AddNewClass(ownerKey, column, L"background-color:" + color.ToCssString());
}

void ApplyImageCall(const std::wstring& ownerKey, CElemeBaseAttrModel& element, const std::wstring& column,
                    const DataRow& row, CPageView* view)
{
    const std::wstring* value = FindValue(row, column);
    // The path is recorded even if the picture cannot be loaded afterwards; without the column the
    // element's own text stands in.
    if (view)
        view->GetClassMap().AddClass(ownerKey, column, value ? *value : element.GetText(), L"");
    if (value)
        ApplyImagePath(element, *value, view);
}

// Replaces the element's image only after the path resolves, the file exists and the picture
// decodes. A failure at any of these steps leaves the old image in place.
void ApplyImagePath(CElemeBaseAttrModel& element, const std::wstring& path, CPageView* view)
{
    std::wstring normalised;
    const std::wstring full = ResolveHtmlPath(path, normalised);
    if (full.empty() || !PathExists(full))
        return;
    const gfx::Bitmap picture = ReadPagePicture(os::ResolveWinPath(full));
    if (!picture.IsValid())
        return;
    // The path is compared in its stored form, so a difference in slashes or letter case alone
    // does not rebuild the image.
    const std::wstring stored = ToForwardSlashes(normalised);
    if (element.imageAttr && IsSameTextNoCase(element.imageAttr->path, stored))
        return;
    auto image = std::make_unique<CImageAttr>();
    image->imageId = element.elementId + kImageIdSuffix;
    image->path = stored;
    image->type = kDataImageType;
    image->extension = ExtensionOf(GetFileNameOfPath(full));
    // width and height take the element's size, while xValue and yValue keep the picture's own
    // size.
    image->width = element.GetWidth();
    image->height = element.GetHeight();
    image->xValue = picture.Width();
    image->yValue = picture.Height();
    element.imageAttr = std::move(image);
    RefreshElementImage(&element, OwnViewOf(element, view), false);
}

void ApplyImageTemplate(CElemeBaseAttrModel& element, const DataRow& row, CPageView* view)
{
    if (element.imageDataTemplate.empty() || row.empty())
        return;
    std::vector<CodeTextUtils::Segment> segments;
    if (!CodeTextUtils::SplitAtParams(element.imageDataTemplate, segments))
        return;
    std::wstring path;
    // Fixed pieces are copied and parameters replaced by column values. The pieces "img/", a
    // parameter and ".png" with the value 7 give "img/7.png"; a missing column adds nothing.
    for (const CodeTextUtils::Segment& segment : segments) {
        if (segment.isParam == 0)
            path += segment.text;
        else if (const std::wstring* value = FindValue(row, segment.text))
            path += *value;
    }
    ApplyImagePath(element, path, view);
}

void ApplyElementDataCalls(const std::wstring& ownerKey, CElemeBaseAttrModel& element, const DataRow& row,
                           CPageView* view)
{
    // Calls take precedence: an element that has any never uses its templates. Calls run in list
    // order, so a later one sees what earlier ones changed.
    if (element.calls && !element.calls->calls.empty()) {
        for (const CFunCallRecord::Call& call : element.calls->calls) {
            if (view)
                view->GetClassMap().AddClass(ownerKey, call.value, L"", L"");
            switch (call.kind) {
            case kFunCallShow: CDataBindApply(ownerKey, element, call.value, row, view); break;
            case kFunCallImage: ApplyImageCall(ownerKey, element, call.value, row, view); break;
            case kFunCallBgColor: ApplyBgColorCall(ownerKey, element, call.value, row, view); break;
            case kFunCallText: ApplyTextCall(ownerKey, element, call.value, row, view); break;
            default: break;
            }
        }
        return;
    }
    ApplyImageTemplate(element, row, view);
    if (!element.dataTextTemplate.empty() && view)
        view->GetQueue().ApplyDataText(&element, row);
}
