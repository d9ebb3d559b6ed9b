// Style sheets, their rules and media lists. A sheet of a style element writes its text back into the
// element whenever it is edited, so the saved document and anything drawn from it show the edit. It keeps
// that text between edits as its rules' pieces and writes again only the piece of the rule that an edit
// touched; the element's text node makes the whole text only when it is read (sheet_text.h).
#pragma once

#include "standin/css/declarations.h"
#include "standin/css/media_queries.h"
#include "standin/css/selectors.h"
#include "standin/css/sheet_text.h"
#include "standin/interop/generic/collections.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pexalo::standin::dom {
class CharacterData;
class Document;
class Element;
class Node;
} // namespace pexalo::standin::dom

namespace pexalo::standin::css {

class StyleSheet;
class CssRule;
using RulePtr = std::shared_ptr<CssRule>;

// Where the text of one rule stands in the text of what holds it.
struct TextSpan {
    std::size_t offset = 0;
    std::size_t length = 0;
};

class MediaList : public Object, public generic::TypedSource<generic::form::StringForm> {
public:
    MediaList() = default;
    // The list of `owner` (a sheet or a rule), which it follows into disposal.
    MediaList(std::weak_ptr<Object> owner, std::function<void()> changed)
        : m_owner(std::move(owner)), m_changed(std::move(changed)) {}
    const TypeInfo& type() const override;
    // Its handle keeps the owner, whose disposal it follows.
    std::shared_ptr<Object> keepalive() const override { return m_owner.lock(); }
    bool disposed() const override { return Object::disposed() || disposed_with(m_owner); }
    std::u16string to_string() const override { return to_u16(media_text()); }

    std::string media_text() const;
    void set_media_text(std::string_view text);
    const std::vector<std::string>& media() const { return m_media; }
    void append(std::string_view medium);
    void remove(std::string_view medium); // NotFoundError when absent
    // Whether the list applies to a screen with the given viewport: it is empty or one of its queries holds.
    bool matches(const MediaEnvironment& environment) const;

    std::size_t source_size() const override { return m_media.size(); }
    std::optional<std::u16string> source_element(std::size_t i) const override { return to_u16(m_media[i]); }
    std::uint64_t source_version() const override { return m_version; }

private:
    void changed();
    std::vector<std::string> m_media;
    std::weak_ptr<Object> m_owner;
    std::function<void()> m_changed;
    std::uint64_t m_version = 0;
};

// What holds rules: a sheet, a grouping rule, a keyframes rule.
class RuleContainer {
public:
    virtual ~RuleContainer() = default;
    const std::vector<RulePtr>& rules() const { return m_rules; }
    std::uint64_t rules_version() const { return m_rules_version; }

protected:
    std::vector<RulePtr> m_rules;
    std::uint64_t m_rules_version = 0;
};

// The live list of a container's rules; it keeps the container alive.
class RuleList : public Object, public generic::TypedSource<generic::form::InterfaceForm> {
public:
    RuleList(std::shared_ptr<Object> owner, const RuleContainer& rules)
        : m_owner(std::move(owner)), m_rules(rules) {}
    const TypeInfo& type() const override;
    const Object* disposal_root() const override { return m_owner.get(); }
    std::int32_t length() const { return std::int32_t(m_rules.rules().size()); }
    RulePtr item(std::int32_t index) const;
    std::size_t source_size() const override { return m_rules.rules().size(); }
    std::shared_ptr<Object> source_element(std::size_t index) const override;
    std::uint64_t source_version() const override { return m_rules.rules_version(); }
    std::shared_ptr<Object> keepalive() const override { return m_owner->keepalive(); }

private:
    std::shared_ptr<Object> m_owner;
    const RuleContainer& m_rules;
};

namespace rule_type {
enum : std::int16_t {
    Unknown = 0,
    Style = 1,
    Charset = 2,
    Import = 3,
    Media = 4,
    FontFace = 5,
    Page = 6,
    Keyframes = 7,
    Keyframe = 8,
    Margin = 9,
    Namespace = 10,
    CounterStyle = 11,
    Supports = 12,
};
}

class CssRule : public Object {
public:
    virtual std::int16_t kind() const = 0;
    virtual std::string css_text() const = 0;
    // Takes the text of a rule of the same kind (InvalidModificationError otherwise, SyntaxError when it is
    // not one rule).
    void set_css_text(std::string_view text);
    std::u16string to_string() const override { return to_u16(css_text()); }
    // A rule follows its sheet into disposal, and once out of it (or once the sheet is gone) the document of
    // the sheet it was in.
    bool disposed() const override;

