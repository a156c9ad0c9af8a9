/*
 * Checks what the notification hub of CTAVROSoftApp does with an id and its data: which panels it
 * calls, in what order, with which argument, and who deletes a record sent through it. Fake panels
 * are registered with SetHubPanel and then Notify is called; they write what reaches them into a
 * log shared by reference, which the tests compare with expected lists. Untyped panels see a raw
 * pointer in OnHubAction, typed ones a decoded HubArgument in OnHubNotice. The value for the tool
 * bar takes another way, as a message to the panel's window. The last test counts destructor calls
 * to follow the ownership of one record.
 */
#include "canvas/ToolChoice.h"
#include "model/NotifyIds.h"
#include "model/NotifyPayload.h"
#include "model/PageRenamedNotice.h"
#include "model/ScriptEventRecord.h"
#include "platform/os/CWnd.h"
#include "platform/os/TestHarness.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"
#include "store/ServerEventRecord.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace notify_hub_test {

// Indexed by the integer value of HubPanel, so the order must follow that enum. A name out of
// place would put calls under the wrong panel in the log.
const char* const kPanelNames[] = {"ToolBar", "Head", "MainView", "ElementProperty", "Layer",
                                   "PageModule", "TagModule", "FileProperty", "ToolColumn"};
// Indexed by the integer value of HubAction in the same way; an action inserted into the enum
// needs its name at the same position here.
const char* const kActionNames[] = {
    "EnableForView", "UpdateZoomEnabled", "RefreshItemStates", "CloseDocumentByPath", "SetHorizontalRulerOffset",
    "SetVerticalRulerOffset", "RefreshRulers", "TakeFocus", "RefreshPropertyPanes", "BeginDragToCanvas",
    "SelectInsertTool", "CloseAllDocuments", "DestroyDiscardedCanvases", "SetElement", "SetPage", "ShowFont",
    "RefreshPicture", "ShowViewTree", "SelectNodes", "ReinsertNodes", "DeleteNodes", "RebuildTree",
    "RenameSelectedNode", "UpdateNodeState", "RebuildFromElements", "ReAddNode", "AddNode", "ExpandNode",
    "ShowElementComponents", "ShowPageComponents", "AddServerEvent", "RemoveServerEvent", "AddScriptEvent",
    "RemoveScriptEvent", "AddTemplate", "RemoveTemplate", "RefreshTemplate", "AddPlugin", "RemovePlugin", "Reload",
    "RemoveAll", "NewFile", "MarkPage", "UnmarkPage", "Regenerate", "MarkTool", "RenamePage"};

// A panel that writes "Panel.Action" for each call, with "(arg)" when it got
// the sender's argument, "(copy)" for a copy of the sender's text and
// nothing when it got null.
class RecordingPanel : public CHubPanel {
public:
    // Takes the sent pointer by reference because the panels are built once, while Send changes it
    // before each notification.
    RecordingPanel(HubPanel panel, std::vector<std::string>& log, const void*& sent)
        : panel_(panel), log_(log), sent_(sent)
    {
    }
    // The comparison with the sent pointer comes first, so a null argument counts as "(arg)" if
    // null was sent; the rows therefore send non-null data. Any other non-null pointer is read as
    // a std::wstring, so it has to point to one. "(?)" marks a text with other contents.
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
    // Null unless a test sets the member; the tool bar test puts a real window here for the hub to
    // find.
    os::HWND HubWindow() const override { return window; }
    os::HWND window = nullptr;

private:
    HubPanel panel_;
    std::vector<std::string>& log_;
    const void*& sent_;
};

// A real window that notes the parameters of one message number and still passes every message on
// to the default handling.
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
        // Builds the panels in enum order, so panels[int(HubPanel::ToolBar)] is the tool bar's
        // panel.
        for (int i = 0; i < kHubPanelCount; ++i) {
            panels.emplace_back(HubPanel(i), log, sent);
        }
        // Registers in a second loop because emplace_back may move the elements while the vector
        // grows, and the app is given their addresses. The slot comes from the position: the third
        // element is 2 past the start and so gets HubPanel(2), logged as "MainView".
        for (auto& panel : panels)
            app.SetHubPanel(HubPanel(&panel - panels.data()), &panel);
    }
    // Returns the calls of this one notification. The sent pointer must be set before Notify,
    // since the panels compare with it while the hub is calling them.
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

// One id and the calls expected from it, in order. If text is set, the data must be a real
// std::wstring, because the panels of such ids are expected to get a copy of it.
struct Row {
    int id;
    bool text;
    Calls calls;
};

// One row for each id from 0 to 46. The order within a row counts: id 15 reaches the tool bar
// twice, first with EnableForView and last with UpdateZoomEnabled. An empty list means that no
// panel method is called. An action without a suffix got null although the sender passed data.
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
    {46, false, {"FileProperty.RenamePage(arg)"}},
};

