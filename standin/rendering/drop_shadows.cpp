#include "standin/rendering/drop_shadows.h"

#include "standin/css/cascade.h"
#include "standin/dom/document.h"
#include "standin/dom/element.h"
#include "standin/dom/node_ops.h"
#include "standin/rendering/media_styles.h"
#include "standin/runtime/errors.h"
#include "standin/svg/values.h"

#include <set>

namespace pexalo::standin::rendering {

namespace {

bool is_svg(const dom::Element& element, std::string_view local_name) {
    return element.local_name() == local_name && element.namespace_uri() == dom::kSvgNamespace;
}

// The filter whose primitive the element is: its parent, or the parent of the entity reference (maybe
// nested in others) it stands in; and that outermost reference, if any.
dom::Element* filter_of(const dom::Element& element, dom::Node** reference) {
    *reference = nullptr;
    dom::Node* parent = element.parent();
    while (parent != nullptr && parent->node_type() == dom::NodeType::EntityReference) {
        *reference = parent;
        parent = parent->parent();
    }
    auto* filter = dynamic_cast<dom::Element*>(parent);
    return filter != nullptr && is_svg(*filter, "filter") ? filter : nullptr;
}

// An entity reference can't be edited, even by the library: one that holds a shadow gives way to copies of
// what it holds, which is how the engine is handed the document in any case, with references written out.
void write_out(dom::Document& document, dom::Element& filter, dom::Node& reference) {
    for (dom::Node* child = reference.first_child(); child != nullptr; child = child->next_sibling())
        filter.insert_before(dom::clone_node(*child, document, true), &reference);
    filter.remove_child(&reference);
}

// The names the primitives of a shadow give their results, none of them a result of the document's own.
class ResultNames {
public:
    explicit ResultNames(dom::Document& document) {
        for (dom::Node* node = document.first_child(); node != nullptr; node = node->next_in_tree(&document))
            if (auto* element = dynamic_cast<dom::Element*>(node))
                if (const std::string* result = element->attribute("result"))
                    m_taken.insert(*result);
    }
    std::string next() {
        std::string name;
        do
            name = "drop-shadow-" + std::to_string(++m_count);
        while (!m_taken.insert(name).second);
        return name;
    }

private:
    std::set<std::string> m_taken;
    int m_count = 0;
};

// The shadow's blur: a deviation below zero disables it, as one of zero does, which the engine takes.
std::string deviation(const dom::Element& shadow) {
    const std::string* value = shadow.attribute("stdDeviation");
    if (value == nullptr)
        return "2";
    try {
        for (float part : svg::parse_number_list(*value))
            if (part < 0)
                return "0";
    } catch (const ManagedError&) {
    }
    return *value;
}

// The shadow's attribute, or its initial value.
std::string attribute_or(const dom::Element& shadow, std::string_view name, std::string_view initial) {
    const std::string* value = shadow.attribute(name);
    return value != nullptr ? *value : std::string(initial);
}

void replace(dom::Document& document, dom::Element& shadow, ResultNames& names) {
    const css::DeclarationBlock style = css::compute_style(shadow, "");
    auto computed = [&style](std::string_view name) {
        const css::PropertyEntry* entry = style.find(name);
        return entry != nullptr ? entry->value : std::string();
    };
    const std::string interpolation = computed("color-interpolation-filters");
    auto primitive = [&](std::string_view local_name,
                         std::initializer_list<std::pair<std::string_view, std::string>> attributes) {
        std::shared_ptr<dom::Element> element = document.create_element_ns(dom::kSvgNamespace, local_name);
        for (const auto& [name, value] : attributes)
            if (!value.empty())
                element->set_attribute(name, value);
        if (!interpolation.empty())
            element->set_attribute("color-interpolation-filters", interpolation);
        return element;
    };
    // The input is named first, as the last step merges it over the shadow.
    const std::string input = names.next(), offset = names.next();
    dom::Node* parent = shadow.parent();
    auto add = [&](std::shared_ptr<dom::Element> element) { parent->insert_before(element, &shadow); };
    add(primitive("feOffset", {{"in", attribute_or(shadow, "in", "")}, {"result", input}}));
    add(primitive("feGaussianBlur", {{"in", input}, {"stdDeviation", deviation(shadow)}}));
    add(primitive("feOffset", {{"dx", attribute_or(shadow, "dx", "2")},
                               {"dy", attribute_or(shadow, "dy", "2")},
                               {"result", offset}}));
    add(primitive("feFlood",
                  {{"flood-color", computed("flood-color")}, {"flood-opacity", computed("flood-opacity")}}));
    add(primitive("feComposite", {{"in2", offset}, {"operator", "in"}}));
    std::shared_ptr<dom::Element> merge =
        primitive("feMerge", {{"x", attribute_or(shadow, "x", "")},
                              {"y", attribute_or(shadow, "y", "")},
                              {"width", attribute_or(shadow, "width", "")},
                              {"height", attribute_or(shadow, "height", "")},
                              {"result", attribute_or(shadow, "result", "")}});
    merge->append_child(primitive("feMergeNode", {}));
    merge->append_child(primitive("feMergeNode", {{"in", input}}));
    parent->replace_child(merge, &shadow);
}

} // namespace

bool may_have_drop_shadows(std::string_view svg) {
    return mentions(svg, "fedropshadow");
}

bool drop_shadows_for_drawing(dom::Document& document) {
    std::vector<std::shared_ptr<dom::Element>> shadows;
    for (dom::Node* node = document.first_child(); node != nullptr; node = node->next_in_tree(&document)) {
        auto* element = dynamic_cast<dom::Element*>(node);
        if (element == nullptr || !is_svg(*element, "feDropShadow"))
            continue;
        dom::Node* reference = nullptr;
        dom::Element* filter = filter_of(*element, &reference);
        if (filter == nullptr)
            continue;
        if (reference != nullptr) { // the walk goes on with the copies, in the reference's place
            node = reference->previous_sibling() != nullptr ? reference->previous_sibling() : filter;
            write_out(document, *filter, *reference);
            continue;
        }
        shadows.push_back(std::static_pointer_cast<dom::Element>(element->shared()));
    }
    if (shadows.empty())
        return false;
    ResultNames names(document);
    for (const std::shared_ptr<dom::Element>& shadow : shadows)
        replace(document, *shadow, names);
    return true;
}

} // namespace pexalo::standin::rendering
