#pragma once
// Who wrote a page's recovery copy ("<page file>.recovery"): the record
// "<page file>.recovery.owner" beside it names the designer process. While
// that designer runs, the copy is its crash protection for a page it has
// open, so no other designer offers it or removes it. A copy whose writer
// has ended, or one without the record (written before the record
// existed), was left behind and is the user's to take back or let go. This
// process's own copy counts as left behind too: it opens only a page it no
// longer has open.
#include <string>

class CRecoveryCopyOwner {
public:
    // "<page file>.recovery".
    static std::wstring RecoveryPathOf(const std::wstring& pageFile);
    static std::wstring RecordPathOf(const std::wstring& pageFile);
    // Records this process as the writer of the page's copy; done before
    // the copy is written, so a copy is never newer than its record.
    static bool RecordThisProcess(const std::wstring& pageFile);
    // Another designer that still runs wrote the page's copy.
    static bool IsHeldElsewhere(const std::wstring& pageFile);
    // Removes the page's copy and its record, unless held elsewhere.
    static void Remove(const std::wstring& pageFile);
};
