#pragma once
#include <memory>
#include <string>

#include "editors/style/CStyleHandle.h"

struct CEventStyle;

// The style of one event state of an element (for example "onhover"): a
// record in the element's event map, made by the first change and owned by
// the map from then on. Changes are not undoable and lay nothing out.
class CStyleEventHandle : public CStyleHandle {
public:
    CStyleEventHandle();
    ~CStyleEventHandle() override;

    // The state's name and the element's record for it, or null.
    void SetEventState(const std::wstring& name, CEventStyle* record);
    // Puts a new record into the element's event map (or takes a dropped
    // one out) and marks the page.
    void CommitEventState();

    const CFontStyle* GetFont() override;
    const CStyleTable* GetStyleRecord() override;
    const CBoxSides* GetPadding() override;
    const CBoxSides* GetMargin() override;
    const CBoxSides* GetPosition() override;
    std::wstring GetScript() override;
    void SetFont(const CFontStyle* font) override;
    void SetStyleRecord(const CStyleTable* style, std::unique_ptr<gfx::Bitmap>* loaded) override;
    void SetBorder(const CBorderStyle* border) override;
    void SetPadding(const CBoxSides* padding) override;
    void SetMargin(const CBoxSides* margin) override;
    void SetPosition(const CBoxSides* position) override;
    void SetScript(const std::wstring& text) override;
    const CShadowStyle* GetShadow() override;
    void SetShadow(const CShadowStyle* shadow) override;
    const CRadiusStyle* GetBorderRadius() override;
    void SetBorderRadius(const CRadiusStyle* radius) override;
    const CTransformStyle* GetTransform() override;
    void SetTransform(const CTransformStyle* transform) override;

private:
    // The record every setter works on, made when the state has none; null
    // while the handle is unbound.
    CEventStyle* Record();
    // The record's style record, made for an update that sets something.
    CStyleTable* StyleFor(bool updateSets);
    void SetSides(std::unique_ptr<CBoxSides> CEventStyle::*block, const CBoxSides* sides);

    std::wstring eventName_;
    CEventStyle* record_ = nullptr;
    // A record made here until the event map takes it.
    std::unique_ptr<CEventStyle> made_;
};
