#pragma once
// The steps the command tests take on the designer under X beyond those of
// DesignerOnX: pages added through the file pane, boxes drawn with the
// tool box, a menu item's state read from its open menu, and a dialog
// opened through a menu path and closed by its title bar's "×".
#include "support/DesignerOnX.h"

#include <filesystem>

#include <optional>
#include <string>
#include <vector>

namespace tavrotest {

class MariaDbServer;

class CommandsOnX : public DesignerOnX {
protected:
    explicit CommandsOnX(int width = 1024, int height = 768) : DesignerOnX(width, height) {}

    // From the start page to a new PHP project named name on a new database
    // of the server, made in the sites folder as a user makes one and open
    // in the main window. The project's folder.
    std::filesystem::path NewPhpProject(MariaDbServer& server, const std::string& name);
    // The file pane's root (the project) → 添加(A) → 新建文件(F); a
    // template page when asked; OK. Waits until the new page's tab shows.
    void AddPage(bool templatePage, const std::string& project = "demo");
    // The tool box's box tool, then a drag on the page's free part; the box
    // is selected after. Waits until the layer pane lists one more row.
    void DrawBox();
    // The box tool, then a drag between the two screen points: a box drawn
    // inside another becomes its child, which its collapsed layer row does
    // not list, so the caller waits for what shows it.
    void DrawBoxBetween(int left, int top, int right, int bottom);
    // The screen point in the middle of the box drawn last.
    int LastBoxX() const { return lastBoxX_; }
    int LastBoxY() const { return lastBoxY_; }
    // The active page's canvas, once it shows.
    std::optional<UiNode> WaitForCanvas();
    // The active page's tab shows "*": the page holds an unsaved change.
    static bool TabMarked(const UiMap& map);
    // The layer pane's rows.
    std::vector<UiNode> LayerRows();
    // Whether the item at the end of the menu path shows enabled; nothing
    // when the path does not show. The menu is closed after.
    std::optional<bool> ItemEnabled(const std::vector<std::string>& path);
    // Opens the menu path, waits for the window of the caption and closes
    // it through its "×".
    testing::AssertionResult OpensAndCloses(const std::vector<std::string>& path, const std::string& caption);
    // Closes the top window of the caption through its "×".
    testing::AssertionResult CloseWindow(const std::string& caption);
    // Closes every open menu.
    void CloseMenus();

    // Where a new box is drawn on the canvas: right of the tool box.
    static constexpr int kBoxLeftFromCanvas = 130;
    static constexpr int kBoxTopFromCanvas = 60;
    static constexpr int kBoxWidth = 150;
    static constexpr int kBoxHeight = 96;
    // Boxes drawn one after another stand apart by this much.
    static constexpr int kBoxStep = 110;

private:
    int boxesDrawn_ = 0;
    int lastBoxX_ = 0;
    int lastBoxY_ = 0;
};

}
