/*
 * Passes a prompt to the one installed handler, on the UI thread when a window system exists, and
 * falls back to standard error and a default answer when there is none. The handler is shared
 * under a mutex that is held only to copy or swap it, so a box may stay open while another thread
 * installs a new handler.
 */
#include "platform/os/UserPrompt.h"

#include "platform/os/CodePage.h"
#include "platform/os/WindowSystem.h"

#include <cstdio>
#include <mutex>

namespace os {
namespace {

std::mutex& HandlerLock()
{
    static std::mutex lock;
    return lock;
}

PromptHandler& Handler()
{
    static PromptHandler handler;
    return handler;
}

PromptAnswer DefaultAnswer(unsigned type)
{
    // The low four bits hold the button set and the icon lies above them: 0x24 is a question icon
    // with kPromptYesNo, so the mask leaves 0x4 and the answer is Yes.
    unsigned buttons = type & 0xF;
    return (buttons == kPromptYesNo || buttons == kPromptYesNoCancel) ? PromptAnswer::Yes : PromptAnswer::Ok;
}

}

PromptAnswer AskUser(const Prompt& prompt)
{
    PromptHandler handler;
    {
        std::lock_guard<std::mutex> guard(HandlerLock());
        handler = Handler();
    }
    if (handler) {
        WindowSystem* windows = WindowSystem::Existing();
        if (windows && !windows->OnUiThread())
            return PromptAnswer(windows->CallOnUiThread([&] { return LRESULT(handler(prompt)); }));
        return handler(prompt);
    }
    std::fprintf(stderr, "%s\n", ToUtf8(prompt.text).c_str());
    return DefaultAnswer(prompt.type);
}

PromptAnswer ShowAlert(const std::wstring& text, PromptType type)
{
    const PromptAnswer answer = AskUser({text, L"", type, PromptStyle::Toolkit});
    // Yes counts as Ok and everything else, No included, as Cancel, so callers have two answers to
    // handle.
    return answer == PromptAnswer::Ok || answer == PromptAnswer::Yes ? PromptAnswer::Ok : PromptAnswer::Cancel;
}

PromptHandler SetPromptHandler(PromptHandler handler)
{
    std::lock_guard<std::mutex> guard(HandlerLock());
    // After the swap the parameter holds the previous handler, which the caller can install again
    // later.
    std::swap(Handler(), handler);
    return handler;
}

}
