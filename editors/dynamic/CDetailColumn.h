#pragma once
// The details beside a list dialog's grid: a heading, then one line per
// head ("作者：", "版本：", ...) that shows the head followed by the chosen
// row's value. The last line may wrap down to a lower edge (a description).
#include "platform/os/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace os {
class CWnd;
}
class CUIText;

class CDetailColumn {
public:
    struct Layout {
        os::RECT heading;
        int left = 0;
        int right = 0;
        int top = 0;
        int lineHeight = 0;
        // 0: the last line is as tall as the others and does not wrap.
        int lastBottom = 0;
    };

    CDetailColumn();
    ~CDetailColumn();

    void Create(os::CWnd* parent, os::UINT id, const Layout& layout, const std::wstring& heading,
                std::vector<std::wstring> heads);
    // One value per head; missing values show the head alone.
    void Show(const std::vector<std::wstring>& values);
    const std::wstring& Text(int index) const { return texts_.at(std::size_t(index)); }

private:
    std::unique_ptr<CUIText> heading_;
    std::vector<std::unique_ptr<CUIText>> lines_;
    std::vector<std::wstring> heads_;
    std::vector<std::wstring> texts_;
};
