// The three tables of vector kernels and the choice between them. The AVX2 kernels carry the
// target attribute instead of the whole file being built for AVX2, so nothing shared (inline
// library code) can pick up instructions the processor may lack.
#include "graphics/views/VectorPaths.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "graphics/views/PixelSimd.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VANTOR_HAS_AVX2_PATH 1
// A function with this attribute may only run once ProcessorHasAvx2 has said yes, which is why
// these kernels are reached through a table. The small helpers carry it too, so that the compiler
// can inline them into the kernels.
#define VANTOR_AVX2 __attribute__((target("avx2")))
#else
#define VANTOR_HAS_AVX2_PATH 0
#endif

namespace Tamb::Graphic::Detail {
namespace {

// ---- shared loops ----

template <typename Word>
inline void KeyedRowScalar(std::uint8_t* d, const std::uint8_t* s, int n, Word key) {
    for (int i = 0; i < n; ++i) {
        Word v;
        // The word goes through memcpy because a row may start at any byte address. The target is
        // written but never read, so a key pixel leaves it untouched.
        std::memcpy(&v, s + sizeof(Word) * i, sizeof(Word));
        if (v != key) {
            std::memcpy(d + sizeof(Word) * i, &v, sizeof(Word));
        }
    }
}

// Copies the visible part of every span; `copy` moves the bytes of one piece.
template <typename Copy>
inline void CopySpansWith(const SpanCopy& c, Copy copy) {
    const std::ptrdiff_t bpp = c.bytesPerPixel;
    const int x0 = c.x0;
    const int x1 = c.x1;
    for (int y = c.y0; y < c.y1; ++y) {
        const std::uint8_t* source = c.source + y * c.sourcePitch;
        const std::ptrdiff_t target = c.targetOrigin + y * c.targetPitch;
        // rowStart holds the index of each row's first span, and the entry after it is the end. It
        // therefore needs an entry for y1 as well, and a row without spans has two equal entries.
        for (std::uint32_t i = c.rowStart[y], end = c.rowStart[y + 1]; i < end; ++i) {
            // Clips the span to the columns x0 up to but not including x1. A span at x 10 of
            // length 20 against 15..25 gives from 15 and to 25, so 40 bytes at 4 bytes per pixel.
            // A span wholly outside gives from >= to and is dropped.
            const int from = std::max<int>(c.spans[i].x, x0);
            const int to = std::min<int>(c.spans[i].x + c.spans[i].length, x1);
            if (from < to) {
                // One x serves both buffers, since targetOrigin already holds the shift between
                // them. The offset is summed as an integer first, so no pointer is formed to a row
                // origin that lies outside the target.
                copy(c.target + (target + from * bpp), source + from * bpp,
                     static_cast<std::size_t>(to - from) * static_cast<std::size_t>(bpp));
            }
        }
    }
}

// ---- plain ----

int NoPixels(std::uint8_t*, const std::uint8_t*, int, std::uint32_t) {
    // Zero means no pixel was done, so the caller's scalar code takes the whole row. The blend and
    // fill slots thus stay callable at every level without a null check.
    return 0;
}
int NoFill16(std::uint8_t*, int, std::uint16_t) {
    return 0;
}
int NoFill32(std::uint8_t*, int, std::uint32_t) {
    return 0;
}

template <typename Word>
void KeyedAreaPlain(std::uint8_t* d, std::ptrdiff_t dPitch, const std::uint8_t* s,
                    std::ptrdiff_t sPitch, int w, int h, Word key) {
    // Unlike the blend and fill slots, the keyed area slots report no count: each has to finish
    // the whole area itself, including narrow rows.
    for (int y = 0; y < h; ++y, d += dPitch, s += sPitch) {
        KeyedRowScalar(d, s, w, key);
    }
}

void CopyBytesPlain(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
    std::memcpy(d, s, n);
}

void CopySpansPlain(const SpanCopy& c) {
    CopySpansWith(c, CopyBytesPlain);
}

// The entries are positional, and the three tables must keep the same order. The 565 blend (six
// green bits) comes before the 555 one; both have the same type, so swapping them would compile
// and mix the wrong bits.
constexpr VectorPaths kPlain{VectorLevel::Plain,
                             NoPixels,
                             NoPixels,
                             NoPixels,
                             KeyedAreaPlain<std::uint16_t>,
                             KeyedAreaPlain<std::uint32_t>,
                             NoFill16,
                             NoFill32,
                             CopyBytesPlain,
                             CopySpansPlain};

// ---- SSE2 ----

#if defined(__SSE2__)

void KeyedArea16Sse2(std::uint8_t* d, std::ptrdiff_t dPitch, const std::uint8_t* s,
                     std::ptrdiff_t sPitch, int w, int h, std::uint16_t key) {
    for (int y = 0; y < h; ++y, d += dPitch, s += sPitch) {
        // The row function returns 0 only for rows under 8 pixels, before touching anything, and
        // otherwise finishes the row. The result is therefore all or nothing, and the scalar loop
        // can start at pixel 0.
        if (CopyRowKeyed16Simd(d, s, w, key) == 0) {
            KeyedRowScalar(d, s, w, key);
        }
    }
}

void KeyedArea32Sse2(std::uint8_t* d, std::ptrdiff_t dPitch, const std::uint8_t* s,
                     std::ptrdiff_t sPitch, int w, int h, std::uint32_t key) {
    for (int y = 0; y < h; ++y, d += dPitch, s += sPitch) {
        // Same contract as the 16-bit case, but a block holds 4 pixels, so only widths below 4
        // reach the scalar loop.
        if (CopyRowKeyed32Simd(d, s, w, key) == 0) {
            KeyedRowScalar(d, s, w, key);
        }
    }
}

void CopySpansSse2(const SpanCopy& c) {
    CopySpansWith(c, CopyBytes);
}

constexpr VectorPaths kSse2{VectorLevel::Sse2, BlendRow32,      BlendRow16<6>, BlendRow16<5>,
                            KeyedArea16Sse2,   KeyedArea32Sse2, FillWords16,   FillWords32,
                            CopyBytes,         CopySpansSse2};

#else

// The copy includes the level member, so this table reports Plain when SSE2 is not built in.
constexpr VectorPaths kSse2 = kPlain;

#endif

// ---- AVX2 ----

#if VANTOR_HAS_AVX2_PATH

VANTOR_AVX2 inline __m256i Load256(const std::uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
VANTOR_AVX2 inline void Store256(std::uint8_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// Truncating x / 255 in each 16-bit lane. For x = 65025 the high half of the product with 0x8081
// is 32640, and shifting that right by 7 gives 255; for x = 254 the high half is 127 and the
// result is 0.
VANTOR_AVX2 inline __m256i Div255Lanes256(__m256i x) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))),
                             7);
}

