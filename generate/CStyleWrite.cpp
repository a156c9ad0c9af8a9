#include "generate/CStyleWrite.h"

#include "generate/AnimationCss.h"
#include "generate/CSiteServices.h"
#include "generate/ElementOutputFields.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeItemLink.h"
#include "model/CFunCallRecord.h"
#include "model/CFontStyle.h"
#include "model/CIntPair.h"
#include "model/CRadiusStyle.h"
#include "model/CShadowStyle.h"
#include "model/CStyleTable.h"
#include "model/CTransformStyle.h"
#include "model/TransitionRecord.h"
#include "model/ElemeKind.h"
#include "model/animation/CEventStyle.h"
#include "model/helpers/CssHelpers.h"
#include "model/helpers/LayoutHelpers.h"
#include "model/helpers/NumberHelpers.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/StyleMerge.h"
#include "model/helpers/TextHelpers.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/FontAliases.h"
#include "platform/os/CodePage.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"

#include <cmath>

namespace {

const wchar_t* const kTransitionPrefixes[] = {L"-webkit-", L"-moz-", L"-o-", L"-ms-"};
const wchar_t kMissingRowText[] = L"无法找到ROWID";

// A name in single quotes: a quote, backslash or line break in it cannot
// end the string and spill into the sheet.
std::wstring QuotedName(const std::wstring& name)
{
    std::wstring quoted = L"'";
    for (wchar_t c : name) {
        if (c == L'\'' || c == L'\\')
            quoted += L'\\';
        if (c == L'\n' || c == L'\r')
            continue;
        quoted += c;
    }
    return quoted + L"'";
}

// The family as chosen, then the face the canvas draws it with when that is
// another one: a browser without the chosen face falls back to the same face
// as the canvas instead of its own default.
std::wstring FontFamilyList(const std::wstring& family)
{
    std::wstring list = QuotedName(family);
    const std::wstring drawn = os::FromUtf8(gfx::FontAliases::Resolve(family));
    if (!IsSameTextNoCase(drawn, family))
        list += L"," + QuotedName(drawn);
    return list;
}

// A length in pixels is written as the box the canvas draws: the canvas
// draws border and padding around a box's width and height (a form
// control's first border inside them), while the base stylesheet sizes
// every box by its border.
bool IsPixelLength(const CUnitValue& length)
{
    return length.unit == UnitCode::Px || length.unit == UnitCode::Number;
}

// The canvas lays out each list on its own, so floats that reach below a
// box of fixed height never move what follows it; a browser lets them push
// later boxes aside unless the box contains them.
bool FloatsReachBelow(const CElemeBaseAttrModel& e)
{
    if (!IsPixelLength(e.height) || e.IsFloating() || e.IsPositioned() || e.kind == ElemeKind::Button ||
        e.kind == ElemeKind::Span)
        return false;
    const int contentBottom = e.GetContentBottom();
    return std::any_of(e.children.begin(), e.children.end(), [contentBottom](const CElemeBaseAttrModel* child) {
        return !child->IsPositioned() && child->IsFloating() &&
               child->GetBottom() + static_cast<int>(child->GetMarginBottom()) > contentBottom;
    });
}

// The canvas keeps a box's children inside it, so a first child's top
// margin never moves the box; a browser lets that margin through a plain
// block that has no top border or padding, unless the block starts a
// formatting context of its own. A master's container holds content its
// own rule does not know of.
bool HoldsChildMargins(const CElemeBaseAttrModel& e)
{
    if (e.IsFloating() || e.IsPositioned() || e.kind == ElemeKind::Button || e.kind == ElemeKind::Span
        || LowerCaseAZ(e.GetTagName()) == L"table")
        return false;
    if (e.masterContainer != 0)
        return true;
    if (e.GetBorderTopWidth() > 0 || (e.padding && e.padding->top.pixel != 0.0f))
        return false;
    const CElemeBaseAttrModel* first = FindFirstFlowChild(e);
    if (!first || first->IsFloating() || first->margins.top.IsUnset() || first->margins.top.value == 0.0f)
        return false;
    // A margin the parent takes over as its padding is not written.
    return FirstChildMarginMode(*first) != TopMarginHintMode::Carried;
}

std::wstring BoxLengthText(const CUnitValue& length, int drawn)
{
    if (!IsPixelLength(length) || drawn <= 0)
        return length.ToCssText();
    return std::to_wstring(drawn) + L"px";
}

// Metrics read at this size, as shares of the em.
constexpr float kMetricsEm = 100.0f;
constexpr float kPercent = 100.0f;
// The lightest numeric weight a face takes as bold.
constexpr std::int32_t kFirstBoldWeight = 600;

// A browser sets a line's baseline by the metrics of the line's first face,
// the canvas by those of the face with its Chinese fallback, whose ascent is
// larger: Latin and Chinese text alike sit a pixel higher in the browser.
// The face under a name of its own carries the canvas's ascent and descent
// (its line gap counted in the descent). Only the regular face of a chosen
// family the canvas draws as itself is named: a bold or italic text under
// the name would be synthesised from the regular face, and a face drawn
// with another must still come first for a visitor who has it.
struct CanvasLinesFace {
    std::wstring name;
    std::wstring rule;
};

CanvasLinesFace CanvasLinesFaceOf(const CFontStyle& font)
{
    const bool regular = font.weight != FontWeight::Bold && font.weight < kFirstBoldWeight && font.italic != 1;
    if (!regular || font.family.empty())
        return {};
    const gfx::Font measured(font.family, kMetricsEm);
    if (!measured.IsValid() || measured.GetHeight() <= 0)
        return {};
    const std::wstring drawn = os::FromUtf8(measured.Family());
    if (!IsSameTextNoCase(drawn, font.family))
        return {};
    const float ascent = measured.Ascent() * kPercent / kMetricsEm;
    const float descent = (measured.GetHeight() - measured.Ascent()) * kPercent / kMetricsEm;
    wchar_t metrics[96];
    swprintf(metrics, std::size(metrics), L"ascent-override:%.2f%%;descent-override:%.2f%%;line-gap-override:0%%;",
             double(ascent), double(descent));
    CanvasLinesFace face;
    face.name = QuotedName(drawn + L" canvas lines");
    face.rule = L"@font-face{font-family:" + face.name + L";src:local(" + QuotedName(drawn) + L"),local("
        + QuotedName(drawn + L" Regular") + L");" + metrics + L"}\r\n";
    return face;
}

// The base stylesheet's border of a form control, in pixels.
constexpr int kBaseControlBorder = 1;

// The canvas centres a button's first line in the whole button, below a
// border and padding of its own, and sets any further line a button's
// height lower, out of sight: the browser gets one line box that tall and
// clips the rest. The default frame is no inset on the canvas but the base
// stylesheet's 1px border in the browser, given back on both sides.
void WriteCaptionLine(const CElemeBaseAttrModel& e, std::wstring& decls)
{
    const CStyleTable* style = e.GetStyleTable();
    const bool defaultFrame = !style || style->border.defaultBorder != 0;
    const int lineHeight = e.GetHeight() - (defaultFrame ? 2 * kBaseControlBorder : 0);
    if (lineHeight > 0)
        decls += L"line-height:" + std::to_wstring(lineHeight) + L"px;overflow:hidden;";
}

void AppendClass(std::wstring& classList, const std::wstring& name)
{
    if (name.empty())
        return;
    if (!classList.empty())
        classList += L' ';
    classList += name;
}

std::wstring ContainerClass(const CElemeBaseAttrModel& e)
{
    return L"_" + e.GetId() + L"_";
}

int CountOf(const std::map<std::wstring, int>& counts, const std::wstring& key)
{
    auto found = counts.find(key);
    return found == counts.end() ? 0 : found->second;
}

std::wstring PositionText(const CBackgroundPosition& position)
{
    if (!position.length.IsUnset())
        return position.length.ToCssText();
    switch (position.keyword) {
    case PositionKey::Left: return L"left";
    case PositionKey::Top: return L"top";
    case PositionKey::Right: return L"right";
    case PositionKey::Bottom: return L"bottom";
    case PositionKey::Center: return L"center";
    default: return L"inherit";
    }
}

bool IsNoneMinMax(const CUnitValue& length)
{
    return IsNoneMinMaxValue(&length);
}

bool IsWritableLength(const CUnitValue& length)
{
    return length.unit >= UnitCode::Unset && length.unit <= UnitCode::Min && std::isfinite(length.value)
        && std::isfinite(length.pixel);
}

bool AreWritableSides(const CBoxSides* sides)
{
    return !sides
        || (IsWritableLength(sides->top) && IsWritableLength(sides->right) && IsWritableLength(sides->bottom)
            && IsWritableLength(sides->left));
}

bool IsWritableTable(const CStyleTable* style)
{
    if (!style)
        return true;
    const CBorderStyle& border = style->border;
    for (const CBorderSide* side : {&border.top, &border.right, &border.bottom, &border.left})
        if (!IsWritableLength(side->width))
            return false;
    if (const CRadiusStyle* radius = style->radius.get())
        for (const CUnitValue* corner : {&radius->topLeft, &radius->topRight, &radius->bottomRight, &radius->bottomLeft})
            if (!IsWritableLength(*corner))
                return false;
    if (const CShadowStyle* shadow = style->shadow.get())
        for (const CUnitValue* length : {&shadow->offsetX, &shadow->offsetY, &shadow->blur, &shadow->spread})
            if (!IsWritableLength(*length))
                return false;
    if (const CTransformStyle* transform = style->transform.get())
        if (const CTranslateValue* translate = transform->translate.get())
            if (!IsWritableLength(translate->x) || !IsWritableLength(translate->y))
                return false;
    return IsWritableLength(style->backgroundSizeX) && IsWritableLength(style->backgroundSizeY)
        && IsWritableLength(style->backgroundPositionX.length) && IsWritableLength(style->backgroundPositionY.length);
}

}

