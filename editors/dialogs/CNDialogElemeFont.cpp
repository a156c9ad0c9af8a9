/*
 * Shows the font an element or a page is drawn with, one grid row per property, and marks each as
 * own or inherited. Either constructor sets one of the two pointers, and OnInitDialog uses them to
 * pick the title and the source of the rows. BuildRows compares the own record with the effective
 * font, and FillGrid copies the resulting rows into the grid.
 */
#include "editors/dialogs/CNDialogElemeFont.h"

#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "editors/dynamic/DialogGridStyle.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElementDraw.h"
#include "model/CFontStyle.h"
#include "model/CPageData.h"
#include "model/helpers/CssHelpers.h"
#include "store/CProjectModel.h"

#include <cstdio>

namespace {

const wchar_t kElementTitle[] = L"查看元素的字体样式";
const wchar_t kViewTitle[] = L"查看视图的字体样式";
const wchar_t kYes[] = L"是";
const wchar_t kNo[] = L"否";
constexpr int kGridTop = 30;

// The last two values are the "own" and "inherited" columns. An unset property gets no in both;
// otherwise exactly one of them is yes.
FontViewRow MakeRow(const wchar_t* name, std::wstring value, bool unset, bool own)
{
    if (unset)
        return {name, std::move(value), kNo, kNo};
    return {name, std::move(value), own ? kYes : kNo, own ? kNo : kYes};
}

std::wstring SizeText(int size)
{
    // At least two characters, no decimals: 9 shows as " 9".
    const float shown = size < 0 ? CProjectModel::kDefaultFontSize : float(size);
    wchar_t text[32];
    std::swprintf(text, std::size(text), L"%2.f", double(shown));
    return text;
}

}

CNDialogElemeFont::CNDialogElemeFont(CElemeBaseAttrModel* element) : element_(element)
{
    SetButtonMode(kOkOnly);
}

CNDialogElemeFont::CNDialogElemeFont(CPageView* view) : view_(view)
{
    SetButtonMode(kOkOnly);
}

CNDialogElemeFont::~CNDialogElemeFont() = default;

// Whether a property is set is judged on the effective font, whether it is own on the own record.
// With an own size of 0 and an effective size of 14 the row reads 14, not own, inherited. A null
// own record makes each set property inherited.
std::vector<FontViewRow> CNDialogElemeFont::BuildRows(const CFontStyle* own, const CFontStyle& effective)
{
    std::wstring weight;
    FontWeightToCss(effective.weight, weight);
    return {
        MakeRow(L"名称", effective.family, effective.family.empty(), own && !own->family.empty()),
        MakeRow(L"大小", SizeText(effective.size), effective.size <= 0, own && own->size > 0),
        MakeRow(L"颜色", FormatCssColor(effective.color), !effective.color.IsSet(), own && own->color.IsSet()),
        MakeRow(L"对齐", PositionKeyName(effective.alignment), effective.alignment == 0, own && own->alignment != 0),
        MakeRow(L"粗体", weight, effective.weight == FontWeight::Unset, own && own->weight != FontWeight::Unset),
        MakeRow(L"斜体", effective.italic == 1 ? kYes : L"", effective.italic == -1, own && own->italic == 1),
        MakeRow(L"间距", effective.lineHeight.IsUnset() ? L"" : effective.lineHeight.ToCssText(),
                effective.lineHeight.IsUnset(), own && !own->lineHeight.IsUnset()),
    };
}

void CNDialogElemeFont::CollectElementRows()
{
    // Leaves rows_ empty, so the grid shows its header alone.
    if (!element_ || !element_->drawObject)
        return;
    rows_ = BuildRows(element_->GetFont(), *element_->drawObject->GetFont());
}

void CNDialogElemeFont::CollectViewRows()
{
    if (!view_)
        return;
    const CWorkView* canvas = view_->GetWorkView();
    // Stands in for the effective font when the view has no work view.
    const CFontStyle fallback;
    rows_ = BuildRows(view_->GetPageData().font.get(), canvas ? canvas->GetPageFont() : fallback);
}

bool CNDialogElemeFont::OnInitDialog()
{
    // A null pointer given to either constructor leaves both members null; the element title is
    // used then and no rows are collected.
    SetTitle(element_ || !view_ ? kElementTitle : kViewTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    grid_.Create(this, {0, kGridTop, kBodyWidth, kGridTop + kBodyHeight}, kGridId);
    ApplyDialogGridStyle(grid_);
    grid_.AddColumn(L"对项名称", 100);
    grid_.AddColumn(L"值", 150);
    grid_.AddColumn(L"本身", 100);
    grid_.AddColumn(L"继承", 100);
    if (view_)
        CollectViewRows();
    else
        CollectElementRows();
    FillGrid();
    return result;
}

void CNDialogElemeFont::FillGrid()
{
    for (const FontViewRow& line : rows_) {
        CGridViewWnd::TR row;
        // The order must match the columns added in OnInitDialog. The list holds pointers so that
        // the strings are not copied into it first.
        for (const std::wstring* text : {&line.name, &line.value, &line.own, &line.inherited})
            grid_.AddCell(&row, *text);
        grid_.AddRow(row, false);
    }
    // Needed with no rows too, since the grid draws nothing, header included, before its first
    // layout.
    grid_.Relayout();
}
