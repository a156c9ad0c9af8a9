/*
 * Hands the task over to the single WindowSystem instance.
 */
#include "platform/os/IdleTask.h"

#include "platform/os/WindowSystem.h"

namespace os {

void RunWhenIdle(std::function<void()> task)
{
    WindowSystem::Instance().RunWhenIdle(std::move(task));
}

}
