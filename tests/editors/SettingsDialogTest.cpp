// The settings dialog driven as a user would: pages chosen in the tree,
// values changed with the mouse and keys, OK, Cancel and restore-defaults
// with their questions, and what reaches the settings file.
#include "canvas/CCanvasServices.h"
#include "canvas/CPageView.h"
#include "editors/CDialogPSetting.h"
#include "editors/CTabSettingAuxiliary.h"
#include "editors/CTabSettingCommon.h"
#include "editors/CTabSettingIISExpress.h"
#include "editors/CTabSettingMPPB.h"
#include "platform/os/CodePage.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WinPath.h"
#include "platform/os/controls/CColorButton.h"
#include "platform/os/controls/CComboBox.h"
#include "platform/os/controls/CFolderPickerDialog.h"
#include "platform/os/controls/CSliderCtrl.h"
#include "platform/os/controls/ControlMessages.h"
#include "support/ScreenPicture.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>

namespace settings_dialog_test {

using tavrotest::ScriptedPrompts;

// Each test starts from a known configuration that the fixture puts both in memory and on disk,
// works the dialog through the harness, and then checks the live configuration, the file or both.
// ScriptedPrompts answers the dialog's questions and records their texts, so a test can also prove
// that nothing was asked. The live configuration is shared by the whole process, which is why
// SetUp rebuilds it before each test. Handles and pages are looked up afresh through the fixture's
// helpers, because choosing a tree item can replace the current page.
const wchar_t kAskSave[] = L"确定要修改配置？";
const wchar_t kAskDefaults[] = L"确定要还原默认配置？";

// The per-user data folder of this test process (the application resolves
// it once).
const std::filesystem::path& DataFolder()
{
    // Both statics are set up on the first call, in this order: the lambda needs the folder's
    // path, and the variable must be set before CreateDataFolders uses it. Later calls just return
    // the path.
    static tavrotest::TempDir folder;
    static bool set = [] {
        setenv("TAVRO_DATA_DIR", folder.Path().c_str(), 1);
        CanvasServices().CreateDataFolders();
        return true;
    }();
    (void)set;
    return folder.Path();
}

// Asks the application for the path, so the tests look at the same file that Save writes.
// DataFolder() must have run first, which SetUp takes care of.
std::filesystem::path SettingsFile()
{
    return os::ResolveWinPath(CanvasServices().GetDataPath(L"CONFIG"));
}

// Reads the file into a separate store, so a test can compare disk with memory without disturbing
// the live configuration.
CConfigStore SavedSettings()
{
    CConfigStore saved;
    saved.Load();
    return saved;
}

// Gives each test a headless screen, scripted answers and a saved starting configuration. The
// dialog is not opened here, so a test can still change the live settings before it calls Open().
class SettingsDialogTest : public ::testing::Test {
protected:
    SettingsDialogTest() : harness({1024, 640}) {}

    void SetUp() override
    {
        // Must come before the first use of CanvasServices, since the data folder is resolved only
        // once.
        DataFolder();
        CConfigStore& live = CanvasServices().GetConfig();
        // Resetting to defaults first drops whatever an earlier test left in the shared
        // configuration. The values set below are ones the tests rely on: alpha 255 is the
        // slider's 100%, and the recent project must survive a restore of the defaults.
        live = CConfigStore();
        live.recentProjects.push_back({L"站点", L"site", L"/p/site", L"site.snx", 1, 1700000000});
        live.colors.marginColor = {255, 76, 255, 0};
        live.iisExpress = {1, L"/opt/IIS Express", 1, 1, 0};
        // After the save, file and memory agree, so a later difference comes from the test itself.
        ASSERT_TRUE(live.Save());
    }

    void TearDown() override
    {
        // The dialog goes first, while the harness's window system still exists and before its
        // settings file is removed.
        dialog.reset();
        std::filesystem::remove(SettingsFile());
    }

