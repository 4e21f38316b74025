// Splines of the asset records: an ordered list of points, each with two control points.
//
// Inserting a point applies its flags first: a mirrored point gets its second control point
// opposite the first one (at its old distance), an equal-length point gets it at the first
// control point's distance. Loaded points have both flags set, so their second control point is
// the first one mirrored through the position.
#pragma once

#include <vector>

namespace Tamb::Strings {
class XMLElement;
}

namespace Vantor::Asset {

struct XVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    bool operator==(const XVector3&) const = default;
};

struct XSplinePoint {
    XVector3 position;
    XVector3 control1;
    XVector3 control2;
    bool mirror = true;
    bool equalLength = true;

    bool operator==(const XSplinePoint&) const = default;
};

class XSpline {
public:
    XSpline() = default;

    void Clear();
    // Applies the point's flags, then inserts it at index, or appends it when index is not
    // below the point count (or negative).
    void InsertPoint(XSplinePoint point, int index);
    void AppendPoint(const XSplinePoint& point) { InsertPoint(point, PointCount()); }
    int PointCount() const { return static_cast<int>(points_.size()); }
    const std::vector<XSplinePoint>& Points() const { return points_; }

    // Clears the spline and loads the "Point" children of an element named "Spline" ("X",
    // "Y", "ControlX1", "ControlY1", "ControlX2", "ControlY2"); any other element, or none,
    // leaves the spline empty.
    void Load(const Tamb::Strings::XMLElement* element);

private:
    std::vector<XSplinePoint> points_;
    std::vector<XVector3> samples_;  // evaluated curve, kept for users that sample it
    bool dirty_ = true;              // samples_ must be recomputed
};

}  // namespace Vantor::Asset
