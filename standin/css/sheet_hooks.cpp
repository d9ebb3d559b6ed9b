// Entry points of style sheets, rules, rule and sheet lists, media lists, and where documents and style
// elements hand them out.
#include "standin/css/hook_support.h"
#include "standin/css/sheets.h"
#include "standin/dom/document.h"

#include "standin_api/svg.dom.css/ICSSCharsetRule.h"
#include "standin_api/svg.dom.css/ICSSCounterStyleRule.h"
#include "standin_api/svg.dom.css/ICSSFontFaceRule.h"
#include "standin_api/svg.dom.css/ICSSImportRule.h"
#include "standin_api/svg.dom.css/ICSSKeyframeRule.h"
#include "standin_api/svg.dom.css/ICSSKeyframesRule.h"
#include "standin_api/svg.dom.css/ICSSMarginRule.h"
#include "standin_api/svg.dom.css/ICSSMediaRule.h"
#include "standin_api/svg.dom.css/ICSSPageRule.h"
#include "standin_api/svg.dom.css/ICSSRule.h"
#include "standin_api/svg.dom.css/ICSSRuleList.h"
#include "standin_api/svg.dom.css/ICSSStyleRule.h"
#include "standin_api/svg.dom.css/ICSSStyleSheet.h"
#include "standin_api/svg.dom.css/IDocumentStyle.h"
#include "standin_api/svg.dom.css/ILinkStyle.h"
#include "standin_api/svg.dom.css/IMediaList.h"
#include "standin_api/svg.dom.css/IStyleSheet.h"
#include "standin_api/svg.dom.css/IStyleSheetList.h"
#include "standin_api/svg.dom/Document.h"
#include "standin_api/svg/SVGStyleElement.h"

using namespace pexalo::standin;
using namespace pexalo::standin::css;
using hooks::put;

namespace {

using Str = _object*;

std::shared_ptr<StyleSheet> sheet(ClrHandle h) {
    return unwrap<StyleSheet>(h);
}
std::shared_ptr<CssRule> rule(ClrHandle h) {
    return unwrap<CssRule>(h);
}
template <class T> std::shared_ptr<T> rule_as(ClrHandle h, std::int16_t kind) {
    auto r = unwrap<T>(h);
    if (r->kind() != kind)
        throw InvalidCast("The rule is not of the expected kind.");
    return r;
}
std::shared_ptr<BlockRule> block_rule(ClrHandle h, std::int16_t kind) {
    return rule_as<BlockRule>(h, kind);
}
std::shared_ptr<GroupRule> group_rule(ClrHandle h, std::int16_t kind) {
    return rule_as<GroupRule>(h, kind);
}

std::string descriptor(const BlockRule& r, const char* name) {
    const PropertyEntry* e = r.style()->block().find(name);
    return e ? e->value : std::string();
}

void style_sheets(ClrHandle h, PyObjectOutArg* out, const char* entry) {
    guarded(entry, [&] { put(out, std::make_shared<StyleSheetList>(unwrap<dom::Document>(h))); });
}
void element_sheet(ClrHandle h, PyObjectOutArg* out, const char* entry) {
    guarded(entry, [&] { put(out, sheet_of(unwrap<dom::Element>(h))); });
}
std::int32_t list_item(std::shared_ptr<Object> item, PyObjectOutArg* out) {
    if (!item)
        return hooks::kItemOutOfRange;
    put(out, item);
    return hooks::kItemOk;
}

} // namespace

