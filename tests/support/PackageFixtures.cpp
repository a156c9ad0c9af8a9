/*
 * Builds package files for tests in two ways. Records go through the serializer into record files,
 * and for a component a folder of such files is zipped and then wrapped with its header id.
 * WriteZip instead emits the archive's bytes itself, so its headers can disagree with the data,
 * and its result can be wrapped the same way. Where a package has events, the main record is
 * committed before they are written, and the file is saved last.
 */
#include "PackageFixtures.h"

#include <fstream>

#include "NewsTable.h"
#include "StoreTestSupport.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageFile.h"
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
        // The count comes from the same map whose tables WriteSources puts into this record, so
        // the two agree.
        record.SetInt(L"tC", int(sources.size())).SetFloat(L"ver", event.version);
        record.SetString(L"desc", event.description).SetString(L"au", event.author).SetInt(L"sv", kind);
        WriteSources(record, sources);
        record.Commit();
    }
    CProjectSerializer().WriteAjaxMethods(file, {{event.name, event}});
    file.Save();
}

std::string PngBytes(int width, int height, std::uint32_t argb)
{
    gfx::Bitmap picture(width, height);
    picture.Fill(argb);
    const std::vector<uint8_t> bytes = gfx::ImageFile::Encode(picture, "image/png");
    return std::string(bytes.begin(), bytes.end());
}

void WriteComponentPage(const fs::path& path, const std::wstring& pageId, const std::wstring& eventName)
{
    CPageData page;
    page.guid = pageId;
    page.name = os::FromUtf8(path.filename().string());
    page.title = L"新闻";
    page.pageType = PageType::Template;
    CDataSourceBinding list;
    list.guid = L"b1";
    list.mode = BindingMode::List;
    list.script.tableName = L"news";
    list.sampleRows = {{{L"title", L"甲"}}};
    page.dataLists = {list};
    page.eventProperties1 = {{L"r1", eventName, eventName, {}}};
    std::unique_ptr<CElemeBaseAttrModel> element = storetest::MakeBareElement(L"e1");
    // The element gets its own copy of the binding, so page and element hold separate objects that
    // share the id b1.
    element->dataBinding = std::make_unique<CDataSourceBinding>(list);
    element->eventProperties = {{L"r2", eventName, eventName, {}}};
    CRecordFile file(Wide(path), false);
    CProjectSerializer writer;
    writer.WritePageHeader(file, page, 0, 1, 0, 0, 0);
    // One counter serves both the naming and the writing of the element, and the name is assigned
    // before WriteElement runs.
    CSerialCounter counter{0, L"_a"};
    element->AssignSerialName(counter);
    writer.WriteElement(file, element.get(), counter);
    writer.WritePageRows(file, {});
    const CProjectSerializer::GuideList guides;
    writer.WriteGuides(file, &guides);
    file.Save();
}

