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
namespace css_hook = pexalo::hooks::svg_dom_css;
namespace dom_hook = pexalo::hooks::svg_dom;
namespace svg_hook = pexalo::hooks::svg;
using css::hooks::put;

namespace {

using Str = _object*;

// Both the IStyleSheet and the ICSSStyleSheet entry points go through here, so the two interfaces
// share one C++ class, StyleSheet.
Held<StyleSheet> sheet(ClrHandle h) {
    return unwrap<StyleSheet>(h);
}
// Unwraps to the base class with no test of the kind, for the members that every rule has. Members
// of one kind of rule go through rule_as or unwrap the rule's own class.
Held<CssRule> rule(ClrHandle h) {
    return unwrap<CssRule>(h);
}
// One C++ class stands for several kinds of rule: BlockRule serves counter-style, font-face,
// keyframe, margin and page rules, GroupRule serves media and keyframes rules. Unwrapping to T
// therefore does not settle which rule it is, and kind() has to be compared as well. A media rule
// asked for as Keyframes unwraps as a GroupRule and then ends in InvalidCast. The pointer is used
// at once, so unwrap must not give null.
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

// The value is copied into the returned string, so the caller keeps no pointer into the
// declaration block. A descriptor that is absent and one whose value is empty both come back as
// "".
std::string descriptor(const BlockRule& r, const char* name) {
    const PropertyEntry* e = r.style()->block().find(name);
    return e ? e->value : std::string();
}

// Builds a new StyleSheetList around the document on each call, so two reads give two list
// objects. Code that compares them by identity in C++ will see them differ.
void style_sheets(ClrHandle h, PyObjectOutArg* out) {
    put(out, std::make_shared<StyleSheetList>(unwrap<dom::Document>(h)));
}
void element_sheet(ClrHandle h, PyObjectOutArg* out) {
    put(out, sheet_of(unwrap<dom::Element>(h)));
}
// Turns a null item into the out-of-range status and leaves the out argument unwritten, so a
// caller must look at the status before it reads the result. It relies on item() giving null for
// an index with no entry.
std::int32_t list_item(std::shared_ptr<Object> item, PyObjectOutArg* out) {
    if (!item)
        return css::hooks::kItemOutOfRange;
    put(out, item);
    return css::hooks::kItemOk;
}

} // namespace

// ---- sheets -----------------------------------------------------------------------------------------------

Str css_hook::IStyleSheet_get_Type(ClrHandle self) {
    // The result is dropped on purpose: the call only puts the handle through the same unwrapping
    // as the other getters, though the answer is the same for each sheet.
    sheet(self);
    return py::make_str("text/css");
}
bool css_hook::IStyleSheet_get_Disabled(ClrHandle self) {
    return sheet(self)->disabled();
}
void css_hook::IStyleSheet_set_Disabled(ClrHandle self, bool value) {
    sheet(self)->set_disabled(value);
}
// Unlike the other object getters here, this one returns a handle directly instead of filling an
// out argument through put.
ClrHandle css_hook::IStyleSheet_get_OwnerNode(ClrHandle self) {
    return make_handle(sheet(self)->owner_node());
}
void css_hook::IStyleSheet_get_ParentStyleSheet(ClrHandle self, PyObjectOutArg* result) {
    put(result, sheet(self)->parent_sheet());
}
Str css_hook::IStyleSheet_get_Href(ClrHandle self) {
    const std::string& href = sheet(self)->href();
    // An empty href is returned as a null pointer, not as an empty Python string; the title getter
    // follows the same rule.
    return href.empty() ? nullptr : py::make_str(href);
}
Str css_hook::IStyleSheet_get_Title(ClrHandle self) {
    std::string title = sheet(self)->title();
    return title.empty() ? nullptr : py::make_str(title);
}
void css_hook::IStyleSheet_get_Media(ClrHandle self, PyObjectOutArg* result) {
    put(result, sheet(self)->media());
}
// The index is passed on as it came, with no range test here; insert_rule decides what is
// acceptable, and its result is the return value. The parameter named rule hides the helper rule()
// inside this body.
std::int64_t css_hook::ICSSStyleSheet_call_000_InsertRule(ClrHandle self, const PyStringArg* rule,
                                                          std::int32_t index) {
    return sheet(self)->insert_rule(py::read_string(rule, "rule"), index);
}
void css_hook::ICSSStyleSheet_call_000_DeleteRule(ClrHandle self, std::int32_t index) {
    sheet(self)->delete_rule(index);
}
void css_hook::ICSSStyleSheet_get_OwnerRule(ClrHandle self, PyObjectOutArg* result) {
    put(result, sheet(self)->owner_rule());
}
void css_hook::ICSSStyleSheet_get_CSSRules(ClrHandle self, PyObjectOutArg* result) {
    put(result, sheet(self)->rule_list());
}

