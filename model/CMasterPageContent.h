#pragma once
// A page shown in its master page. The master's elements are cloned into
// the page's element list as fixed decoration; each container of the master
// is replaced in that tree by a content holder of the page, which carries
// what the user put into that container. Holders are keyed by the HTML id of
// the container they fill; a holder whose container went away is parked
// until a container with its key comes back, so no content is lost while the
// master page is being edited.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/CElementList.h"
#include "model/CFontStyle.h"

class CElemeBaseAttrModel;
class CPageSide;
struct CPageData;

class CMasterPageContent {
public:
    CMasterPageContent() = default;
    ~CMasterPageContent();
    CMasterPageContent(const CMasterPageContent&) = delete;
    CMasterPageContent& operator=(const CMasterPageContent&) = delete;

    // The page whose layout queue takes the holders' relayouts.
    void SetPage(CPageSide* page) { view_ = page; }
    // The page's top-level element list, into which the master is cloned.
    void BindPageElements(CElementList* elements) { pageElements_ = elements; }

    // Replaces the master: the previous clones go, the holders stay (out of
    // the tree until the next rebuild). Nothing without a record. The
    // project's default font (none: the built-in one) lies under the master's.
    void Attach(std::shared_ptr<CPageData> master, const CElementList& masterElements,
                const CFontStyle* projectFont = nullptr);
    // Puts the holders in the places of the master's containers; holders
    // without a container are parked. Nothing without a master, nor twice
    // for one attach (the containers were replaced by the first).
    void Rebuild();
    void AttachAndRebuild(std::shared_ptr<CPageData> master, const CElementList& masterElements,
                          const CFontStyle* projectFont = nullptr);
    // Takes the elements of the list as the holders, dropping those held
    // before (a page file's content list).
    void TakeHolders(CElementList& content);

    int GetHolderCount() const { return static_cast<int>(holders_.size()); }
    // The page's content holders, owned here; a page with a master saves these.
    CElementList& GetHolders() { return holders_; }
    const CElementList& GetHolders() const { return holders_; }
    // Null while the page has no master page.
    const std::shared_ptr<CPageData>& GetMasterData() const { return masterData_; }
    // The master's default font over the project's; set by UpdateFont.
    const CFontStyle& GetFont() const { return font_; }
    void UpdateFont(const CFontStyle& projectFont);
    // The holders, then the parked ones: a save keeps the content of the
    // containers the master lacks for the moment.
    CElementList GetSavedHolders() const;
    bool IsParked(const std::wstring& key) const { return parked_.count(key) != 0; }

    // Takes the holders out of the tree and deletes the clones of the
    // page's element list with their subtrees.
    void Detach();

private:
    void CloneTree(const CElementList& source, CElementList& destination, CElemeBaseAttrModel* parent);
    // The list that holds the element in the tree: its parent's children,
    // else the page's element list.
    CElementList& ListOf(const CElemeBaseAttrModel& element);
    void PutInPlaceOf(CElemeBaseAttrModel& holder, CElemeBaseAttrModel& container);
    void FillFromContainer(CElemeBaseAttrModel& holder, const CElemeBaseAttrModel& container);
    CElemeBaseAttrModel* MakeHolder(const CElemeBaseAttrModel& container);
    void PostRelayout(CElemeBaseAttrModel& holder);
    void Park(CElemeBaseAttrModel* holder);
    void Announce();

    CElementList holders_;
    CElementList* pageElements_ = nullptr;
    std::shared_ptr<CPageData> masterData_;
    CFontStyle font_;
    std::vector<CElemeBaseAttrModel*> containerClones_;
    bool mergePending_ = false;
    CPageSide* view_ = nullptr;
    std::map<std::wstring, CElemeBaseAttrModel*> parked_;
};
