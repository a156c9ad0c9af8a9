#pragma once
// The screen map: a read-only description of what the screen shows, for
// tests that drive the program from outside through X input. It is written
// only when TAVRO_UI_MAP names a file, after a frame is presented and only
// when something listed changed, to a temporary file renamed over the named
// one, so a reader never sees half a map.
//
// The file is UTF-8 text, one record a line, fields separated by TAB:
//
//   tavro-ui-map  1
//   frame  <serial>  <screen width>  <screen height>
//   <depth>  <kind>  <class>  <id>  <left>  <top>  <right>  <bottom>  <flags>  <text>
//
// The frame serial counts the frames presented since start. Then come the
// visible top-level windows, topmost first, each followed by the items it
// draws and by its visible children (topmost first), each in turn followed
// by its own. Depth 0 is a top-level window, a child is one deeper than its
// parent, an item one deeper than its window plus its own nesting (a tree
// row's depth).
// kind: W for a window, I for an item. class: the window's C++ class name
// (its window class name when it has no object); "item" for an item. id:
// the control id, or the item's command or row id. The rectangle is in
// screen pixels, right and bottom excluded, clipped to what the ancestors'
// client areas leave visible; a window or item clipped away is left out.
// flags: the letters that hold, or "-" for none: E enabled, F focused,
// A active, C checked, S selected, M a modal dialog running, T topmost.
// text: the caption or the text shown, with "\" written "\\", TAB "\t",
// line feed "\n" and carriage return "\r".
#include "platform/os/WinTypes.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace os {

class WindowSystem;

class UiMapWriter {
public:
    static constexpr const char* kVariable = "TAVRO_UI_MAP";

    explicit UiMapWriter(std::filesystem::path file) : file_(std::move(file)) {}

    // A frame was presented: the map is written again if it differs.
    void FramePresented(const WindowSystem& windows, SIZE screen);

private:
    void DescribeTree(const WindowSystem& windows, HWND hwnd, int depth, const RECT& clip, std::string& out) const;
    bool Write(const std::string& body) const;

    std::filesystem::path file_;
    std::uint64_t serial_ = 0;
    std::optional<std::string> lastBody_;
};

}