CStyleWrite::CStyleWrite()
{
    const CConfigStore& config = SiteServices().GetConfig();
    vendorPrefixes_ = config.cssVendorPrefixes;
    defaultClassNames_ = config.defaultClassNames;
    minWidthDisplay_ = config.minWidthDisplay;
    const CConfigColors::Argb& color = config.colors.defaultBorderColor;
    defaultBorder_.width.pixel = 1.0f;
    defaultBorder_.width.value = 1.0f;
    defaultBorder_.width.intPart = 1;
    defaultBorder_.width.unit = UnitCode::Px;
    defaultBorder_.style = BorderLine::Solid;
    defaultBorder_.color = CColorRGBA::FromRGBA(color.r, color.g, color.b, 255);
}

bool CStyleWrite::HasWritableStyle(const CElemeBaseAttrModel& e)
{
    const CFontStyle* font = e.GetFont();
    return IsWritableLength(e.width) && IsWritableLength(e.height) && IsWritableLength(e.length3)
        && AreWritableSides(&e.margins) && AreWritableSides(e.padding.get()) && AreWritableSides(e.position.get())
        && IsWritableTable(e.GetStyleTable()) && (!font || IsWritableLength(font->lineHeight));
}

void CStyleWrite::WriteRule(CElemeBaseAttrModel& e, std::wstring& rule, std::wstring& attrText,
                            std::wstring& selector, std::wstring& classList, std::wstring& extra)
{
    std::wstring text = BuildIdAndClass(e, classList);
    attrText = text.empty() ? std::wstring() : L" " + text;
    std::wstring decls;
    WriteElementStyle(e, decls, extra);
    // An element with neither id nor class has no rule a browser could apply.
    const std::wstring& ruleSelector = idSelector_.empty() ? classSelector_ : idSelector_;
    rule = ruleSelector.empty() ? std::wstring() : ruleSelector + L"{" + decls + L"}\r\n";
    selector = classSelector_;
}

