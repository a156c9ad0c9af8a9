/*
 * Turns each presented frame into text by walking the window tree from the visible top-level
 * windows down, clipping every rectangle to the part of its parent's client area that shows.
 * FramePresented builds this body, compares it with the last one written and passes it on to Write
 * only when they differ. Write fills a temporary file and renames it over the target. The
 * remembered body is replaced only after a successful write, so after a failure the next frame
 * tries again even if the screen has not changed.
 */
#include "platform/os/UiMapWriter.h"

#include "platform/os/CDialogEx.h"
#include "platform/os/CodePage.h"
#include "platform/os/ItemSink.h"
#include "platform/os/WindowSystem.h"

#include <algorithm>
#include <cxxabi.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <typeinfo>
#include <unistd.h>
#include <vector>

namespace os {

namespace {

// Rectangles that do not meet come out inverted, not zeroed: {0,0,10,10} with {20,0,30,10} gives
// left 20 and right 10. Intersecting such a result again keeps it inverted, because left can only
// grow and right only shrink.
RECT Intersect(const RECT& a, const RECT& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

RECT Offset(const RECT& r, POINT by)
{
    return {r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

// Works byte by byte on the UTF-8 form, which is sound because every byte of a multi-byte
// character is 0x80 or above and cannot match a case here. The backslash is escaped too, so a
// reader can tell a typed "\t" from a real TAB.
std::string Escaped(const std::wstring& text)
{
    std::string out;
    for (const char c : ToUtf8(text)) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

std::string ClassName(const Window& w)
{
    if (!w.object)
        return w.windowClass ? Escaped(w.windowClass->info.lpszClassName) : std::string("?");
    // Dereferencing the object makes typeid report its most derived class, not the pointer's
    // declared type.
    const char* mangled = typeid(*w.object).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. When it
    // fails, the mangled name is used instead.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                           &std::free);
    return status == 0 && name ? name.get() : mangled;
}

struct Flags {
    bool enabled = false;
    bool focused = false;
    bool active = false;
    bool checked = false;
    bool selected = false;
    bool modal = false;
    bool topmost = false;

    std::string Letters() const
    {
        std::string letters;
        // The array order fixes the letter order, so equal states always give equal text: enabled
        // and focused is "EF", never "FE".
        const std::pair<bool, char> all[] = {{enabled, 'E'}, {focused, 'F'}, {active, 'A'},  {checked, 'C'},
                                             {selected, 'S'}, {modal, 'M'},  {topmost, 'T'}};
        for (const auto& [holds, letter] : all)
            if (holds)
                letters += letter;
        return letters.empty() ? "-" : letters;
    }
};

void AppendLine(std::string& out, int depth, char kind, const std::string& className, int id, const RECT& r,
                const Flags& flags, const std::wstring& text)
{
    out += std::to_string(depth) + '\t' + kind + '\t' + className + '\t' + std::to_string(id) + '\t'
           + std::to_string(r.left) + '\t' + std::to_string(r.top) + '\t' + std::to_string(r.right) + '\t'
           + std::to_string(r.bottom) + '\t' + flags.Letters() + '\t' + Escaped(text) + '\n';
}

// What a window reports of itself, kept until its line is written.
class CollectingSink : public ItemSink {
public:
    void Text(const std::wstring& text) override { text_ = text; }
    void Checked(bool checked) override { checked_ = checked; }
    void Item(const DescribedItem& item) override { items_.push_back(item); }

    // Stays empty until the window reports a text. A reported empty text therefore still wins over
    // the window's caption in DescribeTree.
    std::optional<std::wstring> text_;
    bool checked_ = false;
    std::vector<DescribedItem> items_;
};

}

void UiMapWriter::FramePresented(const WindowSystem& windows, SIZE screen)
{
    // Counted before the comparison, so unchanged frames advance it as well: if frame 2 equals
    // frame 1 and frame 3 differs, the file goes from serial 1 to 3.
    ++serial_;
    std::string body;
    const RECT whole{0, 0, screen.cx, screen.cy};
    for (HWND top : windows.TopLevels())
        if (windows.IsVisibleOnScreen(top))
            DescribeTree(windows, top, 0, whole, body);
    // The serial is kept out of the body, or every frame would look changed. Before the first
    // write lastBody_ holds nothing and equals no body, so even an empty screen is written once.
    if (body == lastBody_)
        return;
    const std::string head = "tavro-ui-map\t1\nframe\t" + std::to_string(serial_) + '\t' + std::to_string(screen.cx)
                             + '\t' + std::to_string(screen.cy) + '\n';
    if (Write(head + body))
        lastBody_ = std::move(body);
}

void UiMapWriter::DescribeTree(const WindowSystem& windows, HWND hwnd, int depth, const RECT& clip,
                               std::string& out) const
{
    const Window* w = windows.Find(hwnd);
    if (!w || !(w->style & WS_VISIBLE))
        return;
    // An empty result drops the whole subtree, since items and children are clipped to this
    // window's client area and could not show either.
    const RECT shown = Intersect(windows.WindowRectOnScreen(hwnd), clip);
    if (shown.IsEmpty())
        return;
    // The window is asked before its line is written, because its text and checked state belong on
    // that line, while its items follow it.
    CollectingSink sink;
    if (w->object)
        w->object->DescribeItems(sink);
    Flags flags;
    flags.enabled = !(w->style & WS_DISABLED);
    flags.focused = hwnd == windows.Focus();
    flags.active = hwnd == windows.Active();
    flags.checked = sink.checked_;
    const auto* dialog = dynamic_cast<const CDialogEx*>(w->object);
    flags.modal = dialog && dialog->IsModalRunning();
    flags.topmost = (w->exStyle & WS_EX_TOPMOST) != 0;
    AppendLine(out, depth, 'W', ClassName(*w), w->id, shown, flags, sink.text_.value_or(w->text));

    // Item rectangles are relative to the client area; adding the origin makes them screen
    // coordinates. With the origin at (100,50), {0,0,20,10} becomes {100,50,120,60}.
    const POINT origin = windows.ClientOrigin(hwnd);
    const RECT client = Intersect(Offset(windows.ClientRect(hwnd), origin), shown);
    for (const DescribedItem& item : sink.items_) {
        const RECT itemShown = Intersect(Offset(item.rect, origin), client);
        if (itemShown.IsEmpty())
            continue;
        Flags itemFlags;
        itemFlags.enabled = item.enabled;
        itemFlags.checked = item.checked;
        itemFlags.selected = item.selected;
        itemFlags.focused = item.focused;
        AppendLine(out, depth + 1 + item.level, 'I', "item", item.id, itemShown, itemFlags, item.text);
    }
    // Children get the clipped client area as their limit, so each level can only narrow what its
    // ancestors left visible.
    for (HWND child : w->children)
        DescribeTree(windows, child, depth + 1, client, out);
}

bool UiMapWriter::Write(const std::string& text) const
{
    // The temporary file sits beside the target, so the rename stays within one folder and
    // replaces the old map in a single step.
    const std::filesystem::path temporary = file_.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    // A write may take fewer bytes than offered, so the rest is offered again. An error or a zero
    // count ends the loop with done short of the size, which the check below treats as failure.
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote <= 0)
            break;
        done += std::size_t(wrote);
    }
    // Closed even after a short write, so the descriptor is not leaked. The tests below run left
    // to right: the rename happens only when every byte was written and the close succeeded.
    const bool closed = ::close(fd) == 0;
    if (done != text.size() || !closed || std::rename(temporary.c_str(), file_.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}
