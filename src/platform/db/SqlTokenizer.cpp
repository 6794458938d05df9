/*
 * Cuts Oracle SQL text into tokens in one left-to-right pass. tokenize collects whitespace and
 * comments in `lead` and hands them to the next token, or to `trailing` at the end, so none of the
 * input is dropped; unquoted words are altered, being stored in upper case. The first characters
 * select a token's kind, and a scan then finds the index just past its end. makeToken and the
 * predicates serve the stages that add tokens or classify them.
 */
#include "platform/db/SqlTokenizer.h"

#include <QString>

#include <unordered_set>

#include "platform/db/DatabaseError.h"

namespace db::sql {
namespace {

// Plain byte comparisons: unlike std::isspace they do not depend on the locale and accept a
// negative char.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Bytes of multi-byte UTF-8 sequences count as letters, so accented names
// stay one word.
bool isWordStart(char c) {
    // The cast matters where char is signed: byte 0xC3 would be negative there and fail the
    // comparison.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool isWordChar(char c) { return isWordStart(c) || isDigit(c) || c == '$' || c == '#'; }

std::string asciiUpper(const std::string& s);

// Upper case of an unquoted identifier: ASCII fast, full Unicode otherwise.
std::string identifierUpper(const std::string& s) {
    // A single non-ASCII byte sends the whole word through QString; the result may have another
    // byte length.
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).toUpper().toStdString();
    return asciiUpper(s);
}

std::string asciiUpper(const std::string& s) {
    std::string u = s;
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u;
}

// End of a quoted run starting at `start` (the opening quote); a doubled
// quote inside stands for one quote. Returns npos when it never closes.
std::size_t quotedEnd(const std::string& s, std::size_t start, char quote) {
    std::size_t i = start + 1;
    while (i < s.size()) {
        if (s[i] == quote) {
            // In 'it''s' the pair at index 3 is jumped over and the quote at 6 closes, so the
            // result is 7.
            if (i + 1 < s.size() && s[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return std::string::npos;
}

std::size_t numberEnd(const std::string& s, std::size_t i) {
    while (i < s.size() && isDigit(s[i])) ++i;
    // A dot followed by a second dot is left out: in 1..5 the number ends after the 1.
    if (i < s.size() && s[i] == '.' && !(i + 1 < s.size() && s[i + 1] == '.')) {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // Looks ahead with j and moves i only once a digit is found: 1e3 is one number, while 1em
        // ends after the 1.
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && isDigit(s[j])) {
            i = j;
            while (i < s.size() && isDigit(s[i])) ++i;
        }
    }
    return i;
}

const char* const kTwoCharOps[] = {"||", "<=", ">=", "<>", "!=", "^=", ":=", "=>", "**"};

}  // namespace

Token makeToken(TokenType type, std::string text, std::string lead, std::string source) {
    Token t;
    t.type = type;
    t.text = std::move(text);
    t.lead = std::move(lead);
    t.source = std::move(source);
    // Nothing is upper-cased here: a Word must be passed in upper case already, or isWord will not
    // match it.
    if (type == TokenType::Word) t.upper = t.text;
    return t;
}

// Reserved words pass too; callers that mind also ask isReservedWord.
bool isName(const Token& t) { return t.type == TokenType::Word || t.type == TokenType::QuotedIdent; }

bool isReservedWord(const Token& t) {
    // NULL is not listed, so code that looks for operands or aliases tests for it separately.
    static const std::unordered_set<std::string> words = {
        "ALL",       "AND",     "ANY",       "AS",        "ASC",      "BETWEEN", "BY",     "CASE",
        "CHECK",     "CONNECT", "CREATE",    "CROSS",     "DEFAULT",  "DELETE",  "DESC",   "DISTINCT",
        "DROP",      "ELSE",    "END",       "ESCAPE",    "EXCEPT",   "EXISTS",  "FETCH",  "FOR",
        "FROM",      "FULL",    "GROUP",     "HAVING",    "IN",       "INNER",   "INSERT", "INTERSECT",
        "INTO",      "IS",      "JOIN",      "LEFT",      "LIKE",     "LIMIT",   "MINUS",  "NATURAL",
        "NOT",       "NULLS",   "OFFSET",    "ON",        "OR",       "ORDER",   "OUTER",  "OVER",
        "PARTITION", "PRIOR",   "RETURNING", "RIGHT",     "SELECT",   "SET",     "SOME",   "START",
        "THEN",      "UNION",   "UNIQUE",    "UPDATE",    "USING",    "VALUES",  "WHEN",   "WHERE",
        "WITH",
    };
    // A quoted "ORDER" is a QuotedIdent and therefore an ordinary name.
    return t.type == TokenType::Word && words.count(t.upper) != 0;
}

bool isBlank(const std::string& lead) {
    for (char c : lead)
        if (!isSpace(c)) return false;
    return true;
}

TokenList tokenize(const std::string& s) {
    TokenList out;
    std::string lead;
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const char c = s[i];
        if (isSpace(c)) {
            lead += c;
            ++i;
            continue;
        }
        if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            // The newline stays outside the comment and is collected as whitespace in the next
            // round; without one the comment runs to the end of the text.
            const std::size_t e = s.find('\n', i);
            const std::size_t end = e == std::string::npos ? n : e;
            lead.append(s, i, end - i);
            i = end;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            const std::size_t e = s.find("*/", i + 2);
            if (e == std::string::npos) throw DatabaseError(std::string("unterminated comment in SQL text"));
            lead.append(s, i, e + 2 - i);
            i = e + 2;
            continue;
        }
        Token t;
        t.lead = std::move(lead);
        // A moved-from string has an unspecified value, so it is emptied before it collects again.
        lead.clear();
        // One character unless a branch below finds more; a single-character operator keeps this
        // value.
        std::size_t end = i + 1;
        if (c == '\'') {
            end = quotedEnd(s, i, '\'');
            if (end == std::string::npos) throw DatabaseError(std::string("unterminated string literal in SQL text"));
            t.type = TokenType::String;
        } else if (c == '"') {
            end = quotedEnd(s, i, '"');
            if (end == std::string::npos) throw DatabaseError(std::string("unterminated quoted identifier in SQL text"));
            t.type = TokenType::QuotedIdent;
        } else if (isWordStart(c)) {
            end = i + 1;
            while (end < n && isWordChar(s[end])) ++end;
            t.type = TokenType::Word;
        } else if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(s[i + 1]))) {
            end = numberEnd(s, i);
            t.type = TokenType::Number;
        } else if (c == ':' && i + 1 < n && isWordChar(s[i + 1])) {
            // The text := does not come here, because = is no word character; it is matched as an
            // operator below.
            end = i + 1;
            while (end < n && isWordChar(s[end])) ++end;
            t.type = TokenType::Param;
        } else {
            t.type = TokenType::Op;
            for (const char* op : kTwoCharOps)
                if (i + 1 < n && s[i] == op[0] && s[i + 1] == op[1]) end = i + 2;
        }
        t.text.assign(s, i, end - i);
        if (t.type == TokenType::Word) {
            // Unquoted names are upper case on the server, so result columns
            // read "NOME" however the statement spells them, and an accented
            // name matches whatever case it was written in.
            t.text = identifierUpper(t.text);
            t.upper = t.text;
        }
        out.tokens.push_back(std::move(t));
        i = end;
    }
    // Holds what followed the last token, or the whole text when there was no token.
    out.trailing = std::move(lead);
    return out;
}

}  // namespace db::sql
