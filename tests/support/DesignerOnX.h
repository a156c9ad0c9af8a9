#pragma once
// The fixture of the tests that drive the real designer as a person does: a
// private X server of a given size (1024 x 768 unless the test says), the
// designer started on it with its own data and home folders and its screen
// map (support/UiMap.h), and input sent only as X events through xdotool.
// Things are found through the map, never at fixed places: click a node or
// a text, open a menu by its path, wait for a window or for it to go.
// Without Xvfb or xdotool the test fails under CI=true and is skipped
// elsewhere.
#include "support/DesignerProcess.h"
#include "support/TempDir.h"
#include "support/UiMap.h"
#include "support/XDesktop.h"
#include "support/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavrotest {

class DesignerOnX : public testing::Test {
public:
    static constexpr auto kStartLimit = std::chrono::seconds(60);
    static constexpr auto kStepLimit = std::chrono::seconds(30);
    // How long a node stays in place before it is taken as where it rests:
    // a page may slide in, and a loaded machine may pause the program
    // between two steps of it for a good part of a second.
    static constexpr auto kSteady = std::chrono::seconds(1);
    static constexpr auto kMapPollStep = std::chrono::milliseconds(20);

    // The source tree (TAVRO_SOURCE_DIR, else the one the tests were built
    // from), for tests that derive their tables from the code.
    static std::filesystem::path SourceTree();

protected:
    explicit DesignerOnX(int width = 1024, int height = 768);
    ~DesignerOnX() override;

    void SetUp() override;

    // What Start starts the designer with; a test may change it first.
    DesignerProcess::Settings Settings() const;
    // Starts the designer (ending one still running) and waits for its
    // window and its first screen map.
    DesignerProcess& Start(const std::function<void(DesignerProcess::Settings&)>& adjust = {});
    DesignerProcess& Designer() { return *designer_; }
    XDesktop& Desk() { return *desktop_; }
    const std::string& DisplayName() const { return display_->Name(); }

    // The map now; the last one read when none was written yet.
    UiMap Map();
    // Polls the map until the test holds; the map that held it.
    std::optional<UiMap> WaitForMap(const std::function<bool(const UiMap&)>& test,
                                    std::chrono::milliseconds limit = kStepLimit);
    // The node find gives once it has stayed in place for kSteady (as far
    // as the maps read since the start show).
    std::optional<UiNode> WaitForSteady(const std::function<std::optional<UiNode>(const UiMap&)>& find,
                                        std::chrono::milliseconds limit = kStepLimit);
    // The first node the test picks out once one shows, in place.
    std::optional<UiNode> WaitForNode(const std::function<bool(const UiNode&)>& test,
                                      std::chrono::milliseconds limit = kStepLimit);
    std::optional<UiNode> WaitForText(const std::string& text, std::chrono::milliseconds limit = kStepLimit);
    std::optional<UiNode> WaitForWindow(const std::string& caption, std::chrono::milliseconds limit = kStepLimit);
    testing::AssertionResult WaitForGone(const std::string& caption, std::chrono::milliseconds limit = kStepLimit);
    // The last map read, for failure messages.
    const std::string& MapText() const { return lastMap_; }

    // Input, at the centre of a node.
    void Click(const UiNode& node, int button = 1);
    void DoubleClick(const UiNode& node);
    void MoveTo(const UiNode& node);
    // Clicks the first enabled node showing exactly this text, once it shows.
    testing::AssertionResult ClickText(const std::string& text, int button = 1);
    // Clicks a drawn item of this text inside the window of that caption,
    // not one of the same text in a window below it.
    testing::AssertionResult ClickItemIn(const std::string& caption, const std::string& text);
    // Opens a menu by its path of texts: the first is clicked (a title of
    // the top strip, a header item), each next one is found in the menu the
    // one before opened and pointed at; the last is clicked.
    testing::AssertionResult OpenMenu(const std::vector<std::string>& path);
    // The field a label names: an edit's own label ("名称："), or a label
    // or heading beside or above the edit.
    static std::optional<UiNode> FieldFor(const UiMap& map, const std::string& label);
    // Clicks into the field a label names and types.
    testing::AssertionResult TypeIntoField(const std::string& label, const std::string& text);
    // Clicks into the field a label names and types text over what it held.
    void Retype(const std::string& label, const std::string& text);
    // 数据源配置 open: the sign-in typed over what it held, the database
    // picked from the list the server gives, and 确定 clicked.
    void SignInAndChooseDatabase(const std::string& user, const std::string& password, const std::string& database);
    void Key(const std::string& keys) { Desk().Key(keys); }
    void Type(const std::string& utf8) { Desk().Type(utf8); }
    // The screen as it is now, saved under the build tree's test pictures
    // (test-pictures/<suite>/<name>.png); the picture.
    gfx::Bitmap Screenshot(const std::string& name);

    // From the start page to a new HTML project named name, made in the
    // sites folder and open in the main window. The project's folder.
    std::filesystem::path NewProject(const std::string& name = "demo");
    // From the start page to a new HTML project named name, made in the
    // sites folder, with one page made through the file pane and open: what
    // most tests start from. The project's folder.
    std::filesystem::path NewProjectWithPage(const std::string& name = "demo");

    TempDir data_;
    TempDir home_;
    TempDir sites_;

private:
    // Where a node was first seen at its present place.
    struct Placed {
        int left;
        int top;
        int right;
        int bottom;
        std::chrono::steady_clock::time_point since;
    };
    // What tells a node from the others across maps.
    static std::string Identity(const UiMap& map, const UiNode& node);
    void Observe(const UiMap& map);

    int width_;
    int height_;
    std::optional<XvfbDisplay> display_;
    std::optional<XDesktop> desktop_;
    std::unique_ptr<DesignerProcess> designer_;
    TempDir mapFolder_;
    std::string lastMap_;
    std::map<std::string, Placed> placed_;
    std::uint64_t observedSerial_ = 0;
};

}
