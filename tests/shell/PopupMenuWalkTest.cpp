// Every popup menu a pane, dialog or canvas opens, walked row by row through
// the owner's side of the protocol (CUIMenuOwner): each row shows the
// owner's answer, a click on an enabled row runs exactly that command, a
// greyed row runs nothing, and the close reaches the owner. The owners and
// the menus are read from the sources, so a new owner or menu must join.
#include "support/SiteFixture.h"
#include "support/ToolkitTestWindows.h"

#include "platform/os/TestHarness.h"
#include "shell/CMenuTools.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CConfigStore.h"
#include "uikit/docking/CUIMenu.h"
#include "uikit/docking/CUIMenuOwner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace popup_menu_walk_test {

namespace fs = std::filesystem;

using Opener = std::function<void(CMenuTools&, os::CWnd* owner, os::POINT screen)>;

// The menus the tools open for a popup owner, by their function's name.
const std::map<std::string, Opener>& Menus()
{
    static const std::map<std::string, Opener> menus = {
        {"ShowElementMenu", [](CMenuTools& t, os::CWnd* o, os::POINT p) { t.ShowElementMenu(o, p, {}); }},
        {"ShowLayerMenu", [](CMenuTools& t, os::CWnd* o, os::POINT p) { t.ShowLayerMenu(o, p, true); }},
        {"ShowFileTreeMenu", [](CMenuTools& t, os::CWnd* o, os::POINT p) { t.ShowFileTreeMenu(o, p); }},
        {"ShowPageModuleMenu", [](CMenuTools& t, os::CWnd* o, os::POINT p) { t.ShowPageModuleMenu(o, p); }},
        {"ShowAddEditDeleteMenu", [](CMenuTools& t, os::CWnd* o, os::POINT p) { t.ShowAddEditDeleteMenu(o, p); }},
        {"ShowDeleteMenu", [](CMenuTools& t, os::CWnd* o, os::POINT p) { t.ShowDeleteMenu(o, p); }},
        {"ShowAnimationMenu", [](CMenuTools& t, os::CWnd* o, os::POINT p) { t.ShowAnimationMenu(o, p); }},
        {"ShowDataSourceMenu", [](CMenuTools& t, os::CWnd* o, os::POINT p) { t.ShowDataSourceMenu(o, p); }},
        {"ShowFieldOrderMenu", [](CMenuTools& t, os::CWnd* o, os::POINT p) { t.ShowFieldOrderMenu(o, p); }},
        {"ShowEventListMenu", [](CMenuTools& t, os::CWnd* o, os::POINT p) { t.ShowEventListMenu(o, p, true); }},
        {"ShowComponentMenu", [](CMenuTools& t, os::CWnd* o, os::POINT p) { t.ShowComponentMenu(o, p); }},
        {"ShowRecentProjectMenu", [](CMenuTools& t, os::CWnd* o, os::POINT p) { t.ShowRecentProjectMenu(o, p); }},
    };
    return menus;
}

// The top command strip's drop-downs ask with offsets of their own.
const std::set<std::string> kNotPopupMenus = {"ShowMainMenu"};

