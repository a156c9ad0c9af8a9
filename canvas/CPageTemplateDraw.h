#pragma once
#include <memory>
#include <string>
#include <vector>

#include "canvas/CPageDivDraw.h"
#include "model/CElementList.h"

class CElemeBaseAttrModel;
class CPageView;
struct CTemplateRecord;

// The draw object of a template instance: paints the instance as a box and
// keeps a copy of the template's elements as the instance's children. The
// template's containers become the instance's slots, whose content the user
// fills and which survive when the template changes.
class CPageTemplateDraw : public CPageDivDraw {
public:
    static constexpr wchar_t kMissingText[] = L"无法找到模板！";

    CPageTemplateDraw(CPageView* view, const CConfigColors* overlayOptions);
    ~CPageTemplateDraw() override;

    void Paint() override;
    // Builds the content of `instance` from the template it names.
    void LoadTemplate(const std::wstring& name, CElemeBaseAttrModel* instance);
    // Rebuilds the content from the template's changed elements, keeping the
    // slots whose id the template still has.
    void ReloadContent(const CElementList& templateElements);
    CElementList* GetSlotList() const { return slotList_; }
    // True while the instance shows the missing-template text instead of
    // content (the template is gone or would contain itself).
    bool IsMissing() const { return missing_; }

private:
    void ShowMissing();
    bool IsOnBuildChain(const std::wstring& name, bool plugin) const;
    void BuildContent(const CElementList& templateElements);
    // The instance's test data shown in the template's copies.
    void ApplyTestData(const CElementList& elements);
    void MakeDataList(const CTemplateRecord& found);
    void CopyTree(const CElementList& source, CElementList& destination, CElemeBaseAttrModel* copyParent, int dx,
        int dy);
    void RegisterCopyImages(CElemeBaseAttrModel& element);
    void AdoptRoot(CElemeBaseAttrModel& root);
    void AdoptRootBox(CElemeBaseAttrModel& root);
    void SyncSize(CElemeBaseAttrModel& root);
    // An element sized by its content has its text measured again.
    void AllowTextChangesFor(const CElemeBaseAttrModel& element);
    void MergeSlots();
    void ReplaceInParent(CElemeBaseAttrModel* replacement, CElemeBaseAttrModel* old);
    void DropContent(bool keepSlots);
    void ReleaseImages();
    CElemeBaseAttrModel* RootCopy() const;

    CElementList* slotList_ = nullptr;
    std::vector<CElemeBaseAttrModel*> newSlots_;
    std::unique_ptr<CElementList> content_;
    CElemeBaseAttrModel* instance_ = nullptr;
    std::vector<std::wstring> imageKeys_;
    std::wstring templateName_;
    bool missing_ = false;
};
