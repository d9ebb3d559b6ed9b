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

namespace {
std::shared_ptr<StyleDeclaration> decl(ClrHandle h) {
    return unwrap<StyleDeclaration>(h);
}

_object* css2_get(ClrHandle h, const char* name) {
    return guarded("ICSS2Properties.get", kNoStr, [&] { return py::make_str(decl(h)->value(name)); });
}
void css2_set(ClrHandle h, const PyStringArg* value, const char* name) {
    guarded("ICSS2Properties.set", [&] { decl(h)->set_property(name, py::read_string_or_empty(value), ""); });
}
void inline_style_of(ClrHandle h, PyObjectOutArg* out, const char* entry) {
    guarded(entry, [&] { hooks::put(out, inline_style(unwrap<dom::Element>(h))); });
}
} // namespace

extern "C" {

#define PEXALO_CSS2_HOOKS(Member, css, inherited, initial)                                                   \
    _object* pxs_709E481A_ICSS2Properties_get_##Member(ClrHandle a0) {                                       \
        return css2_get(a0, css);                                                                            \
    }                                                                                                        \
    void pxs_709E481A_ICSS2Properties_set_##Member(ClrHandle a0, const PyStringArg* a1) {                    \
        css2_set(a0, a1, css);                                                                               \
    }
PEXALO_CSS2_PROPERTIES(PEXALO_CSS2_HOOKS)
#undef PEXALO_CSS2_HOOKS

void pxs_9C6EFDCA_ICSSStyleDeclaration_call_000_SetProperty(ClrHandle a0, const PyStringArg* a1,
                                                            const PyStringArg* a2) {
    guarded("ICSSStyleDeclaration.SetProperty", [&] {
        decl(a0)->set_property(py::read_string(a1, "propertyName"), py::read_string_or_empty(a2), "");
    });
}
void pxs_9C6EFDCA_ICSSStyleDeclaration_call_001_SetProperty(ClrHandle a0, const PyStringArg* a1,
                                                            const PyStringArg* a2, const PyStringArg* a3) {
    guarded("ICSSStyleDeclaration.SetProperty", [&] {
        decl(a0)->set_property(py::read_string(a1, "propertyName"), py::read_string_or_empty(a2),
                               py::read_string_or_empty(a3));
    });
}
_object* pxs_9C6EFDCA_ICSSStyleDeclaration_call_000_GetPropertyValue(ClrHandle a0, const PyStringArg* a1) {
    return guarded("ICSSStyleDeclaration.GetPropertyValue", kNoStr,
                   [&] { return py::make_str(decl(a0)->value(py::read_string(a1, "propertyName"))); });
}
ClrHandle pxs_9C6EFDCA_ICSSStyleDeclaration_call_000_GetPropertyCSSValue(ClrHandle a0,
                                                                         const PyStringArg* a1) {
    return guarded("ICSSStyleDeclaration.GetPropertyCSSValue", ClrHandle{},
                   [&] { return make_handle(decl(a0)->css_value(py::read_string(a1, "propertyName"))); });
}
_object* pxs_9C6EFDCA_ICSSStyleDeclaration_call_000_RemoveProperty(ClrHandle a0, const PyStringArg* a1) {
    return guarded("ICSSStyleDeclaration.RemoveProperty", kNoStr, [&] {
        return py::make_str(decl(a0)->remove_property(py::read_string(a1, "propertyName")));
    });
}
_object* pxs_9C6EFDCA_ICSSStyleDeclaration_call_000_GetPropertyPriority(ClrHandle a0, const PyStringArg* a1) {
    return guarded("ICSSStyleDeclaration.GetPropertyPriority", kNoStr,
                   [&] { return py::make_str(decl(a0)->priority(py::read_string(a1, "propertyName"))); });
}
_object* pxs_9C6EFDCA_ICSSStyleDeclaration_get_CSSText(ClrHandle a0) {
    return guarded("ICSSStyleDeclaration.CSSText", kNoStr,
                   [&] { return py::make_str(decl(a0)->css_text()); });
}
void pxs_9C6EFDCA_ICSSStyleDeclaration_set_CSSText(ClrHandle a0, const PyStringArg* a1) {
    guarded("ICSSStyleDeclaration.CSSText", [&] { decl(a0)->set_css_text(py::read_string_or_empty(a1)); });
}
std::int32_t pxs_9C6EFDCA_ICSSStyleDeclaration_get_Length(ClrHandle a0) {
    return guarded("ICSSStyleDeclaration.Length", std::int32_t(0), [&] { return decl(a0)->length(); });
}
void pxs_9C6EFDCA_ICSSStyleDeclaration_get_ParentRule(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("ICSSStyleDeclaration.ParentRule", [&] { hooks::put(a1, decl(a0)->parent_rule()); });
}
std::int32_t pxs_9C6EFDCA_ICSSStyleDeclaration_btp_SqGetItem(ClrHandle a0, std::int32_t a1, _object** a2) {
    return guarded("ICSSStyleDeclaration.Item", hooks::kItemFailed, [&] {
        std::optional<std::string> name = decl(a0)->item(a1);
        if (!name)
            return hooks::kItemOutOfRange;
        *a2 = py::make_str(*name);
        return hooks::kItemOk;
    });
}

void pxs_103FE62F_SVGElement_get_Style(ClrHandle a0, PyObjectOutArg* a1) {
    inline_style_of(a0, a1, "SVGElement.Style");
}
void pxs_FB1E15CC_IElementCSSInlineStyle_get_Style(ClrHandle a0, PyObjectOutArg* a1) {
    inline_style_of(a0, a1, "IElementCSSInlineStyle.Style");
}

} // extern "C"
