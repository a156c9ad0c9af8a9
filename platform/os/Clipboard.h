#pragma once
// The clipboard. Always kept in the process: text, raw blocks by format and
// private formats. A private format's block is only an id into this
// process's object table, never an address, so a stale or foreign block can
// never be taken for an object. Text is mirrored to the desktop when the
// driver has one. Images and file lists from other programs cannot arrive
// through the desktop driver; InjectFromDesktop stands in for them in tests.
// UI thread.
#include "platform/os/DataObject.h"

#include <memory>
#include <optional>
#include <typeindex>

namespace os {

class Clipboard {
public:
    // The same name gives the same number, from 0xC000 up.
    static UINT RegisterFormat(const std::wstring& name);
    static void Empty();
    static bool IsFormatAvailable(UINT format);

    static bool SetText(const std::wstring& text);
    static std::optional<std::wstring> GetText();
    static bool SetData(UINT format, std::string bytes);
    static std::optional<std::string> GetData(UINT format);
    static std::vector<std::wstring> GetFiles();

    template <class T>
    static bool SetObject(UINT format, std::shared_ptr<const T> object)
    {
        return PutObject(format, std::move(object), typeid(T));
    }
    // Null when the clipboard holds no object of that format and type.
    template <class T>
    static std::shared_ptr<const T> GetObject(UINT format)
    {
        return std::static_pointer_cast<const T>(TakeObject(format, typeid(T)));
    }

    static void InjectFromDesktop(const DataObject& data);

private:
    static bool PutObject(UINT format, std::shared_ptr<const void> object, std::type_index type);
    static std::shared_ptr<const void> TakeObject(UINT format, std::type_index type);
};

}