    void Open()
    {
        dialog = std::make_unique<CDialogPSetting>();
        ASSERT_TRUE(dialog->Create(CDialogPSetting::kResource, nullptr));
        dialog->ShowWindow(os::SW_SHOW);
        // Lets the pending messages run, so that the first page is in place before a test looks
        // for its controls.
        harness.Pump();
    }

    // The dialog object stays alive after OK or Cancel, so visibility is what tells whether it was
    // closed. Open() must have been called before.
    bool IsOpen() const { return dialog->IsWindowVisible(); }
    os::HWND Item(int id) const { return harness.FindById(dialog->m_hWnd, id); }
    // Searches only the page shown at the time of the call. A handle fetched before ChoosePage
    // belongs to the earlier page.
    os::HWND PageItem(int id) const { return harness.FindById(dialog->CurrentPage()->m_hWnd, id); }
    std::wstring PageText(int id) const { return os::GetWindowText(PageItem(id)); }

    // Finds the row by its exact text and clicks it like a user, so the selection takes the same
    // path as real mouse input. A text that matches no row is reported as a failure.
    void ChoosePage(const std::wstring& text)
    {
        os::CTreeCtrl& tree = dialog->Tree();
        for (int row = 0; os::HTREEITEM item = tree.ItemAtRow(row); ++row) {
            if (tree.GetItemText(item) != text)
                continue;
            os::RECT r = tree.GetItemRect(item);
            // Halfway between top and bottom keeps the click inside the row; for a row from 20 to
            // 40 it lands at y 30.
            harness.Click(tree.m_hWnd, os::POINT{50, (r.top + r.bottom) / 2});
            return;
        }
        FAIL() << "no tree item " << os::ToUtf8(text);
    }

    template <typename Control>
    Control& PageControl(int id) const
    {
        // The id must name a control of the requested class on the current page, because the cast
        // result is used without a check.
        return *dynamic_cast<Control*>(os::CWnd::FromHandlePermanent(PageItem(id)));
    }

    // Tabbing to the control, then the keys.
    void PressKeys(os::HWND target, int vk, int times)
    {
        // PressKey names no window, so the focus decides which control receives the keys.
        os::SetFocus(target);
        for (int i = 0; i < times; ++i)
            harness.PressKey(vk);
    }

