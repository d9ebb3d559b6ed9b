// Units, unit types, lengths or auto, margins, sizes and pages. A null length, margin or size given to
// any of them stands for its default: 0 px, a zero margin, a 0 x 0 size, and "auto" for a length or auto.
#include "standin/drawing/units.h"
#include "standin/runtime/entry_macros.h"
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

#define FACTORY(Name, unit)                                                                                  \
    ClrHandle pxs_B486CB6A_Unit_call_000_From##Name(double v) {                                              \
        return H_ENTRY("Unit.From" #Name, measure(v, unit));                                                 \
    }
// A side of a margin, as a property.
#define SIDE(Name)                                                                                           \
    ClrHandle pxs_CC01400A_Margin_get_##Name(ClrHandle h) {                                                  \
        return H_ENTRY("Margin." #Name, side(h, Margin::Name));                                              \
    }                                                                                                        \
    void pxs_CC01400A_Margin_set_##Name(ClrHandle h, ClrHandle v) {                                          \
        guarded("Margin." #Name, [&] { set_side(h, Margin::Name, v); });                                     \
    }
#define CONSTANT(Name, unit)                                                                                 \
    ClrHandle pxs_5C22837A_UnitType_getsa_##Name() {                                                         \
        return H_ENTRY("UnitType." #Name, constant(unit));                                                   \
    }

