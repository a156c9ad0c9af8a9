#pragma once
#include "editors/style/CStyleHandle.h"

class CBaseActions;

// The style of one element: every aspect, each change an undo step of the
// page, the element laid out again or repainted and the page marked.
class CStyleModelHandle : public CStyleHandle {
public:
    const CFontStyle* GetFont() override;
    const CStyleTable* GetStyleRecord() override;
    const CBoxSides* GetPadding() override;
    const CBoxSides* GetMargin() override;
    const CBoxSides* GetPosition() override;
    const CFontStyle* GetParentFont() override;
    std::wstring GetScript() override;
    void SetFont(const CFontStyle* font) override;
    void ApplyFontChange(const std::wstring& oldName, int oldSize) override;
    void SetStyleRecord(const CStyleTable* style, std::unique_ptr<gfx::Bitmap>* loaded) override;
    void SetBorder(const CBorderStyle* border) override;
    void SetPadding(const CBoxSides* padding) override;
    void SetMargin(const CBoxSides* margin) override;
    bool IsPositioned() override;
    void SetPosition(const CBoxSides* position) override;
    void SetScript(const std::wstring& text) override;
    const CShadowStyle* GetShadow() override;
    void SetShadow(const CShadowStyle* shadow) override;
    const CRadiusStyle* GetBorderRadius() override;
    void SetBorderRadius(const CRadiusStyle* radius) override;
    const CTransformStyle* GetTransform() override;
    void SetTransform(const CTransformStyle* transform) override;

protected:
    void GetTargetSize(int* width, int* height) override;

private:
    bool IsBound() const { return view_ && element_; }
    // The element's style record, made (and handed to the draw object) for
    // an update that sets something; null otherwise when it has none.
    CStyleTable* StyleFor(bool updateSets);
    // The action the geometry engine handed back, pushed after its change.
    void PushEngineAction(std::unique_ptr<CBaseActions> action);
};
