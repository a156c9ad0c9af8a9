#pragma once
// The addresses the writers put into pages for files of the project, spelled
// as a server on a case-sensitive disk must be asked for: what exists is
// spelled as the disk spells it, whatever letter case the link was typed or
// stored in; what does not exist yet is kept as written.
#include <string>

namespace sitelinks {

// An address that is not a file of the project and so is written as typed:
// another site ("http…", "www…", "//…"), an anchor ("#…"), another scheme
// ("mailto:…", "tel:…").
bool IsAddressAsTyped(const std::wstring& address);
// A file below the current project's site folder ("\" or "/" between parts,
// separators at either end dropped); "/" between parts in the result.
std::wstring SiteFile(const std::wstring& relative);
// The picture an image without one of its own shows, which every new project
// gets ("images/default.png").
std::wstring DefaultImage();
// The generated page of a design page below the project's BIN folder
// ("Sub\Page2.qel"; an address that does not name a ".qel" page is a site
// file): its name from the page file's, the extension given ("php").
std::wstring GeneratedPage(const std::wstring& pagePath, const std::wstring& extension);

}
