#pragma once
// What the model, and every layer above it, asks of the application: the
// notification hub, the message box, text measurement, the page the user
// works on and whether a build-all run is going.
//
// Each layer that needs more derives its own services from the one below
// (store: CStoreServices, generate: CSiteServices, canvas: CCanvasServices)
// and reaches them through its own accessor; the application derives from
// the highest of them and is installed once at start-up. A program without
// the application gets a stand-in of the layer it asks for: no hub
// receivers, the platform's message box and measurer, no current page.
#include <atomic>
#include <string>
#include <type_traits>
#include <utility>

#include "model/NotifyIds.h"
#include "model/NotifyPayload.h"
#include "platform/os/UserPrompt.h"
#include "platform/os/WinTypes.h"

class CPageSide;

class CAppServices {
public:
    // The program's version, which generated files and the update check name.
    static constexpr float kVersion = 2.012f;

    CAppServices() = default;
    CAppServices(const CAppServices&) = delete;
    CAppServices& operator=(const CAppServices&) = delete;
    virtual ~CAppServices() = default;

    // The notification hub, typed: Notify<id>() for an id that carries
    // nothing, Notify<id>(payload) with the id's payload type
    // (NotifyPayload.h) otherwise; any other type does not compile.
    template <NotifyId id>
    int Notify()
    {
        static_assert(NotifyPayloadKindOf(id) == NotifyPayloadKind::None, "this hub id carries a payload");
        return Notify(id, nullptr);
    }
    template <NotifyId id, class Payload>
    int Notify(Payload&& payload)
    {
        static_assert(NotifyPayloadKindOf(id) != NotifyPayloadKind::None, "this hub id carries no payload");
        // A null text or event would be read by every receiver.
        static_assert(std::is_convertible_v<Payload&&, NotifyPayload<id>> &&
                          !(std::is_reference_v<NotifyPayload<id>> && std::is_null_pointer_v<std::decay_t<Payload>>),
                      "this hub id carries another payload type");
        return Notify(id, NotifyPointer<id>(std::forward<Payload>(payload)));
    }
    // The notification hub underneath: the receivers of the id, in order
    // (NotifyIds.h tells what the pointer carries; a record passes to the
    // call, which frees it when nobody keeps it). Returns the last
    // receiver's result; 0 without receivers. UI thread.
    virtual int Notify(NotifyId id, void* data);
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
    // The page the user works on; null while none is open or a build-all
    // run is going.
    virtual CPageSide* GetCurrentPage() const { return nullptr; }

    // Set by the build-all worker for the length of its run.
    void SetBuildRunning(bool running) { buildRunning_ = running; }
    bool IsBuildRunning() const { return buildRunning_; }

private:
    std::atomic<bool> buildRunning_{false};
};

// Makes (on first use) and returns the program's services; the application
// registers one before main runs.
using AppServicesSource = CAppServices& (*)();
void SetAppServicesSource(AppServicesSource source);
// Installs services directly (a program or test without the application);
// null goes back to the registered source.
void SetAppServices(CAppServices* services);
// The installed services, asking the source on first use; null when there
// are none yet.
CAppServices* InstalledAppServices();

// The installed services as a layer's own class. When nothing of that class
// is installed, a stand-in of it is installed and returned.
template <class Layer>
Layer& ServicesOf()
{
    if (auto* services = dynamic_cast<Layer*>(InstalledAppServices()))
        return *services;
    static Layer standIn;
    SetAppServices(&standIn);
    return standIn;
}

inline CAppServices& AppServices()
{
    return ServicesOf<CAppServices>();
}