    // Members are destroyed in reverse order, so the dialog goes before the prompts and the
    // harness it was created under. Keep the harness first.
    os::TestHarness harness;
    ScriptedPrompts prompts;
    std::unique_ptr<CDialogPSetting> dialog;
};

TEST_F(SettingsDialogTest, OkWithoutChangesClosesWithoutAskingOrWriting)
{
    // Both time and bytes are kept, because a rewrite with identical content would show up only in
    // the time.
    auto written = std::filesystem::last_write_time(SettingsFile());
    std::string before = tavrotest::ReadFileBytes(SettingsFile());
    Open();
    // Merely visiting a page must not count as a change.
    ChoosePage(L"Margin");
    harness.Click(Item(os::IDOK));
    EXPECT_FALSE(IsOpen());
    EXPECT_TRUE(prompts.Texts().empty());
    EXPECT_EQ(std::filesystem::last_write_time(SettingsFile()), written);
    EXPECT_EQ(tavrotest::ReadFileBytes(SettingsFile()), before);
}

TEST_F(SettingsDialogTest, SliderShowsPercentAndAnEditSurvivesAPageSwitch)
{
    Open();
    ChoosePage(L"Margin");
    EXPECT_EQ(PageText(CTabSettingMPPB::kIdPercent), L"100%");
    // Each key press lowers alpha by one: 255 - 127 = 128, and 128 / 255 is about 50%.
    PressKeys(PageItem(CTabSettingMPPB::kIdAlpha), os::VK_LEFT, 127);
    EXPECT_EQ(PageText(CTabSettingMPPB::kIdPercent), L"50%");
    ChoosePage(L"Padding");
    // Asked after the switch, so it shows that the edit made on the page just left was noticed.
    EXPECT_EQ(dialog->IsModified(), 1);
    // 120 / 255 is about 47%, which proves that the slider was reloaded for this page and did not
    // keep the margin's 128.
    EXPECT_EQ(PageText(CTabSettingMPPB::kIdPercent), L"47%") << "padding keeps its own alpha 120";

    // Only the first question gets a queued answer. The second OK meets an empty queue, and the
    // answer ScriptedPrompts then gives has to let the save go ahead.
    prompts.Queue(os::PromptAnswer::Cancel);
    harness.Click(Item(os::IDOK));
    EXPECT_TRUE(IsOpen()) << "Cancel to the question keeps the dialog";
    // Cancelling the question must leave the file as it was, with alpha still 255.
    EXPECT_EQ(SavedSettings().colors.marginColor.a, 255);

    harness.Click(Item(os::IDOK));
    EXPECT_EQ(prompts.Texts(), (std::vector<std::wstring>{kAskSave, kAskSave}));
    EXPECT_FALSE(IsOpen());
    // The changed and unchanged colours are checked in the live configuration first; comparing the
    // file with that same copy then covers all the other settings as well.
    CConfigStore expected = CanvasServices().GetConfig();
    EXPECT_EQ(expected.colors.marginColor.a, 128);
    EXPECT_EQ(expected.colors.paddingColor, CConfigColors().paddingColor);
    EXPECT_EQ(SavedSettings(), expected);
}

TEST_F(SettingsDialogTest, CancelAfterEditsLeavesTheFileAlone)
{
    std::string before = tavrotest::ReadFileBytes(SettingsFile());
    // A full copy taken before the dialog opens, so a change to any compared setting shows up, not
    // just to the one edited.
    CConfigStore live = CanvasServices().GetConfig();
    Open();
    ChoosePage(L"默认边框");
    harness.Click(PageItem(1228));
    harness.Click(Item(os::IDCANCEL));
    EXPECT_FALSE(IsOpen());
    EXPECT_TRUE(prompts.Texts().empty());
    EXPECT_EQ(tavrotest::ReadFileBytes(SettingsFile()), before);
    EXPECT_EQ(CanvasServices().GetConfig(), live);
}

TEST_F(SettingsDialogTest, RestoreDefaultsKeepsTheRecentProjects)
{
    // Changed in memory only and before opening, so the restore has to undo a setting that the
    // dialog itself did not touch.
    CanvasServices().GetConfig().undoDepth = 40;
    Open();
    ChoosePage(L"Margin");
    PressKeys(PageItem(CTabSettingMPPB::kIdAlpha), os::VK_HOME, 1);
    harness.Click(Item(CDialogPSetting::kIdRestoreDefaults));
    // Exactly one question: the pending slider edit must not bring up the save question too.
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{kAskDefaults});
    EXPECT_FALSE(IsOpen());
    // A default store plus the recent project, so both the undo depth of 40 and the margin colour
    // from SetUp have to be gone, in memory and in the file.
    CConfigStore expected;
    expected.recentProjects = {{L"站点", L"site", L"/p/site", L"site.snx", 1, 1700000000}};
    EXPECT_EQ(CanvasServices().GetConfig(), expected);
    EXPECT_EQ(SavedSettings(), expected);
}

TEST_F(SettingsDialogTest, OkHandsTheNewColoursToEveryOpenView)
{
    CPageView active;
    CPageView other;
    // One view is only registered and the other is made the active one, so the colours have to
    // reach views known in either way.
    CanvasServices().AddView(&other);
    CanvasServices().SetActiveView(&active);
    Open();
    ChoosePage(L"Box");
    // Home sends the slider to its lowest value, alpha 0.
    PressKeys(PageItem(CTabSettingMPPB::kIdAlpha), os::VK_HOME, 1);
    harness.Click(Item(os::IDOK));
    EXPECT_FALSE(IsOpen());
    // This compares addresses: the views must point at the live configuration's colours, not at a
    // copy.
    for (CPageView* view : {&active, &other})
        EXPECT_EQ(view->GetOverlayColors(), &CanvasServices().GetConfig().colors);
    EXPECT_TRUE(active.IsFullRepaintPending());
    EXPECT_EQ(CanvasServices().GetConfig().colors.boxColor.a, 0);
    // Both views are locals, so they are taken out before they go out of scope and CanvasServices
    // is left holding no pointer to them.
    CanvasServices().RemoveView(&active);
    CanvasServices().RemoveView(&other);
}