std::wstring CStyleWrite::BuildIdAndClass(CElemeBaseAttrModel& e, std::wstring& classList)
{
    idSelector_.clear();
    classSelector_.clear();
    const std::wstring& serial = e.serialName;
    const std::wstring styleClass = GetStyleClass(e);
    std::wstring text;
    if (!e.htmlId.empty()) {
        text = L"id=\"" + e.htmlId + L"\"";
        idSelector_ = L"#" + e.htmlId;
    }
    if (!idPlaceholder.empty()) {
        text = L"id=\"" + idPlaceholder + L"\"";
        idSelector_.clear();
    }
    // A template's root keeps its own class beside the instance's: every
    // instance carries it, so the template's rules reach every instance.
    if (!classPlaceholder.empty())
        AppendClass(classList, classPlaceholder);
    if (!e.className.empty() && styleClass.empty())
        AppendClass(classList, e.className);
    if (e.calls) {
        if (!classList.empty())
            classList += L' ';
        e.calls->AppendShowPlaceholders(classList);
        if (!classList.empty() && classList.back() == L' ')
            classList.pop_back();
    }
    if (defaultClassNames_ != 0) {
        if (!styleClass.empty()) {
            AppendClass(classList, styleClass);
            classSelector_ = L"." + styleClass;
        } else if (std::wstring child = GetDescendantSelector(e); !child.empty()) {
            classSelector_ = child;
        } else if (!serial.empty()) {
            AppendClass(classList, serial);
            classSelector_ = L"." + serial;
        } else if (!classPrefix.empty() && classPrefix[0] != L'+') {
            // A template's root without a name of its own goes by the
            // template's class.
            AppendClass(classList, classPrefix);
            classSelector_ = L"." + classPrefix;
        }
        AppendClass(classList, GetEventClass(e));
        if (e.masterContainer != 0)
            AppendClass(classList, ContainerClass(e));
        parentSelector = idSelector_.empty() ? classSelector_ : idSelector_;
    } else {
        const std::wstring step = GetStructuralSelector(e);
        std::wstring prefixClass = classPrefix.empty() || classPrefix[0] == L'+' ? std::wstring() : classPrefix;
        if (!prefixClass.empty()) {
            AppendClass(classList, prefixClass);
            if (idSelector_.empty())
                classSelector_ = L"." + prefixClass;
        }
        AppendClass(classList, GetEventClass(e));
        if (e.masterContainer != 0)
            AppendClass(classList, ContainerClass(e));
        if (prefixClass.empty())
            classSelector_ = (parentSelector.empty() ? std::wstring() : parentSelector + L">")
                + (styleClass.empty() ? step : styleClass);
        parentSelector = idSelector_.empty() ? classSelector_ : idSelector_;
    }
    // One blank between attributes.
    if (!classList.empty())
        text += (text.empty() ? L"" : L" ") + std::wstring(L"class=\"") + classList + L"\"";
    return text;
}

