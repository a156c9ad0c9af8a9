#pragma once
#include <map>

#include "editors/style/CStyleHandle.h"

// One shared font of a tag (by element kind code) and state, in the
// project's shared-font maps or in a page's. Only a page map in the normal
// state records undo steps; a shared map is written to the project file and
// every open page follows it, unless the file could not take the change.
class CStylePublicFontHandle : public CStyleHandle {
public:
    using FontMap = std::map<int, CFontStyle>;

    CStylePublicFontHandle();
    ~CStylePublicFontHandle() override;

    // A copy of the tag's font (none for null) and the state of the map:
    // normal (load) or hover, the project's or one page's.
    void SetPublicFont(const CFontStyle* font, int normalState, int shared);
    void SetFontKey(int key, FontMap* map);
    // Removes the key's font from the map; nothing when it has none.
    void DeletePublicFont();

    const CFontStyle* GetFont() override;
    void SetFont(const CFontStyle* font) override;

    // Clears the view's history, rebuilds its font table and repaints it,
    // laying its text out again when changed.
    void RefreshView(bool changed, CPageView* view, bool active);

private:
    bool IsUndoable() const { return shared_ == 0 && normal_ != 0; }
    // What follows a change of a shared map: the open views refresh (for the
    // normal state, or always with allStates).
    void RefreshAllViews(bool changed);
    // What follows a change of a page map in the normal state.
    void RefreshBoundPage(const std::wstring& oldName, int oldSize);
    // Puts the font (none removes it) under the key; a shared map is written
    // to the project file. False when that write failed and nothing changed.
    bool StoreInMap(const CFontStyle* font);
    bool HasChanged(const std::wstring& oldName, int oldSize) const;

    std::unique_ptr<CFontStyle> edited_;
    int shared_ = 0;
    int normal_ = 1;
    int key_ = 0;
    FontMap* map_ = nullptr;
};