extern "C" {

// ---- sheets -----------------------------------------------------------------------------------------------

Str pxs_E0660EDC_IStyleSheet_get_Type(ClrHandle a0) {
    return guarded("IStyleSheet.Type", kNoStr, [&] {
        sheet(a0);
        return py::make_str("text/css");
    });
}
bool pxs_E0660EDC_IStyleSheet_get_Disabled(ClrHandle a0) {
    return guarded("IStyleSheet.Disabled", false, [&] { return sheet(a0)->disabled(); });
}
void pxs_E0660EDC_IStyleSheet_set_Disabled(ClrHandle a0, bool a1) {
    guarded("IStyleSheet.Disabled", [&] { sheet(a0)->set_disabled(a1); });
}
ClrHandle pxs_E0660EDC_IStyleSheet_get_OwnerNode(ClrHandle a0) {
    return guarded("IStyleSheet.OwnerNode", ClrHandle{},
                   [&] { return make_handle(sheet(a0)->owner_node()); });
}
void pxs_E0660EDC_IStyleSheet_get_ParentStyleSheet(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("IStyleSheet.ParentStyleSheet", [&] { put(a1, sheet(a0)->parent_sheet()); });
}
Str pxs_E0660EDC_IStyleSheet_get_Href(ClrHandle a0) {
    return guarded("IStyleSheet.Href", kNoStr, [&] {
        const std::string& href = sheet(a0)->href();
        return href.empty() ? nullptr : py::make_str(href);
    });
}
Str pxs_E0660EDC_IStyleSheet_get_Title(ClrHandle a0) {
    return guarded("IStyleSheet.Title", kNoStr, [&] {
        std::string title = sheet(a0)->title();
        return title.empty() ? nullptr : py::make_str(title);
    });
}
void pxs_E0660EDC_IStyleSheet_get_Media(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("IStyleSheet.Media", [&] { put(a1, sheet(a0)->media()); });
}
std::int64_t pxs_33C81F3E_ICSSStyleSheet_call_000_InsertRule(ClrHandle a0, const PyStringArg* a1,
                                                             std::int32_t a2) {
    return guarded("ICSSStyleSheet.InsertRule", std::int64_t(0),
                   [&] { return sheet(a0)->insert_rule(py::read_string(a1, "rule"), a2); });
}
void pxs_33C81F3E_ICSSStyleSheet_call_000_DeleteRule(ClrHandle a0, std::int32_t a1) {
    guarded("ICSSStyleSheet.DeleteRule", [&] { sheet(a0)->delete_rule(a1); });
}
void pxs_33C81F3E_ICSSStyleSheet_get_OwnerRule(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("ICSSStyleSheet.OwnerRule", [&] { put(a1, sheet(a0)->owner_rule()); });
}
void pxs_33C81F3E_ICSSStyleSheet_get_CSSRules(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("ICSSStyleSheet.CSSRules", [&] { put(a1, sheet(a0)->rule_list()); });
}

// ---- lists ------------------------------------------------------------------------------------------------

std::int32_t pxs_4A3F2B1D_IStyleSheetList_get_Length(ClrHandle a0) {
    return guarded("IStyleSheetList.Length", std::int32_t(0),
                   [&] { return unwrap<StyleSheetList>(a0)->length(); });
}
std::int32_t pxs_4A3F2B1D_IStyleSheetList_btp_SqGetItem(ClrHandle a0, std::int32_t a1, PyObjectOutArg* a2) {
    return guarded("IStyleSheetList.Item", hooks::kItemFailed,
                   [&] { return list_item(unwrap<StyleSheetList>(a0)->item(a1), a2); });
}
std::int32_t pxs_EFC09419_ICSSRuleList_get_Length(ClrHandle a0) {
    return guarded("ICSSRuleList.Length", std::int32_t(0), [&] { return unwrap<RuleList>(a0)->length(); });
}
std::int32_t pxs_EFC09419_ICSSRuleList_btp_SqGetItem(ClrHandle a0, std::int32_t a1, PyObjectOutArg* a2) {
    return guarded("ICSSRuleList.Item", hooks::kItemFailed,
                   [&] { return list_item(unwrap<RuleList>(a0)->item(a1), a2); });
}
void pxs_66AADE79_IMediaList_call_000_DeleteMedium(ClrHandle a0, const PyStringArg* a1) {
    guarded("IMediaList.DeleteMedium", [&] { unwrap<MediaList>(a0)->remove(py::read_string_or_empty(a1)); });
}
void pxs_66AADE79_IMediaList_call_000_AppendMedium(ClrHandle a0, const PyStringArg* a1) {
    guarded("IMediaList.AppendMedium", [&] { unwrap<MediaList>(a0)->append(py::read_string_or_empty(a1)); });
}
Str pxs_66AADE79_IMediaList_get_MediaText(ClrHandle a0) {
    return guarded("IMediaList.MediaText", kNoStr,
                   [&] { return py::make_str(unwrap<MediaList>(a0)->media_text()); });
}
std::int64_t pxs_66AADE79_IMediaList_get_Length(ClrHandle a0) {
    return guarded("IMediaList.Length", std::int64_t(0),
                   [&] { return std::int64_t(unwrap<MediaList>(a0)->media().size()); });
}
std::int32_t pxs_66AADE79_IMediaList_btp_SqGetItem(ClrHandle a0, std::int32_t a1, _object** a2) {
    return guarded("IMediaList.Item", hooks::kItemFailed, [&] {
        const auto& media = unwrap<MediaList>(a0)->media();
        if (a1 < 0 || std::size_t(a1) >= media.size())
            return hooks::kItemOutOfRange;
        *a2 = py::make_str(media[std::size_t(a1)]);
        return hooks::kItemOk;
    });
}

// ---- rules ------------------------------------------------------------------------------------------------

std::int16_t pxs_C5365398_ICSSRule_get_Type(ClrHandle a0) {
    return guarded("ICSSRule.Type", std::int16_t(0), [&] { return rule(a0)->kind(); });
}
Str pxs_C5365398_ICSSRule_get_CSSText(ClrHandle a0) {
    return guarded("ICSSRule.CSSText", kNoStr, [&] { return py::make_str(rule(a0)->css_text()); });
}
void pxs_C5365398_ICSSRule_set_CSSText(ClrHandle a0, const PyStringArg* a1) {
    guarded("ICSSRule.CSSText", [&] { rule(a0)->set_css_text(py::read_string(a1, "value")); });
}
void pxs_C5365398_ICSSRule_get_ParentStyleSheet(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("ICSSRule.ParentStyleSheet", [&] { put(a1, rule(a0)->parent_sheet()); });
}
void pxs_C5365398_ICSSRule_get_ParentRule(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("ICSSRule.ParentRule", [&] { put(a1, rule(a0)->parent_rule()); });
}

Str pxs_CF0E9678_ICSSCharsetRule_get_Encoding(ClrHandle a0) {
    return guarded("ICSSCharsetRule.Encoding", kNoStr,
                   [&] { return py::make_str(rule_as<TextRule>(a0, rule_type::Charset)->encoding); });
}
void pxs_CF0E9678_ICSSCharsetRule_set_Encoding(ClrHandle a0, const PyStringArg* a1) {
    guarded("ICSSCharsetRule.Encoding",
            [&] { rule_as<TextRule>(a0, rule_type::Charset)->set_encoding(py::read_string(a1, "value")); });
}

Str pxs_0EE327E3_ICSSCounterStyleRule_get_Name(ClrHandle a0) {
    return guarded("ICSSCounterStyleRule.Name", kNoStr,
                   [&] { return py::make_str(block_rule(a0, rule_type::CounterStyle)->head()); });
}
#define PEXALO_COUNTER_DESCRIPTOR(Member, name)                                                              \
    Str pxs_0EE327E3_ICSSCounterStyleRule_get_##Member(ClrHandle a0) {                                       \
        return guarded("ICSSCounterStyleRule." #Member, kNoStr, [&] {                                        \
            return py::make_str(descriptor(*block_rule(a0, rule_type::CounterStyle), name));                 \
        });                                                                                                  \
    }
