// Matrices, brushes and interpolation colours: the drawing objects that graphic contexts take and give.
// Matrices follow the row-vector convention: a point (x, y) maps to
// (m11 x + m21 y + m31, m12 x + m22 y + m32).
#pragma once

#include "bridge/abi/siblings.h"
#include "standin/runtime/object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace pexalo::standin::drawing {

// The values of WebMatrixOrder: whether an operation applies after the matrix or before it.
enum class Order : std::int32_t { Append = 0, Prepend = 1 };

class Matrix : public Object {
public:
    using Elements = std::array<float, 6>; // m11, m12, m21, m22, m31, m32
    // Every element is finite: a value that is not, given or made by an operation, is refused with
    // ArgumentOutOfRangeException (given) or OverflowException (made) and the matrix stays as it was.
    explicit Matrix(const Elements& e = {1, 0, 0, 1, 0, 0});
    const TypeInfo& type() const override;
    std::u16string to_string() const override;
    bool equals(const Object& other) const override;
    std::int32_t hash_code() const override;

    const Elements& elements() const { return m_e; }
    void set(int index, float value);
    void reset() { m_e = {1, 0, 0, 1, 0, 0}; }
    bool is_identity() const;
    bool is_invertible() const;
    // InvalidOperationException when the matrix has no inverse.
    void invert();
    // Combines `other` with this matrix: applied after it (Append) or before it (Prepend).
    void multiply(const Elements& other, Order order);
    ShlPointFObject apply(ShlPointFObject p) const;
    // The bounds of the transformed rectangle.
    ShlRectangleFObject apply(const ShlRectangleFObject& r) const;

private:
    Elements m_e;
};

// The values of BrushType and SpreadMode.
enum class BrushKind : std::int32_t { Solid = 0, Texture = 1, LinearGradient = 2 };
enum class Spread : std::int32_t { Tile = 0, TileFlipX, TileFlipY, TileFlipXY, Clamp };

class Brush : public Object {
public:
    virtual BrushKind kind() const = 0;
};

class SolidBrush : public Brush {
public:
    explicit SolidBrush(ShlColorObject color) : m_color(color) {}
    const TypeInfo& type() const override;
    BrushKind kind() const override { return BrushKind::Solid; }
    const ShlColorObject& color() const { return m_color; }

private:
    ShlColorObject m_color;
};

// What transformable brushes share: a matrix from brush space to user space and a spread mode.
class TransformableBrush : public Brush {
public:
    const std::shared_ptr<Matrix>& matrix() const { return m_matrix; }
    // A null matrix is the identity.
    void set_matrix(std::shared_ptr<Matrix> m) { m_matrix = m ? std::move(m) : std::make_shared<Matrix>(); }
    Spread spread() const { return m_spread; }
    void set_spread(Spread s) { m_spread = s; }

private:
    std::shared_ptr<Matrix> m_matrix = std::make_shared<Matrix>();
    Spread m_spread = Spread::Clamp;
};

class InterpolationColor : public Object {
public:
    InterpolationColor(ShlColorObject color, float position) : m_color(color), m_position(position) {}
    const TypeInfo& type() const override;
    const ShlColorObject& color_value() const { return m_color; }
    void set_color(ShlColorObject c) { m_color = c; }
    float position() const { return m_position; }
    void set_position(float p) { m_position = p; }

private:
    ShlColorObject m_color;
    float m_position;
};

class LinearGradientBrush : public TransformableBrush {
public:
    LinearGradientBrush(ShlRectangleFObject rect, std::vector<std::shared_ptr<InterpolationColor>> colors)
        : m_rect(rect), m_colors(std::move(colors)) {}
    const TypeInfo& type() const override;
    BrushKind kind() const override { return BrushKind::LinearGradient; }

    const ShlRectangleFObject& rectangle() const { return m_rect; }
    void set_rectangle(const ShlRectangleFObject& r) { m_rect = r; }
    // Degrees, clockwise from the x axis.
    float angle() const { return m_angle; }
    void set_angle(float a) { m_angle = a; }
    const std::vector<std::shared_ptr<InterpolationColor>>& colors() const { return m_colors; }
    void set_colors(std::vector<std::shared_ptr<InterpolationColor>> c) { m_colors = std::move(c); }
    // Blend positions and factors: equal in number, positions 0..1 ascending (checked when set).
    const std::vector<float>& blend_positions() const { return m_positions; }
    const std::vector<float>& blend_factors() const { return m_factors; }
    void set_blend_positions(std::vector<float> p) { m_positions = std::move(p); }
    void set_blend_factors(std::vector<float> f) { m_factors = std::move(f); }

private:
    ShlRectangleFObject m_rect;
    float m_angle = 0;
    std::vector<std::shared_ptr<InterpolationColor>> m_colors;
    std::vector<float> m_positions, m_factors;
};

class TextureBrush : public TransformableBrush {
public:
    TextureBrush(std::vector<std::uint8_t> image, int width, int height)
        : m_image(std::move(image)), m_width(width), m_height(height) {}
    const TypeInfo& type() const override;
    BrushKind kind() const override { return BrushKind::Texture; }

    // The encoded image as it was given.
    const std::vector<std::uint8_t>& image() const { return m_image; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    float opacity() const { return m_opacity; }
    void set_opacity(float o) { m_opacity = o; }

private:
    std::vector<std::uint8_t> m_image;
    int m_width, m_height;
    float m_opacity = 1;
};

} // namespace pexalo::standin::drawing