// The alpha must lie in 0..255. The two weights then add up to 255, so a weighted sum is at most
// 255 x 255 = 65025 and fits an unsigned 16-bit lane. With a = 128, s = 200 and t = 100 the sum is
// 38300, which gives 150.
VANTOR_AVX2 int BlendRow32Avx2(std::uint8_t* d, const std::uint8_t* s, int n, std::uint32_t a) {
    const __m256i va = _mm256_set1_epi16(static_cast<short>(a));
    const __m256i vna = _mm256_set1_epi16(static_cast<short>(255 - a));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    // The unpacks and the pack work per 128-bit lane, so the pixel order stays.
    for (; i + 8 <= n; i += 8) {
        const __m256i sv = Load256(s + 4 * i);
        const __m256i tv = Load256(d + 4 * i);
        const __m256i lo = Div255Lanes256(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(sv, zero), va),
                             _mm256_mullo_epi16(_mm256_unpacklo_epi8(tv, zero), vna)));
        const __m256i hi = Div255Lanes256(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(sv, zero), va),
                             _mm256_mullo_epi16(_mm256_unpackhi_epi8(tv, zero), vna)));
        const __m256i mixed = _mm256_packus_epi16(lo, hi);
        // The mix was computed for the fourth byte as well; the mask throws that result away and
        // puts the target's own byte back.
        Store256(d + 4 * i,
                 _mm256_or_si256(_mm256_andnot_si256(alpha, mixed), _mm256_and_si256(alpha, tv)));
    }
    // The SSE2 row takes one more block of 4 if it fits, and the sum tells the caller where to
    // resume. For n = 15 that is 8 + 4 = 12, leaving 3 pixels to scalar code.
    return i + BlendRow32(d + 4 * i, s + 4 * i, n - i, a);
}

