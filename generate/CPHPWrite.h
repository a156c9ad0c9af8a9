#pragma once
#include "generate/CLanBaseWrite.h"

// The server-code writer of PHP projects.
class CPHPWrite : public CLanBaseWrite {
public:
    using CLanBaseWrite::CLanBaseWrite;

    void WriteVersionScripts(std::int64_t version, std::wstring& versionFile, std::wstring& scriptFile) override;
    // "<?php return VALUE;?>"; the value is a number.
    void WriteNumberValueFile(const std::wstring& path, const std::wstring& value) override;
    // The text as a single-quoted PHP literal, so that no character of it
    // (quotes, "$", "\") can end the literal or be expanded.
    void WriteStringValueFile(const std::wstring& path, const std::wstring& value) override;
    std::wstring GetConcatOperator() override;
    // A double-quoted literal with "\", the quote and "$" escaped, so no
    // text can end it or be expanded inside it.
    std::wstring QuoteString(const std::wstring& text) override;
};
