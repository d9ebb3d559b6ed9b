// Path data and transform lists.
#include "standin/builder/fluent.h"
#include "standin/builder/text.h"

#include "standin_api/svg.builder/PathBuilder.h"
#include "standin_api/svg.builder/TransformBuilder.h"

using namespace pexalo::standin::api;

namespace pexalo::standin::builder {

namespace {

// A number and the parameter it came in, which a refusal names.
struct Named {
    // Filled from string literals at each use here, so the pointer is borrowed and nothing has to
    // free it. It must stay the first field, because named and arc fill the struct by position, as
    // in {"r1", r1}.
    const char* parameter;
    double value;
};

// Gives PEXALO_NAMED one expression to expand to, so a macro can write a list entry without
// spelling the name and the value separately.
Named named(const char* parameter, double value) {
    return {parameter, value};
}

// Numbers separated by blanks.
std::string joined(std::initializer_list<Named> values) {
    // The blank goes in front of each number but the first, and an empty text is the sign of the
    // first. An empty list gives an empty text.
    std::string text;
    for (const Named& v : values)
        text += (text.empty() ? "" : " ") + number(v.value, v.parameter);
    return text;
}

// One command of path data ("L10 0") and one transform function ("translate(10 0)").
std::string command(const char* letter, std::initializer_list<Named> values) {
    // The letter runs straight into the first number, which path data allows. The case of the
    // letter is kept as given.
    return letter + joined(values);
}
std::string function(const char* name, std::initializer_list<Named> values) {
    return std::string(name) + "(" + joined(values) + ")";
}

// The two flags are written as 1 or 0 between the groups of numbers, with their own blanks, since
// joined takes only numbers. Radii 5 and 5, angle 0, large true, sweep false and end point 10, 20
// become "A5 5 0 1 0 10 20".
std::string arc(const char* letter, double r1, double r2, double angle, bool large, bool sweep, double x,
                double y) {
    return command(letter, {{"r1", r1}, {"r2", r2}, {"angle", angle}}) + (large ? " 1" : " 0") +
           (sweep ? " 1 " : " 0 ") + joined({{"x", x}, {"y", y}});
}

// Traits passed to ListBuilder as its template argument. The two kinds have the same separator but
// are separate types, which makes PathBuilder and TransformBuilder separate types as well, each
// reporting its own TypeInfo.
struct PathKind {
    static const TypeInfo& type() { return pexalo_ti_C76F6709_PathBuilder(); }
    static constexpr const char* separator = " ";
};
struct TransformKind {
    static const TypeInfo& type() { return pexalo_ti_1E052A2F_TransformBuilder(); }
    static constexpr const char* separator = " ";
};
using PathBuilder = ListBuilder<PathKind>;
using TransformBuilder = ListBuilder<TransformKind>;

// Fixes the builder type for the path entries. It hands over a callable and not finished text, so
// reading and formatting the arguments is left to the time when add_part calls it.
template <class Make> ClrHandle path_with(ClrHandle self, Make&& make) {
    return add_part<PathBuilder>(self, std::forward<Make>(make));
}

// The counterpart of path_with for transforms; using the wrong one of the two would ask add_part
// for the other builder type.
template <class Make> ClrHandle transform_with(ClrHandle self, Make&& make) {
    return add_part<TransformBuilder>(self, std::forward<Make>(make));
}

} // namespace

} // namespace pexalo::standin::builder

using namespace pexalo::standin;
using namespace pexalo::standin::builder;
namespace hook = pexalo::hooks::svg_builder;

// A parameter's value with its name.
#define PEXALO_NAMED(parameter) named(#parameter, parameter)
// The lambda captures the parameters by reference, so it may only be called before the entry
// returns. This holds for the other path macros too.
#define PEXALO_PATH_XY(Member, Letter)                                                                       \
    ClrHandle hook::PathBuilder_call_000_##Member(ClrHandle self, double x, double y) {                      \
        return path_with(self, [&] { return command(Letter, {PEXALO_NAMED(x), PEXALO_NAMED(y)}); });         \
    }
// The argument a becomes both the parameter's name in C++ and the name in a refusal: H passes x
// and V passes y, so each reports its own coordinate.
#define PEXALO_PATH_1(Member, Letter, a)                                                                     \
    ClrHandle hook::PathBuilder_call_000_##Member(ClrHandle self, double a) {                                \
        return path_with(self, [&] { return command(Letter, {PEXALO_NAMED(a)}); });                          \
    }
// The four names are written in the order given. Q passes x1, y1 and S passes x2, y2 before the
// end point, so swapping names in a use changes what a refusal says, not the output order.
#define PEXALO_PATH_4(Member, Letter, a, b, c, d)                                                            \
    ClrHandle hook::PathBuilder_call_000_##Member(ClrHandle self, double a, double b, double c, double d) {  \
        return path_with(self, [&] {                                                                         \
            return command(Letter, {PEXALO_NAMED(a), PEXALO_NAMED(b), PEXALO_NAMED(c), PEXALO_NAMED(d)});    \
        });                                                                                                  \
    }
