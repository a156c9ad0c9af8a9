#include "model/NotifyIds.h"
#include "platform/os/CWnd.h"
#include "platform/os/TestHarness.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace notify_hub_test {

const char* const kPanelNames[] = {"ToolBar", "Head", "MainView", "ElementProperty", "Layer",
                                   "PageModule", "TagModule", "FileProperty", "ToolColumn"};
const char* const kActionNames[] = {
    "EnableForView", "UpdateZoomEnabled", "RefreshItemStates", "CloseDocumentByPath", "SetHorizontalRulerOffset",
    "SetVerticalRulerOffset", "RefreshRulers", "TakeFocus", "RefreshPropertyPanes", "BeginDragToCanvas",
    "SelectInsertTool", "CloseAllDocuments", "DestroyDiscardedCanvases", "SetElement", "SetPage", "ShowFont",
    "RefreshPicture", "ShowViewTree", "SelectNodes", "ReinsertNodes", "DeleteNodes", "RebuildTree",
    "RenameSelectedNode", "UpdateNodeState", "RebuildFromElements", "ReAddNode", "AddNode", "ExpandNode",
    "ShowElementComponents", "ShowPageComponents", "AddServerEvent", "RemoveServerEvent", "AddScriptEvent",
    "RemoveScriptEvent", "AddTemplate", "RemoveTemplate", "RefreshTemplate", "AddPlugin", "RemovePlugin", "Reload",
    "RemoveAll", "NewFile", "MarkPage", "UnmarkPage", "Regenerate", "MarkTool"};

// A panel that writes "Panel.Action" for each call, with "(arg)" when it got
// the sender's argument, "(copy)" for a copy of the sender's text and
// nothing when it got null.
class RecordingPanel : public CHubPanel {
public:
    RecordingPanel(HubPanel panel, std::vector<std::string>& log, const void*& sent)
        : panel_(panel), log_(log), sent_(sent)
    {
    }
    int OnHubAction(HubAction action, void* argument) override
    {
        std::string call = std::string(kPanelNames[int(panel_)]) + "." + kActionNames[int(action)];
        if (argument == sent_)
            call += "(arg)";
        else if (argument && *static_cast<const std::wstring*>(argument) == L"名字")
            call += "(copy)";
        else if (argument)
            call += "(?)";
        log_.push_back(call);
        return int(log_.size());
    }
    os::HWND HubWindow() const override { return window; }
    os::HWND window = nullptr;

private:
    HubPanel panel_;
    std::vector<std::string>& log_;
    const void*& sent_;
};

class ValueWindow : public os::CWnd {
public:
    os::LRESULT WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override
    {
        if (message == 0x1439)
            values.push_back({wParam, lParam});
        return Default(message, wParam, lParam);
    }
    std::vector<std::pair<os::WPARAM, os::LPARAM>> values;
};

class NotifyHub : public ::testing::Test {
protected:
    NotifyHub()
    {
        for (int i = 0; i < kHubPanelCount; ++i) {
            panels.emplace_back(HubPanel(i), log, sent);
        }
        for (auto& panel : panels)
            app.SetHubPanel(HubPanel(&panel - panels.data()), &panel);
    }
    std::vector<std::string> Send(int id, void* data)
    {
        log.clear();
        sent = data;
        app.Notify(static_cast<NotifyId>(id), data);
        return log;
    }

    CTAVROSoftApp app;
    std::vector<std::string> log;
    const void* sent = nullptr;
    std::vector<RecordingPanel> panels;
};

using Calls = std::vector<std::string>;

struct Row {
    int id;
    bool text;
    Calls calls;
};

