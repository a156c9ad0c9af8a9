/*
 * Runs the project's file picker and turns the choice into a line for the text.
 */
#include "editors/dynamic/ReferencedFilePicker.h"

#include "dynamic/ScriptEventFiles.h"
#include "editors/dialogs/CNDialogSelectFile.h"
#include "store/CProjectModel.h"
#include "store/CStoreServices.h"

std::wstring PickReferencedFileLine(const std::wstring& text)
{
    const CProjectModel* project = StoreServices().GetCurrentProject();
    if (!project)
        return L"";
    CNDialogSelectFile picker(CNDialogSelectFile::kScripts, project->folder);
    // OK can come without a selected file, so both are checked before the path is read.
    if (picker.RunModal(true) != os::IDOK || !picker.GetSelectedFile())
        return L"";
    return ReferencedFileLine(text, project->MakeHtmlRelativePath(picker.GetSelectedFile()->path));
}
