/*
 * Compares the stamp a document keeps of its page file with the file on disk, and asks the user
 * only when they differ. Record takes that stamp and must run after each load and each successful
 * save, or the next BeforeSave takes the program's own write for a foreign one.
 */
#include "store/CPageFileCheck.h"

#include "model/CPageDocument.h"
#include "model/helpers/PathHelpers.h"
#include "platform/os/UserPrompt.h"
#include "platform/os/WinPath.h"

namespace {

bool Confirm(const std::wstring& text)
{
    return os::AskUser({.text = text, .type = os::kPromptOkCancel}) == os::PromptAnswer::Ok;
}

}

CPageFileCheck::Choice CPageFileCheck::BeforeSave(const CPageDocument& document, const std::wstring& pageFile)
{
    const std::optional<os::FileStamp>& seen = document.diskStamp;
    // A stamp taken under another path says nothing about this file, so a page given a new path is
    // written unasked.
    if (!seen || seen->path != os::ResolveWinPath(pageFile))
        return Choice::Write;
    const os::FileStamp now = os::FileStamp::Of(seen->path);
    if (now == *seen)
        return Choice::Write;
    const std::wstring name = GetFileNameOfPath(pageFile);
    if (Confirm(L"页面文件“" + name + L"”在打开后已被其他程序修改。是否用当前的页面覆盖它？"))
        return Choice::Write;
    // A file that is gone has nothing to load.
    if (now.exists && Confirm(L"是否放弃当前的修改，重新载入磁盘上的页面文件“" + name + L"”？选择取消则不保存。"))
        return Choice::LoadTheirs;
    return Choice::Cancel;
}

void CPageFileCheck::Record(CPageDocument& document, const std::wstring& pageFile)
{
    document.diskStamp = os::FileStamp::Of(os::ResolveWinPath(pageFile));
}
