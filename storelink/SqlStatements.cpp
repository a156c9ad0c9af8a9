/*
 * Cuts a script into statements in one pass from left to right. Run looks at the current byte and
 * either ends a statement at a semicolon or skips a whole quoted part or comment, so semicolons
 * inside those never reach its test. content_ records whether the piece since start_ holds more
 * than spaces and comments, and EndStatement keeps the piece only if it does.
 */
#include "storelink/SqlStatements.h"

#include <cstring>

namespace {

bool IsSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\f' || ch == '\v';
}

// One pass over the script; `at` always points at the next unread byte.
class Splitter {
public:
    // Only a reference to the script is kept, so the script must outlive the splitter.
    Splitter(const std::string& script, bool backslashEscapes) : script_(script), backslash_(backslashEscapes) {}

    std::vector<std::string> Run()
    {
        while (at_ < script_.size()) {
            const char ch = script_[at_];
            if (ch == ';') {
                // Must come before at_ moves on, so that the semicolon stays out of the
                // statement's text.
                EndStatement();
                ++at_;
                start_ = at_;
            } else if (ch == '\'' || ch == '"' || ch == '`') {
                SkipQuoted(ch);
                content_ = true;
            } else if (StartsLineComment()) {
                SkipPast("\n");
            } else if (Next(ch, '/', '*')) {
                at_ += 2;
                SkipPast("*/");
            } else {
                content_ = content_ || !IsSpace(ch);
                ++at_;
            }
        }
        // The last statement needs no semicolon.
        EndStatement();
        return std::move(statements_);
    }

private:
    bool Next(char ch, char first, char second) const
    {
        return ch == first && at_ + 1 < script_.size() && script_[at_ + 1] == second;
    }

    // "#", and "--" followed by a space or the end, as MySQL reads them.
    bool StartsLineComment() const
    {
        const char ch = script_[at_];
        if (ch == '#')
            return true;
        // The space rule keeps "5--1" an expression: it is 5 minus -1, not a comment.
        return Next(ch, '-', '-') && (at_ + 2 == script_.size() || IsSpace(script_[at_ + 2]));
    }

    void SkipPast(const char* end)
    {
        // A comment that is never closed runs to the end of the script.
        const std::size_t found = script_.find(end, at_);
        at_ = found == std::string::npos ? script_.size() : found + std::strlen(end);
    }

    // A doubled quote stays inside; so does a backslash-escaped one.
    void SkipQuoted(char quote)
    {
        ++at_;
        while (at_ < script_.size()) {
            const char ch = script_[at_];
            // Inside backquotes a backslash is an ordinary character, so it must not hide the
            // closing quote.
            if (backslash_ && quote != '`' && ch == '\\') {
                at_ += 2;
            } else if (ch == quote) {
                if (at_ + 1 < script_.size() && script_[at_ + 1] == quote) {
                    at_ += 2;
                } else {
                    ++at_;
                    return;
                }
            } else {
                ++at_;
            }
        }
        // Reached when the quote is never closed; a backslash as the last byte would otherwise
        // leave at_ one past the end.
        at_ = script_.size();
    }

    void EndStatement()
    {
        if (content_) {
            std::size_t begin = start_;
            std::size_t end = std::min(at_, script_.size());
            while (begin < end && IsSpace(script_[begin]))
                ++begin;
            while (end > begin && IsSpace(script_[end - 1]))
                --end;
            statements_.push_back(script_.substr(begin, end - begin));
        }
        // Cleared for the next piece, so ";;" adds no empty statement.
        content_ = false;
    }

    const std::string& script_;
    const bool backslash_;
    std::size_t at_ = 0;
    std::size_t start_ = 0;
    bool content_ = false;
    std::vector<std::string> statements_;
};

}

std::vector<std::string> SplitSqlStatements(const std::string& script, bool backslashEscapes)
{
    return Splitter(script, backslashEscapes).Run();
}
