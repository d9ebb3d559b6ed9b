// Units, unit types, lengths or auto, margins, sizes and pages. A null length, margin or size given to
// any of them stands for its default: 0 px, a zero margin, a 0 x 0 size, and "auto" for a length or auto.
#include "standin/drawing/units.h"
#include "standin/runtime/marshal.h"
#include "standin_api/svg.drawing/LengthOrAuto.h"
#include "standin_api/svg.drawing/Margin.h"
#include "standin_api/svg.drawing/Numeric.h"
#include "standin_api/svg.drawing/Page.h"
#include "standin_api/svg.drawing/Size.h"
#include "standin_api/svg.drawing/Unit.h"
#include "standin_api/svg.drawing/UnitType.h"

namespace pexalo::standin::drawing {
namespace {

ClrHandle measure(double value, const char* unit) {
    return make_handle(std::make_shared<Measure>(value, UnitKind::by_name(unit)));
}

ClrHandle constant(const char* unit) {
    return make_handle(UnitKind::by_name(unit));
}

bool unit_equals(ClrHandle self, ClrHandle other) {
    std::shared_ptr<Object> me = checked_object(self);
    std::shared_ptr<Object> it = unwrap_or_null<Object>(other);
    return it && me->equals(*it);
}

std::shared_ptr<Measure> length_arg(ClrHandle h) {
    auto m = unwrap_or_null<Measure>(h);
    if (m && m->unit()->quantity() != Quantity::Length)
        throw ArgumentError("A length is expected, not a value in " + m->unit()->name() + ".");
    return m;
}

std::shared_ptr<LengthOrAuto> side_arg(ClrHandle h) {
    return unwrap_or_null<LengthOrAuto>(h);
}

ClrHandle margin(std::shared_ptr<Measure> l, std::shared_ptr<Measure> t, std::shared_ptr<Measure> r,
                 std::shared_ptr<Measure> b) {
    return make_handle(std::make_shared<Margin>(std::move(l), std::move(t), std::move(r), std::move(b)));
}

ClrHandle side(ClrHandle h, Margin::Side s) {
    return make_handle(unwrap<Margin>(h)->side(s));
}

void set_side(ClrHandle h, Margin::Side s, ClrHandle v) {
    unwrap<Margin>(h)->set_side(s, side_arg(v));
}

} // namespace
} // namespace pexalo::standin::drawing

using namespace pexalo::standin;
using namespace pexalo::standin::drawing;
namespace hook = pexalo::hooks::svg_drawing;

#define FACTORY(Name, unit)                                                                                  \
    ClrHandle hook::Unit_call_000_From##Name(double v) {                                                     \
        return measure(v, unit);                                                                             \
    }
// A side of a margin, as a property.
#define SIDE(Name)                                                                                           \
    ClrHandle hook::Margin_get_##Name(ClrHandle h) {                                                         \
        return side(h, Margin::Name);                                                                        \
    }                                                                                                        \
    void hook::Margin_set_##Name(ClrHandle h, ClrHandle v) {                                                 \
        set_side(h, Margin::Name, v);                                                                        \
    }
#define CONSTANT(Name, unit)                                                                                 \
    ClrHandle hook::UnitType_getsa_##Name() {                                                                \
        return constant(unit);                                                                               \
    }

bool hook::Unit_call_000_Equals(ClrHandle a, ClrHandle b) {
    return unit_equals(a, b);
}
FACTORY(Centimeters, "cm")
FACTORY(Millimeters, "mm")
FACTORY(QuarterMillimeters, "q")
FACTORY(Inches, "in")
FACTORY(Picas, "pc")
FACTORY(Points, "pt")
FACTORY(Pixels, "px")
FACTORY(Degrees, "deg")
FACTORY(Gradians, "grad")
FACTORY(Radians, "rad")
FACTORY(Turns, "turn")
FACTORY(Seconds, "s")
FACTORY(Milliseconds, "ms")
FACTORY(Hertz, "hz")
FACTORY(KiloHertz, "khz")
FACTORY(DotsPerInch, "dpi")
FACTORY(DotsPerCentimeters, "dpcm")
FACTORY(DotsPerPixel, "dppx")