TEST_F(SettingsDialogTest, TheRootItemKeepsThePage)
{
    Open();
    ChoosePage(L"Box");
    CTabSettingBase* page = dialog->CurrentPage();
    // This is the tree's root item, which has no page of its own; the same page object and title
    // must stay.
    ChoosePage(L"常规");
    EXPECT_EQ(dialog->CurrentPage(), page);
    EXPECT_EQ(os::GetWindowText(Item(CDialogPSetting::kIdTitle)), L"Box");
}

TEST_F(SettingsDialogTest, AutomaticColourStoresTheDefaultColour)
{
    // The order is alpha, red, green, blue. An alpha of 200 differs from the one in SetUp, so the
    // test can tell whether it is kept.
    CanvasServices().GetConfig().colors.marginColor = {200, 10, 20, 30};
    Open();
    ChoosePage(L"Margin");
    auto& button = PageControl<os::CColorButton>(CTabSettingMPPB::kIdColor);
    // The button shows the colour without its alpha.
    EXPECT_EQ(button.GetShownColor(), os::RGB(10, 20, 30));
    harness.Click(button.m_hWnd);
    ASSERT_TRUE(button.Palette().IsOpen());
    os::RECT automatic = button.Palette().AutomaticRect();
    harness.Click(button.Palette().m_hWnd, os::POINT{(automatic.left + automatic.right) / 2, (automatic.top + automatic.bottom) / 2});
    EXPECT_FALSE(button.Palette().IsOpen());
    harness.Click(Item(os::IDOK));
    // Choosing automatic replaces red, green and blue with the defaults but keeps the alpha of 200
    // that was set before.
    CConfigColors::Argb expected = CConfigColors().marginColor;
    expected.a = 200;
    EXPECT_EQ(CanvasServices().GetConfig().colors.marginColor, expected);
}

TEST_F(SettingsDialogTest, IisExpressEnableRuleAndApply)
{
    Open();
    ChoosePage(L"IISExpress");
    auto enabled = [this](int id) { return os::IsWindowEnabled(PageItem(id)); };
    // SetUp enables the feature with 1, so all eight controls start out usable.
    for (int id : {1295, 1296, 1297, 1299, 1300, 1301, 1302, 1303})
        EXPECT_TRUE(enabled(id)) << id;
    EXPECT_EQ(dialog->CurrentPage()->ApplyToConfig(), 0);

    // Differs from the stored "/opt/IIS Express" only in case and outer spaces, so applying it
    // must still report no change.
    os::SendMessage(PageItem(1296), os::WM_SETTEXT, 0, os::LPARAM(L"  /OPT/iis express "));
    EXPECT_EQ(dialog->CurrentPage()->ApplyToConfig(), 0) << "case and surrounding spaces do not count";

    // One step up turns the setting from 1 to 0, which must disable every control in the list
    // except 1303.
    PressKeys(PageItem(CTabSettingIISExpress::kIdEnabled), os::VK_UP, 1);
    for (int id : {1295, 1296, 1297, 1299, 1300, 1301, 1302})
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_TRUE(enabled(1303));
    // This control still takes input while the feature is off: one step down moves its value from
    // 0 to 1.
    PressKeys(PageItem(CTabSettingIISExpress::kIdPlacement), os::VK_DOWN, 1);
    harness.Click(Item(os::IDOK));
    const CIISExpressSettings& iis = CanvasServices().GetConfig().iisExpress;
    // Switching off also clears the folder and the two flags after it, while the last value keeps
    // the 1 just chosen.
    EXPECT_EQ(iis, (CIISExpressSettings{0, L"", 0, 0, 1}));
}

