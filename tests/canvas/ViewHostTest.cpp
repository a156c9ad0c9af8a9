// The page view reports its title to the document host window and hands
// the focus back to it.
#include "canvas/CPageView.h"
#include "platform/os/CWnd.h"
#include "platform/os/CodePage.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace view_host_test {

// The document host: records what the view sends it.
class HostWindow : public os::CWnd {
public:
    // One message as it arrived. The title is held by value, so it can be compared after the view
    // has changed its own.
    struct Received {
        os::UINT message;
        os::WPARAM wParam;
        std::wstring title;
    };

    os::LRESULT WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override
    {
        switch (message) {
        case CBView::kTitleChangedMessage:
            // For this message lParam is the address of a wide string, which is copied while the
            // message is being handled.
            received.push_back({message, wParam, *reinterpret_cast<const std::wstring*>(lParam)});
            return 0;
        case os::WM_SETFOCUS:
            received.push_back({message, wParam, L""});
            return 0;
        default:
            // Everything else, such as the messages sent while the window is created, needs the
            // default handling.
            return Default(message, wParam, lParam);
        }
    }

    std::vector<Received> received;
};

TEST(ViewHost, EveryTitleReachesTheHostAndAStarAnywhereMarksModified)
{
    os::TestHarness harness;
    os::WNDCLASS cls;
    cls.lpszClassName = L"PageHost";
    cls.lpfnWndProc = &os::DefWindowProc;
    os::RegisterClass(cls);
    HostWindow host;
    HostWindow canvas;
    ASSERT_TRUE(host.CreateEx(0, L"PageHost", L"", os::WS_POPUP, {0, 0, 100, 100}, nullptr, 0));
    ASSERT_TRUE(canvas.CreateEx(0, L"PageHost", L"", os::WS_POPUP, {0, 0, 100, 100}, nullptr, 0));

    CPageView view;
    // The two windows have different parts: the canvas is the owner that the title message names
    // in wParam, and the host is the window that receives the messages.
    view.SetOwnerWindow(&canvas);
    view.SetHostWindow(host.GetSafeHwnd());
    EXPECT_EQ(view.GetOwnerHandle(), canvas.GetSafeHwnd());
    struct Case {
        std::wstring title;
        bool modified;
    };
    for (const Case& c : {Case{L"*index.htm", true}, Case{L"index.htm", false}, Case{L"in*dex", true},
                          Case{L"index*", true}}) {
        // Each case counts its own two messages, the title first and then the focus.
        host.received.clear();
        view.SetTitle(c.title);
        EXPECT_EQ(view.IsModified(), c.modified) << os::ToUtf8(c.title);
        ASSERT_EQ(host.received.size(), 2u);
        EXPECT_EQ(host.received[0].message, CBView::kTitleChangedMessage);
        EXPECT_EQ(host.received[0].wParam, reinterpret_cast<os::WPARAM>(&canvas));
        EXPECT_EQ(host.received[0].title, c.title);
        EXPECT_EQ(host.received[1].message, os::WM_SETFOCUS);
    }

    // A title without a star clears the modified mark, so the first SetModified below is a real
    // change.
    view.SetTitle(L"index");
    host.received.clear();
    view.SetModified(true);  // an edit adds the star once
    view.SetModified(true);
    EXPECT_EQ(view.GetTitle(), L"index*");
    // Two calls, but one title and one focus message: the second call finds the page already
    // modified and sends nothing.
    ASSERT_EQ(host.received.size(), 2u);
    EXPECT_EQ(host.received.front().title, L"index*");
    canvas.DestroyWindow();
    host.DestroyWindow();
}

}