// GreenBits is 6 for 565 and 5 for 555, which puts red at bit 11 or bit 10. Channels are mixed at
// their own width without expansion to 8 bits, so the largest sum is 63 x 255 and stays well
// inside a lane.
template <int GreenBits>
VANTOR_AVX2 int BlendRow16Avx2(std::uint8_t* d, const std::uint8_t* s, int n, std::uint32_t a) {
    constexpr int kRedShift = 5 + GreenBits;
    const __m256i va = _mm256_set1_epi16(static_cast<short>(a));
    const __m256i vna = _mm256_set1_epi16(static_cast<short>(255 - a));
    const __m256i five = _mm256_set1_epi16(31);
    const __m256i green = _mm256_set1_epi16((1 << GreenBits) - 1);
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i sv = Load256(s + 2 * i);
        const __m256i tv = Load256(d + 2 * i);
        // In 555 the mask removes the unused top bit, which would otherwise enter the red value.
        // The result is rebuilt from the three channels alone, so that bit ends up zero in the
        // target.
        const __m256i sr = _mm256_and_si256(_mm256_srli_epi16(sv, kRedShift), five);
        const __m256i tr = _mm256_and_si256(_mm256_srli_epi16(tv, kRedShift), five);
        const __m256i sg = _mm256_and_si256(_mm256_srli_epi16(sv, 5), green);
        const __m256i tg = _mm256_and_si256(_mm256_srli_epi16(tv, 5), green);
        const __m256i sb = _mm256_and_si256(sv, five);
        const __m256i tb = _mm256_and_si256(tv, five);
        const __m256i r = Div255Lanes256(
            _mm256_add_epi16(_mm256_mullo_epi16(sr, va), _mm256_mullo_epi16(tr, vna)));
        const __m256i g = Div255Lanes256(
            _mm256_add_epi16(_mm256_mullo_epi16(sg, va), _mm256_mullo_epi16(tg, vna)));
        const __m256i b = Div255Lanes256(
            _mm256_add_epi16(_mm256_mullo_epi16(sb, va), _mm256_mullo_epi16(tb, vna)));
        Store256(d + 2 * i,
                 _mm256_or_si256(
                     _mm256_or_si256(_mm256_slli_epi16(r, kRedShift), _mm256_slli_epi16(g, 5)), b));
    }
    // The remainder may still hold one SSE2 block of 8: n = 30 gives 16 + 8 = 24 and leaves 6
    // pixels to the caller.
    return i + BlendRow16<GreenBits>(d + 2 * i, s + 2 * i, n - i, a);
}

// Stores the source block where it holds no key word, skips blocks of key words only.
VANTOR_AVX2 inline void StoreKeyed256(std::uint8_t* d, __m256i sv, __m256i hole) {
    // The mask has one bit per byte, so a block made only of key pixels sets all 32. The intrinsic
    // returns a signed int, hence the cast before comparing with 0xFFFFFFFF.
    const auto holes = static_cast<unsigned>(_mm256_movemask_epi8(hole));
    if (holes == 0) {
        Store256(d, sv);
    } else if (holes != 0xFFFFFFFFu) {
        // Takes the target's bytes where hole is set and the source's elsewhere. Only mixed blocks
        // pay for reading the target.
        Store256(d, _mm256_blendv_epi8(sv, Load256(d), hole));
    }
}

