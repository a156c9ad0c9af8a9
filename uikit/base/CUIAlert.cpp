/*
 * Sizes and draws a message box around its text and turns the way it was closed into the answer to
 * a prompt. OnInitDialog splits the text, measures the lines and sets the content size before the
 * base class adds its frame and places the window. Draw and DescribeItems walk the same lines with
 * the same offsets, so a change to one must be made in the other. InstallPromptHandler puts
 * AnswerPrompt in front of the handler already present.
 */
#include "uikit/base/CUIAlert.h"

#include "platform/os/CodePage.h"
#include "platform/os/ItemSink.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUIToolkit.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr int kHintSize = 50;
constexpr int kHintLeft = 10;
constexpr int kHintTop = 50;
constexpr int kTextLeftOfHint = 60;
constexpr int kWidthBesideText = 70;
constexpr int kMinBlockHeight = 50;
constexpr int kContentMargin = 40;

}

CUIAlert::CUIAlert(const std::wstring& text, int buttonMode, unsigned icon)
    : text_(text), pictureId_(icon == os::kPromptIconError ? kErrorPictureId : kHintPictureId)
{
    title_ = L"提示";
    buttonMode_ = buttonMode;
}

bool CUIAlert::OnInitDialog()
{
    CUIResourceManager& resources = UIToolkit().GetResourceManager();
    // Borrowed from the resource manager; the alert does not free it.
    hint_ = resources.GetPng(pictureId_);
    if (!hint_)
        throw std::runtime_error(os::ToUtf8(L"无法加HINT图片！"));
    lines_.clear();
    CUIResourceManager::Split(text_, L"\r", &lines_, true);
    lineHeight_ = 0;
    for (const std::wstring& line : lines_) {
        os::SIZE size;
        UIToolkit().MeasureText(m_hWnd, line, bodyFace_, bodySize_, &size, true, false);
        // textWidth_ starts at kMinTextWidth, so short messages still get a box of reasonable
        // width.
        textWidth_ = std::max(textWidth_, size.cx);
        // The tallest line, so an empty last line cannot collapse the others.
        lineHeight_ = std::max(lineHeight_, size.cy);
    }
    // A text within the minimum of 120 gives 120 + 10 + 0 + 70 = 200.
    width_ = textWidth_ + linePadding_.left + linePadding_.right + kWidthBesideText;
    const int block = (lineHeight_ + linePadding_.top + linePadding_.bottom) * int(lines_.size());
    height_ = std::max(block, kMinBlockHeight) + kContentMargin;
    textTop_ = (height_ - block) / 2 + kCaptionHeight;
    // Comes last, because LayoutFrame places the window from width_ and height_.
    return CUIDialogShadow::OnInitDialog();
}

// The message's lines as drawn, after the frame's buttons.
void CUIAlert::DescribeItems(os::ItemSink& sink) const
{
    CUIDialogShadow::DescribeItems(sink);
    const int left = linePadding_.left + kTextLeftOfHint;
    int y = textTop_;
    for (const std::wstring& line : lines_) {
        sink.Item({.text = line, .rect = {left, y + linePadding_.top, left + textWidth_, y + linePadding_.top + lineHeight_}});
        y += lineHeight_ + linePadding_.bottom;
    }
}

void CUIAlert::Draw(gfx::Graphics* g)
{
    CUIDialogShadow::Draw(g);
    if (hint_)
        g->DrawImage(*hint_, gfx::RectF{float(kHintLeft), float(kHintTop), float(kHintSize), float(kHintSize)});
    const gfx::Font font(bodyFace_, float(bodySize_));
    const gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
    int y = textTop_;
    for (const std::wstring& line : lines_) {
        g->DrawString(line, font,
                      {float(linePadding_.left + kTextLeftOfHint), float(y + linePadding_.top), float(textWidth_),
                       float(lineHeight_)},
                      format, bodyTextBrush_);
        y += lineHeight_ + linePadding_.bottom;
    }
}

os::PromptAnswer CUIAlert::AnswerPrompt(const os::Prompt& prompt)
{
    // The type packs the button set into its low four bits and the icon into the next four.
    const unsigned buttons = prompt.type & 0xF;
    const unsigned icon = prompt.type & 0xF0;
    CUIAlert alert(prompt.text, buttons == os::kPromptOk ? kOkOnly : kBothButtons, icon);
    const bool confirmed = alert.RunModal(true) == os::IDOK;
    // Whatever is not OK counts as a refusal, so a yes/no prompt closed by its close box answers
    // No.
    switch (buttons) {
    case os::kPromptYesNo: return confirmed ? os::PromptAnswer::Yes : os::PromptAnswer::No;
    case os::kPromptYesNoCancel: return confirmed ? os::PromptAnswer::Yes : os::PromptAnswer::Cancel;
    default: return confirmed ? os::PromptAnswer::Ok : os::PromptAnswer::Cancel;
    }
}

void CUIAlert::InstallPromptHandler()
{
    // The replaced handler is known only when SetPromptHandler returns, after the lambda has been
    // built. The lambda therefore shares a slot that the assignment fills afterwards.
    auto previous = std::make_shared<os::PromptHandler>();
    *previous = os::SetPromptHandler([previous](const os::Prompt& prompt) {
        // Without an earlier handler, plain prompts get the message box as well.
        if (prompt.style == os::PromptStyle::Toolkit || !*previous)
            return AnswerPrompt(prompt);
        return (*previous)(prompt);
    });
}