// Both control points come before the end point, as the cubic curve command requires: x1 y1 x2 y2
// x y.
#define PEXALO_PATH_6(Member, Letter)                                                                        \
    ClrHandle hook::PathBuilder_call_000_##Member(ClrHandle self, double x1, double y1, double x2,           \
                                                  double y2, double x, double y) {                           \
        return path_with(self, [&] {                                                                         \
            return command(Letter, {PEXALO_NAMED(x1), PEXALO_NAMED(y1), PEXALO_NAMED(x2), PEXALO_NAMED(y2),  \
                                    PEXALO_NAMED(x), PEXALO_NAMED(y)});                                      \
        });                                                                                                  \
    }
// Goes through arc instead of command, because the two booleans stand in the middle of the
// numbers.
#define PEXALO_PATH_ARC(Member, Letter)                                                                      \
    ClrHandle hook::PathBuilder_call_000_##Member(ClrHandle self, double r1, double r2, double angle,        \
                                                  bool large, bool sweep, double x, double y) {              \
        return path_with(self, [&] { return arc(Letter, r1, r2, angle, large, sweep, x, y); });              \
    }

ClrHandle hook::PathBuilder_ctor_000_PathBuilder() {
    return construct<PathBuilder>();
}
// Members come in pairs: the plain name passes the capital letter, whose coordinates are absolute,
// and the name ending in r passes the small letter, whose coordinates are relative to the current
// point.
PEXALO_PATH_XY(M, "M")
PEXALO_PATH_XY(Mr, "m")
PEXALO_PATH_XY(L, "L")
PEXALO_PATH_XY(Lr, "l")
PEXALO_PATH_6(C, "C")
PEXALO_PATH_6(Cr, "c")
PEXALO_PATH_4(Q, "Q", x1, y1, x, y)
PEXALO_PATH_4(Qr, "q", x1, y1, x, y)
PEXALO_PATH_ARC(A, "A")
PEXALO_PATH_ARC(Ar, "a")
PEXALO_PATH_1(H, "H", x)
PEXALO_PATH_1(Hr, "h", x)
PEXALO_PATH_1(V, "V", y)
PEXALO_PATH_1(Vr, "v", y)
PEXALO_PATH_4(S, "S", x2, y2, x, y)
PEXALO_PATH_4(Sr, "s", x2, y2, x, y)
PEXALO_PATH_XY(T, "T")
PEXALO_PATH_XY(Tr, "t")

ClrHandle hook::PathBuilder_call_000_Z(ClrHandle self) {
    // Closing the path takes no numbers, so command is not needed, and SVG gives Z and z the same
    // meaning, so there is one entry only.
    return path_with(self, [] { return std::string("Z"); });
}

// The segment is added as one part, whatever number of commands it holds; it is not split or
// reformatted here.
ClrHandle hook::PathBuilder_call_000_AddPathSegment(ClrHandle self, const PyStringArg* segment) {
    return path_with(self, [&] { return py::read_string(segment, "segment"); });
}

_object* hook::PathBuilder_call_000_Build(ClrHandle self) {
    return build_text<PathBuilder>(self);
}

ClrHandle hook::TransformBuilder_ctor_000_TransformBuilder() {
    return construct<TransformBuilder>();
}

// The order is that of SVG, column by column: x becomes a*x + c*y + e and y becomes b*x + d*y + f.
// So 1, 0, 0, 1, 10, 20 is a plain move by 10 and 20.
ClrHandle hook::TransformBuilder_call_000_Matrix(ClrHandle self, double a, double b, double c, double d,
                                                 double e, double f) {
    return transform_with(self, [&] {
        return function("matrix", {PEXALO_NAMED(a), PEXALO_NAMED(b), PEXALO_NAMED(c), PEXALO_NAMED(d),
                                   PEXALO_NAMED(e), PEXALO_NAMED(f)});
    });
}

ClrHandle hook::TransformBuilder_call_000_Translate(ClrHandle self, double tx, double ty) {
    return transform_with(self, [&] { return function("translate", {PEXALO_NAMED(tx), PEXALO_NAMED(ty)}); });
}

// Both factors are written even when equal, so an even scaling has to pass the number twice,
// giving "scale(2 2)". A zero sy is written as 0 and does not mean "same as sx".
ClrHandle hook::TransformBuilder_call_000_Scale(ClrHandle self, double sx, double sy) {
    return transform_with(self, [&] { return function("scale", {PEXALO_NAMED(sx), PEXALO_NAMED(sy)}); });
}

// The centre is always written, so a turn about the origin reads "rotate(45 0 0)". SVG takes the
// angle in degrees.
ClrHandle hook::TransformBuilder_call_000_Rotate(ClrHandle self, double angle, double cx, double cy) {
    return transform_with(self, [&] {
        return function("rotate", {PEXALO_NAMED(angle), PEXALO_NAMED(cx), PEXALO_NAMED(cy)});
    });
}

ClrHandle hook::TransformBuilder_call_000_SkewX(ClrHandle self, double angle) {
    return transform_with(self, [&] { return function("skewX", {PEXALO_NAMED(angle)}); });
}

ClrHandle hook::TransformBuilder_call_000_SkewY(ClrHandle self, double angle) {
    return transform_with(self, [&] { return function("skewY", {PEXALO_NAMED(angle)}); });
}

_object* hook::TransformBuilder_call_000_Build(ClrHandle self) {
    return build_text<TransformBuilder>(self);
}
