#pragma once
// The canvas's drop target: takes components dragged from the component
// panes (placed as template instances) and guides pulled from the rulers.
// Only drags the program started are taken: the data names the drag's kind
// and serial in the private format, the rest comes from the record held.
#include <cstdint>
#include <memory>
#include <string>

#include "canvas/CDragRecord.h"
#include "platform/os/DropTarget.h"

class CD2DImageHolder;
class CPageView;
class CWorkView;
struct CTemplateRecord;

class CUOleDropTarget : public os::DropTarget {
public:
    // Size of the block in the private format: kind, then drag serial.
    static constexpr std::size_t kBlockSize = 8;

    explicit CUOleDropTarget(CWorkView& canvas) : canvas_(canvas) {}

    // The private clipboard format "TAVROSoft".
    static os::UINT PrivateFormat();
    // The data a drag of this record with this serial carries.
    static std::string MakeBlock(int kind, std::uint32_t serial);

    // Frees the previous record; the next drag is this one's.
    void SetPayload(std::unique_ptr<CDragRecord> record, CPageView* view, std::uint32_t serial);
    const CDragRecord* GetRecord() const { return record_.get(); }
    // The project's component the record names, unless it is the page the
    // view edits: a template cannot go into itself.
    static CTemplateRecord* LookUpComponent(const CDragRecord& record, CPageView* view);
    int GetDragKind() const { return dragKind_; }

    os::DWORD DragEnter(const os::DataObject& data, os::DWORD keyState, os::POINT screen, os::DWORD allowed) override;
    os::DWORD DragOver(os::DWORD keyState, os::POINT screen, os::DWORD allowed) override;
    void DragLeave() override;
    os::DWORD Drop(const os::DataObject& data, os::DWORD keyState, os::POINT screen, os::DWORD allowed) override;

private:
    os::POINT ToClient(os::POINT screen) const;
    CTemplateRecord* FindComponent() const;
    void EnterSnapshot();
    // Repaints the picture at the last point and at the new one.
    void RepaintDragImage(os::POINT point);
    void RemoveDragImage();
    // The component's preview picture; null when it has none.
    std::shared_ptr<CD2DImageHolder> MakePicture() const;

    CWorkView& canvas_;
    int dragKind_ = -1;
    std::unique_ptr<CDragRecord> record_;
    CPageView* view_ = nullptr;
    CTemplateRecord* component_ = nullptr;
    std::shared_ptr<CD2DImageHolder> picture_;
    os::POINT lastPoint_{};
    std::uint32_t serial_ = 0;
};
