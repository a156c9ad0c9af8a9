#pragma once
#include <functional>
#include <string>

#include "canvas/CTextPos.h"

// One edit of the in-place text editor. Applying it replays the inverse
// edit and turns the record into its own inverse, so the same record serves
// undo and redo.
struct CTextUndoRecord {
    // Operation codes.
    static constexpr int kTyped = 0;
    static constexpr int kDeleteForward = 1;
    static constexpr int kEnter = 2;
    static constexpr int kBackspace = 3;
    static constexpr int kJoinBackward = 4;
    static constexpr int kDeleteSelection = 5;
    static constexpr int kPaste = 6;
    static constexpr int kRestoreForward = 7;
    static constexpr int kJoinForward = 8;
    static constexpr int kSplitForward = 9;

    using ApplyFunction = std::function<void(int operation, CTextUndoRecord& record)>;

    int operation = kTyped;
    ApplyFunction apply;
    std::wstring text;
    int operationToApply = 0;
    int paragraphEnd = -1;
    int caretColumn = 0;
    int caretLine = 0;
    int caretX = 0;
    CTextPos selectionStart;
    CTextPos selectionEnd;
    CTextPos anchor;

    // Applies the inverse of the operation and becomes that inverse.
    void Apply();
    // The code applied for an operation, and the code the record becomes.
    static int AppliedFor(int operation);
    static int InverseOf(int operation);
};
