#pragma once
// The project skeleton the build packs (data/Lan1.zip, data/Lan2.zip),
// unpacked into a site folder as the new-project job does it.
#include <filesystem>
#include <string>

namespace sitetest {

// language: 1 ASP.NET, 2 PHP. False when the archive is missing or broken.
bool UnpackSkeleton(int language, const std::filesystem::path& html);

// The ASP.NET skeleton's compiled framework, bin/QVServers.dll, as an mcs
// reference option (with a leading blank).
std::string FrameworkReference();

}
