/*
 * Collects attributes and text as plain data and later writes them to a DOM element. Names that
 * come through put_attribute are checked on entry, while set and remove take the name as it is.
 * build() makes an element and passes it to apply(), which also serves elements that already
 * exist. Both the check and apply() choose the namespace through namespace_of, so a name is
 * validated under the same namespace it is later set in.
 */
#include "standin/builder/element_builder.h"

#include "standin/builder/text.h"
#include "standin/dom/document.h"
#include "standin/dom/element.h"

namespace pexalo::standin::builder {

namespace {

constexpr const char* xml_namespace = "http://www.w3.org/XML/1998/namespace";
constexpr const char* xmlns_namespace = "http://www.w3.org/2000/xmlns/";

// The namespace an attribute name's prefix stands for; null for a name in no namespace.
const char* namespace_of(const std::string& name) {
    // The bare name "xmlns" declares the default namespace and belongs to the same namespace as
    // the prefixed form. A name such as "xmlnsfoo" matches neither test and falls through.
    if (name == "xmlns" || name.starts_with("xmlns:"))
        return xmlns_namespace;
    if (name.starts_with("xlink:"))
        return xlink_namespace;
    if (name.starts_with("xml:"))
        return xml_namespace;
    // Any other prefix ends here too: "foo:bar" is treated as a plain name and gets no namespace.
    return nullptr;
}

} // namespace

// The name is not checked here; put_attribute does that before it calls this.
void ElementBuilder::set(const std::string& name, std::string value) {
    m_attributes.set(name, std::move(value));
}

void ElementBuilder::remove(const std::string& name) {
    m_attributes.remove(name);
}

// The name is checked even when the value is null, so removing an attribute under an invalid name
// is refused rather than ignored.
void ElementBuilder::put_attribute(const std::string& name, std::optional<std::string> value) {
    check_attribute_name(name);
    // The names the document itself would refuse when the element is built (InvalidCharacterError,
    // NamespaceError) are refused now, while the builder is unchanged.
    if (const char* ns = namespace_of(name))
        dom::validate_and_extract(ns, name);
    else if (!dom::is_valid_name(name))
        throw ArgumentError("'" + name + "' is not a valid attribute name");
    // Only a missing value removes the attribute. An empty string is a value and is stored as one.
    if (value)
        set(name, std::move(*value));
    else
        remove(name);
}

// Leaves the builder unchanged, so it can be built again, and each call creates another element.
std::shared_ptr<dom::Element> ElementBuilder::build(dom::Document& document) const {
    std::shared_ptr<dom::Element> element = document.create_element_ns(svg_namespace, m_tag);
    apply(*element);
    return element;
}

// Both checks that can refuse the element come before the first change, so a refused element keeps
// its attributes and children as they were.
void ElementBuilder::apply(dom::Element& element) const {
    // The comparison is exact, including case. It uses the local name, so a prefixed <svg:rect> in
    // the SVG namespace still matches the tag "rect".
    if (element.namespace_uri() != svg_namespace || element.local_name() != m_tag)
        throw InvalidCast("A " + type().full_name + " builds <" + m_tag + "> elements, not <" +
                          element.local_name() + ">.");
    // The document is needed only to create the text node. An element whose document is gone can
    // therefore still take attributes from a builder without text.
    dom::Document* document = element.owner_document();
    if (document == nullptr && !m_text.empty())
        throw ObjectDisposed("The element's document is gone.");
    // Attributes are written in the order first set. Those already on the element are replaced
    // when the names match and otherwise left alone.
    for (const auto& [name, value] : m_attributes.items()) {
        // A prefixed name has to be set together with its namespace: "xlink:href" through the
        // plain setter would become an attribute in no namespace that merely has a colon in its
        // name.
        if (const char* ns = namespace_of(name))
            element.set_attribute_ns(ns, name, value);
        else
            element.set_attribute(name, value);
    }
    // The text goes in as a text node after any existing children, so characters such as "<" in it
    // stay text and never become markup.
    if (!m_text.empty())
        element.append_child(document->create_text_node(m_text));
}

} // namespace pexalo::standin::builder