const Row kRows[] = {
    {0, false, {"ToolBar.EnableForView(arg)", "Head.RefreshItemStates", "ElementProperty.SetElement(arg)",
                "PageModule.ShowElementComponents(arg)"}},
    {1, false, {"Layer.ShowViewTree(arg)"}},
    {2, true, {"MainView.CloseDocumentByPath(copy)"}},
    {3, false, {"Layer.SelectNodes(arg)"}},
    {4, false, {"Layer.ReinsertNodes(arg)"}},
    {5, false, {"ToolBar.EnableForView", "Head.RefreshItemStates", "ElementProperty.SetPage(arg)",
                "PageModule.ShowPageComponents(arg)"}},
    {6, false, {"Layer.DeleteNodes(arg)"}},
    {7, false, {"MainView.SetHorizontalRulerOffset(arg)"}},
    {8, false, {"MainView.SetVerticalRulerOffset(arg)"}},
    {9, false, {"MainView.RefreshRulers"}},
    {10, false, {"Layer.RebuildTree"}},
    {11, false, {"MainView.TakeFocus"}},
    {12, true, {"Layer.RenameSelectedNode(copy)"}},
    {13, false, {"ElementProperty.ShowFont(arg)"}},
    {14, false, {"FileProperty.NewFile"}},
    {15, false, {"ToolBar.EnableForView", "Head.RefreshItemStates", "MainView.RefreshPropertyPanes",
                 "PageModule.ShowPageComponents(arg)", "Layer.ShowViewTree(arg)", "ToolBar.UpdateZoomEnabled"}},
    {16, false, {"MainView.BeginDragToCanvas(arg)"}},
    {17, true, {"TagModule.AddTemplate(copy)"}},
    {18, true, {"TagModule.RemoveTemplate(copy)"}},
    {19, false, {"MainView.SelectInsertTool(arg)"}},
    {20, false, {"ToolColumn.MarkTool(arg)"}},
    {21, false, {"Head.RefreshItemStates"}},
    {22, false, {"PageModule.AddServerEvent(arg)"}},
    {23, false, {"PageModule.RemoveServerEvent(arg)"}},
    {24, false, {"PageModule.AddScriptEvent(arg)"}},
    {25, false, {"PageModule.RemoveScriptEvent(arg)"}},
    {26, true, {"TagModule.AddPlugin(copy)"}},
    {27, true, {"TagModule.RemovePlugin(copy)"}},
    {28, false, {"TagModule.Reload"}},
    {29, false, {"TagModule.RemoveAll"}},
    {30, true, {"FileProperty.MarkPage(copy)"}},
    {31, true, {"FileProperty.UnmarkPage(copy)"}},
    {32, false, {"Layer.UpdateNodeState(arg)"}},
    {33, false, {"Layer.RebuildFromElements(arg)"}},
    {34, false, {"Layer.ReAddNode(arg)"}},
    {35, false, {"ElementProperty.RefreshPicture"}},
    {36, false, {}},
    {37, false, {"Layer.AddNode(arg)"}},
    {38, false, {}},
    {39, true, {"Layer.ExpandNode(copy)"}},
    {40, false, {"MainView.CloseAllDocuments"}},
    {41, false, {"FileProperty.Regenerate"}},
    {42, false, {"MainView.DestroyDiscardedCanvases"}},
    {43, false, {}},
    {44, true, {"TagModule.RemoveTemplate(copy)"}},
    {45, true, {"TagModule.RefreshTemplate(copy)"}},
};

TEST_F(NotifyHub, EachIdReachesItsPanelsInOrderWithItsArgument)
{
    ASSERT_EQ(std::size(kRows), std::size_t(kNotifyIdCount));
    std::wstring name = L"名字";
    int other = 7;
    for (const Row& row : kRows) {
        void* data = row.text ? static_cast<void*>(&name) : static_cast<void*>(&other);
        EXPECT_EQ(Send(row.id, data), row.calls) << "id " << row.id;
    }
}

TEST_F(NotifyHub, UnknownIdsAndEmptySlotsReachNobody)
{
    int value = 1;
    for (int id : {-1, 46, 1000})
        EXPECT_TRUE(Send(id, &value).empty()) << id;

    app.SetHubPanel(HubPanel::Head, nullptr);
    app.SetHubPanel(HubPanel::PageModule, nullptr);
    EXPECT_EQ(Send(kNotifyElementSelected, &value),
              (Calls{"ToolBar.EnableForView(arg)", "ElementProperty.SetElement(arg)"}));
}

TEST_F(NotifyHub, TheToolBarValueArrivesOnlyAfterPumping)
{
    os::TestHarness harness;
    ValueWindow toolBar;
    ASSERT_TRUE(toolBar.CreateEx(0, L"#32770", L"tool bar", os::WS_POPUP, {0, 0, 100, 30}, nullptr, 0));
    panels[int(HubPanel::ToolBar)].window = toolBar.GetSafeHwnd();

    EXPECT_TRUE(Send(kNotifyToolBarValue, NotifyValue(150)).empty());
    EXPECT_TRUE(toolBar.values.empty());
    harness.Pump();
    EXPECT_EQ(toolBar.values, (std::vector<std::pair<os::WPARAM, os::LPARAM>>{{0, 150}}));
    toolBar.DestroyWindow();
}

// The file pane's delete has the project forget the template and writes
// it before it tells the hub: the hub only tells the tag pane.
TEST_F(NotifyHub, ADeletedTemplateReachesTheTagPaneAndLeavesTheProjectAlone)
{
    tavrotest::TempDir data;
    tavrotest::ScopedEnv dataDir{"TAVRO_DATA_DIR", data.Path().string()};
    auto project = std::make_unique<CProjectModel>();
    project->SetTemplate(L"名字", std::make_unique<CTemplateRecord>());
    CProjectModel* held = project.get();
    app.SetCurrentProject(std::move(project));
    std::wstring name = L"名字";
    EXPECT_EQ(Send(kNotifyTemplateDeleted, &name), Calls{"TagModule.RemoveTemplate(copy)"});
    EXPECT_NE(held->FindTemplate(L"名字"), nullptr);
    app.SetCurrentProject(nullptr);
}

}
