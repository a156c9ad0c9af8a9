/*
 * Fills one text box with the handle's script text and writes the box's text back on commit,
 * keeping the loaded string as the basis for comparison.
 */
#include "editors/style/CNTabStyleScript.h"

#include "editors/style/CStyleHandle.h"
#include "model/helpers/TextHelpers.h"

void CNTabStyleScript::CTabBuild()
{
    text_.SetBorderColor(kOutline);
    text_.SetPadding(kInset, kInset, kInset, kInset);
    const os::RECT client = GetClientRect();
    text_.Create(this, {0, 0, client.Width(), client.Height()}, kTextAreaId);
    CTabLoad();
}

void CNTabStyleScript::CTabLoad()
{
    // Without a handle the box starts empty, and CTabCommit then stores nothing.
    loaded_ = handle_ ? handle_->GetScript() : std::wstring();
    text_.SetText(loaded_);
}

bool CNTabStyleScript::CTabIsModified()
{
    std::wstring text;
    text_.GetText(text);
    return IsSameTextNoCase(text, loaded_);
}

void CNTabStyleScript::CTabCommit()
{
    if (!handle_)
        return;
    std::wstring text;
    text_.GetText(text);
    handle_->SetScript(text);
}
