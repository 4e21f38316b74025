/*
 * Computes the centred rectangle for the picture and inverts it for pointer positions.
 * FitLogical's result feeds ToLogical, which must be given the same logical size or the scale no
 * longer matches.
 */
#include "plugins/common/Letterbox.h"

#include <algorithm>

namespace Vantor::Plugin {

ViewRect FitLogical(int outW, int outH, int logicalW, int logicalH) {
    ViewRect view;
    if (outW <= 0 || outH <= 0 || logicalW <= 0 || logicalH <= 0) {
        return view;
    }
    // Cross-multiplying compares the aspect ratios without rounding, in 64 bits so the products
    // cannot overflow. For 1920 x 1080, 921600 exceeds 691200, so the height governs: h 1080, w
    // 1440, x 240.
    if (static_cast<long long>(outW) * logicalH <= static_cast<long long>(outH) * logicalW) {
        view.w = outW;
        view.h = std::max(1, static_cast<int>(static_cast<long long>(outW) * logicalH / logicalW));
    } else {
        view.h = outH;
        view.w = std::max(1, static_cast<int>(static_cast<long long>(outH) * logicalW / logicalH));
    }
    view.x = (outW - view.w) / 2;
    view.y = (outH - view.h) / 2;
    return view;
}

LogicalPoint ToLogical(const ViewRect& view, int outX, int outY, int logicalW, int logicalH) {
    LogicalPoint point;
    // FitLogical's empty rectangle ends here at (0, 0) instead of dividing by zero.
    if (view.w <= 0 || view.h <= 0) {
        return point;
    }
    // Floor division so points left of or above the picture land on its edge after clamping.
    const auto scaleAxis = [](int offset, int logical, int shown) {
        const long long scaled = static_cast<long long>(offset) * logical;
        long long value = scaled / shown;
        if (scaled < 0 && scaled % shown != 0) {
            --value;
        }
        return static_cast<int>(std::clamp<long long>(value, 0, logical - 1));
    };
    point.x = scaleAxis(outX - view.x, logicalW, view.w);
    point.y = scaleAxis(outY - view.y, logicalH, view.h);
    return point;
}

}  // namespace Vantor::Plugin
