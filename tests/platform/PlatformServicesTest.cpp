/*
 * Exercises the desktop services behind the application: stored settings, clipboard, named locks,
 * starting programs, prompts, dragging and the caret. File and process tests work in a temporary
 * folder with real files and commands, while those needing a desktop create a TestHarness, inject
 * input and pump it before looking at the outcome. Several services keep state for the whole
 * process, so tests that change it reset, empty, revoke or restore it before they end.
 */
#include "RecordingWindow.h"

#include "platform/os/ApplicationProfile.h"
#include "platform/os/Clipboard.h"
#include "platform/os/DragDrop.h"
#include "platform/os/NamedMutex.h"
#include "platform/os/ProcessSpawn.h"
#include "platform/os/ShellLauncher.h"
#include "platform/os/TestHarness.h"
#include "platform/os/UserPrompt.h"
#include "support/ExternalTools.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <sys/stat.h>
#include <thread>

namespace platform_services_test {

using namespace os;

TEST(Profile, RoundTripsSectionsWithBackslashesAndSignedValues)
{
    tavrotest::TempDir dir;
    ProfileStore store(dir / "sub" / "profile.ini");
    // Nothing here has created the folder sub, yet loading must succeed and leave a store that
    // answers with defaults.
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.GetInt(L"Settings\\Berth", L"Width", -1), -1);
    EXPECT_TRUE(store.WriteInt(L"Settings\\Berth", L"Width", 240));
    // INT_MIN has no positive counterpart in an int, so code that read the digits first and
    // negated them afterwards would overflow.
    EXPECT_TRUE(store.WriteInt(L"Settings\\Berth", L"Neg", INT_MIN));
    // The value contains an equals sign, a line break and a backslash, which have a meaning in a
    // file of key=value lines; they must come back unchanged.
    EXPECT_TRUE(store.WriteString(L"Settings\\Pane\\左", L"Name\\x", L"a=b\nc\\d 中"));
    ASSERT_TRUE(store.Save());

    // A second store has nothing in memory, so its answers can only come from the saved file.
    ProfileStore again(dir / "sub" / "profile.ini");
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetInt(L"Settings\\Berth", L"Width", -1), 240);
    EXPECT_EQ(again.GetInt(L"Settings\\Berth", L"Neg", 0), INT_MIN);
    EXPECT_EQ(again.GetString(L"Settings\\Pane\\左", L"Name\\x"), L"a=b\nc\\d 中");
    EXPECT_EQ(again.GetString(L"Settings\\Pane\\左", L"missing", L"默认"), L"默认");
}

TEST(Profile, IntegerEdgeCasesAndUnstorableNames)
{
    tavrotest::TempDir dir;
    struct Case {
        std::wstring text;
        int expected;
    };
    ProfileStore store(dir / "profile.ini");
    // Values up to 4294967295 are accepted as 32-bit patterns, so that one reads as -1. One more,
    // or one below INT_MIN, does not fit and gives the default 99, as do an empty text and one
    // with trailing letters.
    for (const Case& c : std::vector<Case>{{L"4294967295", -1}, {L"-7", -7}, {L"12a", 99}, {L"", 99},
                                           {L"4294967296", 99}, {L"-2147483649", 99}, {L"2147483647", INT_MAX}}) {
        store.WriteString(L"S", L"k", c.text);
        EXPECT_EQ(store.GetInt(L"S", L"k", 99), c.expected) << std::string(c.text.begin(), c.text.end());
    }
    // Each refused name would break the line structure of the file: an empty section, a bracket
    // closing the header early, an equals sign inside a key, a key that looks like a header, and a
    // line break.
    EXPECT_FALSE(store.WriteString(L"", L"k", L"v"));
    EXPECT_FALSE(store.WriteString(L"a]b", L"k", L"v"));
    EXPECT_FALSE(store.WriteString(L"S", L"a=b", L"v"));
    EXPECT_FALSE(store.WriteString(L"S", L"[k", L"v"));
    EXPECT_FALSE(store.WriteString(L"S\nT", L"k", L"v"));
}

