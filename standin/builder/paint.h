// Paint, colour, clip path, mask layer and filter function values, each built by one value builder.
#pragma once

#include "bridge/abi/records.h"
#include "standin/builder/fluent.h"
#include "standin/builder/text.h"
#include "standin_types/svg.builder.h"

#include <string>
#include <vector>

namespace pexalo::standin::builder {

// A value builder whose value is one choice among several: each setter replaces it.
class ChoiceBuilder : public Object {
public:
    void set(std::string value) { m_value = std::move(value); }
    std::string text() const { return m_value; }

private:
    std::string m_value;
};

class PaintBuilder : public ChoiceBuilder {
public:
    const TypeInfo& type() const override { return api::pexalo_ti_F8D04A44_PaintBuilder(); }
};

class ColorBuilder : public ChoiceBuilder {
public:
    const TypeInfo& type() const override { return api::pexalo_ti_6F956851_ColorBuilder(); }
};

// clip-path: a reference, none, or a basic shape and its reference box, either of which may stand alone.
// A reference and none are whole values: each replaces what was set, and a shape or box set after one
// replaces it, since neither combines with a box.
class ClipPathBuilder : public Object {
public:
    const TypeInfo& type() const override { return api::pexalo_ti_516611D4_ClipPathBuilder(); }
    void set_whole(std::string value) {
        m_source = std::move(value);
        m_whole = true;
        m_box.clear();
    }
    void set_shape(std::string shape) {
        m_source = std::move(shape);
        m_whole = false;
    }
    void set_box(std::string box) {
        if (m_whole)
            m_source.clear();
        m_whole = false;
        m_box = std::move(box);
    }
    std::string text() const {
        if (m_box.empty())
            return m_source;
        return m_source.empty() ? m_box : m_source + " " + m_box;
    }

private:
    std::string m_source;
    bool m_whole = false;
    std::string m_box;
};

// One mask layer: <mask-reference> <position> [/ <size>] <repeat> <origin> <clip> <compositing>.
class MaskBuilder : public Object {
public:
    const TypeInfo& type() const override { return api::pexalo_ti_0EBF505D_MaskBuilder(); }
    std::string source, position, size, repeat, origin, clip, compositing;

    std::string text() const {
        std::vector<std::string> parts;
        if (!source.empty())
            parts.push_back(source);
        if (!size.empty())
            parts.push_back((position.empty() ? std::string("0% 0%") : position) + " / " + size);
        else if (!position.empty())
            parts.push_back(position);
        for (const std::string* part : {&repeat, &origin, &clip, &compositing})
            if (!part->empty())
                parts.push_back(*part);
        return join(parts, " ");
    }
};

struct FilterKind {
    static const TypeInfo& type() { return api::pexalo_ti_CB8FEB3A_FilterValueListBuilder(); }
    static constexpr const char* separator = " ";
};
using FilterValueListBuilder = ListBuilder<FilterKind>;

// A url() reference to the element of id `id` (the argument `parameter`) of the same document.
std::string reference(const PyStringArg* id, const char* parameter);

// `name(<percentage>%)`, a filter function of one percentage.
std::string percentage_function(const char* name, double percentage);

} // namespace pexalo::standin::builder
