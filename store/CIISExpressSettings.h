#pragma once
#include <cstdint>
#include <string>

// How the designer uses IIS Express.
struct CIISExpressSettings {
    std::int32_t enabled = 0;
    std::wstring folder;
    std::int32_t aspNetHandling = 0;  // 1: IIS Express serves ASP.NET projects
    std::int32_t htmlHandling = 0;  // 1: IIS Express serves plain-HTML projects
    // 0: C# in a separate code-behind file, 1: in the page itself.
    std::int32_t pageCodePlacement = 1;

    bool operator==(const CIISExpressSettings&) const = default;
};