// One keyed block, compared a word at a time.
template <typename Word>
VANTOR_AVX2 inline void KeyedBlock256(std::uint8_t* d, const std::uint8_t* s, __m256i k) {
    const __m256i sv = Load256(s);
    // The whole word has to match the key. For 32-bit pixels the fourth byte counts too, so equal
    // colours with different fourth bytes are not skipped.
    StoreKeyed256(d, sv, sizeof(Word) == 2 ? _mm256_cmpeq_epi16(sv, k) : _mm256_cmpeq_epi32(sv, k));
}

// Rows of up to eight blocks, unrolled: each block position has a branch of its own, which
// follows the sprite's outline from row to row. One loop over the blocks mispredicts at
// every edge and costs sprites of 64 pixels about a third of their time.
template <typename Word, int kBlocks>
VANTOR_AVX2 void KeyedRowsUnrolled(std::uint8_t* d, std::ptrdiff_t dPitch, const std::uint8_t* s,
                                   std::ptrdiff_t sPitch, std::ptrdiff_t last, int h, __m256i k) {
    for (int y = 0; y < h; ++y, d += dPitch, s += sPitch) {
#pragma GCC unroll 8
        for (int b = 0; b < kBlocks - 1; ++b) {
            KeyedBlock256<Word>(d + 32 * b, s + 32 * b, k);
        }
        // `last` is the byte offset of the block that ends exactly at the row's end. For 40 pixels
        // of 16 bits it is 48: the three blocks start at bytes 0, 32 and 48, and nothing past byte
        // 79 is touched. With a single block it is 0.
        KeyedBlock256<Word>(d + last, s + last, k);
    }
}

// Rows of at least one block end with a block overlapping the previous one (copying a
// pixel twice gives the same result); narrower rows take the SSE2 or the scalar loop.
template <typename Word>
VANTOR_AVX2 void KeyedAreaAvx2(std::uint8_t* d, std::ptrdiff_t dPitch, const std::uint8_t* s,
                               std::ptrdiff_t sPitch, int w, int h, Word key) {
    constexpr int kPerBlock = 32 / sizeof(Word);
    // Below one block `last` would be negative and the final block would start before the row.
    if (w < kPerBlock) {
        if constexpr (sizeof(Word) == 2) {
            KeyedArea16Sse2(d, dPitch, s, sPitch, w, h, key);
        } else {
            KeyedArea32Sse2(d, dPitch, s, sPitch, w, h, key);
        }
        return;
    }
    const __m256i k = sizeof(Word) == 2 ? _mm256_set1_epi16(static_cast<short>(key))
                                        : _mm256_set1_epi32(static_cast<int>(key));
    const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(sizeof(Word)) * (w - kPerBlock);
    // The block count rounded up, so a partial block counts as one. Eight blocks reach 128 pixels
    // of 16 bits or 64 pixels of 32 bits; wider rows fall through to the loop below.
    switch ((w + kPerBlock - 1) / kPerBlock) {
        case 1:
            return KeyedRowsUnrolled<Word, 1>(d, dPitch, s, sPitch, last, h, k);
        case 2:
            return KeyedRowsUnrolled<Word, 2>(d, dPitch, s, sPitch, last, h, k);
        case 3:
            return KeyedRowsUnrolled<Word, 3>(d, dPitch, s, sPitch, last, h, k);
        case 4:
            return KeyedRowsUnrolled<Word, 4>(d, dPitch, s, sPitch, last, h, k);
        case 5:
            return KeyedRowsUnrolled<Word, 5>(d, dPitch, s, sPitch, last, h, k);
        case 6:
            return KeyedRowsUnrolled<Word, 6>(d, dPitch, s, sPitch, last, h, k);
        case 7:
            return KeyedRowsUnrolled<Word, 7>(d, dPitch, s, sPitch, last, h, k);
        case 8:
            return KeyedRowsUnrolled<Word, 8>(d, dPitch, s, sPitch, last, h, k);
        default:
            break;
    }
    for (int y = 0; y < h; ++y, d += dPitch, s += sPitch) {
        for (std::ptrdiff_t i = 0;; i += 32) {
            // The offset is capped at `last`, which is also what ends the loop. For 70 pixels of
            // 32 bits `last` is 248, so the blocks start at 0, 32 and so on to 224, then at 248.
            const std::ptrdiff_t at = i < last ? i : last;
            KeyedBlock256<Word>(d + at, s + at, k);
            if (at == last) {
                break;
            }
        }
    }
}

