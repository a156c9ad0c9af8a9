#pragma once
// The program's message box: title "提示", the hint picture (the error sign
// for an error) and the message in lines, with OK and Cancel or OK alone.
// It also answers the toolkit-style prompts of os::AskUser once installed.
#include "uikit/base/CUIDialogShadow.h"

#include "platform/os/UserPrompt.h"

class CUIAlert : public CUIDialogShadow {
public:
    static constexpr os::UINT kHintPictureId = 143;
    static constexpr os::UINT kErrorPictureId = 146;
    static constexpr int kMinTextWidth = 120;

    // icon: os::kPromptIconError for an error, anything else for a notice.
    CUIAlert(const std::wstring& text, int buttonMode, unsigned icon = 0);

    bool OnInitDialog() override;
    int TextTop() const { return textTop_; }
    int LineHeight() const { return lineHeight_; }
    void DescribeItems(os::ItemSink& sink) const override;

    // Makes the message box the handler of toolkit-style prompts; plain
    // prompts go to the handler it replaces.
    static void InstallPromptHandler();
    // The message box's answer to a prompt (OK, Cancel, Yes or No).
    static os::PromptAnswer AnswerPrompt(const os::Prompt& prompt);

protected:
    void Draw(gfx::Graphics* g) override;

private:
    std::wstring text_;
    os::UINT pictureId_;
    const gfx::Bitmap* hint_ = nullptr;
    std::vector<std::wstring> lines_;
    int textWidth_ = kMinTextWidth;
    int lineHeight_ = 0;
    os::RECT linePadding_{10, 3, 0, 3};
    int textTop_ = 0;
};
