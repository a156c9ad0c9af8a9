#pragma once
// A hub notice's argument as its receivers get it: decoded once by the hub,
// by the id's payload kind (model/NotifyPayload.h), into the one field of
// that kind; a route step without the argument gets an empty one.
#include "canvas/ToolChoice.h"
#include "model/CHubRecord.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CElemeBaseAttrModel;
class CPageView;
struct PageRenamedNotice;
struct ScriptEventRecord;
struct ServerEventRecord;

struct HubArgument {
    CElemeBaseAttrModel* element = nullptr;
    // Null: the receivers take the view's selection.
    const std::vector<CElemeBaseAttrModel*>* elements = nullptr;
    CPageView* view = nullptr;
    // The hub's own copy of the sender's text.
    const std::wstring* text = nullptr;
    std::intptr_t value = 0;
    const ServerEventRecord* serverEvent = nullptr;
    const ScriptEventRecord* scriptEvent = nullptr;
    const PageRenamedNotice* pageRenamed = nullptr;
    // Owned records: a receiver that keeps one moves it out; the hub frees
    // what is left once every receiver had its turn.
    std::unique_ptr<CHubRecord> dragRecord;
    // A ToolChoice, held as the CHubRecord it was sent as until a receiver
    // takes it.
    std::unique_ptr<CHubRecord> toolRecord;

    std::unique_ptr<ToolChoice> TakeToolChoice()
    {
        return std::unique_ptr<ToolChoice>(static_cast<ToolChoice*>(toolRecord.release()));
    }
    // The pointer as a panel of the untyped face gets it (a text: the copy).
    void* untyped = nullptr;
};