// Whole 32-byte blocks of `bytes`; returns the bytes done.
VANTOR_AVX2 inline int FillBlocks256(std::uint8_t* d, int bytes, __m256i value) {
    int i = 0;
    for (; i + 32 <= bytes; i += 32) {
        Store256(d + i, value);
    }
    return i;
}

// The byte count done is a multiple of 32, so halving it is exact. For n = 50, 96 of 100 bytes are
// filled and 48 is returned; the caller writes the last 2 pixels.
VANTOR_AVX2 int Fill16Avx2(std::uint8_t* d, int n, std::uint16_t v) {
    return FillBlocks256(d, 2 * n, _mm256_set1_epi16(static_cast<short>(v))) / 2;
}

VANTOR_AVX2 int Fill32Avx2(std::uint8_t* d, int n, std::uint32_t v) {
    return FillBlocks256(d, 4 * n, _mm256_set1_epi32(static_cast<int>(v))) / 4;
}

// Spans and rows up to a few pages in 32-byte blocks, the last one overlapping; longer
// copies go to the library, which streams them.
VANTOR_AVX2 inline void CopyBytesAvx2Inline(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
    if (n >= 32) {
        if (n > 4096) {
            std::memcpy(d, s, n);
            return;
        }
        std::size_t i = 0;
        // The strict comparison always leaves 1 to 32 bytes for the block after the loop. For n =
        // 64 the loop stores at 0 and the tail at 32; for n = 70 the loop stores at 0 and 32 and
        // the tail at 38.
        for (; i + 32 < n; i += 32) {
            Store256(d + i, Load256(s + i));
        }
        Store256(d + n - 32, Load256(s + n - 32));
    } else if (n >= 16) {
        // Two 16-byte blocks cover 16 to 31 bytes by overlapping in the middle: for n = 20 they
        // span bytes 0..15 and 4..19.
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16), b);
    } else {
        CopyShortBytes(d, s, n);
    }
}

// The table needs a function it can point to, while the span loops use the inline body directly
// and save a call per span.
VANTOR_AVX2 void CopyBytesAvx2(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
    CopyBytesAvx2Inline(d, s, n);
}

VANTOR_AVX2 void CopySpansAvx2(const SpanCopy& c) {
    // Locals: the copies write through byte pointers, which could otherwise alias the fields.
    std::uint8_t* const target = c.target;
    const std::uint8_t* const source = c.source;
    const std::ptrdiff_t targetPitch = c.targetPitch;
    const std::ptrdiff_t sourcePitch = c.sourcePitch;
    const std::uint32_t* const rowStart = c.rowStart;
    const PixelSpan* const spans = c.spans;
    const std::ptrdiff_t bpp = c.bytesPerPixel;
    const int x0 = c.x0;
    const int x1 = c.x1;
    const std::ptrdiff_t origin = c.targetOrigin;
    // This path ignores x0 and x1, so `whole` may only be set when no span in the rows y0 to y1
    // needs clipping at the sides. Rows come from each span's own y, which has to agree with
    // rowStart.
    if (c.whole) {
        // One loop over all spans: sprites are small, so per-row steps would cost as much
        // as the copies.
        for (std::uint32_t i = rowStart[c.y0], end = rowStart[c.y1]; i < end; ++i) {
            const PixelSpan span = spans[i];
            const std::ptrdiff_t x = span.x * bpp;
            CopyBytesAvx2Inline(target + (origin + span.y * targetPitch + x),
                                source + span.y * sourcePitch + x,
                                static_cast<std::size_t>(span.length) * bpp);
        }
        return;
    }
    // The target row is tracked as an integer offset, not a pointer, because it may lie outside
    // the buffer until the clipped column is added.
    std::ptrdiff_t targetRow = origin + c.y0 * targetPitch;
    const std::uint8_t* sourceRow = source + c.y0 * sourcePitch;
    for (int y = c.y0; y < c.y1; ++y, targetRow += targetPitch, sourceRow += sourcePitch) {
        for (std::uint32_t i = rowStart[y], end = rowStart[y + 1]; i < end; ++i) {
            const int from = std::max<int>(spans[i].x, x0);
            const int to = std::min<int>(spans[i].x + spans[i].length, x1);
            if (from < to) {
                CopyBytesAvx2Inline(
                    target + (targetRow + from * bpp), sourceRow + from * bpp,
                    static_cast<std::size_t>(to - from) * static_cast<std::size_t>(bpp));
            }
        }
    }
}

