// Declaration blocks and the style declaration objects over them. A block keeps its declarations in order
// with their priorities. A style declaration reads and writes a block that lives somewhere: an element's
// style attribute, a rule of a sheet, an override style, or a computed style (read-only).
#pragma once

#include "standin/css/values.h"
#include "standin/interop/generic/collections.h"
#include "standin/runtime/object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace pexalo::standin::dom {
class Element;
}

namespace pexalo::standin::css {

struct PropertyEntry {
    std::string name;
    std::string value;
    bool important = false;
};

class DeclarationBlock {
public:
    // Declarations that do not parse are skipped, as the grammar's error recovery says.
    static DeclarationBlock parse(std::string_view text);
    static DeclarationBlock from(const Source& source, const std::vector<Declaration>& list);

    // A shorthand whose longhands all stand with one priority is written as the shorthand, as CSSOM writes
    // it. The text is kept between edits and written when read: the few edits since of declarations that no
    // shorthand takes in rewrite their own parts of it alone, so that an edit costs the edit.
    const std::string& css_text() const;
    // The declarations as they are kept: a shorthand whose value fits it as its longhands.
    const std::vector<PropertyEntry>& entries() const;
    const PropertyEntry* find(std::string_view name) const;
    bool empty() const { return m_index.empty(); }
    // The value of a property; of a shorthand kept as its longhands, what they make together ("" when they
    // are not all there with one priority, or make no value of the shorthand).
    std::string value(std::string_view name) const;
    bool important(std::string_view name) const;
    // False when nothing changed: the value does not parse, or the priority is neither "" nor "important".
    // A shorthand sets its longhands.
    bool set(std::string_view name, std::string_view value, std::string_view priority);
    // The old value, or nothing when the property was not set; a shorthand removes its longhands.
    std::optional<std::string> remove(std::string_view name);
    // A declaration read from text: a shorthand adds its longhands.
    void add_parsed(PropertyEntry entry);

private:
    // Where the text of a declaration written by itself stands in m_text; `length` is npos for one that
    // is written as part of a shorthand, or removed.
    struct Span {
        std::size_t offset = 0;
        std::size_t length = std::string::npos;
    };
    void add_one(PropertyEntry entry);
    std::optional<std::string> shorthand_value(std::string_view name, bool& important) const;
    // Where the declaration of a (normalized) name stands, or the end; the index keeps reading text of
    // many declarations linear.
    std::size_t position(const std::string& name) const;
    void append(PropertyEntry entry);
    // Gives the declaration at `at` a new value and priority.
    void change(std::size_t at, std::string value, bool important);
    // Removes the declaration at `at`, leaving a hole so that no other declaration moves.
    void drop(std::size_t at);
    // Closes the holes; the text stays as it is.
    void compact() const;
    // Writes the text again from the declarations.
    void write_text() const;
    // Notes that the declaration at `at` changed, was appended or is being removed: its part of the text is
    // written again when the text is next read. One that a shorthand may take in, or an edit past
    // kPendingEdits, has the whole text written again then.
    void retext(std::size_t at, bool removed);
    // Puts the new text of the declaration at `at` (none once removed) in place of its old text.
    void write_part(std::size_t at, bool removed) const;
    static constexpr std::size_t kPendingEdits = 16;
    // Declarations in order; a removed one leaves a hole of an empty name until the next compaction.
    mutable std::vector<PropertyEntry> m_entries;
    mutable std::unordered_map<std::string, std::size_t> m_index;
    mutable std::size_t m_holes = 0;
    mutable std::string m_text;
    mutable std::vector<Span> m_spans; // parallel to m_entries while m_text_valid, but for m_pending
    mutable bool m_text_valid = false;
    // The edits that m_text does not hold yet, in order: where, and whether it was a removal.
    mutable std::vector<std::pair<std::size_t, bool>> m_pending;
};

// Moves whenever something that computed styles depend on changes outside the document tree (an override
// style, a sheet's disabled flag, an imported sheet).
std::uint64_t& style_generation();

// Whether declarations keep the property as its longhands (margin, border, font ...).
bool is_shorthand(std::string_view name);

// A property name as declarations keep it: lower-cased, but custom properties ("--x") as written.
std::string normalize_property_name(std::string_view name);
// The value's canonical text, or nothing when it is not a valid property value.
std::optional<std::string> normalize_value(std::string_view value, bool custom = false);

class StyleDeclaration : public Object, public generic::TypedSource<generic::form::StringForm> {
public:
    const TypeInfo& type() const override;
    std::u16string to_string() const override { return to_u16(css_text()); }
    bool equals(const Object& other) const override;
    std::int32_t hash_code() const override;

