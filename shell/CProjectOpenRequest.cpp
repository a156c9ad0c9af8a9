/*
 * Turns the user's pick in a file dialog into an open request, and separately asks before opening
 * a project whose folder another designer holds; picking looks at no lock, so the caller has to
 * call ConfirmOpenHere itself.
 */
#include "shell/CProjectOpenRequest.h"

#include "model/helpers/PathHelpers.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileChooser.h"
#include "platform/os/UserPrompt.h"
#include "store/CProjectLock.h"

std::optional<CProjectOpenRequest> CProjectOpenRequest::ChooseProjectFile(os::HWND owner, int connect)
{
    os::FileChoice choice;
    choice.kind = os::FileChoice::Kind::OpenFile;
    choice.filters = {{L"Sitevane format(*.snx)", L"*.snx"}};
    choice.owner = owner;
    const std::optional<std::wstring> path = os::ChooseFile(choice);
    if (!path)
        return std::nullopt;
    return CProjectOpenRequest{*path, GetFileNameOfPath(*path), connect};
}

bool CProjectOpenRequest::ConfirmOpenHere() const
{
    // The holder is looked up by the project's folder, not its file, so two project files in one
    // folder count as the same project here.
    const std::optional<os::ProcessStamp> holder = CProjectLock::OtherHolder(GetParentFolder(path));
    if (!holder)
        return true;
    // The holder goes on a line of its own, below the question.
    const std::wstring question = L"该项目已在另一个设计器中打开，两个设计器同时修改同一项目，会互相覆盖对方保存的页面。"
                                  L"是否仍然打开？\r（主机“" + os::FromUtf8(holder->host) + L"”，进程 "
                                  + std::to_wstring(holder->pid) + L"）";
    return os::ShowAlert(question, os::kPromptOkCancel) == os::PromptAnswer::Ok;
}