PEXALO_COUNTER_DESCRIPTOR(CounterType, "system")
PEXALO_COUNTER_DESCRIPTOR(Glyphs, "symbols")
PEXALO_COUNTER_DESCRIPTOR(Prefix, "prefix")
PEXALO_COUNTER_DESCRIPTOR(Suffix, "suffix")
PEXALO_COUNTER_DESCRIPTOR(Fallback, "fallback")
#undef PEXALO_COUNTER_DESCRIPTOR

void pxs_0F9C52DA_ICSSFontFaceRule_get_Style(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("ICSSFontFaceRule.Style", [&] { put(a1, block_rule(a0, rule_type::FontFace)->style()); });
}

Str pxs_B8805768_ICSSImportRule_get_Href(ClrHandle a0) {
    return guarded("ICSSImportRule.Href", kNoStr,
                   [&] { return py::make_str(unwrap<ImportRule>(a0)->href()); });
}
void pxs_B8805768_ICSSImportRule_get_Media(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("ICSSImportRule.Media", [&] { put(a1, unwrap<ImportRule>(a0)->media()); });
}
void pxs_B8805768_ICSSImportRule_get_StyleSheet(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("ICSSImportRule.StyleSheet", [&] { put(a1, unwrap<ImportRule>(a0)->style_sheet()); });
}

Str pxs_3786FCF6_ICSSKeyframeRule_get_KeyText(ClrHandle a0) {
    return guarded("ICSSKeyframeRule.KeyText", kNoStr,
                   [&] { return py::make_str(block_rule(a0, rule_type::Keyframe)->head()); });
}
void pxs_3786FCF6_ICSSKeyframeRule_get_Style(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("ICSSKeyframeRule.Style", [&] { put(a1, block_rule(a0, rule_type::Keyframe)->style()); });
}