    std::shared_ptr<StyleSheet> parent_sheet() const { return m_sheet.lock(); }
    std::shared_ptr<CssRule> parent_rule() const { return m_parent.lock(); }
    void attach(std::weak_ptr<StyleSheet> sheet, std::weak_ptr<CssRule> parent);
    void detach();
    std::shared_ptr<Object> keepalive() const override;

    // Tells the grouping rules that hold this rule, then the sheet, that it changed, so that they store its
    // new text.
    void changed() const;

protected:
    virtual void assign(CssRule& from) = 0;
    virtual void attach_children() {}

private:
    std::weak_ptr<StyleSheet> m_sheet;
    std::weak_ptr<CssRule> m_parent;
    std::weak_ptr<dom::Document> m_document;
};

class StyleSheet : public Object, public RuleContainer {
public:
    const TypeInfo& type() const override;
    std::u16string to_string() const override { return to_u16(css_text()); }
    std::shared_ptr<Object> keepalive() const override;
    // A sheet follows its owner node, or the sheet that imports it, into disposal, so that it refuses as
    // the document's nodes do; once they are gone, the document it was made in.
    bool disposed() const override;
    const std::weak_ptr<dom::Document>& document() const { return m_document; }

    // A sheet from its text. `owner` is the element it came from (null for an imported sheet).
    // An imported sheet knows its parent before its own imports load, so that cycles are seen.
    static std::shared_ptr<StyleSheet> parse(std::string_view text, std::shared_ptr<dom::Node> owner,
                                             std::string href, int import_depth,
                                             std::weak_ptr<StyleSheet> parent = {},
                                             std::weak_ptr<CssRule> owner_rule = {});

    std::string css_text() const;
    std::int64_t insert_rule(std::string_view text, std::int64_t index);
    void delete_rule(std::int64_t index);

    // The style element or the linking processing instruction. A style element's sheet is its text and
    // media attribute: once either is other than the sheet made it or last wrote it, the element's sheet
    // is another, and this one has no owner (CSSOM), so its edits no longer reach the element.
    std::shared_ptr<dom::Node> owner_node() const;
    // The owner when it is a style element, whose text this sheet is.
    std::shared_ptr<dom::Element> owner_element() const;
    // The node this sheet was made for, whether or not it still owns it (it doesn't while the element's next
    // sheet is made): its document's base is the sheet's.
    std::shared_ptr<dom::Node> source_node() const { return m_owner.lock(); }
    std::shared_ptr<StyleSheet> parent_sheet() const { return m_parent.lock(); }
    std::shared_ptr<CssRule> owner_rule() const { return m_owner_rule.lock(); }
    const std::string& href() const { return m_href; }
    std::string title() const;
    void set_title(std::string title) { m_title = std::move(title); }
    bool disabled() const { return m_disabled; }
    void set_disabled(bool value) {
        m_disabled = value;
        ++style_generation();
    }
    const std::shared_ptr<MediaList>& media() const { return m_media; }
    // An imported sheet's media are its import rule's, the same list (CSSOM).
    void share_media(std::shared_ptr<MediaList> media) { m_media = std::move(media); }
    std::shared_ptr<RuleList> rule_list();
    const NamespaceMap& namespaces() const { return m_namespaces; }
    // The text this sheet was made from or last wrote into its element.
    const std::string& stored_text() const { return m_stored->whole(); }
    // Whether `element`'s media attribute is the one this sheet was made from or last wrote: one set
    // otherwise makes the element's sheet another, as its text does.
    bool media_is_of(const dom::Element& element) const;

    // Stores the sheet's text in its element, if it has one: the text of `rule` (one of this sheet's rules,
    // or one inside one of them) written again in place of its old text.
    void rule_changed(const CssRule& rule);
    void set_parent(std::weak_ptr<StyleSheet> parent, std::weak_ptr<CssRule> owner_rule);
    int import_depth() const { return m_import_depth; }

private:
    void adopt_rules();
    void refresh_namespaces();
    // The rule at `index` was inserted, changed or removed: its piece of m_stored is written again, or all
    // of it when the pieces are not known, and the text is stored in the element.
    enum class Edit { Inserted, Changed, Removed };
    void store_edit(Edit edit, std::size_t index);
    bool spans_fit(Edit edit, std::size_t index) const;
    void edit_piece(Edit edit, std::size_t index);
    // m_stored anew (a new object, so that a text node that still reads the old one keeps its text): the
    // rules' texts one a line.
    void write_spans();
    // The text node that this sheet last gave its element, while its data is still m_stored's.
    std::shared_ptr<dom::CharacterData> written() const;