std::wstring CStyleWrite::GetStyleClass(const CElemeBaseAttrModel& e)
{
    if (e.otherClassName.empty())
        return {};
    parentSelector.clear();
    return e.otherClassName;
}

std::wstring CStyleWrite::GetDescendantSelector(const CElemeBaseAttrModel& e) const
{
    const CElemeBaseAttrModel* parent = e.parent;
    if (!parent)
        return {};
    // The selector the parent was written with (through a row wrapper when
    // there is one); a parent written without one is named by its class.
    std::wstring parentSel = parentSelector;
    if (parentSel.empty()) {
        const std::wstring& name = parent->otherClassName.empty() ? parent->serialName : parent->otherClassName;
        if (name.empty())
            return {};
        parentSel = L"." + name;
    }
    // A child combinator: the tag (class) is unique among the parent's
    // children, not among its descendants.
    if (CountOf(parent->nameIndex.tagNames, e.GetTagName()) == 1)
        return parentSel + L">" + LowerCaseAZ(e.GetTagName());
    if (!e.className.empty() && CountOf(parent->nameIndex.classNames, e.className) == 1)
        return parentSel + L">." + e.className;
    return {};
}

std::wstring CStyleWrite::GetStructuralSelector(const CElemeBaseAttrModel& e) const
{
    const std::wstring tag = LowerCaseAZ(e.GetTagName());
    if (e.parent) {
        if (CountOf(e.parent->nameIndex.tagNames, e.GetTagName()) == 1)
            return tag;
        if (!e.className.empty() && CountOf(e.parent->nameIndex.classNames, e.className) == 1)
            return L"." + e.className;
    }
    int n = GetNthIndex(e);
    if (e.arrangement == Arrangement::FloatRight) {
        auto row = rowMap ? rowMap->find(e.rowId) : RowMap::const_iterator();
        if (rowMap && row != rowMap->end())
            n = static_cast<int>(row->second.members.size()) - floatRightCount;
        else
            SiteServices().ShowAlert(kMissingRowText, os::kPromptOk);
    }
    return tag + L":nth-child(" + std::to_wstring(n) + L")";
}

void CStyleWrite::WriteElementStyle(CElemeBaseAttrModel& e, std::wstring& decls, std::wstring& extra)
{
    if (!e.length3.IsUnset() && e.width.unit == UnitCode::Percent && e.styleText.find(L"min-width") == std::wstring::npos)
        decls += L"min-width: " + e.length3.ToCssText() + L";";
    WriteDisplay(e, decls);
    if (!e.width.IsUnset() && !IsNoneMinMax(e.width))
        decls += L"width:" + BoxLengthText(e.width, e.GetWidth()) + L";";
    WriteHeight(e, decls);
    if (IsRelativeHolder(e) && !e.children.empty() && !e.IsPositioned())
        decls += L"position:relative;";
    if (e.IsPositioned())
        decls += L"position:absolute;";
    if (classPrefix.empty()) {
        WriteOffsets(e.position.get(), decls);
        WriteMargin(margins ? *margins : e.margins, &e, decls);
        if (e.centred)
            decls += L"margin-left: auto; margin-right: auto;";
    }
    WritePadding(e.padding.get(), decls);
    WriteFont(e.GetFont(), decls);
    WriteTextLines(e, decls, extra);
    WriteFloat(e, decls);
    if (TakeoverMode(e) == 0)
        decls += L"padding-top:" + std::to_wstring(TakeoverPixels(e)) + L"px;";
    if (const CStyleTable* style = e.GetStyleTable()) {
        WriteBackground(style, decls);
        WriteBorder(&e, *style, decls);
        WriteBorderRadius(*style, decls);
        WriteTransform(*style, decls);
    }
    WriteTransitions(e.transitions.get(), decls);
    if (const CStyleTable* style = e.GetStyleTable())
        WriteBoxShadow(*style, decls);
    if (e.animation)
        WriteAnimationCss(*e.animation, decls, extra, L"");
    if (e.visible == 0) {
        decls += L"display:none";
        // Without the separator the custom CSS after it would swallow the
        // declaration and the hidden element would show.
        if (!e.styleText.empty())
            decls += L";";
    }
    decls += e.styleText;
}

