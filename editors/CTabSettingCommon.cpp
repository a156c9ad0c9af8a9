/*
 * Builds a property grid in two groups and carries its values to and from the configuration.
 * OnInitDialog creates the grid and BuildProperties fills it with properties named by the wide
 * strings below; LoadFromConfig and ApplyToConfig find each property again by that same name, so
 * the grid must be built before either of them runs. Yes/no settings are written to the
 * configuration as 1 or 0 and shown either as booleans or as one of two texts, which FlagText and
 * TextFlag translate. Limits are applied only on the way back to the configuration, not on
 * loading.
 */
#include "editors/CTabSettingCommon.h"

#include "platform/gfx/FontAliases.h"

namespace {

using Property = os::CPropertyGridProperty;

// Property names.
const wchar_t kPort[] = L"预览端口";
// Each of these names is both the label in the grid and the key for looking the property up again,
// so they must stay distinct.
const wchar_t kStartService[] = L"启动服务";
const wchar_t kUndoDepth[] = L"最大记录";
const wchar_t kOverflow[] = L"跨行文本";
const wchar_t kFollowSelection[] = L"显示选中的节点";
const wchar_t kMasterBorder[] = L"母版中显示默认边框";
const wchar_t kClickFrame[] = L"动画时间面板单击创建帧";
const wchar_t kReopen[] = L"记录上次打开页面";
const wchar_t kFontCache[] = L"字体缓存数";
const wchar_t kShowUpdate[] = L"显示更新";
const wchar_t kUiFont[] = L"UI字体名称";
const wchar_t kClassNames[] = L"Css样式名称";
const wchar_t kPrefixes[] = L"Css样式前缀";
const wchar_t kHtmlFormat[] = L"HTML格式";
const wchar_t kScriptCache[] = L"脚本缓存";
const wchar_t kBodyMinimum[] = L"BODY最小宽高";
const wchar_t kMinWidth[] = L"Min宽度样式";

// Options that stand for a flag: the first is 1, the second 0.
const wchar_t kOverflowOn[] = L"显示跨行文本";
const wchar_t kOverflowOff[] = L"不显示跨行文本";
const wchar_t kClassNamesOn[] = L"生成默认的样式名称";
const wchar_t kClassNamesOff[] = L"自动获取元素节点";
const wchar_t kCompactOn[] = L"自动收缩格式";
const wchar_t kCompactOff[] = L"默认生成格式";
const wchar_t kCacheOn[] = L"每次产生新的参数";
const wchar_t kCacheOff[] = L"默认";

// Any value but 0 counts as on: 1 and 2 both give the first text.
const wchar_t* FlagText(std::int32_t value, const wchar_t* on, const wchar_t* off)
{
    return value ? on : off;
}

// The way back from FlagText: only the exact "on" text gives 1, while the "off" text, an empty
// text or any other gives 0. A stored 2 therefore returns as 1.
std::int32_t TextFlag(const Property& property, const wchar_t* on)
{
    return property.GetValueText() == on ? 1 : 0;
}

}

CTabSettingCommon::CTabSettingCommon()
    : CTabSettingBase(kResource)
{
}

std::span<const os::CDialogTemplate::Item> CTabSettingCommon::Template() const
{
    // No template items, because the grid fills the page and OnInitDialog creates it in code.
    return {};
}

bool CTabSettingCommon::OnInitDialog()
{
    CTabSettingBase::OnInitDialog();
    // The grid starts with an empty rectangle and gets its real size from OnSize. If it cannot be
    // created, the dialog reports failure before any property is added.
    if (!grid_.Create(os::WS_VISIBLE, {0, 0, 0, 0}, this, kIdGrid))
        return false;
    BuildProperties();
    return true;
}

