#pragma once
// Windows for the toolkit tests: a top-level parent that records the
// toolkit notices its controls send.
#include "platform/os/TypedWnd.h"
#include "uikit/base/CUIBaseWnd.h"

#include <vector>

namespace tavrotest {

struct Notice {
    os::UINT message;
    os::WPARAM wParam;
    os::LPARAM lParam;
};

class NoticeParent : public os::TypedWnd<os::CWnd> {
public:
    // A visible popup at the screen rectangle.
    explicit NoticeParent(const os::RECT& rect, os::COLORREF back = os::RGB(255, 255, 255));
    ~NoticeParent() override;

    std::vector<Notice> notices;

protected:
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;
};

}
