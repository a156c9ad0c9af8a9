#include "shell/CProjectOpenRequest.h"

#include "model/helpers/PathHelpers.h"
#include "platform/os/FileChooser.h"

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
