/*
 * Unpacks the build's packed skeleton for one language into a site folder, and forms the compiler
 * option that names the framework library.
 */
#include "ShippedSkeleton.h"

#include "support/SiteFixture.h"
#include "packwell/CZipUtils.h"

#include <string>

namespace sitetest {

bool UnpackSkeleton(int language, const std::filesystem::path& html)
{
    std::wstring archive = (BuildDir() / "data" / ("Lan" + std::to_string(language) + ".zip")).wstring();
    std::wstring target = html.wstring();
    std::filesystem::create_directories(html);
    CZipUtils::Limits limits;
    // Entry names keep their letter case, which matters on a case-sensitive file system.
    limits.foldLetterCase = false;
    CZipUtils zip(limits);
    return zip.Zip_UnPackFiles(archive, target, "") != 0;
}

std::string FrameworkReference()
{
    return " -r:'" + (BuildDir() / "skeletons" / "aspnet" / "bin" / "QVServers.dll").string() + "'";
}

}
