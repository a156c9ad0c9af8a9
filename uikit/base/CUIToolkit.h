#pragma once
// What the toolkit's windows get from the program: the shared resources
// (fonts and images, the theme's colours and icons, the saved pane layout),
// the registries of the program's top-level windows, and the few services
// the application answers (the message box, text measurement, the data
// files, a guide pulled out of a ruler). The shell derives its application
// from this and registers it before main runs; UIToolkit() reaches it. A
// program without the shell gets a stand-in: the platform's message box and
// measurer, the shipped data files, no main window.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/os/UserPrompt.h"
#include "platform/os/WinTypes.h"

class CUIDockPane;
class CUILayoutSettings;
class CUIResourceManager;
class CUITheme;
namespace os {
class CWnd;
}

class CUIToolkit {
public:
    CUIToolkit();
    CUIToolkit(const CUIToolkit&) = delete;
    CUIToolkit& operator=(const CUIToolkit&) = delete;
    virtual ~CUIToolkit();

    // Made on first use.
    CUIResourceManager& GetResourceManager();
    CUITheme& GetTheme();
    CUILayoutSettings& GetLayoutSettings();
    // The main window's handle, or null before it exists.
    os::HWND GetMainHwnd() const;

    // The program's message box, with OK alone or OK and Cancel: Ok for OK
    // or yes, Cancel for cancel or a box closed otherwise.
    virtual os::PromptAnswer ShowAlert(const std::wstring& text, os::PromptType type);
    // Measures one text in the face and size (pixels), width and height each
    // rounded up; hwnd null means the main window. Non-zero on success.
    virtual int MeasureText(os::HWND hwnd, const std::wstring& text, const std::wstring& face, int size, os::SIZE* out,
                            bool useCache, bool bold);
    // The measured width and the font's line height + 1. Always 1.
    virtual int MeasureTextF(os::HWND hwnd, const std::wstring& text, const std::wstring& face, float size,
                             float* width, float* height, bool useCache, bool bold);
    // The path of a data file of the user's data folder (copied there from
    // the program folder when missing); present tells whether it exists.
    virtual std::wstring EnsureDataFile(const std::wstring& name, bool& present);
    // Whether a page is open for editing (zoom and page commands apply).
    virtual bool HasCurrentPage() const { return false; }
    // A guide was pulled out of a ruler (1 horizontal, other vertical): the
    // canvas under the pointer takes it over.
    virtual void PullGuide(int rulerKind) {}

    // Plain registries the toolkit windows fill and read.
    std::map<os::HWND, std::vector<os::HWND>> attachedWindows;  // owner -> attached popups
    std::set<os::HWND> floatingPanes;                           // shown floating pane windows
    std::map<int, CUIDockPane*> closedPanes;                     // control id -> closed pane
    std::vector<os::HWND> mainFollowers;                        // popups that follow the main window
    std::map<os::HWND, os::HWND> shadows;                       // owner -> drop shadow
    std::map<os::HWND, os::WNDPROC> shadowSubclassProcs;        // owner -> replaced procedure
    // The UI face of the settings ("d8"), empty when none is chosen.
    std::wstring defaultFontName;
    // 1 once the main window has finished starting up.
    int ready = 0;
    // Null until the main window exists; tests set their own.
    os::CWnd* mainWindow = nullptr;

private:
    std::unique_ptr<CUIResourceManager> resourceManager_;
    std::unique_ptr<CUITheme> theme_;
    std::unique_ptr<CUILayoutSettings> layoutSettings_;
};

// Makes (on first use) and returns the program's toolkit services; the
// shell registers one before main runs.
using UIToolkitSource = CUIToolkit& (*)();
void SetUIToolkitSource(UIToolkitSource source);
// Installs a toolkit directly (a program or test without the shell); null
// goes back to the registered source.
void SetUIToolkit(CUIToolkit* toolkit);
// The installed toolkit services, else a stand-in.
CUIToolkit& UIToolkit();
