#include "generate/CPHPWrite.h"

#include "model/helpers/FileHelpers.h"

namespace {

std::wstring SingleQuotedLiteral(const std::wstring& text)
{
    std::wstring literal = L"'";
    for (wchar_t ch : text) {
        if (ch == L'\\' || ch == L'\'')
            literal += L'\\';
        literal += ch;
    }
    return literal + L"'";
}

}

void CPHPWrite::WriteVersionScripts(std::int64_t version, std::wstring& versionFile, std::wstring& scriptFile)
{
    std::wstring folder = MakeVersionFolder(L"AppData");
    versionFile = folder + L"\\version.php";
    scriptFile = folder + L"\\" + std::to_wstring(static_cast<std::int32_t>(version)) + L".php";
}

void CPHPWrite::WriteNumberValueFile(const std::wstring& path, const std::wstring& value)
{
    WriteUtf8File(path, L"<?php return " + value + L";?>", false);
}

void CPHPWrite::WriteStringValueFile(const std::wstring& path, const std::wstring& value)
{
    WriteUtf8File(path, L"<?php return " + SingleQuotedLiteral(value) + L";?>", false);
}

std::wstring CPHPWrite::GetConcatOperator()
{
    return L".";
}

std::wstring CPHPWrite::QuoteString(const std::wstring& text)
{
    std::wstring literal = L"\"";
    for (wchar_t ch : text) {
        if (ch == L'\\' || ch == L'"' || ch == L'$')
            literal += L'\\';
        literal += ch;
    }
    return literal + L"\"";
}
