#pragma once
// A box put straight into a page view's elements, leaving the page with an
// unsaved change: what the recovery copy and the save checks work on.
#include <string>

class CPageView;

namespace tavrotest {

void AddUnsavedBox(CPageView& view, const std::wstring& id);

}
