#pragma once
// A lexer for the Oracle dialect of SQL. It splits a statement into its
// significant tokens; the whitespace and comments in front of each token are
// kept beside it ("lead"), so that joining lead + text of every token, plus
// the trailing trivia, gives back the input byte for byte.
#include <string>
#include <vector>

namespace db::sql {

enum class TokenType {
    Word,         // identifier or keyword: letters, digits, _ $ #
    QuotedIdent,  // "Quoted Name" (quotes included in text)
    String,       // 'text' (quotes included, '' inside kept doubled)
    Number,       // 12, 1.5, .5, 1e3
    Param,        // :name or :1
    Op,           // punctuation and operators: ( ) , ; . || <= >= <> != := => ...
    Expr,         // produced by the translator: a finished primary expression
};

struct Token {
    TokenType type = TokenType::Op;
    std::string text;  // as written (UTF-8)
    std::string lead;  // whitespace and comments before the token
    std::string upper; // Word: upper-case ASCII of text; empty otherwise
    // The Oracle text a token produced by the translator stands for; empty
    // for a token as written.
    std::string source;
    // Made by the translator around an operand (a conversion, a check): it
    // stands for no Oracle text, yet marks its expression as rewritten.
    bool synthetic = false;

    bool isWord(const char* w) const { return type == TokenType::Word && upper == w; }
    bool isOp(const char* o) const { return type == TokenType::Op && text == o; }
};

struct TokenList {
    std::vector<Token> tokens;
    std::string trailing;  // whitespace and comments after the last token
};

// Splits UTF-8 statement text into tokens. Throws db::DatabaseError for an
// unterminated string literal, quoted identifier or comment.
TokenList tokenize(const std::string& utf8);

// True when a lead (whitespace and comments) holds nothing but whitespace.
bool isBlank(const std::string& lead);

// A token made by the translator; `source` is the Oracle text it replaces.
Token makeToken(TokenType type, std::string text, std::string lead, std::string source = {});

// A name: a word or a quoted identifier.
bool isName(const Token& t);

// Words that never start an operand: a reserved word in front of '(' is no
// function call.
bool isReservedWord(const Token& t);

}  // namespace db::sql