fs::path WriteComponentPackage(const fs::path& work, const ComponentFixture& fixture)
{
    const fs::path folder = work / os::ToUtf8(fixture.id);
    // Clears what an earlier call with the same id may have left, which would otherwise be packed
    // too.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // With no page given, neither the page file nor its preview is made, though the record below
    // still carries the name.
    if (!fixture.page.empty()) {
        const fs::path page = folder / os::ToUtf8(fixture.name);
        fs::copy_file(fixture.page, page, fs::copy_options::overwrite_existing);
        // The preview takes the page's name with the extension replaced, so a page list.x gets
        // list.png.
        std::ofstream(fs::path(page).replace_extension(".png"), std::ios::binary) << PngBytes(120, 60, 0xFF3366CC);
    }
    std::ofstream(folder / "tmp.code", std::ios::binary) << fixture.code;
    for (const auto& [relative, bytes] : fixture.files) {
        fs::create_directories((folder / relative).parent_path());
        std::ofstream(folder / relative, std::ios::binary) << bytes;
    }
    {
        // The block ends the record file's life, after its Save, before the folder is packed, so
        // the archive gets a finished info.b.
        CRecordFile file(Wide(folder / "info.b"), false);
        CRecord record(file);
        record.SetInt(L"eC", int(fixture.events.size())).SetInt(L"tC", int(fixture.sources.size()));
        record.SetString(L"n", fixture.name).SetString(L"t", fixture.title);
        // Setting infoId makes the id in the record differ from the header id, which is fixture.id
        // in either case.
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
    // Only the folder goes; the zip stays beside the finished package, since WrapPackage removes
    // just its own copy.
    fs::remove_all(folder);
    return WrapPackage(work / (os::ToUtf8(fixture.id) + ".zip"), fixture.id);
}

namespace {

// The CRC-32 that zip headers carry, worked out bit by bit from the low end. The register starts
// as all ones and is inverted at the end, so empty data gives 0.
std::uint32_t Crc32(const std::string& data)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : data) {
        crc ^= byte;
        // The negated low bit is a mask, all ones or zero, so the polynomial is applied only when
        // the bit shifted out was 1.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Appends the lowest bytes of the value, least significant first, as zip fields are stored: 20 in
// two bytes becomes 14 00 in hex. Higher bytes are dropped.
void Put(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

}

// Local headers and data go straight to out while the matching central records gather in central,
// which is appended after the last entry and followed by the end record.
void WriteZip(const fs::path& path, const std::vector<RawZipEntry>& entries)
{
    constexpr std::uint32_t kLinkMode = 0120777;
    constexpr std::uint32_t kFileMode = 0100644;
    // The high byte 3 names Unix as the maker, which tells a reader to take the attributes as a
    // Unix mode; the low byte 20 stands for zip version 2.0.
    constexpr std::uint32_t kMadeOnUnix = (3u << 8) | 20u;
    std::string out;
    std::string central;
    for (const RawZipEntry& entry : entries) {
        // Taken before the local header is appended, since the central record must point at that
        // header's first byte.
        const std::uint32_t offset = std::uint32_t(out.size());
        const std::uint32_t crc = Crc32(entry.data);
        const std::uint32_t size = std::uint32_t(entry.data.size());
        // A declared size of 0 means the true size, so an entry with data cannot be made to claim
        // that it is empty.
        const std::uint32_t declared = entry.declaredSize ? entry.declaredSize : size;
        // Both headers share these fields in this order; the central one adds the maker after the
        // signature and five more fields before the name.
        auto header = [&](std::string& to, bool centralRecord) {
            Put(to, centralRecord ? 0x02014b50u : 0x04034b50u, 4);
            if (centralRecord)
                Put(to, kMadeOnUnix, 2);
            Put(to, 20, 2);
            Put(to, 0, 2);  // flags
            Put(to, 0, 2);  // stored
            Put(to, 0, 4);  // time and date
            Put(to, crc, 4);
            // The compressed size stays true and only the uncompressed one can lie: 10 bytes
            // declared as 1000 give 10, then 1000. A reader can still step over the data to the
            // next header.
            Put(to, size, 4);
            Put(to, declared, 4);
            Put(to, std::uint32_t(entry.name.size()), 2);
            Put(to, 0, 2);
            if (centralRecord) {
                Put(to, 0, 2);  // comment
                Put(to, 0, 2);  // disk
                Put(to, 0, 2);  // internal attributes
                // The Unix mode sits in the upper 16 bits of the external attributes; its file
                // type bits are what mark an entry as a symbolic link.
                Put(to, (entry.link ? kLinkMode : kFileMode) << 16, 4);
                Put(to, offset, 4);
            }
            to += entry.name;
        };
        header(out, false);
        out += entry.data;
        header(central, true);
    }
    // Must be read before the central records are appended, while the size of out is still their
    // starting offset.
    const std::uint32_t centralOffset = std::uint32_t(out.size());
    out += central;
    Put(out, 0x06054b50u, 4);
    Put(out, 0, 4);
    // The first count is for this disk and the second for the whole archive, equal here as there
    // is one disk.
    Put(out, std::uint32_t(entries.size()), 2);
    Put(out, std::uint32_t(entries.size()), 2);
    Put(out, std::uint32_t(central.size()), 4);
    Put(out, centralOffset, 4);
    Put(out, 0, 2);
    std::ofstream(path, std::ios::binary) << out;
}

fs::path WrapPackage(const fs::path& archive, const std::wstring& headerId)
{
    // The writer drops the payload name's last character.
    const fs::path payload = archive.parent_path() / (archive.stem().string() + ".exmqel_");
    // Works on a renamed copy, so the caller's archive keeps its name and content.
    fs::copy_file(archive, payload, fs::copy_options::overwrite_existing);
    CPackageFile::Write(Wide(payload), headerId);
    fs::remove(payload);
    return archive.parent_path() / (archive.stem().string() + ".exmqel");
}

}
