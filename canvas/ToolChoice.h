#pragma once
// The record by which a canvas tool is chosen: made by whoever chooses the
// tool (the tool box, or the canvas itself with no sender) and handed
// through the notification hub to the active canvas, which owns it from
// then on. With no canvas to take it the hub deletes it.
#include "model/CHubRecord.h"
#include "platform/os/WinTypes.h"

#include <string>

class ToolChoice : public CHubRecord {
public:
    ToolChoice(int chosenTool, os::HWND chosenBy) : tool(chosenTool), sender(chosenBy) {}

    int tool = 0;
    os::HWND sender = nullptr;
    // Kept for the record's layout; neither side sets or reads them.
    int reserved = 0;
    std::wstring reservedText;
};
