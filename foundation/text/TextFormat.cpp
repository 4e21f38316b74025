/*
 * Expands positional fields in a format string. Render copies plain text, passes what stands
 * between two percent signs to ParseField, and looks up the argument it names. Text arguments,
 * which include integers already converted by Add, go to RenderText and floating-point ones to
 * RenderNumber; both use Fit for padding and cutting. Render changes no member, so it can be
 * repeated, also after more arguments have been added.
 */
#include "foundation/text/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/text/StringUtils.h"

namespace Tamb::Strings {
namespace {

// Widths and decimal counts beyond this are meaningless for text and would only let a broken
// format allocate without bound.
constexpr long long kMaxFieldNumber = 1 << 16;

// The parsed form of one field. Argument 0 stands for none given, and Render outputs nothing for
// it. A negative width means cut to that many characters.
struct Field {
    long long argument = 0;
    long long width = 0;
    long long decimals = 0;
    bool hex = false;
    bool hasFill = false;
    wchar_t fill = 0;
};

// Numbers fill argument, width and decimals in turn, with a colon closing each. In "01:6" the
// leading '0' becomes the fill, 1 the argument and 6 the width.
template <class CharT>
Field ParseField(std::basic_string_view<CharT> spec) {
    Field field;
    long long number = 0;
    bool minus = false;
    int slot = 0;
    auto store = [&] {
        const long long value = minus ? -number : number;
        if (slot == 0) {
            field.argument = value;
        } else if (slot == 1) {
            field.width = value;
        } else if (slot == 2) {
            field.decimals = value;
        }
        // Numbers after the third still advance the slot but are not stored.
        ++slot;
        number = 0;
        minus = false;
    };
    for (std::size_t k = 0; k < spec.size(); ++k) {
        const CharT c = spec[k];
        // A '0' counts as a digit only after the first position; in front it falls through to the
        // fill branch.
        if ((c >= CharT('1') && c <= CharT('9')) || (c == CharT('0') && k > 0)) {
            number = number * 10 + static_cast<long long>(c - CharT('0'));
            // Clamping after each digit keeps the number small enough that the next multiplication
            // cannot overflow.
            if (number > kMaxFieldNumber) {
                number = kMaxFieldNumber;
            }
        } else if (c == CharT('-')) {
            minus = true;
        } else if (c == CharT(':')) {
            store();
        } else if (c == CharT('x')) {
            // The fill must be the first character, and digits 1 to 9, '-', ':' and 'x' cannot be
            // one because earlier branches take them. Unknown characters further on are ignored.
            field.hex = true;
        } else if (k == 0) {
            field.hasFill = true;
            field.fill = static_cast<wchar_t>(c);
        }
    }
    // The last number has no colon after it, so it is stored here.
    store();
    return field;
}

template <class CharT>
std::basic_string<CharT> FromNarrow(const std::string& text) {
    return std::basic_string<CharT>(text.begin(), text.end());
}

// Padding and cutting shared by text and number fields.
template <class CharT>
void Fit(std::basic_string<CharT>& text, const Field& field, long long width, bool cut) {
    // The width must already be non-negative; callers pass the sign separately as cut. A fill pads
    // on the left, its absence pads with spaces on the right.
    const auto w = static_cast<std::size_t>(width);
    if (width > 0 && text.size() < w) {
        const std::size_t missing = w - text.size();
        if (field.hasFill) {
            const auto fill = static_cast<CharT>(field.fill);
            // Zeros go behind a minus sign: "-5" at width 4 becomes "-005".
            if (fill == CharT('0') && !text.empty() && text[0] == CharT('-')) {
                text.insert(1, missing, fill);
            } else {
                text.insert(0, missing, fill);
            }
        } else {
            text.append(missing, CharT(' '));
        }
    }
    // Cutting keeps the end of the text, so "12345" cut to 3 leaves "345".
    if (cut && text.size() > w) {
        text.erase(0, text.size() - w);
    }
}

template <class CharT>
std::basic_string<CharT> RenderText(std::basic_string<CharT> text, const Field& field) {
    long long width = field.width;
    const bool cut = width < 0;
    if (cut) {
        width = -width;
    }
    if (field.hex) {
        // The text is read back as a decimal number. ToHexText pads but does not shorten, so a
        // negative width is completed by Fit: 4660 with "%1:-2x%" becomes "1234" and then "34".
        const std::int64_t value = ToInt(std::basic_string_view<CharT>(text), 10);
        text = FromNarrow<CharT>(
            ToHexText(static_cast<std::uint64_t>(value), static_cast<int>(width)));
    }
    Fit(text, field, width, cut);
    return text;
}

// The exact decimal digits of a finite, non-negative whole double of any size: the value is a
// 53-bit integer times a power of two, multiplied out in base 10^9.
std::string WholeDigits(double whole) {
    // The limit lies just below 2^63, so the cast to a signed 64-bit integer is defined.
    if (whole < 9.2e18) {
        return ToDecimal(static_cast<std::int64_t>(whole));
    }
    int exponent = 0;
    // frexp returns a mantissa in [0.5, 1), and scaling it by 2^53 makes it a whole number without
    // loss. The value is then bits * 2^exponent, with the exponent still positive for numbers this
    // large.
    const double mantissa = std::frexp(whole, &exponent);
    auto bits = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    exponent -= 53;
    constexpr std::uint32_t kBase = 1000000000u;
    std::vector<std::uint32_t> limbs;  // least significant first
    while (bits != 0) {
        limbs.push_back(static_cast<std::uint32_t>(bits % kBase));
        bits /= kBase;
    }
    while (exponent > 0) {
        // A limb is below 2^30, so a shift of at most 28 bits plus the carry fits in 64 bits.
        const int shift = std::min(exponent, 28);
        exponent -= shift;
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs) {
            const std::uint64_t product = (static_cast<std::uint64_t>(limb) << shift) + carry;
            limb = static_cast<std::uint32_t>(product % kBase);
            carry = product / kBase;
        }
        while (carry != 0) {
            limbs.push_back(static_cast<std::uint32_t>(carry % kBase));
            carry /= kBase;
        }
    }
    std::string digits = std::to_string(limbs.back());
    for (std::size_t i = limbs.size() - 1; i-- > 0;) {
        const std::string part = std::to_string(limbs[i]);
        // Each limb below the top one stands for nine digits, so its leading zeros must be
        // restored: limbs 5 and 1 give "1000000005".
        digits.append(9 - part.size(), '0');
        digits += part;
    }
    return digits;
}

// The width applies to the whole part and its sign; decimals are added afterwards. 2.5 with
// "%01:3:2%" gives "002" and then "002.50". The hex flag has no effect on these arguments.
template <class CharT>
std::basic_string<CharT> RenderNumber(double value, const Field& field) {
    long long width = field.width;
    const bool cut = width < 0;
    if (cut) {
        width = -width;
    }
    if (std::isnan(value)) {
        value = 0.0;
    }
    // The sign is taken before truncation, so -0.5 with one decimal gives "-0.5", not "0.5".
    const bool negative = value < 0.0;
    const double magnitude = std::fabs(value);
    const double integer = std::trunc(magnitude);
    std::string digits = std::isinf(magnitude) ? std::string("inf") : WholeDigits(integer);
    if (negative) {
        digits.insert(digits.begin(), '-');
    }
    std::basic_string<CharT> text = FromNarrow<CharT>(digits);
    Fit(text, field, width, cut);
    if (field.decimals > 0) {
        text.push_back(CharT('.'));
        // Infinity minus infinity would be NaN, which cannot be converted to a digit, so its
        // decimals are zeros.
        double fraction = std::isinf(magnitude) ? 0.0 : magnitude - integer;
        for (long long i = 0; i < field.decimals; ++i) {
            fraction *= 10.0;
            // Digits are cut off, not rounded: 0.75 with one decimal shows 7.
            const int digit = static_cast<int>(fraction);
            text.push_back(static_cast<CharT>(CharT('0') + digit));
            fraction -= digit;
        }
    }
    return text;
}

}  // namespace

