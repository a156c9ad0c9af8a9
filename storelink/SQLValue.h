#pragma once
#include <cstdint>
#include <string>
#include <variant>

// One field of a query result: NULL, a whole number, a floating number or
// text. Decimals, dates and everything else arrive as the server's text, so
// nothing is rounded on the way.
class SQLValue {
public:
    SQLValue() = default;
    explicit SQLValue(std::int64_t number) : value_(number) {}
    explicit SQLValue(double number) : value_(number) {}
    explicit SQLValue(std::wstring text) : value_(std::move(text)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    const std::int64_t* Integer() const { return std::get_if<std::int64_t>(&value_); }
    const double* Real() const { return std::get_if<double>(&value_); }
    const std::wstring* Text() const { return std::get_if<std::wstring>(&value_); }

    // Empty for NULL; numbers as the shortest text that reads back the same.
    std::wstring ToText() const;

    bool operator==(const SQLValue&) const = default;

private:
    std::variant<std::monostate, std::int64_t, double, std::wstring> value_;
};
