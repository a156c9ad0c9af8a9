#pragma once
// The typed face of the notification hub: what each id carries, as a type.
// A sender calls AppServices().Notify<id>(payload) (CAppServices.h), which
// compiles only with that id's payload type and turns it into the hub's
// untyped pointer here; the hub decodes the pointer once, by the same
// table, before any receiver sees it.
//
// An owned record travels as a std::unique_ptr: it is released into the
// untyped call only in NotifyPointer below, where the pointer becomes a
// CHubRecord*, and the hub takes it back into a std::unique_ptr at once, so
// a record nobody keeps is freed by whichever hub gets it.
#include "model/CHubRecord.h"
#include "model/NotifyIds.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class CElemeBaseAttrModel;
class CPageView;
class ToolChoice;
struct PageRenamedNotice;
struct ScriptEventRecord;
struct ServerEventRecord;

enum class NotifyPayloadKind {
    None,
    Element,      // CElemeBaseAttrModel*
    ElementList,  // a list, or null for the view's own selection
    View,         // the page's CPageView*
    Text,         // a name, an id or a path; the receivers get a copy
    HeldText,     // a text the sender keeps alive: it is posted, not sent
    Value,        // an integer
    ServerEvent,  // a server event, lent for the call
    ScriptEvent,  // a script event, lent for the call
    PageRename,   // a page file's old and new path, lent for the call
    DragRecord,   // owned: what is dragged onto the canvas
    ToolRecord,   // owned: the tool chosen for the canvas
};

namespace notify_payload {

using K = NotifyPayloadKind;

// Indexed by NotifyId.
constexpr NotifyPayloadKind kKinds[] = {
    /* kNotifyElementSelected */ K::Element,
    /* kNotifyLayerShowView */ K::View,
    /* kNotifyPageFileRemoved */ K::Text,
    /* kNotifyElementsInserted */ K::ElementList,
    /* kNotifyElementMoved */ K::ElementList,
    /* kNotifySelectionEmpty */ K::View,
    /* kNotifyElementsRemoved */ K::ElementList,
    /* kNotifyScrolledX */ K::Value,
    /* kNotifyScrolledY */ K::Value,
    /* kNotifyZoomChanged */ K::None,
    /* kNotifyTreeChanged */ K::None,
    /* kNotifyValueCommitted */ K::None,
    /* kNotifyElementRenamed */ K::Text,
    /* kNotifyFontChanged */ K::View,
    /* kNotifyNewFile */ K::None,
    /* kNotifyViewActivated */ K::View,
    /* kNotifyDragToCanvas */ K::DragRecord,
    /* kNotifyTemplateExported */ K::Text,
    /* kNotifyTemplateDeleted */ K::Text,
    /* kNotifyToolPicked */ K::ToolRecord,
    /* kNotifyInsertToolChanged */ K::Value,
    /* kNotifyPageSaved */ K::None,
    /* kNotifyServerEventAdded */ K::ServerEvent,
    /* kNotifyServerEventRemoved */ K::ServerEvent,
    /* kNotifyScriptEventAdded */ K::ScriptEvent,
    /* kNotifyScriptEventRemoved */ K::ScriptEvent,
    /* kNotifyPluginLoaded */ K::Text,
    /* kNotifyPluginUnloaded */ K::Text,
    /* kNotifyProjectSwitched */ K::None,
    /* kNotifyProjectOpening */ K::None,
    /* kNotifyPageMarked */ K::Text,
    /* kNotifyPageUnmarked */ K::Text,
    /* kNotifyElementStateChanged */ K::Element,
    /* kNotifyInputChildrenRebuilt */ K::ElementList,
    /* kNotifyElementRecreated */ K::Element,
    /* kNotifyPictureChanged */ K::None,
    /* kNotifyReserved */ K::None,
    /* kNotifyElementCreated */ K::Element,
    /* kNotifyUnrouted */ K::None,
    /* kNotifyChildInserted */ K::Text,
    /* kNotifyCloseAllDocuments */ K::None,
    /* kNotifyRegenerate */ K::None,
    /* kNotifyProjectLoaded */ K::None,
    /* kNotifyToolBarValue */ K::HeldText,
    /* kNotifyTemplateReplaced */ K::Text,
    /* kNotifyTemplateLoaded */ K::Text,
    /* kNotifyPageRenamed */ K::PageRename,
};
static_assert(std::size(kKinds) == std::size_t(kNotifyIdCount), "one payload kind per hub id");

template <NotifyPayloadKind kind>
struct TypeOf;
template <> struct TypeOf<K::None> { using Type = void; };
template <> struct TypeOf<K::Element> { using Type = CElemeBaseAttrModel*; };
template <> struct TypeOf<K::ElementList> { using Type = const std::vector<CElemeBaseAttrModel*>*; };
template <> struct TypeOf<K::View> { using Type = CPageView*; };
template <> struct TypeOf<K::Text> { using Type = const std::wstring&; };
template <> struct TypeOf<K::HeldText> { using Type = const std::wstring*; };
template <> struct TypeOf<K::Value> { using Type = std::intptr_t; };
template <> struct TypeOf<K::ServerEvent> { using Type = const ServerEventRecord&; };
template <> struct TypeOf<K::ScriptEvent> { using Type = const ScriptEventRecord&; };
template <> struct TypeOf<K::PageRename> { using Type = const PageRenamedNotice&; };
template <> struct TypeOf<K::DragRecord> { using Type = std::unique_ptr<CHubRecord>; };
template <> struct TypeOf<K::ToolRecord> { using Type = std::unique_ptr<ToolChoice>; };

}

// The payload kind of an id; None for an id outside the table.
constexpr NotifyPayloadKind NotifyPayloadKindOf(NotifyId id)
{
    if (id < 0 || id >= kNotifyIdCount)
        return NotifyPayloadKind::None;
    return notify_payload::kKinds[id];
}

// Whether the id's pointer is a CHubRecord* whose ownership passes with it.
constexpr bool NotifyCarriesRecord(NotifyId id)
{
    const NotifyPayloadKind kind = NotifyPayloadKindOf(id);
    return kind == NotifyPayloadKind::DragRecord || kind == NotifyPayloadKind::ToolRecord;
}

// The payload type of an id: what Notify<id> takes.
template <NotifyId id>
using NotifyPayload = typename notify_payload::TypeOf<NotifyPayloadKindOf(id)>::Type;

// The hub's untyped pointer for a payload. An owned record is released here,
// as its CHubRecord base, and nowhere else.
template <NotifyId id>
void* NotifyPointer(NotifyPayload<id> payload)
{
    constexpr NotifyPayloadKind kind = NotifyPayloadKindOf(id);
    if constexpr (kind == NotifyPayloadKind::Value) {
        return NotifyValue(payload);
    } else if constexpr (std::is_reference_v<NotifyPayload<id>>) {
        // Receivers get it as const again.
        return const_cast<void*>(static_cast<const void*>(&payload));
    } else if constexpr (kind == NotifyPayloadKind::DragRecord || kind == NotifyPayloadKind::ToolRecord) {
        CHubRecord* record = payload.release();
        return record;
    } else {
        return const_cast<void*>(static_cast<const void*>(payload));
    }
}