TEST_F(NotifyHub, EachIdReachesItsPanelsInOrderWithItsArgument)
{
    // Stops the test if an id was added without a row, or a row without an id; the loop alone
    // would not notice a missing one.
    ASSERT_EQ(std::size(kRows), std::size_t(kNotifyIdCount));
    // The same characters that RecordingPanel looks for. The hub's copy has another address but
    // equal text, which is how "(copy)" differs from "(arg)".
    std::wstring name = L"名字";
    // Only the address of this number matters; rows without text expect either this very pointer
    // or null, so nothing reads it as a string.
    int other = 7;
    for (const Row& row : kRows) {
        void* data = row.text ? static_cast<void*>(&name) : static_cast<void*>(&other);
        EXPECT_EQ(Send(row.id, data), row.calls) << "id " << row.id;
    }
}

TEST_F(NotifyHub, UnknownIdsAndEmptySlotsReachNobody)
{
    int value = 1;
    // One id below the range, the first one past the last row, and one far outside.
    for (int id : {-1, 47, 1000})
        EXPECT_TRUE(Send(id, &value).empty()) << id;

    // A null panel empties its slot. The remaining calls are those of row 0 without Head and
    // PageModule, still in their order.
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
    // The hub gets at the window through HubWindow, so the handle must be in place before the
    // value is sent.
    panels[int(HubPanel::ToolBar)].window = toolBar.GetSafeHwnd();

    // NotifyValue carries the number 150 in the pointer argument itself. The log stays empty
    // because the value goes to the window and not through OnHubAction.
    EXPECT_TRUE(Send(kNotifyToolBarValue, NotifyValue(150)).empty());
    // Would already hold the value if the hub sent the message directly; it is to wait in the
    // queue until the pump runs. It then arrives as lParam 150 with wParam 0.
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
    // Set before the project model is created, and declared after the directory so that the
    // variable is given up first.
    tavrotest::ScopedEnv dataDir{"TAVRO_DATA_DIR", data.Path().string()};
    auto project = std::make_unique<CProjectModel>();
    project->SetTemplate(L"名字", std::make_unique<CTemplateRecord>());
    // Taken before the move, which leaves the unique_ptr null. The pointer is good only while the
    // app holds the project.
    CProjectModel* held = project.get();
    app.SetCurrentProject(std::move(project));
    std::wstring name = L"名字";
    EXPECT_EQ(Send(kNotifyTemplateDeleted, &name), Calls{"TagModule.RemoveTemplate(copy)"});
    EXPECT_NE(held->FindTemplate(L"名字"), nullptr);
    // The app belongs to the fixture and outlives this body, so the project is given up here,
    // while the temporary directory still exists.
    app.SetCurrentProject(nullptr);
}

// The fields of the decoded argument that a typed panel found filled.
std::vector<NotifyPayloadKind> FilledFields(const HubArgument& argument)
{
    using K = NotifyPayloadKind;
    // A value counts as filled only if it is not 0, so a test that wants to see it has to send
    // another number.
    const std::pair<bool, K> fields[] = {
        {argument.element != nullptr, K::Element},         {argument.elements != nullptr, K::ElementList},
        {argument.view != nullptr, K::View},               {argument.text != nullptr, K::Text},
        {argument.value != 0, K::Value},                   {argument.serverEvent != nullptr, K::ServerEvent},
        {argument.scriptEvent != nullptr, K::ScriptEvent}, {argument.pageRenamed != nullptr, K::PageRename},
        {argument.dragRecord != nullptr, K::DragRecord},   {argument.toolRecord != nullptr, K::ToolRecord},
    };
    std::vector<K> filled;
    for (const auto& [set, kind] : fields)
        if (set)
            filled.push_back(kind);
    return filled;
}

using TypedLog = std::vector<std::pair<HubAction, std::vector<NotifyPayloadKind>>>;

// Writes down each action with the fields it got, and keeps nothing.
class TypedPanel : public CHubPanel {
public:
    explicit TypedPanel(TypedLog& log) : log_(log) {}
    // Returning 0 without taking anything leaves a record in the argument to the hub.
    int OnHubNotice(HubAction action, HubArgument& argument) override
    {
        log_.emplace_back(action, FilledFields(argument));
        return 0;
    }
    os::HWND HubWindow() const override { return nullptr; }

private:
    TypedLog& log_;
};