TEST_F(SettingsDialogTest, BrowseFillsInAnExistingFolder)
{
    const std::filesystem::path folder = DataFolder() / "IIS Express";
    // The folder has to exist before the picker opens, since its path is the one that must be
    // accepted.
    std::filesystem::create_directories(folder);
    Open();
    ChoosePage(L"IISExpress");
    // Registered before the click on Browse, because the picker is shown and finished within that
    // click.
    harness.WhenShown(L"浏览文件夹", [&](os::HWND picker) {
        os::HWND path = harness.FindById(picker, os::CFolderPickerDialog::kIdPath);
        // The first path brings up the message and leaves the picker open, so the second round can
        // type a good path into the same window.
        for (const std::wstring& typed : {std::wstring(L"/no/such/folder"), folder.wstring()}) {
            os::SetFocus(path);
            // Selects the whole text, so that typing replaces the earlier path instead of adding
            // to it.
            os::SendMessage(path, os::EM_SETSEL, 0, -1);
            harness.Type(typed);
            harness.Click(harness.FindById(picker, os::IDOK));
        }
    });
    harness.Click(PageItem(CTabSettingIISExpress::kIdBrowse));
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"文件夹不存在，请重新选择！"});
    EXPECT_EQ(PageText(CTabSettingIISExpress::kIdPath), folder.wstring());
    // Here 1 means that the page found a difference and took it over; the live configuration still
    // waits for OK.
    EXPECT_EQ(dialog->CurrentPage()->ApplyToConfig(), 1);
    EXPECT_EQ(CanvasServices().GetConfig().iisExpress.folder, L"/opt/IIS Express") << "only the working copy changed";
}

TEST_F(SettingsDialogTest, EveryPageAppliesNothingWhenUnchanged)
{
    Open();
    // Visits each page with its controls freshly filled. A page whose controls could not show a
    // stored value exactly would report a change here, and the user would be asked to save
    // something never edited.
    for (const wchar_t* page : {L"基本", L"Margin", L"Padding", L"Position", L"Box", L"默认边框", L"绘制边框", L"辅助线",
                                L"移动样式", L"IISExpress"}) {
        ChoosePage(page);
        EXPECT_EQ(os::GetWindowText(Item(CDialogPSetting::kIdTitle)), page);
        EXPECT_EQ(dialog->CurrentPage()->ApplyToConfig(), 0) << os::ToUtf8(page);
    }
    EXPECT_EQ(dialog->IsModified(), 0);
}

TEST_F(SettingsDialogTest, OutOfRangeValuesShowClamped)
{
    CConfigStore& live = CanvasServices().GetConfig();
    live.undoDepth = 0;
    live.previewPort = 70000;
    live.colors.guideStyle = 9;
    live.iisExpress.aspNetHandling = 5;
    ASSERT_TRUE(live.Save());
    // Saving and loading again sends the bad values through the file, as if they had been found
    // there at startup.
    live.Load();
    Open();
    // The general page is the one shown after opening, so no tree click is needed before the cast.
    auto& grid = dynamic_cast<CTabSettingCommon*>(dialog->CurrentPage())->Grid();
    // An undo depth of 0 is raised to 10, while port 70000 falls back to the default 8077 and not
    // to the nearest valid port.
    EXPECT_EQ(grid.FindProperty(L"最大记录")->GetValueText(), L"10");
    EXPECT_EQ(grid.FindProperty(L"预览端口")->GetValueText(), L"8077");
    ChoosePage(L"辅助线");
    // Style 9 ends at entry 3, but the value 5 below goes back to entry 0, so the two lists treat
    // a value that is too large differently.
    EXPECT_EQ(PageControl<os::CComboBox>(CTabSettingAuxiliary::kIdStyle).GetCurSel(), 3);
    ChoosePage(L"IISExpress");
    EXPECT_EQ(PageControl<os::CComboBox>(CTabSettingIISExpress::kIdAspNet).GetCurSel(), 0);
}