ClrHandle hook::Unit_get_UnitType(ClrHandle h) {
    std::shared_ptr<Object> o = checked_object(h);
    if (auto m = std::dynamic_pointer_cast<Measure>(o))
        return make_handle(m->unit());
    if (auto l = std::dynamic_pointer_cast<LengthOrAuto>(o))
        return make_handle(l->is_auto() ? UnitKind::by_name("auto") : l->length()->unit());
    throw InvalidCast("The object is not a unit value.");
}

double hook::Numeric_call_000_GetValue(ClrHandle h) {
    return unwrap<Measure>(h)->value();
}
double hook::Numeric_call_001_GetValue(ClrHandle h, ClrHandle unit) {
    auto kind = unwrap_or_null<UnitKind>(unit);
    if (!kind)
        throw_null("unitType");
    return unwrap<Measure>(h)->value_in(*kind);
}
std::int32_t hook::Numeric_call_000_CompareTo(ClrHandle h, ClrHandle other) {
    auto self = unwrap<Measure>(h);
    auto it = unwrap_or_null<Measure>(other);
    // As every managed CompareTo: any value follows null.
    return it ? self->compare(*it) : 1;
}
bool hook::Numeric_call_000_Equals(ClrHandle a, ClrHandle b) {
    return unit_equals(a, b);
}

bool hook::UnitType_call_000_Equals(ClrHandle a, ClrHandle b) {
    return unit_equals(a, b);
}
CONSTANT(Em, "em")
CONSTANT(Ex, "ex")
CONSTANT(Ch, "ch")
CONSTANT(Rem, "rem")
CONSTANT(Vw, "vw")
CONSTANT(Vh, "vh")
CONSTANT(Vmin, "vmin")
CONSTANT(Vmax, "vmax")
CONSTANT(Cm, "cm")
CONSTANT(Mm, "mm")
CONSTANT(Q, "q")
CONSTANT(In, "in")
CONSTANT(Pc, "pc")
CONSTANT(Pt, "pt")
CONSTANT(Px, "px")
CONSTANT(Deg, "deg")
CONSTANT(Grad, "grad")
CONSTANT(Rad, "rad")
CONSTANT(Turn, "turn")
CONSTANT(S, "s")
CONSTANT(Ms, "ms")
CONSTANT(Hz, "hz")
CONSTANT(KHz, "khz")
CONSTANT(Dpi, "dpi")
CONSTANT(Dpcm, "dpcm")
CONSTANT(Dppx, "dppx")
CONSTANT(Auto, "auto")
CONSTANT(Percentage, "%")
CONSTANT(Integer, "integer")
CONSTANT(Real, "real")

// ---- LengthOrAuto ----

ClrHandle hook::LengthOrAuto_ctor_000_LengthOrAuto() {
    return make_handle(std::make_shared<LengthOrAuto>());
}
ClrHandle hook::LengthOrAuto_ctor_001_LengthOrAuto(ClrHandle length) {
    return make_handle(std::make_shared<LengthOrAuto>(length_arg(length)));
}
void hook::LengthOrAuto_call_000_SetAuto(ClrHandle h) {
    unwrap<LengthOrAuto>(h)->set_auto();
}
bool hook::LengthOrAuto_call_000_Equals(ClrHandle a, ClrHandle b) {
    return unit_equals(a, b);
}
ClrHandle hook::LengthOrAuto_get_UnitType(ClrHandle h) {
    return hook::Unit_get_UnitType(h);
}
ClrHandle hook::LengthOrAuto_get_Length(ClrHandle h) {
    return make_handle(unwrap<LengthOrAuto>(h)->length());
}
void hook::LengthOrAuto_set_Length(ClrHandle h, ClrHandle length) {
    unwrap<LengthOrAuto>(h)->set_length(length_arg(length));
}
bool hook::LengthOrAuto_get_IsAuto(ClrHandle h) {
    return unwrap<LengthOrAuto>(h)->is_auto();
}

