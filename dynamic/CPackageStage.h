#pragma once
// A package unpacked into a staging folder of its own below the data
// folder's "$Tmp", where it is checked before anything else is touched: the
// package size and the header id are checked, the payload goes through the
// package caps and must hold nothing but the one folder named after the id.
// A caller that accepts what the stage holds either copies from it or swaps
// it into place; the stage goes when the object goes, whatever happened.
#include <cstdint>
#include <string>

enum class PackageUnpack {
    Unpacked,
    NotPackage,
    Damaged,
    DiskRefused,  // the stage could not be written: DiskError() tells why
};

class CPackageStage {
public:
    CPackageStage() = default;
    ~CPackageStage();
    CPackageStage(const CPackageStage&) = delete;
    CPackageStage& operator=(const CPackageStage&) = delete;

    // Reads the header first. NotPackage: too large, no magic or no package
    // id; Damaged: the payload would not unpack as one id folder;
    // DiskRefused: the disk took no more (full, read-only, no permission).
    PackageUnpack Unpack(const std::wstring& packagePath);
    // With the header id and length already read from the package.
    PackageUnpack Unpack(const std::wstring& packagePath, const std::wstring& id, std::int32_t headerLength);

    // The errno of the disk call that refused the stage.
    int DiskError() const { return diskError_; }
    // The header id in lower case.
    const std::wstring& Id() const { return id_; }
    // The id folder inside the stage: what the package brings.
    const std::wstring& Folder() const { return folder_; }

    // Puts the staged folder at target: a folder already there is moved
    // aside first and deleted only once the new one is in place; when the
    // new one cannot be moved in, the old one is moved back. False leaves
    // target as it was.
    bool SwapInto(const std::wstring& target);

private:
    void Clear();
    PackageUnpack DiskRefused(int error);

    std::wstring stage_;
    std::wstring folder_;
    std::wstring id_;
    int diskError_ = 0;
};