// Gives each property a starting value that LoadFromConfig later overwrites. Before "::" the
// language looks only for types and namespaces, so Property::Group and the like mean the alias
// above and not the member function of the same name.
void CTabSettingCommon::BuildProperties()
{
    grid_.SetDescriptionRows(true);
    grid_.MarkModifiedProperties(true);

    auto general = Property::Group(L"常规");
    general->AddSubItem(Property::Integer(kPort, 8077, L"预览页面时候使用的端口号，请使用5000~60000之间，需要重启！", 1000));
    general->AddSubItem(Property::Bool(kStartService, true, L"是否启动当前程序的预览服务！", 1001));
    general->AddSubItem(Property::Integer(kUndoDepth, 200, L"记录撤销和重做最大值！", 1002));
    // Options are added while the local still holds the property; std::move then hands it to the
    // group and the local must not be used again.
    auto overflow = Property::Text(kOverflow, kOverflowOff, L"", 1006);
    overflow->AddOption(kOverflowOff);
    overflow->AddOption(kOverflowOn);
    general->AddSubItem(std::move(overflow));
    general->AddSubItem(Property::Bool(kFollowSelection, false, L"当选中节点元素时候，图层视图中是否自动显示改节点元素。"));
    general->AddSubItem(Property::Bool(
        kMasterBorder, true, L"如果设置true，那么它的母版子元素将显示默认边框，否则不显示。不包括容器部分,需要重新打开页面。"));
    general->AddSubItem(Property::Bool(kClickFrame, true, L"在动画面板中，单击时间控件是否创建新的动画帧"));
    general->AddSubItem(Property::Bool(kReopen, true, L"打开项目时候，是否打开上次未关闭的页面"));
    general->AddSubItem(Property::Integer(kFontCache, 1000, L"缓存字体数目，最小值1000"));
    general->AddSubItem(Property::Bool(kShowUpdate, true, L"打开项目时候，自动弹出更新页面"));
    auto uiFont = Property::Text(kUiFont, L"", L"当前系统UI字体的名称，重启才生效。");
    // On Windows a family name starting with @ is the vertical-writing variant of a font, so of
    // "Name" and "@Name" only the first is offered.
    for (const std::wstring& family : gfx::FontAliases::InstalledFamilies())
        if (!family.starts_with(L"@"))
            uiFont->AddOption(family);
    general->AddSubItem(std::move(uiFont));

    auto script = Property::Group(L"脚本");
    auto classNames = Property::Text(kClassNames, kClassNamesOff, L"每次生成HTML脚本时候获取元素的节点方式。", 1003);
    classNames->AddOption(kClassNamesOn);
    script->AddSubItem(std::move(classNames));
    script->AddSubItem(Property::Bool(kPrefixes, true, L"对于模式样式，是否参数对应的浏览器前缀。", 1004));
    auto html = Property::Text(kHtmlFormat, kCompactOff, L"", 1005);
    html->AddOption(kCompactOff);
    html->AddOption(kCompactOn);
    script->AddSubItem(std::move(html));
    auto cache = Property::Text(kScriptCache, kCacheOff, L"每次生成页面时，是否对Css/Js文件参数一个参数，防止浏览器缓存。", 1007);
    cache->AddOption(kCacheOff);
    cache->AddOption(kCacheOn);
    script->AddSubItem(std::move(cache));
    script->AddSubItem(Property::Bool(kBodyMinimum, false, L"生成HTML页面时候，是否生成BODY的最小宽度和高度。"));
    auto minWidth = Property::Text(kMinWidth, L"inline-table", L"元素宽度为Min时候对应的CSS属性。");
    minWidth->AddOption(L"inline-table");
    minWidth->AddOption(L"inline-block");
    script->AddSubItem(std::move(minWidth));

    // The groups go in once complete; from here on their properties can be found by name.
    grid_.AddProperty(std::move(general));
    grid_.AddProperty(std::move(script));
}

// Dereferences the lookup result directly, so the name must be one that BuildProperties has added.
// A new setting has to appear there as well as in LoadFromConfig and ApplyToConfig.
os::CPropertyGridProperty& CTabSettingCommon::Property(const wchar_t* name) const
{
    return *grid_.FindProperty(name);
}