    std::string css_text() const;
    void set_css_text(std::string_view text);
    std::int32_t length() const;
    std::optional<std::string> item(std::int32_t index) const;
    std::string value(std::string_view name) const;
    std::string priority(std::string_view name) const;
    std::shared_ptr<CssValue> css_value(std::string_view name);
    void set_property(std::string_view name, std::string_view value, std::string_view priority);
    std::string remove_property(std::string_view name);
    // The rule that holds this declaration, if any.
    virtual std::shared_ptr<Object> parent_rule() const { return nullptr; }

    std::size_t source_size() const override { return std::size_t(length()); }
    std::optional<std::u16string> source_element(std::size_t index) const override;
    // Changes when the names change: a walk goes on through edits of values and priorities.
    std::uint64_t source_version() const override;

protected:
    StyleDeclaration() = default;
    // The block as it now stands (re-read from where it lives when that changed).
    virtual const DeclarationBlock& current() const = 0;
    // The block as it now stands, to be edited in place and then stored.
    DeclarationBlock& editable() { return const_cast<DeclarationBlock&>(current()); }
    // Runs `change` on the block as it now stands and, when it says it changed the block, stores it.
    virtual bool edit(const std::function<bool(DeclarationBlock&)>& change);
    // Stores the block, edited in place, where it lives.
    virtual void store() {}
    virtual bool read_only() const { return false; }
    // A computed style: CSSOM gives its text as empty, its declarations being read one by one.
    virtual bool computed() const { return false; }
    // Whether declarations may be important: not in a keyframe, where CSS Animations ignores them.
    virtual bool takes_important() const { return true; }
    // What equality compares: the place the block lives.
    virtual const void* identity() const = 0;
    // The block was replaced or read again.
    void bump() { ++m_generation; }

private:
    void check_writable() const;
    mutable std::uint64_t m_generation = 0;
    mutable std::uint64_t m_names_generation = ~std::uint64_t(0);
    mutable std::vector<std::string> m_names;
    mutable std::uint64_t m_members = 0;
};

// An element's inline style: the style attribute, parsed again whenever the attribute changed.
std::shared_ptr<StyleDeclaration> inline_style(const std::shared_ptr<dom::Element>& element);
// A block that lives in a rule: `changed` is told after each edit.
class RuleStyle;
std::shared_ptr<RuleStyle> make_rule_style(DeclarationBlock block, std::weak_ptr<Object> rule,
                                           std::function<void()> changed);
// A block of its own, for override styles.
std::shared_ptr<StyleDeclaration> make_free_style();
// A read-only block made by `compute` again whenever `version` moved.
std::shared_ptr<StyleDeclaration> make_computed_style(std::function<std::uint64_t()> version,
                                                      std::function<DeclarationBlock()> compute,
                                                      std::shared_ptr<Object> keep);

class RuleStyle : public StyleDeclaration {
public:
    RuleStyle(DeclarationBlock block, std::weak_ptr<Object> rule, std::function<void()> changed)
        : m_block(std::move(block)), m_rule(std::move(rule)), m_changed(std::move(changed)) {}
    std::shared_ptr<Object> parent_rule() const override { return m_rule.lock(); }
    std::shared_ptr<Object> keepalive() const override { return m_rule.lock(); }
    bool disposed() const override { return StyleDeclaration::disposed() || disposed_with(m_rule); }
    const DeclarationBlock& block() const { return m_block; }
    // Replaces the block without telling anyone (the rule's own text changed).
    void reset(DeclarationBlock block) {
        m_block = std::move(block);
        bump();
    }
    void refuse_important() { m_takes_important = false; }

protected:
    const DeclarationBlock& current() const override { return m_block; }
    bool takes_important() const override { return m_takes_important; }
    void store() override;
    const void* identity() const override { return this; }

private:
    DeclarationBlock m_block;
    std::weak_ptr<Object> m_rule;
    std::function<void()> m_changed;
    bool m_takes_important = true;
};

} // namespace pexalo::standin::css
