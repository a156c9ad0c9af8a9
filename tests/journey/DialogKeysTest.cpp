// Every dialog of the designer answers the keys a desktop user's hands
// expect: Escape closes it as its 取消/close box does, and Enter runs its
// default button. The table below names every dialog class of the code; a
// class the code has and the table lacks fails the first test, so a new
// dialog cannot go untried. The second test opens each dialog the table can
// reach from the main window with a page open, through X input only.
#include "journey/DialogTable.h"
#include "support/DesignerOnX.h"

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace dialog_keys_test {

namespace fs = std::filesystem;
using tavrotest::UiMap;
using tavrotest::UiNode;
using namespace dialog_table;

// The dialog classes the code has: every class built on the dialog base or
// on the framework dialog (the framework's own dialogs included), and the
// classes built on those.
std::set<std::string> DialogClassesInCode()
{
    const std::regex declaration(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:os::)?(\w+)\b)");
    std::multimap<std::string, std::string> derived;
    for (const char* folder : {"platform", "uikit", "editors", "shell"})
        for (const auto& entry : fs::recursive_directory_iterator(tavrotest::DesignerOnX::SourceTree() / folder)) {
            if (entry.path().extension() != ".h")
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string header = text.str();
            for (std::sregex_iterator m(header.begin(), header.end(), declaration), end; m != end; ++m)
                derived.emplace((*m)[2], (*m)[1]);
        }
    std::set<std::string> classes;
    std::vector<std::string> bases{"CUIDialogShadow", "CDialogEx"};
    while (!bases.empty()) {
        const std::string base = bases.back();
        bases.pop_back();
        const auto [from, to] = derived.equal_range(base);
        for (auto it = from; it != to; ++it)
            if (classes.insert(it->second).second)
                bases.push_back(it->second);
    }
    return classes;
}

TEST(DialogTable, NamesEveryDialogClassOfTheCode)
{
    const std::set<std::string> inCode = DialogClassesInCode();
    ASSERT_GT(inCode.size(), 40u) << "the dialog classes were not found under " << tavrotest::DesignerOnX::SourceTree();
    std::set<std::string> inTable;
    for (const DialogRow& row : Rows())
        inTable.insert(row.className);
    for (const std::string& name : inCode)
        EXPECT_TRUE(inTable.count(name)) << name << " is a dialog of the code the table does not name";
    for (const std::string& name : inTable)
        EXPECT_TRUE(inCode.count(name)) << name << " is named by the table but is no dialog of the code";
}

class DialogKeys : public tavrotest::DesignerOnX {
protected:
    testing::AssertionResult Open(const DialogRow& row, const std::string& project)
    {
        if (row.reach == Reach::FilePaneRootMenu) {
            const std::optional<UiNode> root = WaitForNode([&](const UiNode& n) { return n.item && n.text == project; });
            if (!root)
                return testing::AssertionFailure() << "no file pane root";
            Click(*root, 3);
        }
        testing::AssertionResult opened = OpenMenu(row.menu);
        if (!opened)
            return opened;
        if (!WaitForWindow(row.caption))
            return testing::AssertionFailure() << "\"" << row.caption << "\" did not open:\n" << MapText();
        // Keys go to what has the focus once the dialog has settled on it.
        WaitForMap([](const UiMap& map) { return !map.FindAll([](const UiNode& n) { return n.focused; }).empty(); },
                   kSteady);
        return testing::AssertionSuccess();
    }

    // A row that does not open is a failure of its own; the menus it left
    // open are closed so the next row starts from the main window.
    bool Opened(const DialogRow& row, const std::string& project)
    {
        testing::AssertionResult opened = Open(row, project);
        EXPECT_TRUE(opened);
        if (opened)
            return true;
        Key("Escape");
        Key("Escape");
        WaitForMap([](const UiMap& map) { return !map.FindClass("CUIMenu"); }, kSteady);
        return false;
    }

    // The main window takes the next click: the file menu most rows start
    // from opens and closes, even clicked again right after Escape closed it.
    testing::AssertionResult MainWindowAnswers()
    {
        if (!ClickText("文件(F)"))
            return testing::AssertionFailure() << "no 文件(F)";
        if (!WaitForMap([](const UiMap& map) { return map.FindClass("CUIMenu").has_value(); }))
            return testing::AssertionFailure() << "the file menu did not open:\n" << MapText();
        Key("Escape");
        if (!WaitForMap([](const UiMap& map) { return !map.FindClass("CUIMenu"); }))
            return testing::AssertionFailure() << "the file menu stayed open:\n" << MapText();
        return testing::AssertionSuccess();
    }

    // Whatever a failed row left open is closed through its 取消, so the
    // next row starts from the main window.
    void CloseLeftovers(const std::string& caption)
    {
        for (int i = 0; i < 3 && Map().FindWindow(caption); ++i) {
            const UiMap map = Map();
            const std::optional<UiNode> cancel = map.ItemText(*map.FindWindow(caption), "取消");
            if (cancel)
                Click(*cancel);
            WaitForGone(caption, std::chrono::seconds(3));
        }
    }
};

TEST_F(DialogKeys, EscapeClosesEveryReachableDialogAndEnterRunsItsDefaultButton)
{
    Start();
    NewProjectWithPage("demo");
    // A click on the page makes its view the current one the view menu acts on.
    // The page's view is drawn through GDI or, when its library loads, Direct2D.
    const auto isPageView = [](const UiNode& n) { return n.className == "CGDIWorkView" || n.className == "CD2DWorkView"; };
    const std::optional<UiMap> withPage = WaitForMap([&](const UiMap& map) { return !map.FindAll(isPageView).empty(); });
    ASSERT_TRUE(withPage) << MapText();
    Click(withPage->FindAll(isPageView).front());
    for (const DialogRow& row : Rows()) {
        if (row.reach != Reach::MainMenu && row.reach != Reach::FilePaneRootMenu)
            continue;
        SCOPED_TRACE(row.className);
        if (!Opened(row, "demo"))
            continue;
        Key("Escape");
        EXPECT_TRUE(WaitForGone(row.caption)) << "Escape left \"" << row.caption << "\" open:\n" << MapText();
        CloseLeftovers(row.caption);
        EXPECT_TRUE(MainWindowAnswers());
        if (!row.enterHarmless)
            continue;
        if (!Opened(row, "demo"))
            continue;
        Key("Return");
        EXPECT_TRUE(WaitForGone(row.caption)) << "Enter left \"" << row.caption << "\" open:\n" << MapText();
        CloseLeftovers(row.caption);
    }
}

}
