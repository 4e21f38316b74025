// Character searches of the XML parser: the first of a few characters in a range, sixteen bytes
// at a time (SSE2, the x86-64 baseline), never reading past the range. Internal to
// foundation/xml.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tamb::Strings::Detail {

// The first position in [p, end) holding one of the characters; end when none does. The last
// bytes of the range are read as the sixteen ending at end when those start at or after floor
// (the caller's buffer start); bytes before p are then read but never matched.
template <char... Cs>
inline const char* FindAny(const char* p, const char* end, const char* floor = nullptr) {
#if defined(__SSE2__)
    const auto matches = [](const char* at) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        __m128i hit = _mm_setzero_si128();
        ((hit = _mm_or_si128(hit, _mm_cmpeq_epi8(block, _mm_set1_epi8(Cs)))), ...);
        return static_cast<unsigned>(_mm_movemask_epi8(hit));
    };
    while (end - p >= 16) {
        const unsigned mask = matches(p);
        if (mask != 0) {
            return p + __builtin_ctz(mask);
        }
        p += 16;
    }
    if (p < end && floor != nullptr && end - floor >= 16) {
        const unsigned mask = matches(end - 16) >> (16 - (end - p));
        return mask != 0 ? p + __builtin_ctz(mask) : end;
    }
#else
    (void)floor;
#endif
    for (; p < end; ++p) {
        if (((*p == Cs) || ...)) {
            return p;
        }
    }
    return end;
}

}  // namespace Tamb::Strings::Detail