// ---- lists ------------------------------------------------------------------------------------------------

std::int32_t css_hook::IStyleSheetList_get_Length(ClrHandle self) {
    return unwrap<StyleSheetList>(self)->length();
}
std::int32_t css_hook::IStyleSheetList_btp_SqGetItem(ClrHandle self, std::int32_t index,
                                                     PyObjectOutArg* result) {
    return list_item(unwrap<StyleSheetList>(self)->item(index), result);
}
// Style sheets, @keyframes rules and @media rules all hand out their children through rule_list(),
// and these two entry points read such a list.
std::int32_t css_hook::ICSSRuleList_get_Length(ClrHandle self) {
    return unwrap<RuleList>(self)->length();
}
std::int32_t css_hook::ICSSRuleList_btp_SqGetItem(ClrHandle self, std::int32_t index,
                                                  PyObjectOutArg* result) {
    return list_item(unwrap<RuleList>(self)->item(index), result);
}
// Both medium calls read their argument with read_string_or_empty, while rule text and keys are
// read with read_string and the argument's name.
void css_hook::IMediaList_call_000_DeleteMedium(ClrHandle self, const PyStringArg* old_medium) {
    unwrap<MediaList>(self)->remove(py::read_string_or_empty(old_medium));
}
void css_hook::IMediaList_call_000_AppendMedium(ClrHandle self, const PyStringArg* new_medium) {
    unwrap<MediaList>(self)->append(py::read_string_or_empty(new_medium));
}
Str css_hook::IMediaList_get_MediaText(ClrHandle self) {
    return py::make_str(unwrap<MediaList>(self)->media_text());
}
std::int64_t css_hook::IMediaList_get_Length(ClrHandle self) {
    return std::int64_t(unwrap<MediaList>(self)->media().size());
}
// Media are plain strings, so the result is a Python string written straight to the out pointer
// and list_item is not used. With two media, indexes 0 and 1 succeed, while 2 and -1 give the
// out-of-range status and leave the pointer unwritten. Negative indexes are not counted from the
// end.
std::int32_t css_hook::IMediaList_btp_SqGetItem(ClrHandle self, std::int32_t index, _object** result) {
    const auto& media = unwrap<MediaList>(self)->media();
    if (index < 0 || std::size_t(index) >= media.size())
        return css::hooks::kItemOutOfRange;
    *result = py::make_str(media[std::size_t(index)]);
    return css::hooks::kItemOk;
}

// ---- rules ------------------------------------------------------------------------------------------------

std::int16_t css_hook::ICSSRule_get_Type(ClrHandle self) {
    // This is the same number that rule_as compares, so it tells a caller which of the typed
    // members below will accept the rule.
    return rule(self)->kind();
}
Str css_hook::ICSSRule_get_CSSText(ClrHandle self) {
    return py::make_str(rule(self)->css_text());
}
void css_hook::ICSSRule_set_CSSText(ClrHandle self, const PyStringArg* value) {
    rule(self)->set_css_text(py::read_string(value, "value"));
}
void css_hook::ICSSRule_get_ParentStyleSheet(ClrHandle self, PyObjectOutArg* result) {
    put(result, rule(self)->parent_sheet());
}
void css_hook::ICSSRule_get_ParentRule(ClrHandle self, PyObjectOutArg* result) {
    put(result, rule(self)->parent_rule());
}

