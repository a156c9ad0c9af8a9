#pragma once
// What a drag or the clipboard carries: text, a file list and private
// formats by number.
#include "platform/os/WinTypes.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace os {

class DataObject {
public:
    void SetText(std::wstring text) { text_ = std::move(text); }
    const std::optional<std::wstring>& Text() const { return text_; }
    void SetFiles(std::vector<std::wstring> files) { files_ = std::move(files); }
    const std::vector<std::wstring>& Files() const { return files_; }
    void SetData(UINT format, std::string bytes) { data_[format] = std::move(bytes); }
    const std::string* Data(UINT format) const;
    bool HasFormat(UINT format) const;

private:
    std::optional<std::wstring> text_;
    std::vector<std::wstring> files_;
    std::map<UINT, std::string> data_;
};

}