// Building the table only takes addresses, so it exists harmlessly on processors without AVX2 as
// long as TableOf is not asked for it there.
constexpr VectorPaths kAvx2{VectorLevel::Avx2,
                            BlendRow32Avx2,
                            BlendRow16Avx2<6>,
                            BlendRow16Avx2<5>,
                            KeyedAreaAvx2<std::uint16_t>,
                            KeyedAreaAvx2<std::uint32_t>,
                            Fill16Avx2,
                            Fill32Avx2,
                            CopyBytesAvx2,
                            CopySpansAvx2};

bool ProcessorHasAvx2() {
    // The query runs during static initialisation, so the processor data is set up explicitly here
    // instead of relying on other start-up code having run first.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

#else

constexpr VectorPaths kAvx2 = kSse2;

bool ProcessorHasAvx2() {
    return false;
}

#endif

const VectorPaths* TableOf(VectorLevel level) {
    switch (level) {
        case VectorLevel::Plain:
            return &kPlain;
        case VectorLevel::Sse2:
            return &kSse2;
        case VectorLevel::Avx2:
            return &kAvx2;
    }
    // Reached only by a value outside the enumerators; the plain table needs no special
    // instructions.
    return &kPlain;
}

// The baseline until the processor has been asked; set once before main runs.
std::atomic<const VectorPaths*> gActive{&kSse2};

// The variable exists only for its initialiser's side effect. Initialisers of other source files
// may run earlier; they find the baseline table, since gActive is set up at compile time.
[[maybe_unused]] const bool kChosen = [] {
    gActive.store(TableOf(WidestVectorLevel()), std::memory_order_relaxed);
    return true;
}();

}  // namespace

const VectorPaths& Vectors() {
    // Relaxed order is enough: the tables are constants, so the pointer publishes no other data. A
    // caller that keeps the reference stays on that table even after UseVectorLevel switches.
    return *gActive.load(std::memory_order_relaxed);
}

VectorLevel WidestVectorLevel() {
    // A local static asks the processor once, on first use, and so also works when kChosen calls
    // this before main.
    static const bool avx2 = ProcessorHasAvx2();
    if (avx2) {
        return VectorLevel::Avx2;
    }
#if defined(__SSE2__)
    return VectorLevel::Sse2;
#else
    return VectorLevel::Plain;
#endif
}

VectorLevel UseVectorLevel(VectorLevel wanted) {
    // The request is capped at what the processor can run, which relies on the enumerators
    // ascending from Plain to Avx2. Asking for Avx2 on a processor with only SSE2 selects and
    // returns Sse2, so callers should look at the result. The switch applies to all threads.
    const VectorLevel level = std::min(wanted, WidestVectorLevel());
    gActive.store(TableOf(level), std::memory_order_relaxed);
    return level;
}

}  // namespace Tamb::Graphic::Detail