// Every panel action is reached only with ids whose payload is of the kind
// the action reads, and gets it in that field alone.
TEST(NotifyHubTyped, EachActionGetsItsArgumentInTheFieldOfItsKind)
{
    using K = NotifyPayloadKind;
    CTAVROSoftApp app;
    TypedLog log;
    // All elements are copies of one panel and write to the same log through their reference. The
    // vector keeps its size from here on, so the registered addresses stay valid.
    std::vector<TypedPanel> panels(kHubPanelCount, TypedPanel(log));
    for (int i = 0; i < kHubPanelCount; ++i)
        app.SetHubPanel(HubPanel(i), &panels[std::size_t(i)]);
    int element = 0;
    std::vector<CElemeBaseAttrModel*> list;
    std::wstring text = L"名字";
    ServerEventRecord serverEvent;
    ScriptEventRecord scriptEvent;
    PageRenamedNotice renamed;
    for (int id = 0; id < kNotifyIdCount; ++id) {
        const auto notifyId = static_cast<NotifyId>(id);
        // The default for ids with an element or a view, and for those that carry nothing. The
        // panels only test such pointers for null, so the address of an int will do.
        void* data = &element;
        switch (NotifyPayloadKindOf(notifyId)) {
        case K::ElementList: data = &list; break;
        case K::Text: data = &text; break;
        // Posted to the tool bar, which is no panel here.
        case K::HeldText: data = nullptr; break;
        // Not 0, or FilledFields would take the value for missing.
        case K::Value: data = NotifyValue(3); break;
        case K::ServerEvent: data = &serverEvent; break;
        case K::ScriptEvent: data = &scriptEvent; break;
        case K::PageRename: data = &renamed; break;
        // Converted to CHubRecord* before it becomes a void*, because a void* forgets the type and
        // can only be cast back to the exact pointer type it was made from. The hub becomes the
        // owner; nothing here deletes the record.
        case K::DragRecord: data = static_cast<CHubRecord*>(new ToolChoice(1, nullptr)); break;
        case K::ToolRecord: data = static_cast<CHubRecord*>(new ToolChoice(2, nullptr)); break;
        default: break;
        }
        log.clear();
        app.Notify(notifyId, data);
        // A step the route passes no argument gets none; an id that carries
        // nothing reaches only actions that read nothing.
        for (const auto& [action, got] : log) {
            if (NotifyPayloadKindOf(notifyId) == K::None)
                EXPECT_EQ(HubActionPayload(action), K::None) << "id " << id << " " << kActionNames[int(action)];
            if (got.empty())
                continue;
            // Compares with a list of one kind, so a second filled field fails too. Together with
            // the next check it holds action and id to the same kind: CloseDocumentByPath, reached
            // by a text id, must get {Text} and must itself read Text.
            EXPECT_EQ(got, std::vector<K>{HubActionPayload(action)}) << "id " << id << " " << kActionNames[int(action)];
            EXPECT_EQ(got, std::vector<K>{NotifyPayloadKindOf(notifyId)}) << "id " << id;
        }
    }
}

// A record that counts its deletions.
class CountedChoice : public ToolChoice {
public:
    // Keeps a reference to the counter, which therefore has to outlive the record.
    explicit CountedChoice(int& deletions) : ToolChoice(5, nullptr), deletions_(deletions) {}
    ~CountedChoice() override { ++deletions_; }

private:
    int& deletions_;
};

// Keeps the record it is handed when asked to.
class KeepingPanel : public CHubPanel {
public:
    // Taking the record moves its ownership into the panel, and the result tells the sender so.
    // The answer is kTaken for as long as the panel holds a record, whatever the action.
    int OnHubNotice(HubAction action, HubArgument& argument) override
    {
        if (action == HubAction::SelectInsertTool)
            kept = argument.TakeToolChoice();
        return kept ? CHubRecord::kTaken : 0;
    }
    os::HWND HubWindow() const override { return nullptr; }
    std::unique_ptr<ToolChoice> kept;
};

// An untyped panel that only looks at what it is lent.
class LookingPanel : public CHubPanel {
public:
    int OnHubAction(HubAction, void*) override { return 0; }
    os::HWND HubWindow() const override { return nullptr; }
};

// Whoever gets a sent record, or nobody, it is deleted once: by the panel
// that kept it, or else by the hub, or by the stand-in services without one.
TEST(NotifyHubTyped, ARecordIsDeletedOnceWhetherKeptOrNot)
{
    enum class Receiver { EmptySlot, Looking, Keeping, StandIn };
    // deletedByTheCall is the count right after Notify returns. It is 0 only for the keeping
    // panel, which still holds the record then.
    const struct {
        Receiver receiver;
        int deletedByTheCall;
    } cases[] = {{Receiver::EmptySlot, 1}, {Receiver::Looking, 1}, {Receiver::Keeping, 0}, {Receiver::StandIn, 1}};
    for (const auto& c : cases) {
        // Lives outside the inner block because a kept record adds to it when the panel is
        // destroyed at the end of that block.
        int deletions = 0;
        {
            CTAVROSoftApp app;
            CAppServices standIn;
            LookingPanel looking;
            KeepingPanel keeping;
            if (c.receiver == Receiver::Looking)
                app.SetHubPanel(HubPanel::MainView, &looking);
            if (c.receiver == Receiver::Keeping)
                app.SetHubPanel(HubPanel::MainView, &keeping);
            CAppServices& hub = c.receiver == Receiver::StandIn ? standIn : app;
            const int result = hub.Notify<kNotifyToolPicked>(std::make_unique<CountedChoice>(deletions));
            EXPECT_EQ(deletions, c.deletedByTheCall) << int(c.receiver);
            EXPECT_EQ(result == CHubRecord::kTaken, c.receiver == Receiver::Keeping) << int(c.receiver);
            EXPECT_EQ(keeping.kept != nullptr, c.receiver == Receiver::Keeping) << int(c.receiver);
        }
        // The keeping case goes from 0 to 1 as its panel dies. The others were at 1 already and
        // must not be deleted again.
        EXPECT_EQ(deletions, 1) << int(c.receiver);
    }
}

}
