/*
 * Writes a minidump of the crashed process to an open file, using static tables and raw system
 * calls instead of the heap. PrepareMinidumpWriter has to run before a crash, to collect the
 * kernel release and the processor count. WriteMinidump then takes the stack pointer from the
 * crash context, lets ReadMaps fill the module table and find the stack, and works out the offsets
 * before the first byte, since the file is written strictly forward. The computed layout and the
 * order of writes must agree byte for byte. The tables are shared, so only one dump may be written
 * at a time.
 */
#include "platform/os/MinidumpWriter.h"

#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace os {

namespace {

constexpr std::size_t kMaxModules = 512;
constexpr std::size_t kMaxPath = 255;
constexpr std::uint64_t kRedZone = 128;
constexpr std::uint64_t kMaxStackBytes = 256 * 1024;
constexpr std::uint64_t kGuardReach = 1024 * 1024;
constexpr std::uint32_t kStreamCount = 5;
constexpr std::uint32_t kHeaderSize = 32;
constexpr std::uint32_t kDirectoryEntrySize = 12;
constexpr std::uint32_t kMemoryDescriptorSize = 16;
constexpr std::uint32_t kContextFlagsAmd64Full = 0x0010000F;

struct Module {
    std::uint64_t base;
    std::uint64_t end;
    std::size_t nameLength;
    char name[kMaxPath + 1];
};

// The path points into ReadMaps' line buffer and holds only until the next line is read. In the
// mapping kept for the stack, readable also tells that one was found.
struct Mapping {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::uint64_t offset = 0;
    bool readable = false;
    const char* path = nullptr;
};

// Everything lives here: a crash may come from a corrupted heap.
Module modules[kMaxModules];
std::size_t moduleCount;
char release[128];
std::uint8_t processors = 1;

long SysWrite(int fd, const void* data, std::size_t size)
{
    return syscall(SYS_write, fd, data, size);
}

// Buffered output with the running file offset.
class Output {
public:
    explicit Output(int fd) : fd_(fd) {}
    std::uint32_t Offset() const { return offset_; }
    bool Ok() const { return ok_; }