// ---- Margin, Size, Page ----

ClrHandle hook::Margin_ctor_000_Margin() {
    return margin(nullptr, nullptr, nullptr, nullptr);
}
ClrHandle hook::Margin_ctor_001_Margin(std::int32_t any) {
    return margin(Measure::pixels(any), Measure::pixels(any), Measure::pixels(any), Measure::pixels(any));
}
ClrHandle hook::Margin_ctor_002_Margin(ClrHandle any) {
    auto m = length_arg(any);
    return margin(m, m, m, m);
}
ClrHandle hook::Margin_ctor_003_Margin(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
    return margin(Measure::pixels(l), Measure::pixels(t), Measure::pixels(r), Measure::pixels(b));
}
ClrHandle hook::Margin_ctor_004_Margin(ClrHandle l, ClrHandle t, ClrHandle r, ClrHandle b) {
    return margin(length_arg(l), length_arg(t), length_arg(r), length_arg(b));
}
SIDE(Top)
SIDE(Right)
SIDE(Bottom)
SIDE(Left)

ClrHandle hook::Size_ctor_000_Size() {
    return make_handle(std::make_shared<PageSize>(nullptr, nullptr));
}
ClrHandle hook::Size_ctor_001_Size(std::int32_t w, std::int32_t h) {
    return make_handle(std::make_shared<PageSize>(Measure::pixels(w), Measure::pixels(h)));
}
ClrHandle hook::Size_ctor_002_Size(ClrHandle w, ClrHandle h) {
    return make_handle(std::make_shared<PageSize>(length_arg(w), length_arg(h)));
}
ClrHandle hook::Size_get_Height(ClrHandle h) {
    return make_handle(unwrap<PageSize>(h)->height());
}
void hook::Size_set_Height(ClrHandle h, ClrHandle v) {
    unwrap<PageSize>(h)->set_height(length_arg(v));
}
ClrHandle hook::Size_get_Width(ClrHandle h) {
    return make_handle(unwrap<PageSize>(h)->width());
}
void hook::Size_set_Width(ClrHandle h, ClrHandle v) {
    unwrap<PageSize>(h)->set_width(length_arg(v));
}

ClrHandle hook::Page_ctor_000_Page(ClrHandle size, ClrHandle margin) {
    return make_handle(
        std::make_shared<Page>(unwrap_or_null<PageSize>(size), unwrap_or_null<Margin>(margin)));
}
ClrHandle hook::Page_ctor_001_Page(ClrHandle size) {
    return make_handle(std::make_shared<Page>(unwrap_or_null<PageSize>(size), nullptr));
}
ClrHandle hook::Page_ctor_002_Page(ClrHandle margin) {
    return make_handle(std::make_shared<Page>(nullptr, unwrap_or_null<Margin>(margin)));
}
ClrHandle hook::Page_ctor_003_Page() {
    return make_handle(std::make_shared<Page>(nullptr, nullptr));
}
ClrHandle hook::Page_get_Size(ClrHandle h) {
    return make_handle(unwrap<Page>(h)->size());
}
void hook::Page_set_Size(ClrHandle h, ClrHandle v) {
    unwrap<Page>(h)->set_size(unwrap_or_null<PageSize>(v));
}
ClrHandle hook::Page_get_Margin(ClrHandle h) {
    return make_handle(unwrap<Page>(h)->margin());
}
void hook::Page_set_Margin(ClrHandle h, ClrHandle v) {
    unwrap<Page>(h)->set_margin(unwrap_or_null<Margin>(v));
}
