// CTokenizer: splits a line or a block of text into tokens: identifiers and keywords, integer
// and decimal numbers, quoted string constants with escapes, operator symbols, comments and
// line breaks. It keeps a table of symbols (operators and keywords) with numeric ids; a token's
// type is one of the fixed kinds below or the id of the symbol it matched. The console registers
// its command words as keywords. Tokenizing never fails as a whole: what cannot be read becomes
// an error token for the caller to judge.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace Tamb {

class CToken {
public:
    enum Type : int {
        None = 0,
        Identifier = 1,
        Integer = 2,
        Decimal = 3,
        String = 4,
        Error = 5,
        LineBreak = 6,
        Comment = 7,
        FirstSymbol = 8,  // registered symbols (operators, keywords) have ids from here on
    };

    CToken() = default;
    CToken(int type, std::string text) : type_(type), text_(std::move(text)) {}
    CToken(int type, std::string text, int value);
    CToken(int type, std::string text, double value);
    // The value is copied only for numbers.
    CToken(const CToken& other);
    CToken& operator=(const CToken& other);
    virtual ~CToken() = default;

    int GetType() const { return type_; }
    const std::string& Text() const { return text_; }
    // The value of an integer token (type 2), else 0.
    int IntValue() const { return type_ == Integer ? intValue_ : 0; }
    // The value of a decimal token (type 3), else 0.
    double DecimalValue() const { return type_ == Decimal ? decimalValue_ : 0.0; }

private:
    int type_ = None;
    std::string text_;
    int intValue_ = 0;
    double decimalValue_ = 0.0;
};

using TokenList = std::vector<CToken>;

class CTokenizer {
public:
    class CSymbol {
    public:
        CSymbol(std::string name, int id) : name_(std::move(name)), id_(id) {}
        virtual ~CSymbol() = default;
        const std::string& Name() const { return name_; }
        int Id() const { return id_; }
        int Count() const { return count_; }

    private:
        friend class CTokenizer;
        std::string name_;
        int id_ = 0;
        int count_ = 1;
    };

    CTokenizer();
    CTokenizer(const CTokenizer&) = default;
    CTokenizer& operator=(const CTokenizer&) = default;
    virtual ~CTokenizer() = default;

    // A known name counts once more and keeps its id; a new one gets the highest id plus one.
    virtual int AddSymbol(const std::string& name);
    virtual TokenList Tokenize(const std::string& text) const;
    virtual void RemoveLineBreaks(TokenList& tokens) const;
    virtual void RemoveComments(TokenList& tokens) const;
    // A known name counts once more and keeps its id; a new one gets the given id.
    virtual int AddSymbol(int id, const std::string& name);
    // Enters the default operators (ids 8 to 27) into an empty table.
    virtual void InitSymbols();

    // Whether backslash escapes in string constants are resolved (on after construction).
    void SetEscapes(bool on) { escapes_ = on; }
    bool Escapes() const { return escapes_; }
    // The symbol of that name, or none.
    const CSymbol* FindSymbol(const std::string& name) const;
    std::size_t SymbolCount() const { return symbols_.size(); }

private:
    std::map<std::string, CSymbol> symbols_;  // ordered by name, byte-wise
    bool escapes_ = true;
};

}  // namespace Tamb
