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

int DefaultAnswer(unsigned type)
{
    unsigned buttons = type & 0xF;
    return (buttons == kPromptYesNo || buttons == kPromptYesNoCancel) ? kAnswerYes : kAnswerOk;
}

}

int AskUser(const Prompt& prompt)
{
    PromptHandler handler;
    {
        std::lock_guard<std::mutex> guard(HandlerLock());
        handler = Handler();
    }
    if (handler) {
        WindowSystem* windows = WindowSystem::Existing();
        if (windows && !windows->OnUiThread())
            return int(windows->CallOnUiThread([&] { return LRESULT(handler(prompt)); }));
        return handler(prompt);
    }
    std::fprintf(stderr, "%s\n", ToUtf8(prompt.text).c_str());
    return DefaultAnswer(prompt.type);
}

int ShowAlert(const std::wstring& text, unsigned type)
{
    const int answer = AskUser({text, L"", type, PromptStyle::Toolkit});
    return answer == kAnswerOk || answer == kAnswerYes ? 1 : 2;
}

PromptHandler SetPromptHandler(PromptHandler handler)
{
    std::lock_guard<std::mutex> guard(HandlerLock());
    std::swap(Handler(), handler);
    return handler;
}

}