std::wstring CStyleWrite::WriteStateStyle(const CEventStyle& state, std::wstring& extra)
{
    std::wstring decls;
    if (const CStyleTable* style = state.styleTable.get()) {
        WriteBackground(style, decls);
        WriteBorder(nullptr, *style, decls);
        WriteTransform(*style, decls);
        WriteBoxShadow(*style, decls);
        WriteBorderRadius(*style, decls);
    }
    WritePadding(state.padding.get(), decls);
    if (state.margin)
        WriteMargin(*state.margin, nullptr, decls);
    WriteOffsets(state.position.get(), decls);
    WriteFont(state.font.get(), decls);
    decls += state.customCss;
    if (state.animation)
        WriteAnimationCss(*state.animation, decls, extra, L"");
    return decls;
}

void CStyleWrite::WriteDisplay(const CElemeBaseAttrModel& e, std::wstring& decls) const
{
    if (IsTablePart(e))
        return;
    if (e.centred) {
        if (HoldsChildMargins(e))
            decls += L"display:flow-root;";
        return;
    }
    std::wstring value;
    if (e.IsWidthMin() && !e.IsFloating())
        value = minWidthDisplay_;
    else if (e.displayBits > 1 && (e.displayBits & 2) != 0)
        value = L"block";
    // Inside an inline parent only an inline block keeps its top margin.
    if (FirstChildMarginMode(e) == 2 && e.parent && e.parent->kind == ElemeKind::Span)
        value = minWidthDisplay_;
    // A table grows to its content; a box of fixed size keeps the size the
    // canvas draws and still starts a block of its own.
    if (value.empty() && e.displayBits > 1 && (e.displayBits & 4) != 0)
        value = IsPixelLength(e.width) && IsPixelLength(e.height) ? L"flow-root" : L"table";
    if ((value.empty() || value == L"block") && (FloatsReachBelow(e) || HoldsChildMargins(e)))
        value = L"flow-root";
    if (value.empty())
        return;
    // A button lays out its content centred from top to bottom; one that
    // holds boxes keeps the base stylesheet's grid, which stacks them from
    // the top as the canvas does.
    if (e.kind == ElemeKind::Button && !e.children.empty()) {
        if (value == L"inline-block")
            value = L"inline-grid";
        else if (value == L"block")
            value = L"grid";
    }
    decls += L"display:" + value + L";";
    // On its line's baseline an inline box would leave the font's descent
    // below it, and what follows would start that much lower.
    if (value.rfind(L"inline", 0) == 0)
        decls += L"vertical-align:top;";
}

void CStyleWrite::WriteHeight(const CElemeBaseAttrModel& e, std::wstring& decls) const
{
    if (e.height.IsUnset())
        return;
    if (IsNoneMinMax(e.height)) {
        if (!e.IsWidthMin() && !e.children.empty()) {
            const CElemeBaseAttrModel* first = e.children.front();
            if (first->IsFloatLeft() || first->arrangement == Arrangement::FloatRight)
                decls += L"overflow: hidden;";
        }
        return;
    }
    // A top margin taken over as padding stays inside the box: under the
    // base stylesheet's border-box sizing the height is the whole box.
    decls += L"height:" + BoxLengthText(e.height, e.GetHeight()) + L";";
}

void CStyleWrite::WriteOffsets(const CBoxSides* position, std::wstring& decls) const
{
    if (!position)
        return;
    if (!position->top.IsUnset() && position->top.unit != UnitCode::None)
        decls += L"top:" + position->top.ToCssText() + L";";
    if (!position->right.IsUnset())
        decls += L"right:" + position->right.ToCssText() + L";";
    if (!position->bottom.IsUnset())
        decls += L"bottom:" + position->bottom.ToCssText() + L";";
    if (!position->left.IsUnset() && position->left.unit != UnitCode::None)
        decls += L"left:" + position->left.ToCssText() + L";";
}