void pxs_94B642BA_ICSSKeyframesRule_call_000_AppendRule(ClrHandle a0, const PyStringArg* a1) {
    guarded("ICSSKeyframesRule.AppendRule",
            [&] { group_rule(a0, rule_type::Keyframes)->append_keyframe(py::read_string(a1, "rule")); });
}
void pxs_94B642BA_ICSSKeyframesRule_call_000_DeleteRule(ClrHandle a0, const PyStringArg* a1) {
    guarded("ICSSKeyframesRule.DeleteRule",
            [&] { group_rule(a0, rule_type::Keyframes)->delete_keyframe(py::read_string(a1, "key")); });
}
void pxs_94B642BA_ICSSKeyframesRule_call_000_FindRule(ClrHandle a0, const PyStringArg* a1,
                                                      PyObjectOutArg* a2) {
    guarded("ICSSKeyframesRule.FindRule", [&] {
        put(a2, group_rule(a0, rule_type::Keyframes)->find_keyframe(py::read_string(a1, "key")));
    });
}
Str pxs_94B642BA_ICSSKeyframesRule_get_Name(ClrHandle a0) {
    return guarded("ICSSKeyframesRule.Name", kNoStr,
                   [&] { return py::make_str(group_rule(a0, rule_type::Keyframes)->head()); });
}
void pxs_94B642BA_ICSSKeyframesRule_get_CSSRules(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("ICSSKeyframesRule.CSSRules",
            [&] { put(a1, group_rule(a0, rule_type::Keyframes)->rule_list()); });
}

Str pxs_4B8126F9_ICSSMarginRule_get_Name(ClrHandle a0) {
    return guarded("ICSSMarginRule.Name", kNoStr,
                   [&] { return py::make_str(block_rule(a0, rule_type::Margin)->keyword().substr(1)); });
}
void pxs_4B8126F9_ICSSMarginRule_get_Style(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("ICSSMarginRule.Style", [&] { put(a1, block_rule(a0, rule_type::Margin)->style()); });
}

std::int64_t pxs_D901F9E2_ICSSMediaRule_call_000_InsertRule(ClrHandle a0, const PyStringArg* a1,
                                                            std::int64_t a2) {
    return guarded("ICSSMediaRule.InsertRule", std::int64_t(0), [&] {
        return group_rule(a0, rule_type::Media)->insert_rule(py::read_string(a1, "rule"), a2);
    });
}
void pxs_D901F9E2_ICSSMediaRule_call_000_DeleteRule(ClrHandle a0, std::int64_t a1) {
    guarded("ICSSMediaRule.DeleteRule", [&] { group_rule(a0, rule_type::Media)->delete_rule(a1); });
}
void pxs_D901F9E2_ICSSMediaRule_get_Media(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("ICSSMediaRule.Media", [&] { put(a1, group_rule(a0, rule_type::Media)->media()); });
}
void pxs_D901F9E2_ICSSMediaRule_get_CSSRules(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("ICSSMediaRule.CSSRules", [&] { put(a1, group_rule(a0, rule_type::Media)->rule_list()); });
}

Str pxs_46D2AAD0_ICSSPageRule_get_SelectorText(ClrHandle a0) {
    return guarded("ICSSPageRule.SelectorText", kNoStr,
                   [&] { return py::make_str(block_rule(a0, rule_type::Page)->head()); });
}
void pxs_46D2AAD0_ICSSPageRule_set_SelectorText(ClrHandle a0, const PyStringArg* a1) {
    guarded("ICSSPageRule.SelectorText", [&] {
        std::string text = py::read_string(a1, "value");
        std::optional<std::string> normal =
            text.empty() ? std::optional<std::string>("") : normalize_value(text);
        if (normal)
            block_rule(a0, rule_type::Page)->set_head(*normal);
    });
}
void pxs_46D2AAD0_ICSSPageRule_get_Style(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("ICSSPageRule.Style", [&] { put(a1, block_rule(a0, rule_type::Page)->style()); });
}

Str pxs_3268AFEE_ICSSStyleRule_get_SelectorText(ClrHandle a0) {
    return guarded("ICSSStyleRule.SelectorText", kNoStr,
                   [&] { return py::make_str(unwrap<StyleRule>(a0)->selector_text()); });
}
void pxs_3268AFEE_ICSSStyleRule_get_Style(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("ICSSStyleRule.Style", [&] { put(a1, unwrap<StyleRule>(a0)->style()); });
}

// ---- documents and style elements -------------------------------------------------------------------------

void pxs_E3E8772F_Document_get_StyleSheets(ClrHandle a0, PyObjectOutArg* a1) {
    style_sheets(a0, a1, "Document.StyleSheets");
}
void pxs_0830AA53_IDocumentStyle_get_StyleSheets(ClrHandle a0, PyObjectOutArg* a1) {
    style_sheets(a0, a1, "IDocumentStyle.StyleSheets");
}
void pxs_F72B1009_SVGStyleElement_get_Sheet(ClrHandle a0, PyObjectOutArg* a1) {
    element_sheet(a0, a1, "SVGStyleElement.Sheet");
}
void pxs_A7BB8180_ILinkStyle_get_Sheet(ClrHandle a0, PyObjectOutArg* a1) {
    element_sheet(a0, a1, "ILinkStyle.Sheet");
}

} // extern "C"