    std::weak_ptr<dom::Node> m_owner;
    std::weak_ptr<dom::Document> m_document;
    std::weak_ptr<StyleSheet> m_parent;
    std::string m_title;
    std::weak_ptr<CssRule> m_owner_rule;
    std::string m_href;
    bool m_disabled = false;
    std::shared_ptr<MediaList> m_media;
    std::optional<std::string> m_media_source; // a style element's media attribute, as above
    // A linked sheet's instruction was found to hold the data it was linked by in this document at this
    // tree version: no change was made since, so its data is compared again only after one.
    mutable const dom::Document* m_linked_document = nullptr;
    mutable std::uint64_t m_linked_version = 0;
    NamespaceMap m_namespaces;
    // Pieces parallel to m_rules while the text is the rules' texts one a line, as css_text() writes them;
    // none while it is the text the sheet was read from.
    std::shared_ptr<SheetText> m_stored;
    std::weak_ptr<dom::CharacterData> m_written;
    std::size_t m_last_changed = 0; // where the last edited rule stood, looked at first
    int m_import_depth = 0;
};

class StyleRule : public CssRule {
public:
    const TypeInfo& type() const override;
    std::int16_t kind() const override { return rule_type::Style; }
    std::string css_text() const override;
    const std::string& selector_text() const { return m_selector_text; }
    const SelectorList& selectors() const { return *m_selectors; }
    const std::shared_ptr<RuleStyle>& style() const { return m_style; }
    // The rule as its sheet's text wrote it, every declaration that parses kept (a later one of a property
    // beside an earlier one that a reader may fall back to), names in lower case; its CSS text once its
    // style is edited.
    std::string written_text() const { return m_written.empty() ? css_text() : m_written; }

    static std::shared_ptr<StyleRule> make(std::string selector_text, std::unique_ptr<SelectorList> selectors,
                                           DeclarationBlock block, std::string written = {});

protected:
    void assign(CssRule& from) override;

private:
    std::string m_selector_text;
    std::unique_ptr<SelectorList> m_selectors;
    std::shared_ptr<RuleStyle> m_style;
    std::string m_written;
};

// A page selector list written as CSSOM writes it (":first", "name:left, :right"); none when the text is no
// page selector list.
std::optional<std::string> page_selector_text(std::string_view text);

// A rule with a declaration block and a head of its own: @page, @font-face, @counter-style, margin boxes
// and keyframes.
class BlockRule : public CssRule {
public:
    BlockRule(std::int16_t kind, std::string keyword, std::string head)
        : m_kind(kind), m_keyword(std::move(keyword)), m_head(std::move(head)) {}
    const TypeInfo& type() const override;
    std::int16_t kind() const override { return m_kind; }
    std::string css_text() const override;
    const std::string& keyword() const { return m_keyword; }
    const std::string& head() const { return m_head; }
    void set_head(std::string head);
    const std::shared_ptr<RuleStyle>& style() const { return m_style; }
    // The margin rules of @page, written after its declarations.
    void add_margin_rule(RulePtr rule);

    static std::shared_ptr<BlockRule> make(std::int16_t kind, std::string keyword, std::string head,
                                           DeclarationBlock block);

protected:
    void assign(CssRule& from) override;

private:
    std::int16_t m_kind;
    std::string m_keyword; // "@page", "@font-face", "@top-left" ...; empty for a keyframe
    std::string m_head;    // page selector, counter style name, keyframe key
    std::shared_ptr<RuleStyle> m_style;
    std::vector<RulePtr> m_margins;
};

// @media, @supports and @keyframes: a head and rules inside.
class GroupRule : public CssRule, public RuleContainer {
public:
    GroupRule(std::int16_t kind, std::string head) : m_kind(kind), m_head(std::move(head)) {}
    const TypeInfo& type() const override;
    std::int16_t kind() const override { return m_kind; }
    std::string css_text() const override;
    const std::string& head() const { return m_head; }
    const std::shared_ptr<MediaList>& media() const { return m_media; }
    // Whether the condition of an @supports holds (true for the other kinds).
    bool supported() const { return m_supported; }
    std::shared_ptr<RuleList> rule_list();

    std::int64_t insert_rule(std::string_view text, std::int64_t index);
    void delete_rule(std::int64_t index);
    // Keyframes: appends a keyframe rule, deletes or finds one by its key.
    void append_keyframe(std::string_view text);
    void delete_keyframe(std::string_view key);
    std::shared_ptr<CssRule> find_keyframe(std::string_view key) const;