TEST(Profile, FailedSaveKeepsTheOldFile)
{
    tavrotest::TempDir dir;
    ProfileStore store(dir / "profile.ini");
    store.WriteInt(L"S", L"k", 1);
    ASSERT_TRUE(store.Save());
    store.WriteInt(L"S", L"k", 2);
    // Without write permission on the folder no new file can be made in it. The result is kept in
    // a variable and the mode restored before any check, so the folder can be cleaned up even if
    // one fails.
    chmod(dir.Path().c_str(), 0500);
    bool saved = store.Save();
    chmod(dir.Path().c_str(), 0700);
    // Root is not bound by the permission bits, so the save may succeed there; only the file count
    // below is checked then.
    if (geteuid() != 0) {
        EXPECT_FALSE(saved);
        ProfileStore reread(dir / "profile.ini");
        reread.Load();
        EXPECT_EQ(reread.GetInt(L"S", L"k", 0), 1);
    }
    std::size_t files = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    // Just profile.ini may remain: a failed save must not leave a temporary file behind.
    EXPECT_EQ(files, 1u);
}

TEST(Profile, ApplicationProfileLivesInTheDataFolder)
{
    tavrotest::TempDir dir;
    tavrotest::ScopedEnv env("TAVRO_DATA_DIR", dir.Path().string());
    // Reset after the variable is set, so that the profile is opened in the temporary folder and
    // not kept from earlier use.
    ResetApplicationProfile();
    EXPECT_EQ(GetProfileInt(L"Settings\\Colors", L"Count", -1), -1);
    WriteProfileInt(L"Settings\\Colors", L"Count", 3);
    ASSERT_TRUE(SaveApplicationProfile());
    // Without this reset the 3 could be answered from memory and would not prove that it was
    // saved.
    ResetApplicationProfile();
    EXPECT_EQ(GetProfileInt(L"Settings\\Colors", L"Count", -1), 3);
    EXPECT_TRUE(std::filesystem::exists(dir / "profile.ini"));
    // Leaves no profile tied to the temporary folder for the tests that follow.
    ResetApplicationProfile();
}

struct Element {
    int id;
};

TEST(Clipboard, TextPrivateObjectsByIdAndInjectedDesktopData)
{
    TestHarness harness;
    Clipboard::Empty();
    Clipboard::SetText(L"复制的文字");
    EXPECT_EQ(Clipboard::GetText(), L"复制的文字");
    EXPECT_TRUE(Clipboard::IsFormatAvailable(CF_UNICODETEXT));

    UINT format = Clipboard::RegisterFormat(L"TavroElements");
    EXPECT_EQ(Clipboard::RegisterFormat(L"TavroElements"), format);
    EXPECT_GE(format, 0xC000u);
    ASSERT_TRUE(Clipboard::SetObject(format, std::make_shared<const Element>(Element{42})));
    auto element = Clipboard::GetObject<Element>(format);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->id, 42);
    // The object is stored with its type: asking for another type gives null instead of a wrongly
    // cast pointer.
    EXPECT_EQ(Clipboard::GetObject<std::string>(format), nullptr);

    // The block holds only an id: a forged block finds no object.
    Clipboard::SetData(format, std::string(8, '\x7F'));
    EXPECT_EQ(Clipboard::GetObject<Element>(format), nullptr);
    // Five bytes instead of the eight above: a block of another length must give null too.
    Clipboard::SetData(format, "short");
    EXPECT_EQ(Clipboard::GetObject<Element>(format), nullptr);

    DataObject desktop;
    desktop.SetFiles({L"/tmp/a.png"});
    desktop.SetData(CF_DIB, "BM-bytes");
    Clipboard::InjectFromDesktop(desktop);
    EXPECT_EQ(Clipboard::GetFiles(), (std::vector<std::wstring>{L"/tmp/a.png"}));
    EXPECT_EQ(Clipboard::GetData(CF_DIB), "BM-bytes");
    // The injected data has files and a bitmap but no text, and the text set at the start must not
    // show through.
    EXPECT_FALSE(Clipboard::GetText().has_value());
    Clipboard::Empty();
}

TEST(NamedMutex, SameNameIsOneMutexAndReentrant)
{
    NamedMutex first(L"LOCKANNAME");
    NamedMutex second(L"LOCKANNAME");
    NamedMutex other(L"FONT");
    std::lock_guard<NamedMutex> hold(first);
    // Succeeds through another object because the lock belongs to the name and the holding thread,
    // not to the object.
    EXPECT_TRUE(second.try_lock());
    second.unlock();
    // Both flags start at the opposite of the expected result, so a thread body that did nothing
    // would fail the test.
    std::atomic<bool> gotSame{true};
    std::atomic<bool> gotOther{false};
    // A second thread is needed because the holder may always lock again. Each lock taken is
    // released on the thread that took it, and the join makes the flags final before they are
    // read.
    std::thread([&] {
        NamedMutex again(L"LOCKANNAME");
        gotSame = again.try_lock();
        if (gotSame)
            again.unlock();
        gotOther = other.try_lock();
        if (gotOther)
            other.unlock();
    }).join();
    EXPECT_FALSE(gotSame);
    EXPECT_TRUE(gotOther);
}