// Reading takes the encoding field directly, but writing goes through set_encoding, so any
// handling of a new value belongs there.
Str css_hook::ICSSCharsetRule_get_Encoding(ClrHandle self) {
    return py::make_str(rule_as<TextRule>(self, rule_type::Charset)->encoding);
}
void css_hook::ICSSCharsetRule_set_Encoding(ClrHandle self, const PyStringArg* value) {
    rule_as<TextRule>(self, rule_type::Charset)->set_encoding(py::read_string(value, "value"));
}

// head() holds the text between the at-keyword and the block, and its meaning depends on the kind:
// the name here, the key text for a keyframe, the selector for a page rule.
Str css_hook::ICSSCounterStyleRule_get_Name(ClrHandle self) {
    return py::make_str(block_rule(self, rule_type::CounterStyle)->head());
}
// Defines one getter per descriptor; Member is pasted into the function's name and name is the
// descriptor looked up in the block. A descriptor the rule does not declare reads as "", not as
// its CSS default: without a suffix declaration, Suffix gives "" although CSS would use ". ".
#define PEXALO_COUNTER_DESCRIPTOR(Member, name)                                                              \
    Str css_hook::ICSSCounterStyleRule_get_##Member(ClrHandle self) {                                        \
        return py::make_str(descriptor(*block_rule(self, rule_type::CounterStyle), name));                   \
    }
// The member and the descriptor need not share a name: CounterType reads "system" and Glyphs reads
// "symbols".
PEXALO_COUNTER_DESCRIPTOR(CounterType, "system")
PEXALO_COUNTER_DESCRIPTOR(Glyphs, "symbols")
PEXALO_COUNTER_DESCRIPTOR(Prefix, "prefix")
PEXALO_COUNTER_DESCRIPTOR(Suffix, "suffix")
PEXALO_COUNTER_DESCRIPTOR(Fallback, "fallback")
#undef PEXALO_COUNTER_DESCRIPTOR

void css_hook::ICSSFontFaceRule_get_Style(ClrHandle self, PyObjectOutArg* result) {
    put(result, block_rule(self, rule_type::FontFace)->style());
}

// Import rules have a class of their own, so unwrapping to ImportRule is enough and no kind is
// compared.
Str css_hook::ICSSImportRule_get_Href(ClrHandle self) {
    return py::make_str(unwrap<ImportRule>(self)->href());
}
void css_hook::ICSSImportRule_get_Media(ClrHandle self, PyObjectOutArg* result) {
    put(result, unwrap<ImportRule>(self)->media());
}
void css_hook::ICSSImportRule_get_StyleSheet(ClrHandle self, PyObjectOutArg* result) {
    put(result, unwrap<ImportRule>(self)->style_sheet());
}

Str css_hook::ICSSKeyframeRule_get_KeyText(ClrHandle self) {
    return py::make_str(block_rule(self, rule_type::Keyframe)->head());
}
void css_hook::ICSSKeyframeRule_get_Style(ClrHandle self, PyObjectOutArg* result) {
    put(result, block_rule(self, rule_type::Keyframe)->style());
}

void css_hook::ICSSKeyframesRule_call_000_AppendRule(ClrHandle self, const PyStringArg* rule) {
    group_rule(self, rule_type::Keyframes)->append_keyframe(py::read_string(rule, "rule"));
}
void css_hook::ICSSKeyframesRule_call_000_DeleteRule(ClrHandle self, const PyStringArg* key) {
    group_rule(self, rule_type::Keyframes)->delete_keyframe(py::read_string(key, "key"));
}
// There is no status code as there is for list items: whatever find_keyframe returns goes to put.
void css_hook::ICSSKeyframesRule_call_000_FindRule(ClrHandle self, const PyStringArg* key,
                                                   PyObjectOutArg* result) {
    put(result, group_rule(self, rule_type::Keyframes)->find_keyframe(py::read_string(key, "key")));
}
// The name itself, as the identifier or string of the rule's head holds it: "x y" for @keyframes "x y".
Str css_hook::ICSSKeyframesRule_get_Name(ClrHandle self) {
    const std::string& head = group_rule(self, rule_type::Keyframes)->head();
    std::vector<Token> tokens = tokenize(preprocess(head));
    // Two tokens means a single name followed by the token that ends the input. The token's value
    // has no quotes and its escapes are resolved, which the raw head would still show.
    if (tokens.size() == 2 && (tokens[0].is(TokenType::Ident) || tokens[0].is(TokenType::String)))
        return py::make_str(tokens[0].value);
    // A head of any other shape is returned as it is stored.
    return py::make_str(head);
}
void css_hook::ICSSKeyframesRule_get_CSSRules(ClrHandle self, PyObjectOutArg* result) {
    put(result, group_rule(self, rule_type::Keyframes)->rule_list());
}

