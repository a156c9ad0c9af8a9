/*
 * Keeps one process-wide clipboard state behind a mutex: the current contents, the registered
 * format names and a table of shared objects. Text also goes out to the window system's driver and
 * is read back from there first. PutObject files an object in the table and stores its id as the
 * format's bytes, and TakeObject follows that id back. Emptying or injecting contents clears the
 * table in the same step.
 */
#include "platform/os/Clipboard.h"

#include "platform/os/WinConstants.h"
#include "platform/os/WindowSystem.h"

#include <cstring>
#include <map>
#include <mutex>

namespace os {
namespace {

struct StoredObject {
    std::shared_ptr<const void> object;
    std::type_index type;
};

struct ClipboardState {
    std::mutex lock;
    std::map<std::wstring, UINT> formats;
    DataObject contents;
    std::map<std::uint64_t, StoredObject> objects;
    // Not reset when the clipboard is emptied, so an old id never matches an object stored later.
    std::uint64_t nextObjectId = 1;
};

ClipboardState& State()
{
    static ClipboardState state;
    return state;
}

VideoDriver& Desktop()
{
    return WindowSystem::Instance().Driver();
}

std::string IdBytes(std::uint64_t id)
{
    std::string bytes(sizeof id, '\0');
    std::memcpy(bytes.data(), &id, sizeof id);
    return bytes;
}

}

UINT Clipboard::RegisterFormat(const std::wstring& name)
{
    ClipboardState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    // The size is read before the insertion: the first name gets 0xC000, the second 0xC001. A
    // known name keeps its number, and names are not removed, so numbers stay unique.
    auto [it, added] = s.formats.try_emplace(name, UINT(0xC000 + s.formats.size()));
    return it->second;
}

void Clipboard::Empty()
{
    ClipboardState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.contents = DataObject();
    s.objects.clear();
}

bool Clipboard::IsFormatAvailable(UINT format)
{
    // Asked before the lock is taken, because GetText locks the same non-recursive mutex.
    if (format == CF_UNICODETEXT)
        return GetText().has_value();
    ClipboardState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.contents.HasFormat(format);
}

bool Clipboard::SetText(const std::wstring& text)
{
    {
        ClipboardState& s = State();
        std::lock_guard<std::mutex> guard(s.lock);
        s.contents.SetText(text);
    }
    Desktop().SetClipboardText(text);
    return true;
}

std::optional<std::wstring> Clipboard::GetText()
{
    // An empty desktop text counts as none, and the text kept in the process answers instead.
    if (auto desktop = Desktop().ClipboardText(); desktop && !desktop->empty())
        return desktop;
    ClipboardState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.contents.Text();
}

bool Clipboard::SetData(UINT format, std::string bytes)
{
    // Text must go through SetText, which also hands it to the desktop.
    if (format == CF_UNICODETEXT)
        return false;
    ClipboardState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.contents.SetData(format, std::move(bytes));
    return true;
}

std::optional<std::string> Clipboard::GetData(UINT format)
{
    ClipboardState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    const std::string* bytes = s.contents.Data(format);
    return bytes ? std::optional<std::string>(*bytes) : std::nullopt;
}

std::vector<std::wstring> Clipboard::GetFiles()
{
    ClipboardState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.contents.Files();
}

void Clipboard::InjectFromDesktop(const DataObject& data)
{
    ClipboardState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.contents = data;
    s.objects.clear();
}

bool Clipboard::PutObject(UINT format, std::shared_ptr<const void> object, std::type_index type)
{
    // Ids go only under registered format numbers, so a standard format never carries one.
    if (!object || format < 0xC000)
        return false;
    ClipboardState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    std::uint64_t id = s.nextObjectId++;
    s.objects.emplace(id, StoredObject{std::move(object), type});
    s.contents.SetData(format, IdBytes(id));
    return true;
}

std::shared_ptr<const void> Clipboard::TakeObject(UINT format, std::type_index type)
{
    ClipboardState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    const std::string* bytes = s.contents.Data(format);
    // Bytes of another length cannot be an id, and the copy below needs all eight.
    if (!bytes || bytes->size() != sizeof(std::uint64_t))
        return nullptr;
    std::uint64_t id = 0;
    std::memcpy(&id, bytes->data(), sizeof id);
    auto it = s.objects.find(id);
    if (it == s.objects.end() || it->second.type != type)
        return nullptr;
    // The table keeps its own reference, so the same object can be fetched again.
    return it->second.object;
}

}
