/*
 * Supplies the plain services used without an application, and keeps the pointer to the installed
 * ones. An installed object wins; otherwise the registered source is asked once and its answer
 * kept.
 */
#include "model/CAppServices.h"

#include "model/CHubRecord.h"
#include "platform/gfx/TextMeasure.h"

#include <memory>

namespace {

// Both are constant-initialised, so a source registered by another file's static initialiser is
// not overwritten later.
std::atomic<AppServicesSource> g_source{nullptr};
std::atomic<CAppServices*> g_installed{nullptr};

}

int CAppServices::Notify(NotifyId id, void* data)
{
    // Without a hub nobody keeps a record: it is freed as it arrives.
    if (NotifyCarriesRecord(id))
        std::unique_ptr<CHubRecord> unkept(static_cast<CHubRecord*>(data));
    return 0;
}

os::PromptAnswer CAppServices::ShowAlert(const std::wstring& text, os::PromptType type)
{
    return os::ShowAlert(text, type);
}

int CAppServices::MeasureText(os::HWND, const std::wstring& text, const std::wstring& face, int size, os::SIZE* out,
                              bool useCache, bool bold)
{
    // A null out gives 0 without measuring.
    return out && gfx::MeasureTextBox(text, face, size, bold, useCache, *out) ? 1 : 0;
}

int CAppServices::MeasureTextF(os::HWND, const std::wstring& text, const std::wstring& face, float size, float* width,
                               float* height, bool useCache, bool bold)
{
    // Unlike MeasureText, this needs width and height to be non-null.
    gfx::MeasureTextLine(text, face, size, bold, useCache, *width, *height);
    return 1;
}

void SetAppServicesSource(AppServicesSource source)
{
    g_source = source;
}

void SetAppServices(CAppServices* services)
{
    // After null, the next InstalledAppServices call asks the source again.
    g_installed = services;
}

CAppServices* InstalledAppServices()
{
    CAppServices* services = g_installed;
    if (services)
        return services;
    if (AppServicesSource source = g_source) {
        services = &source();
        g_installed = services;
    }
    // Null only when nothing is installed and no source is registered; ServicesOf then installs
    // its own object.
    return services;
}
