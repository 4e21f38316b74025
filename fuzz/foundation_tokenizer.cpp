// Tokenizes arbitrary text with a few keywords and longer operators registered.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/text/Tokenizer.h"

// One tokenizer, with its symbols registered once, serves every input, and its token list then
// passes through both removal filters.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Tamb::CTokenizer tokenizer = [] {
        Tamb::CTokenizer t;
        t.AddSymbol("set");
        t.AddSymbol("<=");
        t.AddSymbol("quit");
        return t;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The setting would carry over between inputs, so it is set on each run: even sizes turn
    // escapes on.
    tokenizer.SetEscapes(size % 2 == 0);
    Tamb::TokenList tokens = tokenizer.Tokenize(text);
    tokenizer.RemoveComments(tokens);
    tokenizer.RemoveLineBreaks(tokens);
    return 0;
}
