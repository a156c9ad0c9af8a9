#pragma once
// The two digests of a server event.
#include <string>

struct ServerEventRecord;

// MD5 of the event's code-relevant content into its signature (package
// installation recognises events by it).
void UpdateSignature(ServerEventRecord& event);
// MD5 of everything the event editor edits: equal digests mean no change.
std::wstring ServerEventDigest(const ServerEventRecord& event);