Str css_hook::ICSSMarginRule_get_Name(ClrHandle self) {
    // The keyword is stored with its @, which substr(1) drops: "@top-left" gives "top-left". The
    // keyword must not be empty, since substr(1) on an empty string throws std::out_of_range.
    return py::make_str(block_rule(self, rule_type::Margin)->keyword().substr(1));
}
void css_hook::ICSSMarginRule_get_Style(ClrHandle self, PyObjectOutArg* result) {
    put(result, block_rule(self, rule_type::Margin)->style());
}

// Keyframes rules are GroupRules too, but the kind test keeps them out, so inserting by index
// works on media rules only. The index is 64-bit here, while the style sheet's InsertRule takes a
// 32-bit one.
std::int64_t css_hook::ICSSMediaRule_call_000_InsertRule(ClrHandle self, const PyStringArg* rule,
                                                         std::int64_t index) {
    return group_rule(self, rule_type::Media)->insert_rule(py::read_string(rule, "rule"), index);
}
void css_hook::ICSSMediaRule_call_000_DeleteRule(ClrHandle self, std::int64_t index) {
    group_rule(self, rule_type::Media)->delete_rule(index);
}
void css_hook::ICSSMediaRule_get_Media(ClrHandle self, PyObjectOutArg* result) {
    put(result, group_rule(self, rule_type::Media)->media());
}
void css_hook::ICSSMediaRule_get_CSSRules(ClrHandle self, PyObjectOutArg* result) {
    put(result, group_rule(self, rule_type::Media)->rule_list());
}

Str css_hook::ICSSPageRule_get_SelectorText(ClrHandle self) {
    return py::make_str(block_rule(self, rule_type::Page)->head());
}
void css_hook::ICSSPageRule_set_SelectorText(ClrHandle self, const PyStringArg* value) {
    // Text that is no page selector list changes nothing, as CSSOM says.
    std::optional<std::string> normal = page_selector_text(py::read_string(value, "value"));
    // The handle is unwrapped only once the text has proved valid, so with invalid text the rule's
    // kind is not checked either. What gets stored is the normalised selector, not the text as the
    // caller wrote it.
    if (normal)
        block_rule(self, rule_type::Page)->set_head(*normal);
}
void css_hook::ICSSPageRule_get_Style(ClrHandle self, PyObjectOutArg* result) {
    put(result, block_rule(self, rule_type::Page)->style());
}

// Style rules have their own class with selector_text(), so neither head() nor a kind test is
// involved.
Str css_hook::ICSSStyleRule_get_SelectorText(ClrHandle self) {
    return py::make_str(unwrap<StyleRule>(self)->selector_text());
}
void css_hook::ICSSStyleRule_get_Style(ClrHandle self, PyObjectOutArg* result) {
    put(result, unwrap<StyleRule>(self)->style());
}

// ---- documents and style elements -------------------------------------------------------------------------

void dom_hook::Document_get_StyleSheets(ClrHandle self, PyObjectOutArg* result) {
    style_sheets(self, result);
}
void css_hook::IDocumentStyle_get_StyleSheets(ClrHandle self, PyObjectOutArg* result) {
    style_sheets(self, result);
}
// The concrete style element and the ILinkStyle interface share element_sheet in the same way,
// which unwraps the handle as a general Element and leaves finding the sheet to sheet_of.
void svg_hook::SVGStyleElement_get_Sheet(ClrHandle self, PyObjectOutArg* result) {
    element_sheet(self, result);
}
void css_hook::ILinkStyle_get_Sheet(ClrHandle self, PyObjectOutArg* result) {
    element_sheet(self, result);
}