extern "C" {

bool pxs_B486CB6A_Unit_call_000_Equals(ClrHandle a, ClrHandle b) {
    return guarded("Unit.Equals", false, [&] { return unit_equals(a, b); });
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

ClrHandle pxs_B486CB6A_Unit_get_UnitType(ClrHandle h) {
    return H_ENTRY("Unit.UnitType", [&]() -> ClrHandle {
        std::shared_ptr<Object> o = checked_object(h);
        if (auto m = std::dynamic_pointer_cast<Measure>(o))
            return make_handle(m->unit());
        if (auto l = std::dynamic_pointer_cast<LengthOrAuto>(o))
            return make_handle(l->is_auto() ? UnitKind::by_name("auto") : l->length()->unit());
        throw InvalidCast("The object is not a unit value.");
    }());
}

double pxs_E91A8EC1_Numeric_call_000_GetValue(ClrHandle h) {
    return guarded("Numeric.GetValue", 0.0, [&] { return unwrap<Measure>(h)->value(); });
}
double pxs_E91A8EC1_Numeric_call_001_GetValue(ClrHandle h, ClrHandle unit) {
    return guarded("Numeric.GetValue", 0.0, [&] {
        auto kind = unwrap_or_null<UnitKind>(unit);
        if (!kind)
            throw_null("unitType");
        return unwrap<Measure>(h)->value_in(*kind);
    });
}
std::int32_t pxs_E91A8EC1_Numeric_call_000_CompareTo(ClrHandle h, ClrHandle other) {
    return guarded("Numeric.CompareTo", 0, [&] {
        auto self = unwrap<Measure>(h);
        auto it = unwrap_or_null<Measure>(other);
        // As every managed CompareTo: any value follows null.
        return it ? self->compare(*it) : 1;
    });
}
bool pxs_E91A8EC1_Numeric_call_000_Equals(ClrHandle a, ClrHandle b) {
    return guarded("Numeric.Equals", false, [&] { return unit_equals(a, b); });
}

bool pxs_5C22837A_UnitType_call_000_Equals(ClrHandle a, ClrHandle b) {
    return guarded("UnitType.Equals", false, [&] { return unit_equals(a, b); });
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

ClrHandle pxs_7C957CF3_LengthOrAuto_ctor_000_LengthOrAuto() {
    return H_ENTRY("LengthOrAuto.ctor", make_handle(std::make_shared<LengthOrAuto>()));
}
ClrHandle pxs_7C957CF3_LengthOrAuto_ctor_001_LengthOrAuto(ClrHandle length) {
    return H_ENTRY("LengthOrAuto.ctor", make_handle(std::make_shared<LengthOrAuto>(length_arg(length))));
}
void pxs_7C957CF3_LengthOrAuto_call_000_SetAuto(ClrHandle h) {
    guarded("LengthOrAuto.SetAuto", [&] { unwrap<LengthOrAuto>(h)->set_auto(); });
}
bool pxs_7C957CF3_LengthOrAuto_call_000_Equals(ClrHandle a, ClrHandle b) {
    return guarded("LengthOrAuto.Equals", false, [&] { return unit_equals(a, b); });
}
ClrHandle pxs_7C957CF3_LengthOrAuto_get_UnitType(ClrHandle h) {
    return pxs_B486CB6A_Unit_get_UnitType(h);
}
ClrHandle pxs_7C957CF3_LengthOrAuto_get_Length(ClrHandle h) {
    return H_ENTRY("LengthOrAuto.Length", make_handle(unwrap<LengthOrAuto>(h)->length()));
}
void pxs_7C957CF3_LengthOrAuto_set_Length(ClrHandle h, ClrHandle length) {
    guarded("LengthOrAuto.Length", [&] { unwrap<LengthOrAuto>(h)->set_length(length_arg(length)); });
}
bool pxs_7C957CF3_LengthOrAuto_get_IsAuto(ClrHandle h) {
    return guarded("LengthOrAuto.IsAuto", false, [&] { return unwrap<LengthOrAuto>(h)->is_auto(); });
}

// ---- Margin, Size, Page ----

ClrHandle pxs_CC01400A_Margin_ctor_000_Margin() {
    return H_ENTRY("Margin.ctor", margin(nullptr, nullptr, nullptr, nullptr));
}
ClrHandle pxs_CC01400A_Margin_ctor_001_Margin(std::int32_t any) {
    return H_ENTRY("Margin.ctor", margin(Measure::pixels(any), Measure::pixels(any), Measure::pixels(any),
                                         Measure::pixels(any)));
}
ClrHandle pxs_CC01400A_Margin_ctor_002_Margin(ClrHandle any) {
    return H_ENTRY("Margin.ctor", [&] {
        auto m = length_arg(any);
        return margin(m, m, m, m);
    }());
}
ClrHandle pxs_CC01400A_Margin_ctor_003_Margin(std::int32_t l, std::int32_t t, std::int32_t r,
                                              std::int32_t b) {
    return H_ENTRY("Margin.ctor",
                   margin(Measure::pixels(l), Measure::pixels(t), Measure::pixels(r), Measure::pixels(b)));
}
ClrHandle pxs_CC01400A_Margin_ctor_004_Margin(ClrHandle l, ClrHandle t, ClrHandle r, ClrHandle b) {
    return H_ENTRY("Margin.ctor", margin(length_arg(l), length_arg(t), length_arg(r), length_arg(b)));
}
SIDE(Top)
SIDE(Right)
SIDE(Bottom)
SIDE(Left)

ClrHandle pxs_D78A1F54_Size_ctor_000_Size() {
    return H_ENTRY("Size.ctor", make_handle(std::make_shared<PageSize>(nullptr, nullptr)));
}
ClrHandle pxs_D78A1F54_Size_ctor_001_Size(std::int32_t w, std::int32_t h) {
    return H_ENTRY("Size.ctor",
                   make_handle(std::make_shared<PageSize>(Measure::pixels(w), Measure::pixels(h))));
}
ClrHandle pxs_D78A1F54_Size_ctor_002_Size(ClrHandle w, ClrHandle h) {
    return H_ENTRY("Size.ctor", make_handle(std::make_shared<PageSize>(length_arg(w), length_arg(h))));
}
ClrHandle pxs_D78A1F54_Size_get_Height(ClrHandle h) {
    return H_ENTRY("Size.Height", make_handle(unwrap<PageSize>(h)->height()));
}
void pxs_D78A1F54_Size_set_Height(ClrHandle h, ClrHandle v) {
    guarded("Size.Height", [&] { unwrap<PageSize>(h)->set_height(length_arg(v)); });
}
ClrHandle pxs_D78A1F54_Size_get_Width(ClrHandle h) {
    return H_ENTRY("Size.Width", make_handle(unwrap<PageSize>(h)->width()));
}
void pxs_D78A1F54_Size_set_Width(ClrHandle h, ClrHandle v) {
    guarded("Size.Width", [&] { unwrap<PageSize>(h)->set_width(length_arg(v)); });
}

ClrHandle pxs_21F02B84_Page_ctor_000_Page(ClrHandle size, ClrHandle margin) {
    return H_ENTRY("Page.ctor", make_handle(std::make_shared<Page>(unwrap_or_null<PageSize>(size),
                                                                   unwrap_or_null<Margin>(margin))));
}
ClrHandle pxs_21F02B84_Page_ctor_001_Page(ClrHandle size) {
    return H_ENTRY("Page.ctor", make_handle(std::make_shared<Page>(unwrap_or_null<PageSize>(size), nullptr)));
}
ClrHandle pxs_21F02B84_Page_ctor_002_Page(ClrHandle margin) {
    return H_ENTRY("Page.ctor", make_handle(std::make_shared<Page>(nullptr, unwrap_or_null<Margin>(margin))));
}
ClrHandle pxs_21F02B84_Page_ctor_003_Page() {
    return H_ENTRY("Page.ctor", make_handle(std::make_shared<Page>(nullptr, nullptr)));
}
ClrHandle pxs_21F02B84_Page_get_Size(ClrHandle h) {
    return H_ENTRY("Page.Size", make_handle(unwrap<Page>(h)->size()));
}
void pxs_21F02B84_Page_set_Size(ClrHandle h, ClrHandle v) {
    guarded("Page.Size", [&] { unwrap<Page>(h)->set_size(unwrap_or_null<PageSize>(v)); });
}
ClrHandle pxs_21F02B84_Page_get_Margin(ClrHandle h) {
    return H_ENTRY("Page.Margin", make_handle(unwrap<Page>(h)->margin()));
}
void pxs_21F02B84_Page_set_Margin(ClrHandle h, ClrHandle v) {
    guarded("Page.Margin", [&] { unwrap<Page>(h)->set_margin(unwrap_or_null<Margin>(v)); });
}

} // extern "C"
