#include "standin/drawing/units.h"

#include "standin/drawing/color_text.h"
#include "standin/runtime/errors.h"
#include "standin_types/svg.drawing.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <numbers>

namespace pexalo::standin::drawing {
namespace {

// The shortest text that reads back as the same double, in the C locale.
std::string number_text(double v) {
    if (v == 0)
        return "0";
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : format_number(v, 6);
}

// A value in canonical units (px, deg, s, Hz, dppx) rounded to 12 significant digits, so that the same
// measure given in two units (1in and 2.54cm) compares and hashes as one, though the conversions leave them
// apart in their last bits. Rounding, not a tolerance: values equal after it also hash alike.
double rounded(double canonical) {
    if (std::isnan(canonical))
        return std::numeric_limits<double>::quiet_NaN(); // one NaN, whatever its sign and payload
    if (!std::isfinite(canonical))
        return canonical;
    char buffer[32];
    auto written =
        std::to_chars(buffer, buffer + sizeof buffer, canonical, std::chars_format::scientific, 11);
    double v = canonical;
    std::from_chars(buffer, written.ptr, v);
    return v == 0 ? 0.0 : v; // -0 is 0
}

// Not a number equals itself and comes before every number, as the managed comparison of doubles has it,
// so that equality is reflexive and the order total.
int compare_numbers(double x, double y) {
    if (std::isnan(x) || std::isnan(y))
        return int(std::isnan(y)) - int(std::isnan(x));
    if (x == y)
        return 0;
    return x < y ? -1 : 1;
}

std::shared_ptr<Measure> length_or_zero(std::shared_ptr<Measure> m, const char* what) {
    if (!m)
        return Measure::pixels(0);
    if (m->unit()->quantity() != Quantity::Length)
        throw ArgumentError(std::string("The ") + what + " must be a length.");
    return m;
}

} // namespace

const TypeInfo& UnitKind::type() const {
    return api::pexalo_ti_5C22837A_UnitType();
}

std::shared_ptr<UnitKind> UnitKind::by_name(const std::string& name) {
    using Q = Quantity;
    static const std::map<std::string, std::shared_ptr<UnitKind>> units = [] {
        std::map<std::string, std::shared_ptr<UnitKind>> m;
        auto add = [&](const char* n, Q q, double factor, bool relative = false) {
            m[n] = std::make_shared<UnitKind>(n, q, factor, relative);
        };
        for (const char* n : {"em", "ex", "ch", "rem", "vw", "vh", "vmin", "vmax"})
            add(n, Q::Length, 1, true);
        add("cm", Q::Length, 96 / 2.54);
        add("mm", Q::Length, 96 / 25.4);
        add("q", Q::Length, 96 / 101.6);
        add("in", Q::Length, 96);
        add("pc", Q::Length, 16);
        add("pt", Q::Length, 96.0 / 72.0);
        add("px", Q::Length, 1);
        add("deg", Q::Angle, 1);
        add("grad", Q::Angle, 0.9);
        add("rad", Q::Angle, 180 / std::numbers::pi);
        add("turn", Q::Angle, 360);
        add("s", Q::Time, 1);
        add("ms", Q::Time, 0.001);
        add("hz", Q::Frequency, 1);
        add("khz", Q::Frequency, 1000);
        add("dpi", Q::Resolution, 1 / 96.0);
        add("dpcm", Q::Resolution, 2.54 / 96.0);
        add("dppx", Q::Resolution, 1);
        add("auto", Q::Auto, 1);
        add("%", Q::Percentage, 1);
        add("integer", Q::Integer, 1);
        add("real", Q::Real, 1);
        return m;
    }();
    auto it = units.find(name);
    return it == units.end() ? nullptr : it->second;
}

const TypeInfo& Measure::type() const {
    switch (m_unit->quantity()) {
    case Quantity::Angle:
        return api::pexalo_ti_8B00FFCB_Angle();
    case Quantity::Time:
        return api::pexalo_ti_570F22A1_Time();
    case Quantity::Frequency:
        return api::pexalo_ti_7E0352AB_Frequency();
    case Quantity::Resolution:
        return api::pexalo_ti_2C5AB0CF_Resolution();
    default:
        return api::pexalo_ti_AE133F19_Length();
    }
}

std::u16string UnitKind::to_string() const {
    return to_u16(m_name == "q" ? "Q" : m_name == "khz" ? "kHz" : m_name == "hz" ? "Hz" : m_name);
}

std::u16string Measure::to_string() const {
    return to_u16(number_text(m_value)) + m_unit->to_string();
}

double Measure::value_in(const UnitKind& unit) const {
    if (&unit == m_unit.get())
        return m_value;
    if (unit.quantity() != m_unit->quantity())
        throw ArgumentError("A value in " + m_unit->name() + " has no value in " + unit.name() + ".");
    if (unit.relative() || m_unit->relative())
        throw InvalidOperation("A value in " + m_unit->name() + " has no fixed value in " + unit.name() +
                               ": relative units need the context they are used in.");
    return m_value * m_unit->factor() / unit.factor();
}

double Measure::pixels() const {
    return value_in(*UnitKind::by_name("px"));
}

double Measure::dots_per_inch() const {
    return value_in(*UnitKind::by_name("dpi"));
}

int Measure::compare(const Measure& other) const {
    double x = m_value, y = other.value_in(*m_unit); // refuses what has no value in this unit
    if (!m_unit->relative())
        x = rounded(m_value * m_unit->factor()), y = rounded(other.m_value * other.m_unit->factor());
    return compare_numbers(x, y);
}

bool Measure::equals(const Object& other) const {
    // A length or auto that holds a length is equal to that length both ways round.
    if (auto* l = dynamic_cast<const LengthOrAuto*>(&other))
        return l->length() && equals(*l->length());
    auto* o = dynamic_cast<const Measure*>(&other);
    if (o == nullptr || o->m_unit->quantity() != m_unit->quantity())
        return false;
    if (m_unit->relative() || o->m_unit->relative())
        return m_unit == o->m_unit && compare_numbers(m_value, o->m_value) == 0;
    double x = rounded(m_value * m_unit->factor()), y = rounded(o->m_value * o->m_unit->factor());
    return compare_numbers(x, y) == 0;
}

std::int32_t Measure::hash_code() const {
    double canonical = rounded(m_unit->relative() ? m_value : m_value * m_unit->factor());
    if (canonical == 0)
        canonical = 0; // -0 equals 0
    std::uint64_t bits = 0;
    std::memcpy(&bits, &canonical, sizeof bits);
    return static_cast<std::int32_t>(bits ^ (bits >> 32)) ^ static_cast<std::int32_t>(m_unit->quantity());
}

std::shared_ptr<Measure> Measure::pixels(double value) {
    return std::make_shared<Measure>(value, UnitKind::by_name("px"));
}

const TypeInfo& LengthOrAuto::type() const {
    return api::pexalo_ti_7C957CF3_LengthOrAuto();
}

std::u16string LengthOrAuto::to_string() const {
    return m_length ? m_length->to_string() : u"auto";
}

bool LengthOrAuto::equals(const Object& other) const {
    if (auto* o = dynamic_cast<const LengthOrAuto*>(&other))
        return is_auto() ? o->is_auto() : (!o->is_auto() && m_length->equals(*o->m_length));
    return m_length && m_length->equals(other);
}

std::int32_t LengthOrAuto::hash_code() const {
    return m_length ? m_length->hash_code() : 0x41555430;
}

void LengthOrAuto::set_length(std::shared_ptr<Measure> length) {
    if (length && length->unit()->quantity() != Quantity::Length)
        throw ArgumentError("A length or auto takes a length, not a value in " + length->unit()->name() +
                            ".");
    m_length = std::move(length);
}

Margin::Margin(std::shared_ptr<Measure> left, std::shared_ptr<Measure> top, std::shared_ptr<Measure> right,
               std::shared_ptr<Measure> bottom) {
    m_sides[Left] = std::make_shared<LengthOrAuto>(length_or_zero(std::move(left), "left margin"));
    m_sides[Top] = std::make_shared<LengthOrAuto>(length_or_zero(std::move(top), "top margin"));
    m_sides[Right] = std::make_shared<LengthOrAuto>(length_or_zero(std::move(right), "right margin"));
    m_sides[Bottom] = std::make_shared<LengthOrAuto>(length_or_zero(std::move(bottom), "bottom margin"));
}

const TypeInfo& Margin::type() const {
    return api::pexalo_ti_CC01400A_Margin();
}

std::u16string Margin::to_string() const {
    return m_sides[Top]->to_string() + u" " + m_sides[Right]->to_string() + u" " +
           m_sides[Bottom]->to_string() + u" " + m_sides[Left]->to_string();
}

void Margin::set_side(Side s, std::shared_ptr<LengthOrAuto> value) {
    m_sides[s] = value ? std::move(value) : std::make_shared<LengthOrAuto>();
}

PageSize::PageSize(std::shared_ptr<Measure> width, std::shared_ptr<Measure> height) {
    set_width(std::move(width));
    set_height(std::move(height));
}

const TypeInfo& PageSize::type() const {
    return api::pexalo_ti_D78A1F54_Size();
}

std::u16string PageSize::to_string() const {
    return m_width->to_string() + u" x " + m_height->to_string();
}

void PageSize::set_width(std::shared_ptr<Measure> value) {
    m_width = length_or_zero(std::move(value), "width");
}

void PageSize::set_height(std::shared_ptr<Measure> value) {
    m_height = length_or_zero(std::move(value), "height");
}

Page::Page(std::shared_ptr<PageSize> size, std::shared_ptr<Margin> margin) {
    set_size(std::move(size));
    set_margin(std::move(margin));
}

const TypeInfo& Page::type() const {
    return api::pexalo_ti_21F02B84_Page();
}

void Page::set_size(std::shared_ptr<PageSize> value) {
    m_size = value ? std::move(value) : std::make_shared<PageSize>(nullptr, nullptr);
}

void Page::set_margin(std::shared_ptr<Margin> value) {
    m_margin = value ? std::move(value) : std::make_shared<Margin>(nullptr, nullptr, nullptr, nullptr);
}

} // namespace pexalo::standin::drawing