// One expected property: its name, the text first shown, the number from GetData and the choices
// offered. An empty list means that the value has no choices.
struct GridRow {
    const wchar_t* name;
    const wchar_t* initial;
    int data;
    std::vector<std::wstring> options;
};

TEST_F(SettingsDialogTest, GeneralGridListsThePropertiesInOrder)
{
    // The page is built in a bare host window, which shows that it can fill its grid without the
    // settings dialog around it.
    os::CDialogEx host;
    ASSERT_TRUE(host.Create(os::CDialogEx::kEmptyPopupTemplate, nullptr));
    CTabSettingCommon page;
    ASSERT_TRUE(page.CreatePage(host));
    const std::vector<std::pair<std::wstring, std::vector<GridRow>>> expected = {
        {L"常规",
         {{L"预览端口", L"8077", 1000, {}},
          {L"启动服务", L"True", 1001, {L"True", L"False"}},
          {L"最大记录", L"200", 1002, {}},
          {L"跨行文本", L"不显示跨行文本", 1006, {L"不显示跨行文本", L"显示跨行文本"}},
          {L"显示选中的节点", L"False", 0, {L"True", L"False"}},
          {L"母版中显示默认边框", L"True", 0, {L"True", L"False"}},
          {L"动画时间面板单击创建帧", L"True", 0, {L"True", L"False"}},
          {L"记录上次打开页面", L"True", 0, {L"True", L"False"}},
          {L"字体缓存数", L"1000", 0, {}},
          {L"显示更新", L"True", 0, {L"True", L"False"}},
          {L"UI字体名称", L"", 0, {}}}},
        {L"脚本",
         {{L"Css样式名称", L"自动获取元素节点", 1003, {L"生成默认的样式名称"}},
          {L"Css样式前缀", L"True", 1004, {L"True", L"False"}},
          {L"HTML格式", L"默认生成格式", 1005, {L"默认生成格式", L"自动收缩格式"}},
          {L"脚本缓存", L"默认", 1007, {L"默认", L"每次产生新的参数"}},
          {L"BODY最小宽高", L"False", 0, {L"True", L"False"}},
          {L"Min宽度样式", L"inline-table", 0, {L"inline-table", L"inline-block"}}}},
    };
    const auto& groups = page.Grid().Groups();
    // The counts are asserted before the loops, because the groups and rows index into the
    // expected lists.
    ASSERT_EQ(groups.size(), expected.size());
    for (size_t g = 0; g < groups.size(); ++g) {
        EXPECT_EQ(groups[g]->GetName(), expected[g].first);
        const auto& items = groups[g]->SubItems();
        ASSERT_EQ(items.size(), expected[g].second.size());
        for (size_t i = 0; i < items.size(); ++i) {
            const GridRow& row = expected[g].second[i];
            EXPECT_EQ(items[i]->GetName(), row.name);
            EXPECT_EQ(items[i]->GetValueText(), row.initial) << os::ToUtf8(row.name);
            EXPECT_EQ(items[i]->GetData(), row.data) << os::ToUtf8(row.name);
            // The font choices depend on the machine, so they are left out here and checked by
            // rule below.
            if (std::wstring(row.name) != L"UI字体名称") {
                EXPECT_EQ(items[i]->Options(), row.options) << os::ToUtf8(row.name);
            }
        }
    }
    const auto& fonts = page.Grid().FindProperty(L"UI字体名称")->Options();
    EXPECT_FALSE(fonts.empty());
    // Windows marks the vertical variants of fonts with a leading @; those must not be offered.
    for (const std::wstring& font : fonts)
        EXPECT_FALSE(font.starts_with(L"@"));
}

