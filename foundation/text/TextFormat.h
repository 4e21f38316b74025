// TextFormat: the engine's positional format language, used for the score display, generated
// names, database values and dates.
//
// Fields are "%n%" (argument n, counted from 1) with optional fill, width, decimals and hex:
// "%01:6%" is argument 1 zero-filled to width 6, "%1:-3%" keeps the last 3 characters, "%1:4x%"
// is 4 upper-case hex digits, "%1:0:2%" a float with two (truncated) decimals, "%%" a '%'.
// A field naming a missing argument outputs nothing.
//
//     TextFormat("SCORE %01:6%").Add(123).Render()  ->  "SCORE 000123"
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Tamb::Strings {

template <class CharT>
class BasicTextFormat {
public:
    using String = std::basic_string<CharT>;

    explicit BasicTextFormat(String format) : format_(std::move(format)) {}

    // Text arguments stay text.
    BasicTextFormat& Add(const String& text) {
        args_.emplace_back(text);
        return *this;
    }
    BasicTextFormat& Add(const CharT* text) {
        args_.emplace_back(text != nullptr ? String(text) : String());
        return *this;
    }
    // Integers and bools become decimal text at once.
    template <std::integral T>
    BasicTextFormat& Add(T value) {
        if constexpr (std::same_as<T, bool>) {
            args_.emplace_back(String(1, value ? CharT('1') : CharT('0')));
        } else if constexpr (std::is_signed_v<T>) {
            args_.emplace_back(Decimal(static_cast<long long>(value), false));
        } else {
            args_.emplace_back(Decimal(static_cast<long long>(value), true));
        }
        return *this;
    }
    // Floating-point arguments are kept as numbers.
    template <std::floating_point T>
    BasicTextFormat& Add(T value) {
        args_.emplace_back(static_cast<double>(value));
        return *this;
    }
    template <class T>
    BasicTextFormat& operator<<(const T& value) {
        return Add(value);
    }

    String Render() const;

private:
    static String Decimal(long long value, bool asUnsigned);

    String format_;
    std::vector<std::variant<String, double>> args_;
};

using TextFormat = BasicTextFormat<char>;
using WTextFormat = BasicTextFormat<wchar_t>;

extern template class BasicTextFormat<char>;
extern template class BasicTextFormat<wchar_t>;

// Renders a format with the given arguments in one call.
template <class... Args>
std::string FormatText(const std::string& format, const Args&... args) {
    TextFormat f(format);
    (f.Add(args), ...);
    return f.Render();
}

}  // namespace Tamb::Strings