    void Bytes(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        while (size > 0) {
            std::size_t room = sizeof buffer_ - used_;
            std::size_t take = size < room ? size : room;
            std::memcpy(buffer_ + used_, bytes, take);
            used_ += take;
            bytes += take;
            size -= take;
            // Counts what was handed in, not what reached the file, so after a failed write the
            // padding sums still come out right.
            offset_ += std::uint32_t(take);
            if (used_ == sizeof buffer_)
                Flush();
        }
    }
    void U8(std::uint8_t v) { Bytes(&v, 1); }
    void U16(std::uint16_t v) { Bytes(&v, 2); }
    void U32(std::uint32_t v) { Bytes(&v, 4); }
    void U64(std::uint64_t v) { Bytes(&v, 8); }
    void Zeros(std::size_t count)
    {
        static const std::uint8_t zeros[64] = {};
        while (count > 0) {
            std::size_t take = count < sizeof zeros ? count : sizeof zeros;
            Bytes(zeros, take);
            count -= take;
        }
    }
    // Memory of this process straight to the file: the kernel reads it, so
    // no instrumented copy touches stack red zones.
    void Memory(std::uint64_t address, std::uint64_t size)
    {
        // Bytes still buffered belong before this memory, which goes around the buffer.
        Flush();
        const auto* from = reinterpret_cast<const std::uint8_t*>(address);
        std::uint64_t left = size;
        while (left > 0 && ok_) {
            long written = SysWrite(fd_, from, left);
            if (written <= 0) {
                // Unreadable after all: keep the layout with zeros.
                static const std::uint8_t zeros[4096] = {};
                while (left > 0 && ok_) {
                    std::uint64_t take = left < sizeof zeros ? left : sizeof zeros;
                    ok_ = SysWrite(fd_, zeros, take) == long(take);
                    left -= take;
                }
                break;
            }
            from += written;
            left -= std::uint64_t(written);
        }
        offset_ += std::uint32_t(size);
    }
    void Flush()
    {
        std::size_t done = 0;
        while (done < used_) {
            long written = SysWrite(fd_, buffer_ + done, used_ - done);
            if (written <= 0) {
                ok_ = false;
                break;
            }
            done += std::size_t(written);
        }
        // Emptied even after a failure: with used_ left at the buffer size, Bytes would have no
        // room and loop forever. Ok() reports the loss.
        used_ = 0;
    }

private:
    int fd_;
    // This sits on the stack of whoever writes the dump, so a signal stack needs room for these 8
    // KiB besides its frames.
    std::uint8_t buffer_[8192];
    std::size_t used_ = 0;
    std::uint32_t offset_ = 0;
    bool ok_ = true;
};

// Reads lower-case digits, as /proc/self/maps prints them, and leaves p on the first other
// character. False when there was no digit.
bool ParseHex(const char*& p, std::uint64_t& value)
{
    value = 0;
    const char* start = p;
    for (;; ++p) {
        char c = *p;
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            break;
        value = value * 16 + std::uint64_t(digit);
    }
    return p != start;
}

void SkipField(const char*& p)
{
    while (*p && *p != ' ')
        ++p;
    while (*p == ' ')
        ++p;
}

// "start-end perms offset dev inode path"
bool ParseMapping(const char* line, Mapping& mapping)
{
    const char* p = line;
    if (!ParseHex(p, mapping.start) || *p++ != '-' || !ParseHex(p, mapping.end) || *p++ != ' ')
        return false;
    mapping.readable = *p == 'r';
    SkipField(p);
    if (!ParseHex(p, mapping.offset))
        return false;
    // ParseHex stopped on the blank before the device, so the first call only steps over that
    // blank; the next two pass the device and the inode.
    SkipField(p);
    SkipField(p);
    SkipField(p);
    mapping.path = p;
    return true;
}

void AddToModules(const Mapping& mapping)
{
    if (mapping.path[0] != '/')
        return;
    std::size_t length = std::strlen(mapping.path);
    if (length > kMaxPath)
        length = kMaxPath;
    // A file is mapped in several pieces, listed one after the other: 0x1000-0x2000 at offset 0
    // and then 0x2000-0x5000 of the same path become one module from 0x1000 to 0x5000. This comes
    // before the limit check, so a full table still lets its last module grow.
    if (moduleCount > 0) {
        Module& last = modules[moduleCount - 1];
        if (last.nameLength == length && std::memcmp(last.name, mapping.path, length) == 0
            && mapping.start >= last.end - 1) {
            last.end = mapping.end;
            return;
        }
    }
    // A new module must start at offset 0, so that base is where the start of the file is mapped.
    if (mapping.offset != 0 || moduleCount == kMaxModules)
        return;
    Module& module = modules[moduleCount++];
    module.base = mapping.start;
    module.end = mapping.end;
    module.nameLength = length;
    std::memcpy(module.name, mapping.path, length);
    module.name[length] = 0;
}

// Reads the modules and the readable mapping that holds the stack pointer.
void ReadMaps(std::uint64_t stackPointer, Mapping& stack)
{
    moduleCount = 0;
    int fd = int(syscall(SYS_openat, AT_FDCWD, "/proc/self/maps", O_RDONLY | O_CLOEXEC));
    if (fd < 0)
        return;
    static char chunk[4096];
    static char line[kMaxPath + 128];
    std::size_t lineLength = 0;
    long got = 0;
    while ((got = syscall(SYS_read, fd, chunk, sizeof chunk)) > 0) {
        for (long i = 0; i < got; ++i) {
            if (chunk[i] != '\n') {
                if (lineLength + 1 < sizeof line)
                    line[lineLength++] = chunk[i];
                continue;
            }
            line[lineLength] = 0;
            lineLength = 0;
            Mapping mapping;
            if (!ParseMapping(line, mapping))
                continue;
            AddToModules(mapping);
            // The first readable mapping from the stack pointer up: the one
            // that holds it, or after an overflow (the pointer in the guard
            // gap) the stack just above.
            if (!stack.readable && mapping.readable && stackPointer < mapping.end
                && (stackPointer >= mapping.start || mapping.start - stackPointer <= kGuardReach))
                stack = {mapping.start, mapping.end, 0, true, nullptr};
        }
    }
    syscall(SYS_close, fd);
}

// UTF-8 to the format's UTF-16 string: byte length, units, terminator.
std::uint32_t StringSize(const char* text, std::size_t length)
{
    // Continuation bytes add nothing, and a four-byte character needs a surrogate pair. "aé" has 2
    // units: 4 + 4 + 2 = 10 bytes. WriteMinidump places the later parts by this size, so it has to
    // match what WriteString puts out.
    std::uint32_t units = 0;
    for (std::size_t i = 0; i < length; ++i) {
        auto byte = std::uint8_t(text[i]);
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1;
    }
    return 4 + units * 2 + 2;
}

void WriteString(Output& out, const char* text, std::size_t length)
{
    out.U32(StringSize(text, length) - 6);
    for (std::size_t i = 0; i < length;) {
        auto byte = std::uint8_t(text[i]);
        std::uint32_t code = byte;
        // The lead byte gives the number of continuation bytes, and the mask keeps its payload:
        // 0xC3 0xA9 has extra 1, so 0xC3 & 0x1F = 3, and 3 << 6 | 0x29 = 0xE9.
        int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
        if (extra)
            code = byte & (0x3F >> extra);
        ++i;
        for (int k = 0; k < extra && i < length && (std::uint8_t(text[i]) & 0xC0) == 0x80; ++k, ++i)
            code = (code << 6) | (std::uint8_t(text[i]) & 0x3F);
        if (code >= 0x10000) {
            // Split into a surrogate pair: 0x1F600 leaves 0xF600, which gives 0xD83D and 0xDE00.
            code -= 0x10000;
            out.U16(std::uint16_t(0xD800 + (code >> 10)));
            out.U16(std::uint16_t(0xDC00 + (code & 0x3FF)));
        } else {
            out.U16(std::uint16_t(code));
        }
    }
    out.U16(0);
}

std::uint64_t StackPointer(const CrashContext& crash)
{
#if defined(__x86_64__)
    if (crash.context)
        return std::uint64_t(crash.context->uc_mcontext.gregs[REG_RSP]);
#endif
    return 0;
}

std::uint64_t InstructionPointer(const CrashContext& crash)
{
#if defined(__x86_64__)
    if (crash.context)
        return std::uint64_t(crash.context->uc_mcontext.gregs[REG_RIP]);
#endif
    return 0;
}

void WriteContext(Output& out, const CrashContext& crash)
{
    // Without a context the block goes out all zero but at full size, so the offsets behind it
    // hold.
    std::uint8_t context[minidump::kContextAmd64Size] = {};
#if defined(__x86_64__)
    auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(context + at, &v, 2); };
    auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(context + at, &v, 4); };
    auto put64 = [&](std::size_t at, std::uint64_t v) { std::memcpy(context + at, &v, 8); };
    if (crash.context) {
        const greg_t* r = crash.context->uc_mcontext.gregs;
        put32(0x30, kContextFlagsAmd64Full);
        // The kernel packs cs, gs and fs into one slot, 16 bits each from the bottom, while the
        // record keeps fs before gs.
        auto segments = std::uint64_t(r[REG_CSGSFS]);
        put16(0x38, std::uint16_t(segments));
        put16(0x3E, std::uint16_t(segments >> 32));
        put16(0x40, std::uint16_t(segments >> 16));
        put32(0x44, std::uint32_t(r[REG_EFL]));
        // The record's register order differs from that of gregs, hence the table. Its 17 values
        // of 8 bytes from 0x78 end at 0x100, where the floating-point area starts.
        const int order[] = {REG_RAX, REG_RCX, REG_RDX, REG_RBX, REG_RSP, REG_RBP, REG_RSI, REG_RDI,
                             REG_R8,  REG_R9,  REG_R10, REG_R11, REG_R12, REG_R13, REG_R14, REG_R15, REG_RIP};
        for (std::size_t i = 0; i < sizeof order / sizeof order[0]; ++i)
            put64(0x78 + i * 8, std::uint64_t(r[order[i]]));
        if (const auto* fp = crash.context->uc_mcontext.fpregs) {
            put32(0x34, fp->mxcsr);
            std::memcpy(context + 0x100, fp, 512);
        }
    }