TEST(Launcher, ShellOpensAreRecordedAndArgumentsAreNeverAShell)
{
    {
        RecordingLauncher launcher;
        EXPECT_TRUE(ShellOpen(L"http://127.0.0.1:8077/index.html"));
        EXPECT_FALSE(ShellOpen(L""));
        // A name starting with a hyphen is passed on as "./-n 帮助.html", so the opener takes it for
        // a path and not for an option.
        EXPECT_TRUE(ShellOpen(L"-n 帮助.html"));
        EXPECT_EQ(launcher.Opened(),
                  (std::vector<std::wstring>{L"http://127.0.0.1:8077/index.html", L"./-n 帮助.html"}));
    }
    tavrotest::TempDir dir;
    std::string marker = (dir / "made").string();
    // printf repeats its format for each argument, so the bars show where one ends: "a b" stays
    // whole. A shell would have run the touch command and made the marker file; here its text is
    // printed as it stands.
    auto result = RunAndCapture({"printf", "%s|", "a b", "$(touch " + marker + ")", "'; echo x"});
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->first, 0);
    EXPECT_EQ(result->second, "a b|$(touch " + marker + ")|'; echo x|");
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_FALSE(SpawnProcess({"no-such-program-here"}).has_value());
}

// The real xdg-open without a desktop falls back to $BROWSER: a browser
// that takes the address counts as opened, one that fails as not opened, so
// the caller can show the address instead.
TEST(Launcher, TheDesktopOpenerTellsWhetherABrowserTookTheAddress)
{
    SITE_REQUIRE_TOOL("xdg-open");
    tavrotest::TempDir dir;
    const std::filesystem::path received = dir / "received";
    const std::filesystem::path browser = dir / "browser";
    tavrotest::WriteFileBytes(browser, "#!/bin/sh\nprintf %s \"$1\" > '" + received.string() + "'\n");
    std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    tavrotest::ScopedEnv noDisplay("DISPLAY", "");
    tavrotest::ScopedEnv noWayland("WAYLAND_DISPLAY", "");
    tavrotest::ScopedEnv noDesktop("XDG_CURRENT_DESKTOP", "");
    const std::wstring address = L"http://127.0.0.1:8077/新闻/index.html?id=3";
    {
        // The command false ignores its arguments and exits with an error, like a browser that
        // could not start.
        tavrotest::ScopedEnv failing("BROWSER", "false");
        EXPECT_FALSE(ShellOpen(address));
    }
    tavrotest::ScopedEnv working("BROWSER", browser.string());
    EXPECT_TRUE(ShellOpen(address));
    // The wide text arrives as UTF-8 with its query intact and without percent escapes.
    EXPECT_EQ(tavrotest::ReadFileBytes(received), "http://127.0.0.1:8077/新闻/index.html?id=3");
}

TEST(UserPrompt, QuestionFromAWorkerIsAskedOnTheUiThread)
{
    TestHarness harness;
    std::thread::id askedOn;
    PromptHandler previous = SetPromptHandler([&](const Prompt&) {
        askedOn = std::this_thread::get_id();
        return PromptAnswer::No;
    });
    std::atomic<PromptAnswer> answer{PromptAnswer::Ok};
    // Set after the answer is stored, so once the loop sees it the answer is there.
    std::atomic<bool> done{false};
    std::thread worker([&] {
        answer = AskUser({L"无法保存文件", L"", kPromptYesNo});
        done = true;
    });
    // The worker waits in AskUser until this thread has run the handler. Joining without pumping
    // would leave both waiting for each other.
    while (!done) {
        harness.Pump();
        std::this_thread::yield();
    }
    worker.join();
    // The handler refers to askedOn on this stack, so it is replaced before the test returns, and
    // only after the worker has finished.
    SetPromptHandler(previous);
    EXPECT_EQ(answer.load(), PromptAnswer::No);
    EXPECT_EQ(askedOn, std::this_thread::get_id());
}

