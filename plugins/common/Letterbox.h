// Where the 640 x 480 drawing space sits inside a window or screen of another size.
//
// The picture keeps its aspect ratio at the largest size that fits, centred with bars (a
// 1024 x 768 screen shows it at 1024 x 768). The renderers present into the rectangle (sharply,
// SharpPresenter.h); the input plug-in maps window pixels back into drawing coordinates with
// it, so both always agree.
#pragma once

namespace Vantor::Plugin {

inline constexpr int kLogicalWidth = 640;
inline constexpr int kLogicalHeight = 480;

struct ViewRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

struct LogicalPoint {
    int x = 0;
    int y = 0;
};

// The rectangle of the output (outW x outH) that shows the logical picture.
ViewRect FitLogical(int outW, int outH, int logicalW = kLogicalWidth,
                    int logicalH = kLogicalHeight);

// A point of the output mapped into the logical picture, clamped to it (the pointer may sit
// in the bars).
LogicalPoint ToLogical(const ViewRect& view, int outX, int outY, int logicalW = kLogicalWidth,
                       int logicalH = kLogicalHeight);

}  // namespace Vantor::Plugin