// Each owner class with the menus it opens.
const std::map<std::string, std::vector<std::string>> kOwners = {
    {"CWorkView", {"ShowElementMenu", "ShowLayerMenu"}},
    {"CUIFileProperty", {"ShowFileTreeMenu"}},
    {"CUIPageModule", {"ShowPageModuleMenu"}},
    {"CAnimationContainer", {"ShowAddEditDeleteMenu"}},
    {"CAnimationTimePanel", {"ShowAnimationMenu"}},
    {"CGridItemMenu", {"ShowAddEditDeleteMenu"}},
    {"CNDialogDataDBAdminShowFields", {"ShowFieldOrderMenu"}},
    {"CNDialogDataDBSetting", {"ShowDataSourceMenu"}},
    {"CNDialogEvent", {"ShowDeleteMenu"}},
    {"CNDialogPublicStyle", {"ShowDeleteMenu"}},
    {"CNDialogJsEventList", {"ShowEventListMenu"}},
    {"CNDialogEventList", {"ShowEventListMenu"}},
    {"CNDialogPlugins", {"ShowComponentMenu"}},
    {"CNTabOSProject", {"ShowRecentProjectMenu"}},
};

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every match of the pattern's first group in the program's sources.
std::map<std::string, std::string> FindInSources(const std::regex& pattern)
{
    std::map<std::string, std::string> found;
    for (const char* folder : {"canvas", "editors", "shell", "uikit"}) {
        for (const auto& entry : fs::recursive_directory_iterator(sitetest::SourceDir() / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp")
                continue;
            const std::string text = ReadText(entry.path());
            for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
                found[(*it)[1].str()] = fs::relative(entry.path(), sitetest::SourceDir()).string();
        }
    }
    return found;
}

TEST(PopupMenuOwners, EveryOwnerAndMenuInTheSourcesIsWalkedAndNoOtherCodeAnswersTheQuery)
{
    const auto owners = FindInSources(std::regex(R"(class\s+(\w+)\s*(?:final\s*)?:[^{;]*\bpublic\s+CUIMenuOwner\b)"));
    std::set<std::string> ownerNames;
    for (const auto& [name, file] : owners) {
        ownerNames.insert(name);
        EXPECT_TRUE(kOwners.count(name)) << name << " (" << file << ") owns a popup menu the walk does not know";
    }
    for (const auto& [name, menus] : kOwners) {
        EXPECT_TRUE(ownerNames.count(name)) << name << " no longer derives from CUIMenuOwner";
        for (const std::string& menu : menus)
            EXPECT_TRUE(Menus().count(menu)) << name << " opens " << menu;
    }

    const std::string tools = ReadText(sitetest::SourceDir() / "shell" / "CMenuTools.h");
    const std::regex show(R"(void\s+(Show\w*Menu)\s*\()");
    std::set<std::string> declared;
    for (auto it = std::sregex_iterator(tools.begin(), tools.end(), show); it != std::sregex_iterator(); ++it)
        declared.insert((*it)[1].str());
    ASSERT_FALSE(declared.empty());
    for (const std::string& name : declared)
        EXPECT_TRUE(Menus().count(name) || kNotPopupMenus.count(name)) << name << " is not walked";
    for (const auto& [name, opener] : Menus())
        EXPECT_TRUE(declared.count(name)) << name;

    // The state record is filled by the base alone (and by the command
    // strip, which asks with its own offsets).
    const auto fillers = FindInSources(std::regex(R"(reinterpret_cast<(CUIMenuItemState)\s*\*>)"));
    for (const auto& [what, file] : fillers)
        EXPECT_TRUE(file == "uikit/docking/CUIMenuOwner.cpp" || file.rfind("shell/CUITopSysEnum", 0) == 0)
            << file << " answers the state query itself";
}

// A stand-in owner for a menu: its rules are set per command, every run
// and close is recorded.
class RuledOwner : public tavrotest::NoticeParent, public CUIMenuOwner {
public:
    using NoticeParent::NoticeParent;

    std::map<int, bool> enabled;
    std::map<int, bool> checked;
    std::vector<int> ran;
    int closes = 0;

protected:
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override
    {
        if (IsMenuMessage(message))
            return AnswerMenuMessage(message, wParam, lParam);
        return NoticeParent::OnUserMessage(message, wParam, lParam);
    }
    bool IsMenuCommandEnabled(int command) const override { return enabled.count(command) && enabled.at(command); }
    bool IsMenuCommandChecked(int command) const override { return checked.count(command) && checked.at(command); }
    void OnMenuCommand(int command) override { ran.push_back(command); }
    void OnMenuClosed() override { ++closes; }
};

class PopupMenuWalk : public testing::Test {
protected:
    ~PopupMenuWalk() override
    {
        tools_.CloseMenu(&owner_);
        TheApp().GetConfig().colors.defaultBorderShown = savedBorders_;
    }

    const CUIMenu& Open(const Opener& open)
    {
        open(tools_, &owner_, {300, 200});
        harness_.Pump();
        const CUIMenu* menu = tools_.OpenMenu(&owner_);
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    os::POINT RowPoint(const CUIMenu& menu, const CUIMenuItem& item) const
    {
        return harness_.ScreenPoint(menu.m_hWnd, os::POINT{60, (item.rect.top + item.rect.bottom) / 2});
    }
    // Gives every row of the menu a rule: most enabled, some greyed, some
    // checked; a row with a sub-menu stays enabled so that it opens.
    void SetRules(const CUIMenu& menu)
    {
        int position = 0;
        auto rule = [&](const CUIMenuItem& item) {
            owner_.enabled[item.id] = !item.subItems.empty() || position % 3 != 1;
            owner_.checked[item.id] = position % 4 == 0;
            ++position;
        };
        for (const CUIMenuItem* item : menu.Items()) {
            if (item->IsSeparator())
                continue;
            rule(*item);
            for (const auto& sub : item->subItems)
                rule(*sub);
        }
    }
    void ExpectShown(const CUIMenuItem& item, const std::string& where)
    {
        const CUIMenuItemState answer = owner_.MenuState(item.id);
        EXPECT_EQ(item.enabled, answer.enabled) << where;
        EXPECT_EQ(item.checkMark, answer.checkMark) << where;
    }
    // Clicks the row and checks what ran and whether the menu closed.
    void ExpectClick(const CUIMenu& menu, const CUIMenuItem& item, const std::string& where)
    {
        owner_.ran.clear();
        const int closes = owner_.closes;
        // The click may close and delete the menu with its rows.
        const int id = item.id;
        const bool enabled = owner_.enabled[id];
        const os::POINT at = RowPoint(menu, item);
        harness_.MoveTo(at);
        harness_.ClickAt(at);
        harness_.Pump();
        EXPECT_EQ(owner_.ran, enabled ? std::vector<int>{id} : std::vector<int>{}) << where;
        EXPECT_EQ(owner_.closes, closes + (enabled ? 1 : 0)) << where;
    }

    os::TestHarness harness_;
    RuledOwner owner_{{0, 0, 1000, 700}};
    CMenuTools tools_;
    int savedBorders_ = TheApp().GetConfig().colors.defaultBorderShown;
};

TEST_F(PopupMenuWalk, EveryRowShowsItsOwnersAnswerAndAClickRunsOnlyWhatIsEnabled)
{
    // The element and layer menus show their default-border row.
    TheApp().GetConfig().colors.defaultBorderShown = 1;
    for (const auto& [name, open] : Menus()) {
        SetRules(Open(open));
        const int rows = int(Open(open).Items().size());
        for (int index = 0; index < rows; ++index) {
            const CUIMenu& menu = Open(open);
            const CUIMenuItem& item = *menu.Items()[index];
            if (item.IsSeparator())
                continue;
            const std::string where = name + " row " + std::to_string(index);
            ExpectShown(item, where);
            // Reopening the menu below deletes this one's rows.
            const int subRows = int(item.subItems.size());
            if (subRows == 0) {
                ExpectClick(menu, item, where);
                continue;
            }
            for (int sub = 0; sub < subRows; ++sub) {
                const CUIMenu& parent = Open(open);
                harness_.MoveTo(RowPoint(parent, *parent.Items()[index]));
                harness_.Pump();
                const CUIMenu* subMenu = parent.OpenSubMenu();
                ASSERT_NE(subMenu, nullptr) << where;
                const CUIMenuItem& subItem = *subMenu->Items()[sub];
                const std::string subWhere = where + " sub-row " + std::to_string(sub);
                ExpectShown(subItem, subWhere);
                ExpectClick(*subMenu, subItem, subWhere);
            }
        }
        // A command no row carries is refused whoever sends it.
        EXPECT_EQ(owner_.SendMessage(CUIMenuOwner::kExecuteMessage, 0x7FFF, 0), 0) << name;
    }
}

}
