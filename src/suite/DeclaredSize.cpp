/*
 * Reads the size out of a column type's text and works out the limit a number must stay under. The
 * parser upper-cases the text, splits off the name before the bracket, then reads the numbers with
 * one shared cursor. Whatever it cannot read as a sized type comes back as a default DeclaredSize,
 * so callers check the kind first.
 */
#include "suite/DeclaredSize.h"

#include <cctype>
#include <cmath>
#include <string>

namespace suite {

namespace {

// Moves i past the number and the blanks around it, leaving it on the next character to check.
// Fails without a digit, and on zero unless zeroAllowed.
bool readInt(const std::string& s, std::size_t& i, int& out, bool zeroAllowed = false) {
    while (i < s.size() && s[i] == ' ') ++i;
    const std::size_t start = i;
    long v = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && v < 100000) v = v * 10 + (s[i++] - '0');
    while (i < s.size() && s[i] == ' ') ++i;
    out = static_cast<int>(v);
    return i > start && (v > 0 || zeroAllowed);
}

bool isOneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

}  // namespace

// Half a unit of the last decimal is taken off because rounding could add a digit: for NUMBER(4,1)
// the limit is 1000 - 0.05 = 999.95, which would round to 1000.0.
double DeclaredSize::numberLimit() const {
    return std::pow(10.0, precision - scale) - 0.5 * std::pow(10.0, -scale);
}

DeclaredSize parseDeclaredSize(std::string_view declaredType) {
    std::string t;
    for (char c : declaredType) t += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::size_t open = t.find('(');
    if (open == std::string::npos) return {};
    std::string name = t.substr(0, open);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());

    std::size_t i = open + 1;
    int first = 0;
    if (!readInt(t, i, first)) return {};
    DeclaredSize d;
    if (isOneOf(name, {"VARCHAR2", "NVARCHAR2", "VARCHAR", "CHAR", "NCHAR", "CHARACTER"})) {
        // "20 CHAR" and "20 BYTE" both count characters here: the suite's
        // texts are measured in characters, accents included.
        d.kind = DeclaredSize::Kind::Text;
        d.length = first;
        return d;
    }
    if (isOneOf(name, {"NUMBER", "NUMERIC", "DECIMAL"})) {
        int scale = 0;
        if (i < t.size() && t[i] == ',') {
            ++i;
            // A negative scale (rounding to tens) has no use in the suite.
            if (!readInt(t, i, scale, true)) return {};
        }
        // The bracket must close right after the last number, and a scale above the precision
        // would make integerDigits negative.
        if (i >= t.size() || t[i] != ')' || first > 38 || scale > first) return {};
        d.kind = DeclaredSize::Kind::Number;
        d.precision = first;
        d.scale = scale;
        return d;
    }
    return {};
}

}  // namespace suite
