#pragma once
#include <cstdint>
#include <string>

// One guide line of a page: its band in page units and its orientation.
class CPageAuxiliaryLineDraw {
public:
    static constexpr std::int32_t kHorizontal = 1;
    static constexpr std::int32_t kVertical = 2;

    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    // A new guide gets a fresh GUID text as its name; undo records find it
    // by that name.
    CPageAuxiliaryLineDraw();
    explicit CPageAuxiliaryLineDraw(std::wstring name) : name_(std::move(name)) {}

    const std::wstring& GetName() const { return name_; }

    std::int32_t GetOrientation() const { return orientation_; }
    void SetOrientation(std::int32_t orientation) { orientation_ = orientation; }
    // Position and size from a rectangle in whole page units.
    void SetRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);

private:
    std::wstring name_;
    std::int32_t orientation_ = kHorizontal;
};