template <class CharT>
std::basic_string<CharT> BasicTextFormat<CharT>::Decimal(long long value, bool asUnsigned) {
    // Add passes unsigned values as long long; the cast restores them, so a value passed as -1
    // prints as 18446744073709551615.
    if (asUnsigned) {
        auto v = static_cast<unsigned long long>(value);
        std::string digits;
        do {
            digits.insert(digits.begin(), static_cast<char>('0' + v % 10));
            v /= 10;
        } while (v != 0);
        return FromNarrow<CharT>(digits);
    }
    return FromNarrow<CharT>(ToDecimal(value));
}

template <class CharT>
std::basic_string<CharT> BasicTextFormat<CharT>::Render() const {
    String out;
    out.reserve(format_.size());
    const std::size_t n = format_.size();
    std::size_t i = 0;
    while (i < n) {
        const CharT c = format_[i];
        if (c != CharT('%')) {
            out.push_back(c);
            ++i;
            continue;
        }
        const std::size_t close = format_.find(CharT('%'), i + 1);
        if (close == String::npos) {
            // Leaving the loop drops the rest of the format as well: "50% done" renders as "50".
            break;  // an unclosed field is dropped
        }
        const std::basic_string_view<CharT> spec(format_.data() + i + 1, close - i - 1);
        i = close + 1;
        if (spec.empty()) {
            out.push_back(CharT('%'));
            continue;
        }
        const Field field = ParseField(spec);
        // The sign is tested first, because a negative number cast to size_t would become huge.
        if (field.argument <= 0 || static_cast<std::size_t>(field.argument) > args_.size()) {
            continue;
        }
        const auto& arg = args_[static_cast<std::size_t>(field.argument - 1)];
        if (const auto* text = std::get_if<String>(&arg)) {
            out += RenderText<CharT>(*text, field);
        } else {
            out += RenderNumber<CharT>(std::get<double>(arg), field);
        }
    }
    return out;
}

// The member definitions are in this source file, so only the character types instantiated here
// can be linked.
template class BasicTextFormat<char>;
template class BasicTextFormat<wchar_t>;

}  // namespace Tamb::Strings
