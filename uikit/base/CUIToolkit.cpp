/*
 * Creates the shared UI services on demand and finds the toolkit object that the windows talk to.
 * UIToolkit() tries the installed pointer, then the registered source, then a local static, and
 * stores what it found so that later calls stop at the first test. A source must therefore be
 * registered before the first call, or SetUIToolkit(nullptr) must clear the stored pointer
 * afterwards.
 */
#include "uikit/base/CUIToolkit.h"

#include <atomic>
#include <filesystem>

#include "platform/gfx/TextMeasure.h"
#include "platform/os/AppFolders.h"
#include "platform/os/CWnd.h"
#include "platform/os/CodePage.h"
#include "platform/os/UserPrompt.h"
#include "platform/os/WinPath.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUITheme.h"
#include "uikit/docking/CUILayoutSettings.h"

namespace {

std::atomic<UIToolkitSource> g_source{nullptr};
std::atomic<CUIToolkit*> g_installed{nullptr};

}

CUIToolkit::CUIToolkit() = default;

CUIToolkit::~CUIToolkit() = default;

CUIResourceManager& CUIToolkit::GetResourceManager()
{
    // The toolkit owns the manager, so the returned reference is good only as long as the toolkit
    // lives.
    if (!resourceManager_)
        resourceManager_ = std::make_unique<CUIResourceManager>();
    return *resourceManager_;
}

CUITheme& CUIToolkit::GetTheme()
{
    if (!theme_)
        theme_ = std::make_unique<CUITheme>();
    return *theme_;
}

CUILayoutSettings& CUIToolkit::GetLayoutSettings()
{
    if (!layoutSettings_)
        layoutSettings_ = std::make_unique<CUILayoutSettings>();
    return *layoutSettings_;
}

os::HWND CUIToolkit::GetMainHwnd() const
{
    return mainWindow ? mainWindow->GetSafeHwnd() : nullptr;
}

os::PromptAnswer CUIToolkit::ShowAlert(const std::wstring& text, os::PromptType type)
{
    return os::ShowAlert(text, type);
}

int CUIToolkit::MeasureText(os::HWND, const std::wstring& text, const std::wstring& face, int size, os::SIZE* out,
                            bool useCache, bool bold)
{
    // A null out returns 0 before anything is measured. This version ignores the window handle.
    return out && gfx::MeasureTextBox(text, face, size, bold, useCache, *out) ? 1 : 0;
}

int CUIToolkit::MeasureTextF(os::HWND, const std::wstring& text, const std::wstring& face, float size, float* width,
                             float* height, bool useCache, bool bold)
{
    // Unlike out in MeasureText, width and height are dereferenced unchecked and must not be null.
    gfx::MeasureTextLine(text, face, size, bold, useCache, *width, *height);
    return 1;
}

std::wstring CUIToolkit::EnsureDataFile(const std::wstring& name, bool& present)
{
    // Without a user data folder the program folder's own copy is read.
    const std::wstring path = os::FromUtf8(os::ProgramFolder().string()) + L"\\" + name;
    // The overload taking an error code does not throw; a path that cannot be queried counts as
    // not present.
    std::error_code error;
    present = std::filesystem::exists(os::ResolveWinPath(path), error);
    return path;
}

void SetUIToolkitSource(UIToolkitSource source)
{
    // Leaves g_installed alone, so a toolkit already in use stays in use.
    g_source = source;
}

void SetUIToolkit(CUIToolkit* toolkit)
{
    g_installed = toolkit;
}

CUIToolkit& UIToolkit()
{
    if (CUIToolkit* toolkit = g_installed)
        return *toolkit;
    if (UIToolkitSource source = g_source) {
        CUIToolkit& made = source();
        // Only the address is kept; the source's object has to outlive its use here.
        g_installed = &made;
        return made;
    }
    static CUIToolkit standIn;
    g_installed = &standIn;
    return standIn;
}
