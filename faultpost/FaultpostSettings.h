#pragma once
// The sender's settings, kept in the program profile under its own section:
// the bug endpoint (no default: without it nothing is sent) and the user
// name sent with each dump (empty by default).
#include "platform/os/ProfileStore.h"

#include <string>

struct FaultpostSettings {
    static constexpr const wchar_t* kSection = L"Faultpost";
    static constexpr const wchar_t* kEndpointKey = L"BugEndpoint";
    static constexpr const wchar_t* kUserNameKey = L"UserName";

    std::wstring endpoint;
    std::wstring userName;

    static FaultpostSettings Load(const os::ProfileStore& profile);
};
