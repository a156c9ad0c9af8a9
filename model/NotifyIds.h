#pragma once
// The ids of the application's notification hub (CTAVROSoftApp::Notify) and
// what each one carries in its pointer argument. Every sender names its id
// from here and sends through the typed Notify<id> (NotifyPayload.h, which
// holds the same conventions as types).
//
// Argument conventions of the untyped pointer underneath:
//   element       CElemeBaseAttrModel*
//   element list  std::vector<CElemeBaseAttrModel*>* or null (single-element
//                 senders pass a one-element list)
//   view          the page's CPageView*, passed as is (senders hold the
//                 canvas's view, never a CPageSide* base pointer)
//   text          const std::wstring* (a name, an id or a path); the hub
//                 copies it for the receivers
//   held text     const std::wstring* that the sender keeps alive
//   event         a ServerEventRecord* or ScriptEventRecord*, lent for the
//                 call
//   rename        a PageRenamedNotice*, lent for the call
//   record        a CHubRecord* whose ownership passes with the call: a
//                 receiver keeps it or the hub frees it
//   value         an integer carried in the pointer (NotifyValue)
//   none          ignored
#include <cstdint>

enum NotifyId : int {
    kNotifyElementSelected = 0,      // element
    kNotifyLayerShowView = 1,        // view
    kNotifyPageFileRemoved = 2,      // text: the page file's path
    kNotifyElementsInserted = 3,     // element list
    kNotifyElementMoved = 4,         // element list
    kNotifySelectionEmpty = 5,       // view
    kNotifyElementsRemoved = 6,      // element list
    kNotifyScrolledX = 7,            // value: offset
    kNotifyScrolledY = 8,            // value: offset
    kNotifyZoomChanged = 9,          // none
    kNotifyTreeChanged = 10,         // none
    kNotifyValueCommitted = 11,      // none
    kNotifyElementRenamed = 12,      // text: the element's id
    kNotifyFontChanged = 13,         // view
    kNotifyNewFile = 14,             // none
    kNotifyViewActivated = 15,       // view
    kNotifyDragToCanvas = 16,        // record
    kNotifyTemplateExported = 17,    // text: template name
    kNotifyTemplateDeleted = 18,     // text: template name
    kNotifyToolPicked = 19,          // record
    kNotifyInsertToolChanged = 20,   // value: tool kind, -1 none
    kNotifyPageSaved = 21,           // none
    kNotifyServerEventAdded = 22,    // event
    kNotifyServerEventRemoved = 23,  // event
    kNotifyScriptEventAdded = 24,    // event
    kNotifyScriptEventRemoved = 25,  // event
    kNotifyPluginLoaded = 26,        // text: plug-in name
    kNotifyPluginUnloaded = 27,      // text: plug-in name
    kNotifyProjectSwitched = 28,     // none
    kNotifyProjectOpening = 29,      // none
    kNotifyPageMarked = 30,          // text: page name
    kNotifyPageUnmarked = 31,        // text: page name
    kNotifyElementStateChanged = 32, // element
    kNotifyInputChildrenRebuilt = 33,// element list
    kNotifyElementRecreated = 34,    // element
    kNotifyPictureChanged = 35,      // none
    kNotifyReserved = 36,            // nobody sends or receives it
    kNotifyElementCreated = 37,      // element
    kNotifyUnrouted = 38,            // nobody receives it
    kNotifyChildInserted = 39,       // text: the parent's id
    kNotifyCloseAllDocuments = 40,   // none
    kNotifyRegenerate = 41,          // none
    kNotifyProjectLoaded = 42,       // none
    kNotifyToolBarValue = 43,        // held text, posted to the tool bar
    kNotifyTemplateReplaced = 44,    // text: template name
    kNotifyTemplateLoaded = 45,      // text: template name
    kNotifyPageRenamed = 46,         // rename: the page's old and new path
};

// Ids run from 0 to this count - 1; any other id is ignored.
constexpr int kNotifyIdCount = 47;

// The pointer argument of a value id.
inline void* NotifyValue(std::intptr_t value)
{
    return reinterpret_cast<void*>(value);
}
