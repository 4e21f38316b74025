// Palette entries, lookups and the nearest-colour search. File reading and writing lives in
// PaletteFile.cpp.
#include "graphics/Palette.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/DebugOutput.h"

namespace Tamb::Graphic {

namespace {

// Null means either a count of 0 or a failed allocation, so callers that care must look at the
// count as well. The empty parentheses after the array size zero the bytes, which is what makes
// new entries black.
std::unique_ptr<std::uint8_t[]> BlackEntries(std::uint32_t count) {
    if (count == 0) {
        return nullptr;
    }
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow)
                                               std::uint8_t[std::size_t{count} * 3]());
}

}  // namespace

Palette::Palette() : Palette(256) {}

Palette::Palette(std::uint32_t count) {
    Resize(count);
}

Palette::Palette(const Palette& other) {
    *this = other;
}

Palette& Palette::operator=(const Palette& other) {
    // Without this test a self-assignment would clear the very entries it is about to copy.
    if (this == &other) {
        return *this;
    }
    Clear();
    if (other.count_ > 0 && other.entries_) {
        entries_ = BlackEntries(other.count_);
        // The count is set only once the buffer exists, so a failed allocation leaves an empty
        // palette rather than a count without entries.
        if (entries_) {
            count_ = other.count_;
            std::memcpy(entries_.get(), other.entries_.get(), std::size_t{count_} * 3);
        }
    }
    return *this;
}

Palette::~Palette() = default;

// The old entries are dropped, not carried over, and they are gone even when the new allocation
// fails; the palette is then empty.
bool Palette::Resize(std::uint32_t count) {
    Clear();
    entries_ = BlackEntries(count);
    if (count > 0 && !entries_) {
        return false;
    }
    count_ = count;
    return true;
}

bool Palette::Clear() {
    entries_.reset();
    count_ = 0;
    return true;
}

bool Palette::SetColor(std::uint32_t index, std::uint8_t red, std::uint8_t green,
                       std::uint8_t blue) {
    // The index is unsigned, so a negative number converted to it becomes a huge value and is
    // refused here too.
    if (index >= count_) {
        DebugPrint("Palette::SetColor Index out of bounds (%d>%d)\n", static_cast<int>(index),
                   static_cast<int>(count_));
        return false;
    }
    if (!entries_) {
        DebugPrint("Fehler: Palette.SetColor Keine Palette da.");
        return false;
    }
    std::uint8_t* entry = entries_.get() + std::size_t{index} * 3;
    entry[0] = red;
    entry[1] = green;
    entry[2] = blue;
    return true;
}

std::uint8_t Palette::Red(std::uint32_t index) const {
    if (index >= count_) {
        DebugPrint("Palette::Red Index out of bounds (%d > %d)", static_cast<int>(index),
                   static_cast<int>(count_));
        return 0;
    }
    if (!entries_) {
        DebugPrint("Fehler: Palette.GetRed Keine Palette da.");
        return 0;
    }
    return entries_[std::size_t{index} * 3];
}

std::uint8_t Palette::Green(std::uint32_t index) const {
    if (index >= count_) {
        DebugPrint("Palette::Green Index out of bounds (%d > %d)", static_cast<int>(index),
                   static_cast<int>(count_));
        return 0;
    }
    if (!entries_) {
        DebugPrint("Fehler: Palette.GetGreen Keine Palette da.");
        return 0;
    }
    return entries_[std::size_t{index} * 3 + 1];
}

std::uint8_t Palette::Blue(std::uint32_t index) const {
    if (index >= count_) {
        DebugPrint("Palette::Blue Index out of bounds (%d > %d)", static_cast<int>(index),
                   static_cast<int>(count_));
        return 0;
    }
    if (!entries_) {
        DebugPrint("Fehler: Palette.GetBlue Keine Palette da.");
        return 0;
    }
    return entries_[std::size_t{index} * 3 + 2];
}

std::uint32_t Palette::NearestIndex(std::uint32_t rgb) const {
    const int red = (rgb >> 16) & 0xFF;
    const int green = (rgb >> 8) & 0xFF;
    const int blue = rgb & 0xFF;
    const std::uint8_t* entries = entries_.get();
    // Duplicate colours resolve to the lowest index. With an empty palette neither loop runs, so
    // the null entry pointer is not read and the result is 0.
    for (std::uint32_t i = 0; i < count_; ++i) {
        const std::uint8_t* e = entries + std::size_t{i} * 3;
        if (e[0] == red && e[1] == green && e[2] == blue) {
            return i;
        }
    }
    // Only entries closer than this count as near; otherwise index 0 stands in.
    int best = 945;
    std::uint32_t bestIndex = 0;
    for (std::uint32_t i = 0; i < count_; ++i) {
        const std::uint8_t* e = entries + std::size_t{i} * 3;
        // With the factor 3, the limit of 945 stands for a summed channel difference of 315: a sum
        // of 314 gives 942 and can win, 315 gives 945 and cannot. White against a lone black entry
        // gives 765 * 3 = 2295 and falls back to index 0.
        const int distance =
            (std::abs(e[0] - red) + std::abs(e[1] - green) + std::abs(e[2] - blue)) * 3;
        // The strict comparison keeps the lowest index when several entries are equally far away.
        if (distance < best) {
            best = distance;
            bestIndex = i;
        }
    }
    return bestIndex;
}

bool Palette::Equals(const Palette& other) const {
    if (count_ != other.count_) {
        return false;
    }
    // The count test comes first because empty palettes have null entry pointers, which must not
    // reach memcmp.
    return count_ == 0 ||
           std::memcmp(entries_.get(), other.entries_.get(), std::size_t{count_} * 3) == 0;
}

Palette& Palette::GreyPalette(std::uint32_t count) {
    // One object serves every call, so a reference obtained earlier sees its size and colours
    // change with the next call; copy the palette to keep a particular ramp.
    static Palette grey(0);
    grey.Resize(count);
    // A ramp needs two ends; a single entry is plain black rather than a division by zero.
    if (count >= 2) {
        for (std::uint32_t i = 0; i < count; ++i) {
            // The 64-bit product cannot overflow for a 32-bit index. With 16 entries, entry 1 gets
            // 255 / 15 = 17 and entry 15 gets 255; with 4 entries the levels are 0, 85, 170 and
            // 255.
            const auto level = static_cast<std::uint8_t>(std::uint64_t{i} * 255 / (count - 1));
            grey.SetColor(i, level, level, level);
        }
    }
    return grey;
}

}  // namespace Tamb::Graphic