void CStyleWrite::WriteMargin(const CBoxSides& m, const CElemeBaseAttrModel* e, std::wstring& decls) const
{
    const int mode = e ? FirstChildMarginMode(*e) : -1;
    const bool centred = e && e->centred;
    const int topOffset = mode == 3 ? -1 : 0;
    const bool anyUnset = m.top.IsUnset() || m.right.IsUnset() || m.bottom.IsUnset() || m.left.IsUnset();
    if (anyUnset || mode == 4) {
        if (!m.top.IsUnset() && m.top.value != 0.0f && mode != 4)
            decls += L"margin-top:" + m.top.ToCssText(topOffset) + L";";
        if (!m.right.IsUnset() && m.right.value != 0.0f)
            decls += L"margin-right:" + m.right.ToCssText() + L";";
        if (!m.bottom.IsUnset())
            decls += L"margin-bottom:" + m.bottom.ToCssText() + L";";
        if (!m.left.IsUnset() && m.left.value != 0.0f && !centred)
            decls += L"margin-left:" + m.left.ToCssText() + L";";
        return;
    }
    if (mode != 3 && m.top.Equals(m.right) && m.top.Equals(m.bottom) && m.top.Equals(m.left)) {
        decls += L"margin:" + m.top.ToCssText() + L";";
        return;
    }
    decls += L"margin:" + m.top.ToCssText(topOffset) + L" " + m.right.ToCssText() + L" " + m.bottom.ToCssText() + L" "
        + m.left.ToCssText() + L";";
}

void CStyleWrite::WritePadding(const CBoxSides* p, std::wstring& decls) const
{
    if (!p)
        return;
    if (p->top.IsUnset() || p->right.IsUnset() || p->bottom.IsUnset() || p->left.IsUnset()) {
        if (!p->top.IsUnset())
            decls += L"padding-top:" + p->top.ToCssText() + L";";
        if (!p->right.IsUnset())
            decls += L"padding-right:" + p->right.ToCssText() + L";";
        if (!p->bottom.IsUnset())
            decls += L"padding-bottom:" + p->bottom.ToCssText() + L";";
        if (!p->left.IsUnset())
            decls += L"padding-left:" + p->left.ToCssText() + L";";
        return;
    }
    if (p->top.Equals(p->right) && p->top.Equals(p->bottom) && p->top.Equals(p->left)) {
        decls += L"padding:" + p->top.ToCssText() + L";";
        return;
    }
    decls += L"padding:" + p->top.ToCssText() + L" " + p->right.ToCssText() + L" " + p->bottom.ToCssText() + L" "
        + p->left.ToCssText() + L";";
}

void CStyleWrite::WriteFont(const CFontStyle* font, std::wstring& decls) const
{
    if (!font)
        return;
    if (!font->family.empty())
        decls += L"font-family: " + FontFamilyList(font->family) + L";";
    if (font->color.IsSet())
        decls += L"color: " + ColorToCss(&font->color) + L";";
    if (font->size >= 0)
        decls += L"font-size: " + std::to_wstring(font->size) + L"px;";
    std::wstring weight;
    FontWeightToCss(font->weight, weight);
    if (!weight.empty())
        decls += L"font-weight: " + weight + L";";
    if (font->italic == 1)
        decls += L"font-style: italic;";
    else if (font->italic == 0)
        decls += L"font-style: normal;";
    std::wstring decoration;
    if (font->underline == 1)
        decoration = L"underline";
    if (font->lineThrough == 1)
        decoration += L" line-through";
    if (decoration.empty() && (font->underline == 0 || font->lineThrough == 0))
        decoration = L"none";
    if (!decoration.empty())
        decls += L"text-decoration: " + decoration + L";";
    if (font->opacity < 100) {
        wchar_t buffer[32];
        swprintf(buffer, 32, L"%.2f", font->opacity / 100.0);
        decls += L"opacity: " + std::wstring(buffer) + L";";
    }
    if (font->alignment == TextAlign::Left)
        decls += L"text-align:left;";
    else if (font->alignment == TextAlign::Right)
        decls += L"text-align:right;";
    else if (font->alignment == TextAlign::Center)
        decls += L"text-align:center;";
    if (!font->lineHeight.IsUnset())
        decls += L"line-height:" + font->lineHeight.ToCssText() + L";";
}

CFontStyle CStyleWrite::ResolvedFont(const CElemeBaseAttrModel& e) const
{
    std::vector<const CElemeBaseAttrModel*> chain;
    for (const CElemeBaseAttrModel* at = &e; at; at = at->parent)
        chain.push_back(at);
    CFontStyle font;
    if (pageFont)
        font = *pageFont;
    else if (const CProjectModel* project = SiteServices().GetCurrentProject())
        font = project->defaultFont;
    for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
        const CElemeBaseAttrModel& element = **at;
        const CFontStyle* own = element.GetFont();
        CFontStyle overKind;
        if (kindFonts) {
            if (auto kind = kindFonts->find(element.kind); kind != kindFonts->end()) {
                MergeFontStyleInto(&kind->second, own, overKind, false);
                own = &overKind;
            }
        }
        CFontStyle merged;
        MergeFontStyleInto(&font, own, merged, element.width.unit == UnitCode::Min);
        font = merged;
    }
    return font;
}

