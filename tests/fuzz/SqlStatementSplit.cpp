// Splits arbitrary bytes as a SQL script, with and without backslash
// escapes: every statement is a piece of the script, in order, and none is
// empty.
#include "storelink/SqlStatements.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string script(reinterpret_cast<const char*>(data), size);
    for (const bool backslashEscapes : {false, true}) {
        std::size_t from = 0;
        for (const std::string& statement : SplitSqlStatements(script, backslashEscapes)) {
            if (statement.empty())
                std::abort();
            const std::size_t at = script.find(statement, from);
            if (at == std::string::npos)
                std::abort();
            from = at + statement.size();
        }
    }
    return 0;
}
