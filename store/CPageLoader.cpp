#include "store/CPageLoader.h"

#include <filesystem>

#include "model/Helpers.h"
#include "platform/os/SpecPath.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectLoader.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "store/CRecordFile.h"

bool CPageLoader::SaveTemplateCache(std::wstring& cssText)
{
    CProjectModel* model = TheApp().GetCurrentProject();
    if (!model)
        return false;
    if (model->GetTemplateCodeCount() == 0) {
        std::error_code ignored;
        std::filesystem::remove(os::ResolveSpecPath(model->GetTemplateCachePath(false)), ignored);
        return true;
    }
    CRecordFile file(model->GetTemplateCachePath(true), false);
    CProjectSerializer().WriteTemplateCache(file, model->GetTemplateCodeMap(), cssText);
    return file.Save();
}

void CPageLoader::LoadTemplateCache()
{
    CProjectModel* model = TheApp().GetCurrentProject();
    if (!model)
        return;
    std::wstring path = model->GetTemplateCachePath(false);
    if (!PathExists(path))
        return;
    CRecordFile file(path, true);
    CProjectLoader().ReadTemplateCache(file, model->GetTemplateCodeMap());
}