// A browser spaces lines by the metrics of the faces each line uses
// (line-height:normal), the canvas every line alike by a height measured
// for the face with its Chinese fallback; text the canvas lays out in lines from the top of
// its box is given the canvas's line height, and its face under the name
// that sets the canvas's baseline. Form controls centre their line
// themselves and are left to the browser; a button's caption is one line.
void CStyleWrite::WriteTextLines(const CElemeBaseAttrModel& e, std::wstring& decls, std::wstring& extra) const
{
    if (e.kind == ElemeKind::Button && !e.text.empty() && e.CanHoldText() && IsPixelLength(e.height)) {
        WriteCaptionLine(e, decls);
        return;
    }
    if (e.text.empty() || !e.CanHoldText() || e.IsFormInput() || e.kind == ElemeKind::Button
        || e.kind == ElemeKind::Template)
        return;
    const CFontStyle font = ResolvedFont(e);
    if (const CanvasLinesFace face = CanvasLinesFaceOf(font); !face.name.empty()) {
        decls += L"font-family:" + face.name + L"," + FontFamilyList(font.family) + L";";
        extra += face.rule;
    }
    if (!font.lineHeight.IsUnset())
        return;
    const int lineHeight = SiteServices().GetTextLineHeight(font);
    if (lineHeight > 0)
        decls += L"line-height:" + std::to_wstring(lineHeight) + L"px;";
}

void CStyleWrite::WriteFloat(const CElemeBaseAttrModel& e, std::wstring& decls) const
{
    // A floated cell would leave its table: the table places its cells.
    if (e.IsPositioned() || e.centred || !e.IsFloating() || IsTablePart(e))
        return;
    if (e.arrangement == Arrangement::FloatRight || HasFloatWord(e))
        decls += HasFloatLeftWord(e) ? L"float:left;" : L"float:right;";
    else
        decls += L"float:left;";
}

void CStyleWrite::WriteBackground(const CStyleTable* style, std::wstring& decls) const
{
    if (!style)
        return;
    if (style->backgroundColor.IsSet())
        decls += L"background-color:" + ColorToCss(&style->backgroundColor) + L";";
    if (style->backgroundImage.empty())
        return;
    if (style->backgroundImage == L"none")
        decls += L"background-image:none;";
    else
        decls += L"background-image:url('../" + ToForwardSlashes(style->backgroundImage) + L"');";
    static const wchar_t* const repeats[] = {L"no-repeat", L"repeat", L"repeat-X", L"repeat-Y", L"inherit"};
    if (style->backgroundRepeat >= 1 && style->backgroundRepeat <= 5)
        decls += L"background-repeat: " + std::wstring(repeats[style->backgroundRepeat - 1]) + L";";
    if (!style->backgroundSizeX.IsUnset() || !style->backgroundSizeY.IsUnset())
        decls += L"background-size:"
            + (style->backgroundSizeX.IsUnset() ? std::wstring(L"auto ") : style->backgroundSizeX.ToCssText() + L" ")
            + (style->backgroundSizeY.IsUnset() ? std::wstring(L"auto") : style->backgroundSizeY.ToCssText()) + L";";
    if (style->backgroundPositionX.keyword != 0 || !style->backgroundPositionX.length.IsUnset())
        decls += L"background-position-x: " + PositionText(style->backgroundPositionX) + L";";
    if (style->backgroundPositionY.keyword != 0 || !style->backgroundPositionY.length.IsUnset())
        decls += L"background-position-y: " + PositionText(style->backgroundPositionY) + L";";
    if (!style->backgroundAttachment.empty())
        decls += L"background-attachment:" + style->backgroundAttachment + L";";
}

void CStyleWrite::WriteBorder(const CElemeBaseAttrModel* e, const CStyleTable& style, std::wstring& decls) const
{
    const CBorderStyle& border = style.border;
    // A form control without a border of its own shows the canvas's default
    // frame, which the base stylesheet draws; its stored sides are not drawn.
    if (e && e->IsFormInput() && border.defaultBorder != 0)
        return;
    if (border.allSides != 0) {
        if (e && e->IsFormInput() && border.top.Equals(defaultBorder_))
            return;
        WriteBorderSide(border.top, L"", decls);
        return;
    }
    WriteBorderSide(border.top, L"-top", decls);
    WriteBorderSide(border.right, L"-right", decls);
    WriteBorderSide(border.bottom, L"-bottom", decls);
    WriteBorderSide(border.left, L"-left", decls);
}

void CStyleWrite::WriteBorderSide(const CBorderSide& side, const wchar_t* suffix, std::wstring& decls) const
{
    if (side.width.IsUnset())
        return;
    std::wstring value = L"0";
    if (side.width.pixel > 0.0f) {
        value.clear();
        if (side.color.IsSet())
            value += L" " + ColorToCss(&side.color);
        if (side.style >= 0)
            value += L" " + BorderStyleName(side.style);
        value = TrimText(value + L" " + side.width.FormatNumber() + L"px");
    }
    decls += L"border" + std::wstring(suffix) + L":" + value + L";";
}