// A drop target that accepts text or files as a copy and records what reached it. The effect is
// masked with what the source allows: copy and move gives copy, move alone gives none.
class CountingTarget : public DropTarget {
public:
    DWORD DragEnter(const DataObject& data, DWORD, POINT, DWORD allowed) override
    {
        ++enters;
        return (data.Text() || !data.Files().empty()) ? (allowed & DROPEFFECT_COPY) : DROPEFFECT_NONE;
    }
    DWORD DragOver(DWORD, POINT, DWORD allowed) override
    {
        ++overs;
        return allowed & DROPEFFECT_COPY;
    }
    void DragLeave() override { ++leaves; }
    DWORD Drop(const DataObject& data, DWORD, POINT pt, DWORD) override
    {
        // A drop without text stores an empty string, so a later file drop overwrites the text of
        // an earlier one.
        dropped = data.Text().value_or(L"");
        files = data.Files();
        at = pt;
        return DROPEFFECT_COPY;
    }
    int enters = 0;
    int overs = 0;
    int leaves = 0;
    std::wstring dropped;
    std::vector<std::wstring> files;
    POINT at;
};

TEST(DragDrop, InProcessDragReachesTheTargetUnderThePointer)
{
    TestHarness harness;
    tavrotest::RecordingWindow source;
    tavrotest::RecordingWindow target;
    source.CreatePopup({0, 0, 100, 100});
    target.CreatePopup({200, 0, 300, 100});
    CountingTarget drop;
    ASSERT_TRUE(RegisterDragDrop(target.m_hWnd, &drop));
    // A start value that is no expected effect, so the check below shows that DoDragDrop ran and
    // returned.
    DWORD effect = 12345;
    // The drag starts inside the source's own handling of the button press, and DoDragDrop returns
    // there once the drag has ended.
    source.hook = [&](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_LBUTTONDOWN) {
            DataObject data;
            data.SetText(L"拖动");
            effect = DoDragDrop(data, DROPEFFECT_COPY | DROPEFFECT_MOVE);
        }
        return std::nullopt;
    };
    harness.Drag({50, 50}, {250, 50}, 4);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    EXPECT_EQ(drop.dropped, L"拖动");
    // The point is in screen coordinates: measured from the target's corner at x = 200 it would be
    // 50.
    EXPECT_EQ(drop.at, (POINT{250, 50}));
    EXPECT_GE(drop.enters, 1);

    // Files from the desktop arrive as an input event and not through DoDragDrop, but must reach
    // the same registered target.
    InputEvent files;
    files.kind = InputKind::FileDrop;
    files.pt = {250, 50};
    files.files = {L"/home/u/图片.png"};
    harness.System().Inject(files);
    harness.Pump();
    EXPECT_EQ(drop.files, files.files);
    // The registration refers to drop, which is destroyed before target, so it has to end here.
    RevokeDragDrop(target.m_hWnd);
}

TEST(Caret, OneCaretDrawnOverItsWindowAndImePointFollows)
{
    TestHarness harness({300, 200});
    tavrotest::RecordingWindow w;
    w.fill = RGB(255, 255, 255);
    w.CreatePopup({10, 10, 110, 60});
    harness.Pump();
    ASSERT_TRUE(CreateCaret(w.m_hWnd, 1, 16));
    SetCaretPos(20, 5);
    // A new caret starts hidden, and moving it does not show it.
    EXPECT_FALSE(harness.CaretVisible());
    ShowCaret(w.m_hWnd);
    EXPECT_TRUE(harness.CaretVisible());
    EXPECT_EQ(harness.CaretWindow(), w.m_hWnd);
    // The window's corner (10, 10) plus the caret position (20, 5) puts the caret at x = 30, y
    // from 15 to 30. It is one pixel wide, so x = 31 still shows the white window.
    EXPECT_EQ(harness.ScreenPixel(30, 20), 0xFF000000u);
    EXPECT_EQ(harness.ScreenPixel(31, 20), 0xFFFFFFFFu);
    HideCaret(w.m_hWnd);
    EXPECT_EQ(harness.ScreenPixel(30, 20), 0xFFFFFFFFu);

    ImmSetCompositionPoint(w.m_hWnd, {20, 5});
    // The same sum gives the corner (30, 15); the caret's size of 1 by 16 makes the right edge 31
    // and the bottom 31.
    EXPECT_EQ(harness.Driver().TextInputRect(), (RECT{30, 15, 31, 31}));
    // The composition event names no window, so the focus decides who receives it.
    w.SetFocus();
    InputEvent composing;
    composing.kind = InputKind::ImeComposition;
    composing.text = L"zhong";
    harness.System().Inject(composing);
    harness.Pump();
    EXPECT_EQ(w.Count(WM_IME_COMPOSITION), 1);
    EXPECT_EQ(ImmGetCompositionString(), L"zhong");
    DestroyCaret();
    EXPECT_EQ(harness.CaretWindow(), nullptr);
}

}
