/*
 * Checks how CTokenizer splits text into CToken objects and how its symbol table gives chosen
 * words a type number of their own. Describe turns a token list into one line of "type:text"
 * pairs, which the tables compare. Built-in kinds, punctuation and added symbols share one range
 * of numbers, so the expected ids depend on the order in which symbols are added.
 */
#include "foundation/text/Tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/foundation/io/DebugCapture.h"

namespace {

using Tamb::CToken;
using Tamb::CTokenizer;

// Tokens as "type:text" joined by spaces.
std::string Describe(const Tamb::TokenList& tokens) {
    std::string out;
    for (const CToken& t : tokens) {
        if (!out.empty()) {
            out += ' ';
        }
        out += std::to_string(t.GetType()) + ":" + t.Text();
    }
    return out;
}

TEST(TokenizerTest, TokenKinds) {
    CTokenizer tokenizer;
    // New ids start at 28, and the table below counts on "set" having this one.
    EXPECT_EQ(tokenizer.AddSymbol("set"), 28);
    EXPECT_EQ(tokenizer.AddSymbol("<="), 29);
    struct Case {
        const char* text;
        const char* tokens;
    };
    const Case cases[] = {
        {"set x = 12", "28:set 1:x 24:= 2:12"},
        {"a.b", "1:a 15:. 1:b"},
        {"1.5", "3:1.5"},
        {"1.2.3", "3:1.2.3"},
        {"-5", "17:- 2:5"},
        {"$", "5:$"},
        {"a<=b", "1:a 25:< 24:= 1:b"},
        {"x // note\n", "1:x 7:// note 6:\n"},
        {"a /* b */ c", "1:a 7:/* b */ 1:c"},
        {"a /* open", "1:a 7:/* open*/"},
        {"a\r\nb\rc\n", "1:a 6:\n 1:b 6:\n 1:c 6:\n"},
        {"\xE4\xDF_1 9x", "1:\xE4\xDF_1 2:9 1:x"},
        {"\"open", "4:open"},
        {"\tsettle set", "1:settle 28:set"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(tokenizer.Tokenize(c.text)), c.tokens) << c.text;
    }
    const auto numbers = tokenizer.Tokenize("12 1.2.3 99999999999");
    ASSERT_EQ(numbers.size(), 3u);
    EXPECT_EQ(numbers[0].IntValue(), 12);
    // "1.2.3" stays one token with its full text, but its value stops at the second point.
    EXPECT_DOUBLE_EQ(numbers[1].DecimalValue(), 1.2);
    EXPECT_EQ(numbers[2].IntValue(), 2147483647) << "clamped, not overflowed";
}

TEST(TokenizerTest, StringConstantsAndEscapes) {
    FoundationTest::DebugCapture capture;
    CTokenizer tokenizer;
    // The tokenizer sees "a\"b\n\q" in quotes: the escaped quote does not end the constant, \n
    // becomes a line break, and the unknown \q loses its backslash.
    auto tokens = tokenizer.Tokenize("\"a\\\"b\\n\\q\"");
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].GetType(), CToken::String);
    EXPECT_EQ(tokens[0].Text(), "a\"b\nq");
    tokens = tokenizer.Tokenize("\"end\\");
    EXPECT_EQ(tokens[0].Text(), "end") << "a backslash at the very end is dropped";

    tokenizer.SetEscapes(false);
    tokens = tokenizer.Tokenize("\"a\\nb\"");
    EXPECT_EQ(tokens[0].Text(), "a\\nb");

    capture.Take();
    // A line break ends the constant as an error token of type 5 and is used up with it. With CR
    // LF only the CR is used up, so the LF still gives a token of its own.
    EXPECT_EQ(Describe(tokenizer.Tokenize("\"abc\nx")), "5:abc 1:x");
    EXPECT_EQ(capture.TakeJoined(),
              "Tokenizer: Fehler! Zeilenumbruch innerhalb einer Konstanten!|\"abc\"...");
    EXPECT_EQ(Describe(tokenizer.Tokenize("\"abc\r\nx")), "5:abc 6:\n 1:x");
}

TEST(TokenizerTest, SymbolTableAndFilters) {
    CTokenizer tokenizer;
    const std::size_t before = tokenizer.SymbolCount();
    EXPECT_EQ(before, 20u);
    EXPECT_EQ(tokenizer.AddSymbol("quit"), 28);
    EXPECT_EQ(tokenizer.AddSymbol("quit"), 28);
    EXPECT_EQ(tokenizer.SymbolCount(), before + 1);
    // Adding a name again creates no second entry but raises the count of the existing one.
    EXPECT_EQ(tokenizer.FindSymbol("quit")->Count(), 2);
    EXPECT_EQ(tokenizer.AddSymbol(100, "help"), 100);
    // Numbering goes on from the highest id in use, here the 100 chosen by hand.
    EXPECT_EQ(tokenizer.AddSymbol("next"), 101);
    EXPECT_EQ(tokenizer.AddSymbol(5, "("), 8) << "a known name keeps its id";

    CTokenizer copy = tokenizer;
    EXPECT_EQ(copy.Tokenize("help")[0].GetType(), 100);

    auto tokens = tokenizer.Tokenize("a // c\nb /* d */");
    // Both filters change the list in place. The line break after the comment is a separate token
    // and stays until the second call.
    tokenizer.RemoveComments(tokens);
    EXPECT_EQ(Describe(tokens), "1:a 6:\n 1:b");
    tokenizer.RemoveLineBreaks(tokens);
    EXPECT_EQ(Describe(tokens), "1:a 1:b");
}

TEST(TokenizerTest, TokenCopiesKeepValuesOnlyForNumbers) {
    const CToken integer(CToken::Integer, "5", 5);
    const CToken copy = integer;
    EXPECT_EQ(copy.IntValue(), 5);
    CToken other(CToken::Identifier, "x", 9);
    // The 9 was passed in, but a token that is not a number does not keep a value.
    EXPECT_EQ(other.IntValue(), 0);
    other = CToken(CToken::Decimal, "2.5", 2.5);
    EXPECT_DOUBLE_EQ(other.DecimalValue(), 2.5);
}

}  // namespace