#endif
    out.Bytes(context, sizeof context);
}

std::uint32_t Align4(std::uint32_t value)
{
    return (value + 3) & ~3u;
}

}

void PrepareMinidumpWriter()
{
    struct utsname name {};
    if (uname(&name) == 0) {
        // One byte less than the array: the static buffer starts zeroed, so the text stays
        // terminated even when cut.
        std::strncpy(release, name.release, sizeof release - 1);
    }
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    // The count goes into one byte of the file, so it is held to 1..255; a failed sysconf gives -1
    // and so 1.
    processors = std::uint8_t(count < 1 ? 1 : count > 255 ? 255 : count);
}

bool WriteMinidump(int fd, const CrashContext& crash, std::uint32_t timeStamp)
{
    using namespace minidump;
    const std::uint64_t sp = StackPointer(crash);
    Mapping stackMapping;
    ReadMaps(sp, stackMapping);
    std::uint64_t stackStart = 0;
    std::uint64_t stackEnd = 0;
    if (stackMapping.readable) {
        // Starts 128 bytes below the pointer, where a leaf function may keep data on x86-64, but
        // not below the mapping: in 0x7000-0x9000, sp 0x7200 gives 0x7180 and 0x7010 gives 0x7000.
        // The second test catches sp - kRedZone wrapping around.
        stackStart = sp - kRedZone < stackMapping.start || sp < kRedZone ? stackMapping.start : sp - kRedZone;
        // The stack grows down, so the cut at 256 KiB drops the oldest frames and keeps the ones
        // nearest the crash.
        stackEnd = stackMapping.end - stackStart > kMaxStackBytes ? stackStart + kMaxStackBytes : stackMapping.end;
    }
    const std::size_t releaseLength = std::strlen(release);

    // The layout, in file order.
    const std::uint32_t directory = kHeaderSize;
    // Each offset builds on the part before: a header of 32 and five entries of 12 put the system
    // information at 92. A new stream needs its size here, a directory entry, a higher
    // kStreamCount and the same place in the writes below.
    const std::uint32_t systemInfo = directory + kStreamCount * kDirectoryEntrySize;
    const std::uint32_t versionText = systemInfo + kSystemInfoSize;
    const std::uint32_t exception = Align4(versionText + StringSize(release, releaseLength));
    const std::uint32_t context = exception + kExceptionStreamSize;
    const std::uint32_t threadList = context + kContextAmd64Size;
    const std::uint32_t threadListSize = 4 + kThreadSize;
    const std::uint32_t moduleList = threadList + threadListSize;
    const std::uint32_t moduleListSize = 4 + std::uint32_t(moduleCount) * kModuleSize;
    std::uint32_t names = moduleList + moduleListSize;
    std::uint32_t memoryList = names;
    // Each name is padded to 4 bytes; this sum must match nameAt and the padding in the write
    // loops.
    for (std::size_t i = 0; i < moduleCount; ++i)
        memoryList += Align4(StringSize(modules[i].name, modules[i].nameLength));
    const std::uint32_t memoryListSize = 4 + kMemoryDescriptorSize;
    const std::uint32_t stackBytes = memoryList + memoryListSize;
    const auto stackSize = std::uint32_t(stackEnd - stackStart);

    Output out(fd);
    out.U32(kSignature);
    out.U32(kVersion);
    out.U32(kStreamCount);
    out.U32(directory);
    out.U32(0);
    out.U32(timeStamp);
    out.U64(0);

    auto entry = [&](std::uint32_t type, std::uint32_t size, std::uint32_t rva) {
        out.U32(type);
        out.U32(size);
        out.U32(rva);
    };
    entry(kSystemInfoStream, kSystemInfoSize, systemInfo);
    entry(kExceptionStream, kExceptionStreamSize, exception);
    entry(kThreadListStream, threadListSize, threadList);
    entry(kModuleListStream, moduleListSize, moduleList);
    entry(kMemoryListStream, memoryListSize, memoryList);

#if defined(__x86_64__)
    out.U16(kArchitectureAmd64);
#else
    out.U16(0xFFFF);
#endif
    out.U16(0);
    out.U16(0);
    out.U8(processors);
    out.U8(1);
    out.Zeros(12);
    out.U32(kPlatformLinux);
    out.U32(versionText);
    out.Zeros(2 + 2 + 24);
    WriteString(out, release, releaseLength);
    // Fills at most 3 bytes when the parts before it came out at their planned sizes.
    out.Zeros(exception - out.Offset());

    out.U32(std::uint32_t(crash.threadId));
    out.U32(0);
    out.U32(std::uint32_t(crash.signal));
    out.U32(std::uint32_t(crash.code));
    out.U64(0);
    out.U64(crash.address ? crash.address : InstructionPointer(crash));
    out.U32(0);
    out.U32(0);
    out.Zeros(15 * 8);
    out.U32(kContextAmd64Size);
    out.U32(context);

    WriteContext(out, crash);

    // Only the thread from the crash context is listed. It shares its register block with the
    // exception stream and its stack bytes with the memory list, so each is stored once.
    out.U32(1);
    out.U32(std::uint32_t(crash.threadId));
    out.Zeros(12);
    out.U64(0);
    out.U64(stackStart);
    out.U32(stackSize);
    out.U32(stackBytes);
    out.U32(kContextAmd64Size);
    out.U32(context);

    out.U32(std::uint32_t(moduleCount));
    std::uint32_t nameAt = names;
    for (std::size_t i = 0; i < moduleCount; ++i) {
        out.U64(modules[i].base);
        out.U32(std::uint32_t(modules[i].end - modules[i].base));
        out.U32(0);
        out.U32(0);
        out.U32(nameAt);
        out.Zeros(52 + 8 + 8 + 8 + 8);
        nameAt += Align4(StringSize(modules[i].name, modules[i].nameLength));
    }
    for (std::size_t i = 0; i < moduleCount; ++i) {
        std::uint32_t size = StringSize(modules[i].name, modules[i].nameLength);
        WriteString(out, modules[i].name, modules[i].nameLength);
        out.Zeros(Align4(size) - size);
    }

    // One range is listed even when no stack was found; it then has size 0 and no bytes follow.
    out.U32(1);
    out.U64(stackStart);
    out.U32(stackSize);
    out.U32(stackBytes);
    if (stackSize > 0)
        out.Memory(stackStart, stackSize);
    out.Flush();
    return out.Ok();
}

}
