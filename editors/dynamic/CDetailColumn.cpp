/*
 * Lays out a heading and a column of lines, then refills the lines for each chosen row. Create
 * gives lines_, heads_ and texts_ the same length, which Show's shared index relies on, so it runs
 * once, before Show.
 */
#include "editors/dynamic/CDetailColumn.h"

#include "uikit/base/CUIText.h"

namespace {

constexpr int kTextSize = 12;

}

CDetailColumn::CDetailColumn() = default;
CDetailColumn::~CDetailColumn() = default;

void CDetailColumn::Create(os::CWnd* parent, os::UINT id, const Layout& layout, const std::wstring& heading,
                           std::vector<std::wstring> heads)
{
    heading_ = std::make_unique<CUIText>();
    heading_->Create(parent, layout.heading, id);
    heading_->SetText(heading, kTextSize, false);
    heads_ = std::move(heads);
    texts_.assign(heads_.size(), L"");
    for (std::size_t i = 0; i < heads_.size(); ++i) {
        const int top = layout.top + int(i) * layout.lineHeight;
        // With top 40, lineHeight 20 and three heads, the last line spans 80 to 100; a lastBottom
        // of 200 makes it span 80 to 200 and wrap.
        const bool wraps = layout.lastBottom > 0 && i + 1 == heads_.size();
        auto& line = lines_.emplace_back(std::make_unique<CUIText>());
        line->Create(parent, {layout.left, top, layout.right, wraps ? layout.lastBottom : top + layout.lineHeight}, id);
        line->SetWrap(wraps);
    }
}

void CDetailColumn::Show(const std::vector<std::wstring>& values)
{
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        texts_[i] = heads_[i] + (i < values.size() ? values[i] : std::wstring());
        lines_[i]->SetText(texts_[i], kTextSize, true);
    }
}
