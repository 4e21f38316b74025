/*
 * Answers payload requests on spline and animation records by matching the kind name without
 * regard to ASCII case. The result is a borrowed pointer into the record, or the animation id
 * packed into a pointer.
 */
#include "assets/XAsset.h"

#include <cstdint>
#include <string_view>

namespace Vantor::Asset {

namespace {
bool SameKind(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}
}  // namespace

void* XAssetSpline::Data(const std::string& kind) {
    return SameKind(kind, "Spline") ? &spline : nullptr;
}

void* XAssetAnimation::Data(const std::string& kind) {
    if (SameKind(kind, "Animation")) {
        return &animation;
    }
    if (SameKind(kind, "AnimationID")) {
        // The id itself travels in the pointer and must not be dereferenced; id 0 looks the same
        // as the null for an unknown kind.
        return reinterpret_cast<void*>(static_cast<std::intptr_t>(animationId));
    }
    return nullptr;
}

}  // namespace Vantor::Asset