void CStyleWrite::WriteBorderRadius(const CStyleTable& style, std::wstring& decls) const
{
    const CRadiusStyle* radius = style.radius.get();
    if (!radius)
        return;
    if (radius->allCorners != 0) {
        const std::wstring value = radius->topLeft.ToCssText();
        decls += L"border-radius:" + value + L";";
        if (vendorPrefixes_)
            decls += L"-moz-border-radius:" + value + L";-webkit-border-radius:" + value + L";";
        return;
    }
    const std::pair<const wchar_t*, const CUnitValue*> corners[] = {
        {L"border-top-left-radius:", &radius->topLeft},
        {L"border-top-right-radius:", &radius->topRight},
        {L"border-bottom-right-radius:", &radius->bottomRight},
        {L"border-bottom-left-radius:", &radius->bottomLeft},
    };
    for (const auto& [name, length] : corners) {
        if (length->pixel <= 0.0f)
            continue;
        const std::wstring declaration = std::wstring(name) + length->ToCssText() + L";";
        decls += declaration;
        if (vendorPrefixes_)
            decls += L"-moz-" + declaration + L"-webkit-" + declaration;
    }
}

void CStyleWrite::WriteTransform(const CStyleTable& style, std::wstring& decls) const
{
    const CTransformStyle* transform = style.transform.get();
    if (!transform)
        return;
    std::wstring t;
    if (const CTranslateValue* translate = transform->translate.get()) {
        const bool x = translate->x.value != 0.0f;
        const bool y = translate->y.value != 0.0f;
        if (x && y)
            t += L"translate(" + translate->x.ToCssText() + L"," + translate->y.ToCssText() + L") ";
        else if (x)
            t += L"translateX(" + translate->x.ToCssText() + L") ";
        else if (y)
            t += L"translateY(" + translate->y.ToCssText() + L") ";
    }
    if (transform->rotate != 0.0f)
        t += L"rotate(" + FormatFloatCompact(transform->rotate) + L"deg) ";
    if (transform->scale)
        t += L"scale(" + FormatFloatCompact(transform->scale->x) + L"," + FormatFloatCompact(transform->scale->y) + L") ";
    if (transform->skew)
        t += L"skew(" + FormatFloatCompact(transform->skew->x) + L"deg," + FormatFloatCompact(transform->skew->y)
            + L"deg) ";
    if (t.empty())
        return;
    decls += L"transform:" + t + L";";
    if (transform->origin.x.keyword != PositionKey::Center || transform->origin.y.keyword != PositionKey::Center)
        decls += L"transform-origin:" + PositionText(transform->origin.x) + L" " + PositionText(transform->origin.y)
            + L";";
    if (transform->transitionTime >= 0.0f)
        decls += L"transition:" + FormatFloatCompact(transform->transitionTime) + L"s;";
}

void CStyleWrite::WriteTransitions(const std::vector<TransitionRecord>* list, std::wstring& decls) const
{
    if (!list)
        return;
    std::wstring properties, durations, timings, delays;
    for (const TransitionRecord& item : *list) {
        properties += item.property + L",";
        durations += FormatFloatKeepDecimal(item.duration) + L"s,";
        timings += item.timing + L",";
        delays += FormatFloatKeepDecimal(item.delay) + L"s,";
    }
    for (std::wstring* text : {&properties, &durations, &timings, &delays})
        if (!text->empty())
            text->pop_back();
    const std::wstring group = L"transition-property: " + properties + L";transition-duration: " + durations
        + L";transition-timing-function: " + timings + L";transition-delay: " + delays + L";";
    decls += group;
    if (!vendorPrefixes_)
        return;
    for (const wchar_t* prefix : kTransitionPrefixes) {
        const std::wstring p = prefix;
        decls += p + L"transition-property: " + properties + L";" + p + L"transition-duration: " + durations + L";" + p
            + L"transition-timing-function: " + timings + L";" + p + L"transition-delay: " + delays + L";";
    }
}

void CStyleWrite::WriteBoxShadow(const CStyleTable& style, std::wstring& decls) const
{
    const CShadowStyle* shadow = style.shadow.get();
    if (!shadow)
        return;
    decls += L" box-shadow:";
    for (const CUnitValue* length : {&shadow->offsetX, &shadow->offsetY, &shadow->blur})
        decls += length->IsUnset() ? std::wstring(L"0 ") : length->FormatNumber() + L"px ";
    if (!shadow->spread.IsUnset())
        decls += shadow->spread.FormatNumber() + L"px ";
    decls += ColorToCss(&shadow->color) + L";";
}
