// Measured values: lengths, angles, times, frequencies and resolutions with their units, lengths or
// auto, and page geometry. Absolute units convert by the CSS ratios (96 px to the inch); the font- and
// viewport-relative lengths convert only to themselves, since they need a context to mean anything.
#pragma once

#include "standin/runtime/object.h"

#include <memory>
#include <string>

namespace pexalo::standin::drawing {

enum class Quantity { Length, Angle, Time, Frequency, Resolution, Auto, Percentage, Integer, Real };

// A unit: one of the UnitType constants, each a single object.
class UnitKind : public Object {
public:
    UnitKind(std::string name, Quantity quantity, double factor, bool relative)
        : m_name(std::move(name)), m_quantity(quantity), m_factor(factor), m_relative(relative) {}
    const TypeInfo& type() const override;
    // The unit as CSS writes it ("Q", "Hz", "kHz"; every other unit in lower case).
    std::u16string to_string() const override;

    const std::string& name() const { return m_name; }
    Quantity quantity() const { return m_quantity; }
    // How many canonical units (px, deg, s, Hz, dppx) one of this unit is.
    double factor() const { return m_factor; }
    bool relative() const { return m_relative; }

    // The constant of a CSS unit name ("px", "deg", "khz" ...), null when there is none.
    static std::shared_ptr<UnitKind> by_name(const std::string& name);

private:
    std::string m_name;
    Quantity m_quantity;
    double m_factor;
    bool m_relative;
};

// A number and its unit; the managed Length, Angle, Time, Frequency or Resolution by the unit's quantity.
class Measure : public Object {
public:
    Measure(double value, std::shared_ptr<UnitKind> unit) : m_value(value), m_unit(std::move(unit)) {}
    const TypeInfo& type() const override;
    std::u16string to_string() const override;
    std::int32_t hash_code() const override;
    bool equals(const Object& other) const override;

    double value() const { return m_value; }
    const std::shared_ptr<UnitKind>& unit() const { return m_unit; }
    // The value in another unit of the same quantity: ArgumentException across quantities, and
    // InvalidOperationException between a relative unit and any other.
    double value_in(const UnitKind& unit) const;
    // Shorthands for the consumers of page geometry and resolutions.
    double pixels() const;
    double dots_per_inch() const;
    // -1, 0 or 1; ArgumentException across quantities.
    int compare(const Measure& other) const;

    static std::shared_ptr<Measure> pixels(double value);

private:
    double m_value;
    std::shared_ptr<UnitKind> m_unit;
};

class LengthOrAuto : public Object {
public:
    explicit LengthOrAuto(std::shared_ptr<Measure> length = nullptr) { set_length(std::move(length)); }
    const TypeInfo& type() const override;
    std::u16string to_string() const override;
    bool equals(const Object& other) const override;
    std::int32_t hash_code() const override;

    bool is_auto() const { return !m_length; }
    // Null when automatic.
    const std::shared_ptr<Measure>& length() const { return m_length; }
    // A null length makes the value automatic; anything but a length is an ArgumentException.
    void set_length(std::shared_ptr<Measure> length);
    void set_auto() { m_length = nullptr; }

private:
    std::shared_ptr<Measure> m_length;
};

class Margin : public Object {
public:
    Margin(std::shared_ptr<Measure> left, std::shared_ptr<Measure> top, std::shared_ptr<Measure> right,
           std::shared_ptr<Measure> bottom);
    const TypeInfo& type() const override;
    std::u16string to_string() const override;

    enum Side { Top, Right, Bottom, Left };
    const std::shared_ptr<LengthOrAuto>& side(Side s) const { return m_sides[s]; }
    // A null side becomes automatic.
    void set_side(Side s, std::shared_ptr<LengthOrAuto> value);

private:
    std::shared_ptr<LengthOrAuto> m_sides[4];
};

class PageSize : public Object {
public:
    PageSize(std::shared_ptr<Measure> width, std::shared_ptr<Measure> height);
    const TypeInfo& type() const override;
    std::u16string to_string() const override;

    const std::shared_ptr<Measure>& width() const { return m_width; }
    const std::shared_ptr<Measure>& height() const { return m_height; }
    // A null length is 0 px; anything but a length is an ArgumentException.
    void set_width(std::shared_ptr<Measure> value);
    void set_height(std::shared_ptr<Measure> value);

private:
    std::shared_ptr<Measure> m_width, m_height;
};

// A page: a size (0 x 0 stands for "the document's own size") and a margin.
class Page : public Object {
public:
    Page(std::shared_ptr<PageSize> size, std::shared_ptr<Margin> margin);
    const TypeInfo& type() const override;

    const std::shared_ptr<PageSize>& size() const { return m_size; }
    const std::shared_ptr<Margin>& margin() const { return m_margin; }
    void set_size(std::shared_ptr<PageSize> value);
    void set_margin(std::shared_ptr<Margin> value);

private:
    std::shared_ptr<PageSize> m_size;
    std::shared_ptr<Margin> m_margin;
};

} // namespace pexalo::standin::drawing
