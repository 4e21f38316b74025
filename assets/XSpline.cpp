/*
 * Builds a spline's point list from XML and settles the second control point of each point as it
 * is inserted. Load empties the spline and sends each Point child through AppendPoint to
 * InsertPoint, so loaded points get the same flag handling as points added directly. Clearing or
 * inserting sets dirty_, which marks the samples as stale.
 */
#include "assets/XSpline.h"

#include <cmath>

#include "foundation/text/StringUtils.h"
#include "foundation/xml/XMLElement.h"

namespace Vantor::Asset {

namespace {

XVector3 Add(const XVector3& a, const XVector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

XVector3 Sub(const XVector3& a, const XVector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

XVector3 Scale(const XVector3& v, float f) {
    return {v.x * f, v.y * f, v.z * f};
}

float Length(const XVector3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// v divided by its length, or v itself when the length is not positive.
XVector3 Unit(const XVector3& v) {
    const float length = Length(v);
    return length > 0.0f ? Scale(v, 1.0f / length) : v;
}

float FloatAttribute(const Tamb::Strings::XMLElement& element, const char* name) {
    return Tamb::Strings::ToFloat(element.Attribute(name));
}

}  // namespace

void XSpline::Clear() {
    points_.clear();
    samples_.clear();
    dirty_ = true;
}

void XSpline::InsertPoint(XSplinePoint point, int index) {
    // With position (0,0), control1 (-3,0) and control2 (0,5), d is 5 and the direction away from
    // control1 is (1,0), so control2 becomes (5,0).
    if (point.mirror) {
        const float d = Length(Sub(point.position, point.control2));
        point.control2 = Add(point.position, Scale(Unit(Sub(point.position, point.control1)), d));
    }
    // Runs after mirroring because it keeps the direction just set and changes only the distance:
    // control2 at (5,0) with control1 3 away becomes (3,0). A control2 lying on the position has
    // no direction and stays there.
    if (point.equalLength) {
        const float e = Length(Sub(point.position, point.control1));
        point.control2 = Add(point.position, Scale(Unit(Sub(point.control2, point.position)), e));
    }
    if (index < 0 || index >= PointCount()) {
        points_.push_back(point);
    } else {
        points_.insert(points_.begin() + index, point);
    }
    dirty_ = true;
}

void XSpline::Load(const Tamb::Strings::XMLElement* element) {
    Clear();
    if (element == nullptr || element->Name() != "Spline") {
        return;
    }
    for (const auto* child = element->FirstChild(); child != nullptr;
         child = child->NextSibling()) {
        if (child->Name() != "Point") {
            continue;
        }
        XSplinePoint point;
        // Only X and Y are read, so a loaded spline lies in the plane z = 0.
        point.position = {FloatAttribute(*child, "X"), FloatAttribute(*child, "Y"), 0.0f};
        point.control1 = {FloatAttribute(*child, "ControlX1"), FloatAttribute(*child, "ControlY1"),
                          0.0f};
        point.control2 = {FloatAttribute(*child, "ControlX2"), FloatAttribute(*child, "ControlY2"),
                          0.0f};
        AppendPoint(point);
    }
}

}  // namespace Vantor::Asset
