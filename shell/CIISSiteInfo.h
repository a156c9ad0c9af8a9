#pragma once
#include <string>

// One site of IIS Express's configuration.
struct CIISSiteInfo {
    std::wstring name;
    int port = 0;
    int id = 0;
    std::wstring physicalPath;
};
