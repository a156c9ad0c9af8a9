#pragma once
// Event packages (".exeqel") and template component packages (".exmqel")
// made with the program's own record writers in the layout the exporters
// write, for what no exporter makes: damaged, refused and hostile packages,
// and components whose look a picture fixes. Packages that round-trip come
// from the exporters themselves.
#include <filesystem>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "store/CDataTableInfo.h"
#include "store/ServerEventRecord.h"

namespace tavrotest {

using SourceMap = std::map<std::wstring, CDataTableInfo>;
using EventMap = std::map<std::wstring, ServerEventRecord>;

// The "news" data source (guid kNewsTableGuid) with its text column
// "title" and the given sign.
CDataTableInfo NewsSource(const std::wstring& sign = L"sign-news");
// A GET or LOAD event of class cls whose scripts declare the class and the
// public function, with a key made of the digit repeated 32 times.
ServerEventRecord PackagedEvent(const std::wstring& name, const std::wstring& cls, wchar_t keyDigit,
                                int method = EventMethod::Load);

// Writes an event package with "tC" sources and one event.
void WriteEventPackage(const std::filesystem::path& path, int kind, const SourceMap& sources,
                       const ServerEventRecord& event);

struct ComponentFixture {
    std::wstring id;             // header id and, by default, "g"
    std::wstring infoId;         // "g" when not empty
    std::wstring name;           // "n": the page file's name
    std::wstring title = L"新闻组件";
    std::wstring description = L"新闻列表";
    std::wstring author = L"作者";
    float version = 1.5f;
    int kind = 0;                // "sv"
    std::filesystem::path page;  // the page file packed as `name`, with a preview beside it
    std::string code = "<?php\nclass PluginsNewsTemplatePage {}\n";
    SourceMap sources;
    EventMap events;
    // Further files, relative to the component folder (folders made).
    std::map<std::filesystem::path, std::string> files;
};

// PNG bytes of a picture in one colour.
std::string PngBytes(int width, int height, std::uint32_t argb);
// A template page file with the page id, a list binding of id "b1" on the
// page and an element "e1" bound the same way, both with a sample row and
// both referencing the server event.
void WriteComponentPage(const std::filesystem::path& path, const std::wstring& pageId,
                        const std::wstring& eventName);

// The component folder "<work>/<id>" packed and wrapped into "<work>/<id>.exmqel".
std::filesystem::path WriteComponentPackage(const std::filesystem::path& work, const ComponentFixture& fixture);
// A stored (uncompressed) zip archive written byte by byte, for archives
// the packer never makes: entries outside the folder, links, absolute
// names, sizes that lie.
struct RawZipEntry {
    std::string name;
    std::string data;
    bool link = false;
    // The size the headers declare; the data's own size when 0.
    std::uint32_t declaredSize = 0;
};
void WriteZip(const std::filesystem::path& path, const std::vector<RawZipEntry>& entries);
// Wraps an archive already made into a package with that header id.
std::filesystem::path WrapPackage(const std::filesystem::path& archive, const std::wstring& headerId);

}
