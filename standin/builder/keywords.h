// The text of every builder enumeration: one table, in the order of the members' values, holding the
// keyword that the SVG, CSS or SMIL grammar gives each member.
#pragma once

#include <cstdint>
#include <string>

namespace pexalo::standin::builder {

enum class Kw {
    AlignmentBaseline,
    AngleUnits,
    AnimationFill,
    AspectRatioAlign,
    AspectRatioScaling,
    BaseLineShift,
    BlendMode,
    CalcMode,
    ChannelSelector,
    ClipRule,
    ColorInterpolation,
    ColorMatrixOperation,
    ColorRendering,
    ComponentTransferType,
    CompositeOperator,
    CompositingOperator,
    CoordinateUnits,
    Cursor,
    Dash,
    DisplayType,
    DominantBaseline,
    Dur,
    EdgeMode,
    FillRule,
    FilterInput,
    FontSize,
    FontStretch,
    FontStyle,
    FontWeight,
    GeometryBox,
    HorizontalEdge,
    HorizontalPosition,
    ImageRendering,
    IndefiniteRepeat,
    Kerning,
    LengthAdjust,
    LengthType,
    MarkerPos,
    MarkerUnits,
    Media,
    MorphologyOperator,
    Orient,
    Overflow,
    Paint,
    PaintOrder,
    PointerEvents,
    ReferrerPolicy,
    RepeatStyle,
    Restart,
    Rotate,
    ShapeRendering,
    Spacing,
    SpreadMethod,
    StitchTiles,
    StopUnitType,
    StrokeLineCap,
    StrokeLineJoin,
    Target,
    TextAnchor,
    TextDirection,
    TextOrientation,
    TextOverflow,
    TextPathMethod,
    TextPathSpacing,
    TextRendering,
    TransformationType,
    TurbulenceType,
    UnicodeBidi,
    VerticalEdge,
    VerticalPosition,
    Visibility,
    WhiteSpace,
    WritingMode,
    XLinkShow,
    XmlSpace,
    ZoomAndPan,
};

// The keyword of a member; ArgumentOutOfRangeException naming the enumeration when `value` is no member.
const std::string& keyword(Kw enumeration, std::int32_t value);
// The enumeration's managed name ("LengthType").
const char* enumeration_name(Kw enumeration);
// The number of enumerations in the table, and of members in one of them.
int enumeration_count();
int member_count(Kw enumeration);

} // namespace pexalo::standin::builder
