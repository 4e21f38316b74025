// Vector paths for the hottest pixel loops (SSE2, the x86-64 baseline): constant-alpha
// blending of 16- and 32-bit rows, colour-keyed row copies and short byte copies. Each gives
// exactly the result of the scalar rule it stands for; the callers finish the remainder of a
// row (the returned count of pixels done) with the scalar code. Without SSE2 every function
// does nothing and returns 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tamb::Graphic::Detail {

#if defined(__SSE2__)

// x / 255 per unsigned 16-bit lane, exact for every 16-bit x: (x * 0x8081) >> 23.
inline __m128i Div255Lanes(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// 32-bit pixels: colour bytes (a x s + (255 - a) x t) / 255, the target's fourth byte kept.
inline int BlendRow32(std::uint8_t* d, const std::uint8_t* s, int n, std::uint32_t a) {
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    const __m128i vna = _mm_set1_epi16(static_cast<short>(255 - a));
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
        const __m128i tv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * i));
        const __m128i lo =
            Div255Lanes(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, zero), va),
                                      _mm_mullo_epi16(_mm_unpacklo_epi8(tv, zero), vna)));
        const __m128i hi =
            Div255Lanes(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, zero), va),
                                      _mm_mullo_epi16(_mm_unpackhi_epi8(tv, zero), vna)));
        const __m128i mixed = _mm_packus_epi16(lo, hi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i),
                         _mm_or_si128(_mm_andnot_si128(alpha, mixed), _mm_and_si128(alpha, tv)));
    }
    return i;
}

// 16-bit pixels (555 or 565): each channel in its own width mixed as above.
template <int GreenBits>
inline int BlendRow16(std::uint8_t* d, const std::uint8_t* s, int n, std::uint32_t a) {
    constexpr int kRedShift = 5 + GreenBits;
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    const __m128i vna = _mm_set1_epi16(static_cast<short>(255 - a));
    const __m128i five = _mm_set1_epi16(31);
    const __m128i green = _mm_set1_epi16((1 << GreenBits) - 1);
    const auto mix = [&](__m128i x, __m128i y) {
        return Div255Lanes(_mm_add_epi16(_mm_mullo_epi16(x, va), _mm_mullo_epi16(y, vna)));
    };
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * i));
        const __m128i tv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 2 * i));
        const __m128i r = mix(_mm_and_si128(_mm_srli_epi16(sv, kRedShift), five),
                              _mm_and_si128(_mm_srli_epi16(tv, kRedShift), five));
        const __m128i g = mix(_mm_and_si128(_mm_srli_epi16(sv, 5), green),
                              _mm_and_si128(_mm_srli_epi16(tv, 5), green));
        const __m128i b = mix(_mm_and_si128(sv, five), _mm_and_si128(tv, five));
        const __m128i out =
            _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, kRedShift), _mm_slli_epi16(g, 5)), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 2 * i), out);
    }
    return i;
}

// Keyed copies: source pixels equal to key leave the target as it is. Blocks without a key
// pixel are stored without reading the target, blocks of key pixels are skipped. Rows of at
// least one block end with a block that overlaps the last one: copying a pixel twice gives the
// same result, so no scalar tail is needed (source and target must not overlap).
inline void StoreKeyed(std::uint8_t* d, __m128i sv, __m128i hole) {
    const int holes = _mm_movemask_epi8(hole);
    if (holes == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), sv);
    } else if (holes != 0xFFFF) {
        const __m128i tv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                         _mm_or_si128(_mm_and_si128(hole, tv), _mm_andnot_si128(hole, sv)));
    }
}

inline int CopyRowKeyed16Simd(std::uint8_t* d, const std::uint8_t* s, int n, std::uint16_t key) {
    if (n < 8) {
        return 0;
    }
    const __m128i k = _mm_set1_epi16(static_cast<short>(key));
    const auto block = [&](int i) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * i));
        StoreKeyed(d + 2 * i, sv, _mm_cmpeq_epi16(sv, k));
    };
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        block(i);
    }
    if (i < n) {
        block(n - 8);
    }
    return n;
}

inline int CopyRowKeyed32Simd(std::uint8_t* d, const std::uint8_t* s, int n, std::uint32_t key) {
    if (n < 4) {
        return 0;
    }
    const __m128i k = _mm_set1_epi32(static_cast<int>(key));
    const auto block = [&](int i) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
        StoreKeyed(d + 4 * i, sv, _mm_cmpeq_epi32(sv, k));
    };
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        block(i);
    }
    if (i < n) {
        block(n - 4);
    }
    return n;
}

// Fills n 32-bit words (n16 16-bit words, below) with one value; returns the count done.
inline int FillWords32(std::uint8_t* d, int n, std::uint32_t v) {
    const __m128i value = _mm_set1_epi32(static_cast<int>(v));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), value);
    }
    return i;
}

inline int FillWords16(std::uint8_t* d, int n, std::uint16_t v) {
    const __m128i value = _mm_set1_epi16(static_cast<short>(v));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 2 * i), value);
    }
    return i;
}

#else

inline int FillWords32(std::uint8_t*, int, std::uint32_t) {
    return 0;
}
inline int FillWords16(std::uint8_t*, int, std::uint16_t) {
    return 0;
}
inline int BlendRow32(std::uint8_t*, const std::uint8_t*, int, std::uint32_t) {
    return 0;
}
template <int GreenBits>
inline int BlendRow16(std::uint8_t*, const std::uint8_t*, int, std::uint32_t) {
    return 0;
}
inline int CopyRowKeyed16Simd(std::uint8_t*, const std::uint8_t*, int, std::uint16_t) {
    return 0;
}
inline int CopyRowKeyed32Simd(std::uint8_t*, const std::uint8_t*, int, std::uint32_t) {
    return 0;
}

#endif

// Copies n < 16 bytes between buffers that do not overlap, as two overlapping words.
inline void CopyShortBytes(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
    if (n >= 8) {
        std::uint64_t a, b;
        std::memcpy(&a, s, 8);
        std::memcpy(&b, s + n - 8, 8);
        std::memcpy(d, &a, 8);
        std::memcpy(d + n - 8, &b, 8);
    } else if (n >= 4) {
        std::uint32_t a, b;
        std::memcpy(&a, s, 4);
        std::memcpy(&b, s + n - 4, 4);
        std::memcpy(d, &a, 4);
        std::memcpy(d + n - 4, &b, 4);
    } else if (n >= 2) {
        std::uint16_t a, b;
        std::memcpy(&a, s, 2);
        std::memcpy(&b, s + n - 2, 2);
        std::memcpy(d, &a, 2);
        std::memcpy(d + n - 2, &b, 2);
    } else if (n == 1) {
        d[0] = s[0];
    }
}

// Copies n bytes between buffers that do not overlap; short copies avoid a library call.
inline void CopyBytes(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
    if (n >= 64) {
        std::memcpy(d, s, n);
        return;
    }
#if defined(__SSE2__)
    if (n >= 16) {
        std::size_t i = 0;
        for (; i + 16 <= n; i += 16) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
        }
        if (i < n) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 16)));
        }
        return;
    }
#endif
    CopyShortBytes(d, s, n);
}

}  // namespace Tamb::Graphic::Detail