// Needs config_ to be set. Values are shown as stored: a port of 80 is passed to the grid as 80
// and replaced only in ApplyToConfig.
void CTabSettingCommon::LoadFromConfig()
{
    const CConfigStore& c = *config_;
    Property(kPort).SetInt(c.previewPort);
    Property(kStartService).SetBool(c.startPreviewService != 0);
    Property(kUndoDepth).SetInt(c.undoDepth);
    Property(kOverflow).SetValueText(FlagText(c.overflowingText, kOverflowOn, kOverflowOff));
    Property(kFollowSelection).SetBool(c.followSelectionInLayers != 0);
    Property(kMasterBorder).SetBool(c.masterPageDefaultBorder != 0);
    Property(kClickFrame).SetBool(c.clickCreatesFrame != 0);
    Property(kReopen).SetBool(c.reopenLastPages != 0);
    Property(kFontCache).SetInt(c.fontCacheSize);
    Property(kShowUpdate).SetBool(c.showUpdatePage != 0);
    Property(kUiFont).SetValueText(c.uiFontName);
    Property(kClassNames).SetValueText(FlagText(c.defaultClassNames, kClassNamesOn, kClassNamesOff));
    Property(kPrefixes).SetBool(c.cssVendorPrefixes != 0);
    Property(kHtmlFormat).SetValueText(FlagText(c.compactHtml, kCompactOn, kCompactOff));
    Property(kScriptCache).SetValueText(FlagText(c.scriptCacheParameter, kCacheOn, kCacheOff));
    Property(kBodyMinimum).SetBool(c.bodyMinimumSize != 0);
    Property(kMinWidth).SetValueText(c.minWidthDisplay);
    grid_.ResetOriginalValues();
}

// Reads the page into a copy of the configuration, applies the limits and stores the copy only if
// it differs. Returns 1 when the configuration changed and 0 when not.
int CTabSettingCommon::ApplyToConfig()
{
    // An edit still open in the grid is ended before any value is read.
    grid_.EndEdit(true);
    // Starting from a copy keeps every setting this page does not show at its present value, both
    // in the comparison and in the assignment below.
    CConfigStore shown = *config_;
    shown.previewPort = Property(kPort).GetInt();
    shown.startPreviewService = Property(kStartService).GetBool() ? 1 : 0;
    // Raises small values to the minimum and sets no upper limit: 3 becomes 10, 200 stays 200. The
    // font cache below works the same way, so 500 becomes 1000.
    shown.undoDepth = std::max(Property(kUndoDepth).GetInt(), kMinUndoDepth);
    shown.overflowingText = TextFlag(Property(kOverflow), kOverflowOn);
    shown.followSelectionInLayers = Property(kFollowSelection).GetBool() ? 1 : 0;
    shown.masterPageDefaultBorder = Property(kMasterBorder).GetBool() ? 1 : 0;
    shown.clickCreatesFrame = Property(kClickFrame).GetBool() ? 1 : 0;
    shown.reopenLastPages = Property(kReopen).GetBool() ? 1 : 0;
    shown.fontCacheSize = std::max(Property(kFontCache).GetInt(), kMinFontCache);
    shown.showUpdatePage = Property(kShowUpdate).GetBool() ? 1 : 0;
    shown.uiFontName = Property(kUiFont).GetValueText();
    shown.defaultClassNames = TextFlag(Property(kClassNames), kClassNamesOn);
    shown.cssVendorPrefixes = Property(kPrefixes).GetBool() ? 1 : 0;
    shown.compactHtml = TextFlag(Property(kHtmlFormat), kCompactOn);
    shown.scriptCacheParameter = TextFlag(Property(kScriptCache), kCacheOn);
    shown.bodyMinimumSize = Property(kBodyMinimum).GetBool() ? 1 : 0;
    shown.minWidthDisplay = Property(kMinWidth).GetValueText();
    // The bounds themselves are allowed. A port outside them becomes the default and not the
    // nearer bound: 4999 and 60001 both give 8077, while 5000 and 60000 stay.
    if (shown.previewPort < kMinPort || shown.previewPort > kMaxPort)
        shown.previewPort = kDefaultPort;
    // Comparing after the limits means that typing port 80 while 8077 is stored counts as no
    // change.
    if (shown == *config_)
        return 0;
    *config_ = std::move(shown);
    return 1;
}

void CTabSettingCommon::OnSize()
{
    // WM_SIZE can arrive before OnInitDialog has created the grid, when there is no window to move
    // yet.
    if (grid_.m_hWnd)
        grid_.MoveWindow(GetClientRect(), true);
}

// WM_SIZE ends here and does not reach the base class; other messages are passed on to it.
os::LRESULT CTabSettingCommon::WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case os::WM_SIZE:
        OnSize();
        return 0;
    default:
        return CTabSettingBase::WindowProc(message, wParam, lParam);
    }
}