    static std::shared_ptr<GroupRule> make(std::int16_t kind, std::string head, std::vector<RulePtr> rules);
    // Writes the new text of `child`, one of its rules, in place of its old text.
    void child_changed(const CssRule& child);

protected:
    void assign(CssRule& from) override;
    void attach_children() override;

private:
    // Its own head or rules changed: the text is written whole when next read, and the sheet told.
    void own_change();
    // The rule at `index` was put in or taken out: its part of the text is written or taken out.
    void child_inserted(std::size_t index);
    void child_removed(std::size_t index);
    std::string head_text() const;
    void write_text() const;
    std::int16_t m_kind;
    std::string m_head; // media text, supports condition or keyframes name
    std::shared_ptr<MediaList> m_media;
    bool m_supported = true;
    // The text kept between edits, with where each rule's (indented) text stands in it while valid.
    mutable std::string m_text;
    mutable std::vector<TextSpan> m_spans;
    mutable bool m_text_valid = false;
    std::size_t m_last_changed = 0;
};

class ImportRule : public CssRule {
public:
    const TypeInfo& type() const override;
    std::int16_t kind() const override { return rule_type::Import; }
    std::string css_text() const override;
    const std::string& href() const { return m_href; }
    const std::shared_ptr<MediaList>& media() const { return m_media; }
    std::shared_ptr<StyleSheet> style_sheet() const { return m_sheet; }

    static std::shared_ptr<ImportRule> make(std::string href, std::string media);
    // Loads the imported sheet once the rule sits in `parent`.
    void load(const std::shared_ptr<StyleSheet>& parent);

protected:
    void assign(CssRule& from) override;

private:
    std::string m_href;
    std::shared_ptr<MediaList> m_media;
    std::shared_ptr<StyleSheet> m_sheet;
};

// @charset, @namespace and any at-rule this engine does not know: kept as their text.
class TextRule : public CssRule {
public:
    TextRule(std::int16_t kind, std::string text) : m_kind(kind), m_text(std::move(text)) {}
    const TypeInfo& type() const override;
    std::int16_t kind() const override { return m_kind; }
    std::string css_text() const override { return m_text; }
    // @charset: the encoding; @namespace: prefix and URI.
    std::string encoding, prefix, uri;
    void set_encoding(std::string_view value);

protected:
    void assign(CssRule& from) override;

private:
    std::int16_t m_kind;
    std::string m_text;
};

// The sheet of a style element, kept while the element's text is the sheet's own; null when the element is
// not a CSS style element.
std::shared_ptr<StyleSheet> sheet_of(const std::shared_ptr<dom::Element>& element);
// The sheet an xml-stylesheet processing instruction links, when it is CSS and can be read (as imports are).
std::shared_ptr<StyleSheet> linked_sheet(const std::shared_ptr<dom::Node>& instruction);

// Where a pseudo-attribute of an xml-stylesheet instruction's data stands: `name="value"` runs from `begin`
// to `end`, its value (without the quotes) from `value` for `length` bytes.
struct PseudoAttribute {
    std::size_t begin = 0, value = 0, length = 0, end = 0;
};
std::optional<PseudoAttribute> find_pseudo_attribute(const std::string& data, std::string_view name);

class StyleSheetList : public Object, public generic::TypedSource<generic::form::InterfaceForm> {
public:
    explicit StyleSheetList(std::shared_ptr<dom::Document> document) : m_document(std::move(document)) {}
    const Object* disposal_root() const override;
    const TypeInfo& type() const override;
    std::shared_ptr<Object> keepalive() const override;
    std::int32_t length() const { return std::int32_t(sheets().size()); }
    std::shared_ptr<StyleSheet> item(std::int32_t index) const;
    std::size_t source_size() const override { return sheets().size(); }
    std::shared_ptr<Object> source_element(std::size_t i) const override { return sheets()[i]; }
    std::uint64_t source_version() const override;

private:
    const std::vector<std::shared_ptr<StyleSheet>>& sheets() const;
    std::shared_ptr<dom::Document> m_document;
    mutable std::uint64_t m_seen = ~std::uint64_t(0);
    mutable std::vector<std::shared_ptr<StyleSheet>> m_sheets;
    mutable std::uint64_t m_members = 0; // counts changes of which sheets there are
};

// The sheets of a document in tree order.
std::vector<std::shared_ptr<StyleSheet>> document_sheets(const dom::Document& document);

} // namespace pexalo::standin::css