// One edit and its outcome: expect turns a copy of the starting settings into the wanted result. A
// function that does nothing means the typed value must be dropped.
struct GridEdit {
    const wchar_t* property;
    const wchar_t* typed;
    std::function<void(CConfigStore&)> expect;
};

TEST_F(SettingsDialogTest, AGridEditStoresExactlyThatSetting)
{
    // The cases cover the limits: 5 is raised to 10 and 999 to 1000, while port 70000 is refused
    // and 60000 is stored as typed.
    const GridEdit edits[] = {
        {L"最大记录", L"5", [](CConfigStore& c) { c.undoDepth = 10; }},
        {L"字体缓存数", L"999", [](CConfigStore& c) { c.fontCacheSize = 1000; }},
        {L"预览端口", L"70000", [](CConfigStore&) {}},
        {L"预览端口", L"5000", [](CConfigStore& c) { c.previewPort = 5000; }},
        {L"预览端口", L"60000", [](CConfigStore& c) { c.previewPort = 60000; }},
        {L"Css样式名称", L"abc", [](CConfigStore& c) { c.defaultClassNames = 0; }},
        {L"Min宽度样式", L"inline-table", [](CConfigStore& c) { c.minWidthDisplay = L"inline-table"; }},
    };
    const CConfigStore start = CanvasServices().GetConfig();
    for (const GridEdit& edit : edits) {
        SCOPED_TRACE(os::ToUtf8(edit.property) + " = " + os::ToUtf8(edit.typed));
        // Memory and file both go back to the same start, so no edit can lean on the one before
        // it.
        CanvasServices().GetConfig() = start;
        ASSERT_TRUE(start.Save());
        Open();
        auto& grid = dynamic_cast<CTabSettingCommon*>(dialog->CurrentPage())->Grid();
        os::CPropertyGridProperty* property = grid.FindProperty(edit.property);
        // The description area takes up the bottom of the grid, so a row counts as visible only if
        // it ends above that area.
        int listBottom = grid.GetClientRect().bottom - os::CPropertyGridCtrl::kDescriptionHeight;
        // Scrolls down until the row is in view. The limit of ten turns keeps the test from
        // hanging if the row never gets there.
        for (int turns = 0; grid.NameRect(property).bottom > listBottom && turns < 10; ++turns)
            harness.Wheel(grid.m_hWnd, -os::WHEEL_DELTA);
        // Taken after scrolling, since the wheel moves the rows.
        os::RECT name = grid.NameRect(property);
        os::RECT value = grid.ValueRect(property);
        // The first click, on the name, selects the row; the second, on its value, must start the
        // edit.
        harness.Click(grid.m_hWnd, os::POINT{(name.left + name.right) / 2, (name.top + name.bottom) / 2});
        harness.Click(grid.m_hWnd, os::POINT{value.left + 10, (value.top + value.bottom) / 2});
        ASSERT_TRUE(grid.IsEditing());
        harness.Type(edit.typed);
        harness.PressKey(os::VK_RETURN);
        EXPECT_FALSE(grid.IsEditing());
        EXPECT_TRUE(IsOpen()) << "Enter ends the edit, not the dialog";
        harness.Click(Item(os::IDOK));
        EXPECT_FALSE(IsOpen());
        // Comparing whole stores also catches an edit that changes a second setting by mistake.
        CConfigStore expected = start;
        edit.expect(expected);
        EXPECT_EQ(CanvasServices().GetConfig(), expected);
        EXPECT_EQ(SavedSettings(), expected);
        // Drops the closed dialog before the next round resets the configuration it worked on.
        dialog.reset();
    }
}

TEST_F(SettingsDialogTest, LooksAsDrawn)
{
    // The pictures are taken with the settings from SetUp, so changing those, the margin colour
    // for instance, can make new golden pictures necessary.
    Open();
    const tavrotest::PictureTolerance tolerance{16, 200};
    EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "settings-general", tolerance));
    ChoosePage(L"Margin");
    EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "settings-margin", tolerance));
}

}
