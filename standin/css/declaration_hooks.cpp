// Entry points of style declarations, the CSS 2 property members and the inline style of elements.
#include "standin/css/declarations.h"
#include "standin/css/hook_support.h"
#include "standin/css/properties.h"
#include "standin/dom/element.h"

#include "standin_api/svg.dom.css/ICSS2Properties.h"
#include "standin_api/svg.dom.css/ICSSStyleDeclaration.h"
#include "standin_api/svg.dom.css/IElementCSSInlineStyle.h"
#include "standin_api/svg/SVGElement.h"

using namespace pexalo::standin;
using namespace pexalo::standin::css;
namespace css_hook = pexalo::hooks::svg_dom_css;
namespace svg_hook = pexalo::hooks::svg;

namespace {
// Unwraps the handle anew on each hook call, and the chained call runs while the temporary `Held`
// still exists.
Held<StyleDeclaration> decl(ClrHandle h) {
    return unwrap<StyleDeclaration>(h);
}

// A property that is not set reads as an empty string. A shorthand is put together from its
// longhands where they fit one: four margins of 1px read as "1px" for `margin`.
_object* css2_get(ClrHandle h, const char* name) {
    return py::make_str(decl(h)->value(name));
}
// The priority passed is empty, so assigning a member also takes away an `!important` the property
// had. An empty value removes the property.
void css2_set(ClrHandle h, const PyStringArg* value, const char* name) {
    decl(h)->set_property(name, py::read_string_or_empty(value), "");
}
// Both Style getters come through here. Each read makes a new object, and two of them for one
// element still compare equal, because their identity is the element.
void inline_style_of(ClrHandle h, PyObjectOutArg* out) {
    css::hooks::put(out, inline_style(unwrap<dom::Element>(h)));
}
} // namespace

// One getter and one setter for each row of the table; `inherited` and `initial` go unused here.
// The parameter `css` replaces that token wherever it stands alone in the body, so the namespace
// `css::` cannot be named inside this macro.
#define PEXALO_CSS2_HOOKS(Member, css, inherited, initial)                                                   \
    _object* css_hook::ICSS2Properties_get_##Member(ClrHandle self) {                                        \
        return css2_get(self, css);                                                                          \
    }                                                                                                        \
    void css_hook::ICSS2Properties_set_##Member(ClrHandle self, const PyStringArg* value) {                  \
        css2_set(self, value, css);                                                                          \
    }
// These are qualified definitions, so a row added to the table compiles only if the interface
// header declares both of its functions.
PEXALO_CSS2_PROPERTIES(PEXALO_CSS2_HOOKS)
#undef PEXALO_CSS2_HOOKS

void css_hook::ICSSStyleDeclaration_call_000_SetProperty(ClrHandle self, const PyStringArg* property_name,
                                                         const PyStringArg* value) {
    decl(self)->set_property(py::read_string(property_name, "propertyName"), py::read_string_or_empty(value),
                             "");
}
void css_hook::ICSSStyleDeclaration_call_001_SetProperty(ClrHandle self, const PyStringArg* property_name,
                                                         const PyStringArg* value,
                                                         const PyStringArg* priority) {
    // A priority other than "" or "important" (in any letter case) leaves the declaration as it
    // was. With an empty value the property is removed whatever the priority says.
    decl(self)->set_property(py::read_string(property_name, "propertyName"), py::read_string_or_empty(value),
                             py::read_string_or_empty(priority));
}
_object* css_hook::ICSSStyleDeclaration_call_000_GetPropertyValue(ClrHandle self,
                                                                  const PyStringArg* property_name) {
    return py::make_str(decl(self)->value(py::read_string(property_name, "propertyName")));
}
ClrHandle css_hook::ICSSStyleDeclaration_call_000_GetPropertyCSSValue(ClrHandle self,
                                                                      const PyStringArg* property_name) {
    // Null for a shorthand, for a property that is not set and for text that does not parse as a
    // value.
    return make_handle(decl(self)->css_value(py::read_string(property_name, "propertyName")));
}
_object* css_hook::ICSSStyleDeclaration_call_000_RemoveProperty(ClrHandle self,
                                                                const PyStringArg* property_name) {
    // Returns the text held before the removal, empty if there was none. Removing a shorthand
    // removes its longhands too.
    return py::make_str(decl(self)->remove_property(py::read_string(property_name, "propertyName")));
}
_object* css_hook::ICSSStyleDeclaration_call_000_GetPropertyPriority(ClrHandle self,
                                                                     const PyStringArg* property_name) {
    return py::make_str(decl(self)->priority(py::read_string(property_name, "propertyName")));
}
_object* css_hook::ICSSStyleDeclaration_get_CSSText(ClrHandle self) {
    return py::make_str(decl(self)->css_text());
}
void css_hook::ICSSStyleDeclaration_set_CSSText(ClrHandle self, const PyStringArg* value) {
    // Replaces the whole block; declarations that do not parse are dropped without an error.
    decl(self)->set_css_text(py::read_string_or_empty(value));
}
std::int32_t css_hook::ICSSStyleDeclaration_get_Length(ClrHandle self) {
    return decl(self)->length();
}
void css_hook::ICSSStyleDeclaration_get_ParentRule(ClrHandle self, PyObjectOutArg* result) {
    css::hooks::put(result, decl(self)->parent_rule());
}
std::int32_t css_hook::ICSSStyleDeclaration_btp_SqGetItem(ClrHandle self, std::int32_t index,
                                                          _object** result) {
    // A negative index finds nothing, just like one past the end; `*result` is then left
    // unwritten.
    std::optional<std::string> name = decl(self)->item(index);
    if (!name)
        return css::hooks::kItemOutOfRange;
    *result = py::make_str(*name);
    return css::hooks::kItemOk;
}

void svg_hook::SVGElement_get_Style(ClrHandle self, PyObjectOutArg* result) {
    inline_style_of(self, result);
}
void css_hook::IElementCSSInlineStyle_get_Style(ClrHandle self, PyObjectOutArg* result) {
    inline_style_of(self, result);
}
