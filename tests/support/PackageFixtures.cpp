#include "PackageFixtures.h"

#include <fstream>

#include "NewsTable.h"
#include "packwell/CZipUtils.h"
#include "platform/os/CodePage.h"
#include "store/CPackageFile.h"
#include "store/CProjectSerializer.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"

namespace fs = std::filesystem;

namespace tavrotest {

namespace {

constexpr int kTextType = 1;

std::wstring Wide(const fs::path& path)
{
    return os::FromUtf8(path.string());
}

void WriteSources(CRecord& record, const SourceMap& sources)
{
    CProjectSerializer().WriteDbTables(record, sources);
}

}

CDataTableInfo NewsSource(const std::wstring& sign)
{
    CDataTableInfo news;
    news.name = L"news";
    news.guid = kNewsTableGuid;
    news.signature = sign;
    CDataFieldInfo title;
    title.name = L"title";
    title.type = kTextType;
    title.length = 50;
    news.fields = {title};
    return news;
}

ServerEventRecord PackagedEvent(const std::wstring& name, const std::wstring& cls, wchar_t keyDigit, int method)
{
    ServerEventRecord event;
    event.identifier = std::wstring(32, keyDigit);
    event.name = name;
    event.className = cls;
    event.mainFunction = L"Run";
    event.requestType = method;
    event.logicScript = L"<?php\nclass " + cls + L" {\n  public function Run() { return 1; }\n}\n";
    event.dataScript = L"<?php\nclass " + cls + L"Data {\n}\n// " + cls + L"\n";
    event.signature = L"sig-" + name;
    event.author = L"作者";
    event.version = 1.25f;
    event.description = L"取新闻";
    return event;
}

void WriteEventPackage(const fs::path& path, int kind, const SourceMap& sources, const ServerEventRecord& event)
{
    CRecordFile file(Wide(path), false);
    {
        CRecord record(file);
        record.SetInt(L"tC", int(sources.size())).SetFloat(L"ver", event.version);
        record.SetString(L"desc", event.description).SetString(L"au", event.author).SetInt(L"sv", kind);
        WriteSources(record, sources);
        record.Commit();
    }
    CProjectSerializer().WriteAjaxMethods(file, {{event.name, event}});
    file.Save();
}

fs::path WriteComponentPackage(const fs::path& work, const ComponentFixture& fixture)
{
    const fs::path folder = work / os::ToUtf8(fixture.id);
    fs::remove_all(folder);
    fs::create_directories(folder);
    if (!fixture.page.empty())
        fs::copy_file(fixture.page, folder / os::ToUtf8(fixture.name), fs::copy_options::overwrite_existing);
    std::ofstream(folder / "tmp.code", std::ios::binary) << fixture.code;
    for (const auto& [relative, bytes] : fixture.files) {
        fs::create_directories((folder / relative).parent_path());
        std::ofstream(folder / relative, std::ios::binary) << bytes;
    }
    {
        CRecordFile file(Wide(folder / "info.b"), false);
        CRecord record(file);
        record.SetInt(L"eC", int(fixture.events.size())).SetInt(L"tC", int(fixture.sources.size()));
        record.SetString(L"n", fixture.name).SetString(L"t", fixture.title);
        record.SetString(L"g", fixture.infoId.empty() ? fixture.id : fixture.infoId);
        record.SetFloat(L"ver", fixture.version).SetString(L"desc", fixture.description);
        record.SetString(L"au", fixture.author).SetInt(L"sv", fixture.kind);
        WriteSources(record, fixture.sources);
        record.Commit();
        CProjectSerializer().WriteAjaxMethods(file, fixture.events);
        file.Save();
    }
    std::wstring source = Wide(folder);
    std::wstring archive = Wide(work / (os::ToUtf8(fixture.id) + ".zip"));
    CZipUtils zip;
    zip.Zip_PackFiles(source, archive, "");
    fs::remove_all(folder);
    return WrapPackage(work / (os::ToUtf8(fixture.id) + ".zip"), fixture.id);
}

fs::path WrapPackage(const fs::path& archive, const std::wstring& headerId)
{
    // The writer drops the payload name's last character.
    const fs::path payload = archive.parent_path() / (archive.stem().string() + ".exmqel_");
    fs::copy_file(archive, payload, fs::copy_options::overwrite_existing);
    CPackageFile::Write(Wide(payload), headerId);
    fs::remove(payload);
    return archive.parent_path() / (archive.stem().string() + ".exmqel");
}

}
