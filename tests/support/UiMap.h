#pragma once
// The designer's screen map as a test reads it (the format is described in
// platform/os/UiMapWriter.h): the windows and the items they draw, each
// with its screen rectangle and state, found by text, class, id or a path
// of texts. A map is one frame's snapshot; UiMapFile waits for newer ones.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavrotest {

struct UiNode {
    // Its line's place in the map, and its parent's (-1 for a top-level window).
    int index = 0;
    int parent = -1;
    int depth = 0;
    bool item = false;
    std::string className;
    int id = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool enabled = false;
    bool focused = false;
    bool active = false;
    bool checked = false;
    bool selected = false;
    bool modal = false;
    bool topmost = false;
    std::string text;

    int CentreX() const { return (left + right) / 2; }
    int CentreY() const { return (top + bottom) / 2; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

class UiMap {
public:
    // Nothing when the text is not a whole map.
    static std::optional<UiMap> Parse(const std::string& text);

    std::uint64_t Serial() const { return serial_; }
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    const std::vector<UiNode>& Nodes() const { return nodes_; }

    // The first match in map order: topmost window first.
    std::optional<UiNode> FindText(const std::string& text) const;
    std::optional<UiNode> FindClass(const std::string& className) const;
    std::optional<UiNode> FindId(int id) const;
    std::vector<UiNode> FindAll(const std::function<bool(const UiNode&)>& test) const;
    // A visible top-level window by its caption.
    std::optional<UiNode> FindWindow(const std::string& caption) const;
    // Each text after the first is looked for under the node found for the
    // one before, else in another top-level window (the menu or list that
    // node opened): {"文件(F)", "退出(X)"}.
    std::optional<UiNode> FindPath(const std::vector<std::string>& texts) const;

    std::optional<UiNode> Parent(const UiNode& node) const;
    const UiNode& TopLevel(const UiNode& node) const;
    // Every node under this one, in map order.
    std::vector<UiNode> Descendants(const UiNode& node) const;
    // The items a window draws itself (its tree rows at every level).
    std::vector<UiNode> Items(const UiNode& window) const;
    std::optional<UiNode> ItemText(const UiNode& window, const std::string& text) const;

    // The map as read, for failure messages.
    const std::string& Text() const { return text_; }

private:
    std::optional<UiNode> First(const std::function<bool(const UiNode&)>& test) const;
    int End(const UiNode& node) const;

    std::uint64_t serial_ = 0;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    std::vector<UiNode> nodes_;
    std::string text_;
};

// The file the designer writes the map to.
class UiMapFile {
public:
    explicit UiMapFile(std::filesystem::path path) : path_(std::move(path)) {}

    const std::filesystem::path& Path() const { return path_; }
    // The map as it is now; nothing before the first is written.
    std::optional<UiMap> Read() const;
    // Polls until a map holds the test; that map, or nothing at the limit.
    std::optional<UiMap> WaitFor(const std::function<bool(const UiMap&)>& test,
                                 std::chrono::milliseconds limit = std::chrono::seconds(30)) const;
    // A map of a frame after the given one.
    std::optional<UiMap> WaitForSerialAfter(std::uint64_t serial,
                                            std::chrono::milliseconds limit = std::chrono::seconds(30)) const;

private:
    std::filesystem::path path_;
};

}
