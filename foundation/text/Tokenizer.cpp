/*
 * Turns text into a list of tokens in one pass from left to right. The constructor fills the
 * symbol table with the default punctuation, and AddSymbol extends it; symbols must be added
 * before Tokenize is called to be recognised. At each position Tokenize tries blanks, strings,
 * comments, line breaks, numbers, words and symbols in that order, and makes an Error token from
 * what is left. Comments and line breaks stay in the list until a caller removes them with the two
 * Remove methods.
 */
#include "foundation/text/Tokenizer.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "core/DebugOutput.h"

namespace Tamb {
namespace {

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// Besides ASCII letters, digits and the underscore, the German umlauts and sharp s count, as
// ISO-8859-1 bytes. The parameter must be unsigned, or these bytes would compare as negative
// numbers.
bool IsIdentifierChar(unsigned char c) {
    return c == '_' || IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           c == 0xE4 || c == 0xF6 || c == 0xFC || c == 0xC4 || c == 0xD6 || c == 0xDC || c == 0xDF;
}

bool IsBlank(unsigned char c) {
    return c == ' ' || c == '\t';
}

struct DefaultSymbol {
    const char* name;
    int id;
};

// The ids become token types. They end at 27, so the first symbol added by name alone to this
// table gets 28.
constexpr DefaultSymbol kDefaultSymbols[] = {
    {"(", 8},  {")", 9},  {"[", 10}, {"]", 11}, {"{", 12}, {"}", 13}, {":", 14},
    {".", 15}, {"+", 16}, {"-", 17}, {";", 18}, {",", 19}, {"*", 20}, {"/", 21},
    {"|", 22}, {"#", 23}, {"=", 24}, {"<", 25}, {">", 26}, {"!", 27},
};

// The standard conversion, kept inside int instead of overflowing on endless digit runs.
int IntegerValue(const std::string& digits) {
    // strtoll itself stops at the limits of long long, so the clamp sees a valid number:
    // "99999999999" becomes 2147483647.
    const long long v = std::strtoll(digits.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

}  // namespace

CToken::CToken(int type, std::string text, int value) : type_(type), text_(std::move(text)) {
    intValue_ = value;
}

CToken::CToken(int type, std::string text, double value) : type_(type), text_(std::move(text)) {
    decimalValue_ = value;
}

// Only the value that belongs to the type is copied; the other keeps its initial state.
CToken::CToken(const CToken& other) : type_(other.type_), text_(other.text_) {
    if (type_ == Integer) {
        intValue_ = other.intValue_;
    } else if (type_ == Decimal) {
        decimalValue_ = other.decimalValue_;
    }
}

CToken& CToken::operator=(const CToken& other) {
    if (this != &other) {
        type_ = other.type_;
        text_ = other.text_;
        // Unlike a new token, the target may hold an old value, so the one that does not fit the
        // new type is reset to zero.
        intValue_ = type_ == Integer ? other.intValue_ : 0;
        decimalValue_ = type_ == Decimal ? other.decimalValue_ : 0.0;
    }
    return *this;
}

CTokenizer::CTokenizer() {
    InitSymbols();
}

// Adding a known name raises its count and returns the existing id. A new name gets the highest id
// in the table plus one.
int CTokenizer::AddSymbol(const std::string& name) {
    const auto found = symbols_.find(name);
    if (found != symbols_.end()) {
        ++found->second.count_;
        return found->second.id_;
    }
    int highest = 0;
    for (const auto& [key, symbol] : symbols_) {
        highest = std::max(highest, symbol.id_);
    }
    symbols_.emplace(name, CSymbol(name, highest + 1));
    return highest + 1;
}

// For a known name the given id is ignored and the existing one returned, so callers should use
// the result. A new id is not compared with those already in use.
int CTokenizer::AddSymbol(int id, const std::string& name) {
    const auto found = symbols_.find(name);
    if (found != symbols_.end()) {
        ++found->second.count_;
        return found->second.id_;
    }
    symbols_.emplace(name, CSymbol(name, id));
    return id;
}

void CTokenizer::InitSymbols() {
    // Defaults are added only to an empty table, so a repeated call does not raise their counts.
    if (!symbols_.empty()) {
        return;
    }
    for (const DefaultSymbol& symbol : kDefaultSymbols) {
        AddSymbol(symbol.id, symbol.name);
    }
}

const CTokenizer::CSymbol* CTokenizer::FindSymbol(const std::string& name) const {
    const auto found = symbols_.find(name);
    return found == symbols_.end() ? nullptr : &found->second;
}

void CTokenizer::RemoveLineBreaks(TokenList& tokens) const {
    std::erase_if(tokens, [](const CToken& t) { return t.GetType() == CToken::LineBreak; });
}

void CTokenizer::RemoveComments(TokenList& tokens) const {
    std::erase_if(tokens, [](const CToken& t) { return t.GetType() == CToken::Comment; });
}

TokenList CTokenizer::Tokenize(const std::string& text) const {
    TokenList tokens;
    const std::size_t n = text.size();
    // Reads bytes as unsigned so that the character tests also work for values from 0x80 up.
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t p = 0;
    while (p < n) {
        const unsigned char c = at(p);
        if (IsBlank(c)) {
            ++p;
            continue;
        }
        if (c == '"') {
            std::string value;
            bool broken = false;
            ++p;
            // A closing quote or the end of the text ends the constant as a String; a line break
            // turns it into an Error token holding what was read so far.
            while (p < n) {
                const unsigned char d = at(p);
                if (d == '"') {
                    ++p;
                    break;
                }
                if (d == '\r' || d == '\n') {
                    DebugPrint("Tokenizer: Fehler! Zeilenumbruch innerhalb einer Konstanten!");
                    DebugPrint("\"%s\"...", value.c_str());
                    broken = true;
                    ++p;
                    break;
                }
                if (d == '\\' && escapes_) {
                    ++p;
                    if (p >= n) {
                        break;
                    }
                    const unsigned char e = at(p);
                    value.push_back(e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : char(e));
                    ++p;
                    continue;
                }
                value.push_back(static_cast<char>(d));
                ++p;
            }
            tokens.emplace_back(broken ? CToken::Error : CToken::String, std::move(value));
            continue;
        }
        // Comments must be tested before symbols, because "/" is a symbol of its own.
        if (c == '/' && p + 1 < n && text[p + 1] == '/') {
            const std::size_t end = text.find_first_of("\r\n", p);
            const std::size_t stop = end == std::string::npos ? n : end;
            tokens.emplace_back(CToken::Comment, text.substr(p, stop - p));
            // The line break is left in place, so it still gets its own token.
            p = stop;
            continue;
        }
        if (c == '/' && p + 1 < n && text[p + 1] == '*') {
            const std::size_t end = text.find("*/", p + 2);
            const std::size_t stop = end == std::string::npos ? n : end;
            tokens.emplace_back(CToken::Comment, text.substr(p, stop - p) + "*/");
            p = end == std::string::npos ? n : end + 2;
            continue;
        }
        if (c == '\r' || c == '\n') {
            // A "\r\n" pair counts as one break, and each kind of break gets the same token text.
            p += (c == '\r' && p + 1 < n && text[p + 1] == '\n') ? 2 : 1;
            tokens.emplace_back(CToken::LineBreak, "\n");
            continue;
        }
        if (IsDigit(c)) {
            const std::size_t start = p;
            bool point = false;
            // Takes all digits and points together: "1.2.3" is one Decimal with the value 1.2 and
            // its full text. A sign is not included, so "-5" gives the symbol "-" and the Integer
            // 5.
            while (p < n && (IsDigit(at(p)) || at(p) == '.')) {
                point = point || at(p) == '.';
                ++p;
            }
            std::string digits = text.substr(start, p - start);
            if (point) {
                // The value is computed before digits is moved into the token.
                const double value = std::strtod(digits.c_str(), nullptr);
                tokens.emplace_back(CToken::Decimal, std::move(digits), value);
            } else {
                const int value = IntegerValue(digits);
                tokens.emplace_back(CToken::Integer, std::move(digits), value);
            }
            continue;
        }
        if (IsIdentifierChar(c)) {
            const std::size_t start = p;
            while (p < n && IsIdentifierChar(at(p))) {
                ++p;
            }
            std::string word = text.substr(start, p - start);
            // Words are looked up whole, so a symbol such as "if" does not match the start of
            // "iffy".
            const auto symbol = symbols_.find(word);
            if (symbol != symbols_.end()) {
                tokens.emplace_back(symbol->second.Id(), std::move(word));
            } else {
                tokens.emplace_back(CToken::Identifier, std::move(word));
            }
            continue;
        }
        bool matched = false;
        for (const auto& [name, symbol] : symbols_) {
            // The first match in table order wins, which matters when one symbol begins with
            // another. An empty name would match everywhere without advancing p, and the loop
            // would not end.
            if (!name.empty() && text.compare(p, name.size(), name) == 0) {
                tokens.emplace_back(symbol.Id(), name);
                p += name.size();
                matched = true;
                break;
            }
        }
        if (!matched) {
            tokens.emplace_back(CToken::Error, std::string(1, static_cast<char>(c)));
            // Stepping over the unknown byte lets scanning go on after the Error token.
            ++p;
        }
    }
    return tokens;
}

}  // namespace Tamb
