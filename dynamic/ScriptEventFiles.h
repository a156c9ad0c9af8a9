#pragma once
// The site files a JavaScript event needs, shown to the user as one text
// with a path a line ("%s;\r\n"), and the rules the event dialogs share.
// Stored paths are relative to the site folder, begin with "/", use "/"
// and are lower case.
#include <string>

struct ScriptEventRecord;

// Stylesheets, then scripts, then (withImages) pictures, a line each.
std::wstring FormatReferencedFiles(const ScriptEventRecord& record, bool withImages);
// Empties the lists and fills them from the text: each line trimmed of
// white space, then of ";", "/" and "\" at both ends, lower-cased and
// sorted by its extension; ".js" and ".css" always, the picture kinds only
// withImages; any other line is dropped. A path given twice is kept twice.
void ParseReferencedFiles(const std::wstring& text, ScriptEventRecord& record, bool withImages);
// The line that adds a picked file (site-relative, "\" or "/") to the
// text, or empty when the text holds that path already (ignoring case).
std::wstring ReferencedFileLine(const std::wstring& text, const std::wstring& relativePath);
// What the library's add/edit dialog compares: referenced files ignoring
// case, the texts trimmed with case.
bool IsSameLibraryEvent(const ScriptEventRecord& a, const ScriptEventRecord& b);
// "<site>/plugin/<id>" for the maker's page of an imported event, or
// empty when the site is not an http(s) address or the id is not 32
// hexadecimal digits: nothing from a package may choose what is opened.
std::wstring PluginPageAddress(const std::wstring& site, const std::wstring& id);
