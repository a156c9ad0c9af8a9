#pragma once
// The top command strip of the main window ("文件(F)", "视图(V)", "项目(P)",
// "工具(T)"), hosted by the tool bar. A title opens its drop-down; while a
// menu is open, moving over another title opens that one. The strip answers
// the drop-downs' state queries and carries out the application commands.
#include "uikit/base/CUControls.h"

#include <array>
#include <memory>
#include <string>

class CPageView;
class CUIHead;
struct CUIMenuItemState;

class CUITopSysEnum : public CUControls {
public:
    static constexpr int kTitleCount = 4;
    static constexpr int kTitleWidth = 60;
    static constexpr int kTitleHeight = 30;
    // The part of the strip that holds titles (and is repainted for them).
    static constexpr int kTitlesWidth = 250;
    static constexpr int kTitleFontSize = 13;
    static constexpr os::COLORREF kBack = os::RGB(239, 239, 239);
    static constexpr os::COLORREF kTitleText = os::RGB(57, 57, 57);
    static constexpr os::COLORREF kHotText = os::RGB(239, 239, 239);
    static constexpr os::COLORREF kHotBack = os::RGB(57, 57, 57);

    static constexpr os::UINT kExecute = os::WM_USER + 101;
    static constexpr os::UINT kQueryCommand = os::WM_USER + 109;
    static constexpr os::UINT kQueryView = os::WM_USER + 700;
    static constexpr os::UINT kQueryPage = os::WM_USER + 800;
    static constexpr os::UINT kQueryProject = os::WM_USER + 900;
    // Sent to the canvas: its own command of the same message.
    static constexpr os::UINT kCanvasCommand = os::WM_USER + 101;
    static constexpr os::WPARAM kCanvasTemplateDataSource = 121;
    // The tool column's pane id; the other pane commands toggle dock panes.
    static constexpr int kToolColumnId = 15617;

    CUITopSysEnum();
    ~CUITopSysEnum() override;

    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);

    // Runs the command of the id; unknown ids do nothing.
    void ExecuteCommand(int id);
    void QueryCommandState(int id, CUIMenuItemState& state) const;
    void QueryViewCommandState(int id, CUIMenuItemState& state) const;
    void QueryPageCommandState(int id, CUIMenuItemState& state) const;
    void QueryProjectCommandState(int id, CUIMenuItemState& state) const;

    // The current page can be exported as a template: one root element
    // that is no template instance and can hold children. Tells the user
    // why not.
    static bool ValidateTemplate(CPageView& view);

    int Hover() const { return hover_; }
    bool IsMenuOpen() const { return menuOpen_; }
    const std::wstring& Title(int index) const { return titles_[index]; }

    void Draw(gfx::Graphics* g) override;
    void OnMouseLeave() override;
    void DescribeItems(os::ItemSink& sink) const override;

    // The new-project dialog; on OK the main window follows the new project.
    // Also the header's "新建项目".
    static void NewProject();

protected:
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    // A title pressed again soon after its menu closed comes as a double
    // click; it opens the menu as any press does.
    void OnLButtonDblClk(os::MouseFlags flags, os::POINT point) override { OnLButtonDown(flags, point); }
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    static int TitleAt(os::POINT point);
    void OpenMenu(int index);
    void OnMenuClosed();
    void RepaintTitles();

    // The dock pane (or tool column) id of a command 211 to 218, else 0.
    static int PaneIdOfCommand(int id);
    static CUIHead* Head();
    void SaveTemplate();
    void PublishTemplate();
    void CheckForUpdate();
    // Command 15: a project file chosen, open pages closed (asking first
    // when one is modified), the project loaded behind the loading box.
    void OpenProject();
    void ResetDefaultBorders();
    void TogglePane(int paneId);
    void InsertParent();
    void RemoveParent();

    std::array<std::wstring, kTitleCount> titles_;
    int hover_ = -1;
    bool menuOpen_ = false;
    std::unique_ptr<gfx::SolidBrush> titleBrush_;
    std::unique_ptr<gfx::SolidBrush> hotTextBrush_;
    std::unique_ptr<gfx::SolidBrush> hotBackBrush_;
};
