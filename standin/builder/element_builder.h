// The one element builder behind all the element builder classes: the tag of its element, its attributes
// in the order first set, and text content. It is plain data until it is built; building makes the
// element through the document and sets every value through the DOM, never as markup.
#pragma once

#include "standin/builder/attribute_target.h"
#include "standin/builder/named_values.h"
#include "standin/runtime/object.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pexalo::standin::dom {
class Document;
class Element;
} // namespace pexalo::standin::dom

namespace pexalo::standin::builder {

inline constexpr const char* svg_namespace = "http://www.w3.org/2000/svg";
inline constexpr const char* xlink_namespace = "http://www.w3.org/1999/xlink";

class ElementBuilder : public Object, public AttributeTarget {
public:
    ElementBuilder(const TypeInfo& type, const char* tag) : m_type(type), m_tag(tag) {}
    const TypeInfo& type() const override { return m_type; }
    const std::string& tag() const { return m_tag; }

    // Sets a known attribute; setting it again replaces its value in place.
    void set(const std::string& name, std::string value);
    void remove(const std::string& name);
    void put_attribute(const std::string& name, std::optional<std::string> value) override;
    const NamedValues::Items& attributes() const { return m_attributes.items(); }

    void append_text(const std::string& text) { m_text += text; }
    const std::string& text() const { return m_text; }

    // A new element of the builder's tag in the SVG namespace, owned by `document` and not yet in its tree.
    std::shared_ptr<dom::Element> build(dom::Document& document) const;
    // Sets the builder's attributes on an element of its tag (InvalidCastException for another element) and
    // appends its text.
    void apply(dom::Element& element) const;

private:
    const TypeInfo& m_type;
    std::string m_tag;
    NamedValues m_attributes;
    std::string m_text;
};

} // namespace pexalo::standin::builder
