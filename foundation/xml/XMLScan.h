// Character searches of the XML parser: the first of two or three characters in a range,
// sixteen bytes at a time (SSE2, the x86-64 baseline), never reading past the range. Internal
// to foundation/xml.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tamb::Strings::Detail {

// The first position in [p, end) holding one of the characters; end when none does.
template <char... Cs>
inline const char* FindAny(const char* p, const char* end) {
#if defined(__SSE2__)
    while (end - p >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i hit = _mm_setzero_si128();
        ((hit = _mm_or_si128(hit, _mm_cmpeq_epi8(block, _mm_set1_epi8(Cs)))), ...);
        const int mask = _mm_movemask_epi8(hit);
        if (mask != 0) {
            return p + __builtin_ctz(static_cast<unsigned>(mask));
        }
        p += 16;
    }
#endif
    for (; p < end; ++p) {
        if (((*p == Cs) || ...)) {
            return p;
        }
    }
    return end;
}

}  // namespace Tamb::Strings::Detail
