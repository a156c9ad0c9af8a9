#pragma once
// A hub slot for a panel that cannot know the hub itself (a toolkit window
// below the shell): the main window gives the panel's window and one
// function that carries out the actions the routing table sends it.
#include "shell/CHubPanel.h"

#include <functional>

class CHubFunction : public CHubPanel {
public:
    using Function = std::function<int(HubAction action, HubArgument& argument)>;

    CHubFunction(os::HWND window, Function function) : window_(window), function_(std::move(function)) {}

    int OnHubNotice(HubAction action, HubArgument& argument) override { return function_(action, argument); }
    os::HWND HubWindow() const override { return window_; }

private:
    os::HWND window_;
    Function function_;
};
