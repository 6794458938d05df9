#pragma once
// The size a column's declared type promises: VARCHAR2(n), CHAR(n) and their
// kin hold at most n characters; NUMBER(p,s) holds at most p-s digits before
// the decimal point once rounded to s decimals. Shared by the engine, which
// refuses what does not fit, and the data access layer, which tells the edits.
#include <string_view>

namespace suite {

struct DeclaredSize {
    enum class Kind { None, Text, Number };
    Kind kind = Kind::None;
    int length = 0;     // Text: characters
    int precision = 0;  // Number: significant digits
    int scale = 0;      // Number: digits after the decimal point

    bool isText() const { return kind == Kind::Text; }
    bool isNumber() const { return kind == Kind::Number; }
    // Number: the smallest magnitude that no longer fits, rounding included
    // (NUMBER(5,2): 999.995).
    double numberLimit() const;
    // Number: the most digits a user can type before the decimal point.
    int integerDigits() const { return precision - scale; }
};

// The size of a declared type ("VARCHAR2(500)", "number(12, 2)",
// "VARCHAR2(20 CHAR)"); Kind::None for a type without one (NUMBER, DATE,
// BLOB, an unknown or empty text).
DeclaredSize parseDeclaredSize(std::string_view declaredType);

}  // namespace suite
