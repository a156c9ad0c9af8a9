#pragma once
// A page in a real canvas window of a project in a temporary folder, with
// helpers to build elements, select them and send the keys and commands the
// main view forwards.
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "canvas/CGDIWorkView.h"
#include "canvas/CPageView.h"
#include "canvas/draw/BaseDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "platform/os/TestHarness.h"
#include "platform/os/TypedWnd.h"
#include "shell/CHubPanel.h"
#include "support/CanvasFixture.h"
#include "support/TempDir.h"

namespace tavrotest {

// The canvas with the keys that pass the command table recorded.
class RecordingCanvas : public CGDIWorkView {
public:
    void OnCanvasKeyDown(int key) override { keysDown.push_back(key); }
    void OnCanvasKeyUp(int key) override { keysUp.push_back(key); }
    std::vector<int> keysDown;
    std::vector<int> keysUp;
};

// Counts the header's refreshes (what hub 21 asks of it).
class RecordingHead : public CHubPanel {
public:
    int OnHubAction(HubAction action, void*) override
    {
        if (action == HubAction::RefreshItemStates)
            ++refreshes;
        return 0;
    }
    os::HWND HubWindow() const override { return nullptr; }
    int refreshes = 0;
};

class CanvasCommandFixture : public testing::Test {
protected:
    CanvasCommandFixture();
    ~CanvasCommandFixture() override;

    // Opens the canvas on an empty page whose file is BIN/<fileName>.
    void Open(const std::wstring& fileName = L"page.qel", int pageType = 0);
    CPageView& View() { return *canvas_->GetPageView(); }
    CPageSelection& Selection() { return View().GetSelection(); }
    CElementList& Elements() { return View().GetElements(); }

    // A positioned box (kind 1) at page level or inside the parent.
    CElemeBaseAttrModel* AddBox(CElemeBaseAttrModel* parent, int left, int top, int width, int height,
                                int kind = 1);
    void Select(std::initializer_list<CElemeBaseAttrModel*> elements);
    // The key as the main view forwards it, with Ctrl held when asked.
    void Key(int vk, bool control = false, os::LPARAM lParam = 0);
    void KeyUp(int vk);
    // The project folder path in the program's form ("\" separators).
    std::wstring WinPath(const std::string& relative) const;
    std::filesystem::path Folder() const { return dir_.Path(); }
    // The project file exists, its name's letter case ignored as the
    // program ignores it.
    bool Exists(const std::string& relative) const;
    int Undo();

    os::TestHarness harness_;
    CanvasHost host_{os::RECT{0, 0, 900, 700}};
    TempDir dir_;
    RecordingHead head_;
    std::unique_ptr<RecordingCanvas> canvas_;
    int count_ = 0;
};

}
