/*
 * Style declarations as objects over a DeclarationBlock. Reads go through current(), which each
 * kind supplies: an inline style follows its element's attribute, a computed style computes again
 * when its version moves, a free style simply holds its block. Writes first pass check_writable()
 * and then edit(), which runs a change on the block and reports it only if something changed. The
 * inline style replaces edit() altogether, since its text belongs to the element.
 */
#include "standin/css/declarations.h"

#include "standin/dom/element.h"
#include "standin/runtime/errors.h"

#include "standin_types/svg.dom.css.h"

namespace pexalo::standin::css {

// Returned by reference so that the store() of rule and free styles can step it. Inline edits do
// not pass through store() and leave it alone.
std::uint64_t& style_generation() {
    static std::uint64_t generation = 0;
    return generation;
}

// ---- style declarations -----------------------------------------------------------------------------------

const TypeInfo& StyleDeclaration::type() const {
    static const TypeInfo& t = TypeGraph::instance().define_class(
        "Pexalo.Svg.Dom.Css.CSSStyleDeclaration", &TypeGraph::instance().object_type(),
        {&api::pexalo_ti_9C6EFDCA_ICSSStyleDeclaration(),
         &generic::generic_types("System.String").enumerable});
    return t;
}

// Compares what the declarations stand for, not the objects: two inline styles of one element are
// equal, while a free or computed style equals only itself.
bool StyleDeclaration::equals(const Object& other) const {
    auto* o = dynamic_cast<const StyleDeclaration*>(&other);
    return o && o->identity() == identity();
}

// Hashes the same pointer equals() compares, so equal declarations have equal hashes even after
// the cut to 32 bits.
std::int32_t StyleDeclaration::hash_code() const {
    return std::int32_t(std::hash<const void*>()(identity()));
}

void StyleDeclaration::check_writable() const {
    if (read_only())
        throw_dom("NoModificationAllowedError", "The style declaration is read-only.");
}

// A computed style answers before current() is called, so asking for its text computes nothing.
std::string StyleDeclaration::css_text() const {
    return computed() ? std::string() : current().css_text();
}

// `change` returns whether it altered the block. Setting a value the block already holds returns
// false, and then neither store() nor bump() runs.
bool StyleDeclaration::edit(const std::function<bool(DeclarationBlock&)>& change) {
    if (!change(editable()))
        return false;
    store();
    bump();
    return true;
}

void StyleDeclaration::set_css_text(std::string_view text) {
    check_writable();
    DeclarationBlock parsed = DeclarationBlock::parse(text);
    // Where priorities are not taken, important declarations are left out entirely, not kept
    // without their priority: "color: red !important; fill: blue" leaves only `fill`.
    if (!takes_important()) {
        DeclarationBlock kept;
        for (const PropertyEntry& e : parsed.entries())
            if (!e.important)
                kept.add_parsed(e);
        parsed = std::move(kept);
    }
    // Counts as a change even if the new text equals the old. The parsed block is moved out, so
    // this may run only once.
    edit([&](DeclarationBlock& block) {
        block = std::move(parsed);
        return true;
    });
}

std::int32_t StyleDeclaration::length() const {
    return std::int32_t(current().entries().size());
}

std::optional<std::string> StyleDeclaration::item(std::int32_t index) const {
    const auto& entries = current().entries();
    if (index < 0 || std::size_t(index) >= entries.size())
        return std::nullopt;
    return entries[std::size_t(index)].name;
}

// `index` must be below length(); unlike item(), nothing is checked here.
std::optional<std::u16string> StyleDeclaration::source_element(std::size_t index) const {
    return to_u16(current().entries()[index].name);
}

// Moves only when the list of names changes, not on each edit: turning `color` from red to blue
// keeps the number, adding `fill` raises it. current() is called first because it may bump() while
// refreshing, and the generation compared must belong to the block it returned.
std::uint64_t StyleDeclaration::source_version() const {
    const DeclarationBlock& block = current();
    if (m_names_generation != m_generation) {
        std::vector<std::string> names;
        names.reserve(block.entries().size());
        for (const PropertyEntry& e : block.entries())
            names.push_back(e.name);
        if (names != m_names) {
            m_names = std::move(names);
            ++m_members;
        }
        m_names_generation = m_generation;
    }
    return m_members;
}

std::string StyleDeclaration::value(std::string_view name) const {
    return current().value(name);
}

std::string StyleDeclaration::priority(std::string_view name) const {
    return current().important(name) ? "important" : "";
}

// A shorthand has no value object: it is read and set as text alone (DOM Level 2 Style).
std::shared_ptr<CssValue> StyleDeclaration::css_value(std::string_view name) {
    std::string text = current().value(name);
    if (text.empty() || is_shorthand(name))
        return nullptr;
    std::shared_ptr<CssValue> v = CssValue::parse(text);
    if (!v)
        return nullptr;
    if (read_only()) {
        v->set_read_only(true);
        return v;
    }
    // The value keeps its declaration, which may have no other owner left; nothing points back. It writes
    // back while the declaration still holds the text it last saw: once the property was removed or set by
    // other means, the value is detached and keeps its changes to itself, as a removed list item does.
    auto self = std::static_pointer_cast<StyleDeclaration>(shared_from_this());
    std::string key = normalize_property_name(name);
    // Example: `seen` is "red" and the value is changed to "blue". If the property still reads
    // "red", "blue" is written and becomes `seen`. If it was set to "green" meanwhile, `seen` is
    // cleared for good, and even a later return to "red" does not attach the value again.
    v->set_sink([self, key, seen = std::optional<std::string>(text)](const std::string& text) mutable {
        if (!seen || self->current().value(key) != *seen) {
            seen.reset();
            return;
        }
        // The current priority is passed along, since an empty one would clear it. The text is
        // then read back, because the block stores it normalized or may have refused it.
        self->set_property(key, text, self->priority(key));
        seen = self->value(key);
    });
    return v;
}

void StyleDeclaration::set_property(std::string_view name, std::string_view value,
                                    std::string_view priority) {
    check_writable();
    if (value.empty()) {
        remove_property(name);
        return;
    }
    if (!priority.empty() && !takes_important())
        return; // ignored, as a priority that is not "important" is
    edit([&](DeclarationBlock& block) { return block.set(name, value, priority); });
}

// `old` is empty only if nothing was removed. Removing `margin` while only `margin-top` is set
// does change the block, though the text returned is empty.
std::string StyleDeclaration::remove_property(std::string_view name) {
    check_writable();
    std::optional<std::string> old;
    edit([&](DeclarationBlock& block) {
        old = block.remove(name);
        return old.has_value();
    });
    return old.value_or(std::string());
}

void RuleStyle::store() {
    // Stepped before the callback, so that m_changed() already sees the new count.
    ++style_generation();
    if (m_changed)
        m_changed();
}

namespace {

// An inline style's declarations, from which the style attribute's text is written when it is read.
struct StyleText : dom::DeferredValue {
    DeclarationBlock block;
    std::string text() const override { return block.css_text(); }
};

class InlineStyle : public StyleDeclaration {
public:
    explicit InlineStyle(std::shared_ptr<dom::Element> element) : m_element(std::move(element)) {}
    std::shared_ptr<Object> keepalive() const override { return m_element->keepalive(); }
    const Object* disposal_root() const override { return m_element.get(); }

protected:
    // The block is read again from the attribute once the element's attributes changed, unless the
    // attribute's text is still the one this block writes.
    const DeclarationBlock& current() const override {
        // The version is the quick test; the pointer comparison then tells whose text the
        // attribute holds. Setting `id` moves the version but leaves this block in place, while a
        // style written by other means is parsed anew.
        if (!m_seen || *m_seen != m_element->attributes_version()) {
            if (!m_text || m_element->deferred_value(kStyle) != m_text.get()) {
                const std::string* text = m_element->attribute_ns("", kStyle);
                auto fresh = std::make_shared<StyleText>();
                if (text)
                    fresh->block = DeclarationBlock::parse(*text);
                m_text = std::move(fresh);
                const_cast<InlineStyle*>(this)->bump();
            }
            m_seen = m_element->attributes_version();
        }
        return m_text->block;
    }
    // The attribute's text is made from the block when it is read, not on each edit. Should the element
    // refuse the change, the block is read from the attribute again.
    bool edit(const std::function<bool(DeclarationBlock&)>& change) override {
        // Brings m_text up to date, and makes sure it exists, before the change is applied to it.
        current();
        std::shared_ptr<StyleText> text = m_text;
        bool changed = false;
        try {
            m_element->edit_deferred(kStyle, text, [&] {
                changed = change(text->block);
                // Setting an empty text on an element without a style attribute therefore does not
                // create one, while an attribute already there stays when its block becomes empty.
                return changed && (!text->block.empty() || m_element->has_attribute_ns("", kStyle));
            });
        } catch (...) {
            // The block may already be altered here; clearing both members makes the next
            // current() read the attribute.
            m_seen.reset();
            m_text.reset();
            throw;
        }
        m_seen = m_element->attributes_version();
        if (changed)
            bump();
        return changed;
    }
    const void* identity() const override { return m_element.get(); }

private:
    static constexpr std::string_view kStyle = "style";
    std::shared_ptr<dom::Element> m_element;
    mutable std::shared_ptr<StyleText> m_text;
    mutable std::optional<std::uint64_t> m_seen;
};

class FreeStyle : public StyleDeclaration {
protected:
    const DeclarationBlock& current() const override { return m_block; }
    void store() override { ++style_generation(); }
    const void* identity() const override { return this; }

private:
    DeclarationBlock m_block;
};

class ComputedStyle : public StyleDeclaration {
public:
    ComputedStyle(std::function<std::uint64_t()> version, std::function<DeclarationBlock()> compute,
                  std::shared_ptr<Object> keep)
        : m_version(std::move(version)), m_compute(std::move(compute)), m_keep(std::move(keep)) {}
    std::shared_ptr<Object> keepalive() const override { return m_keep ? m_keep->keepalive() : nullptr; }
    const Object* disposal_root() const override { return m_keep.get(); }

protected:
    const DeclarationBlock& current() const override {
        std::uint64_t v = m_version();
        // The version is taken before computing and recorded after it, so a compute that throws is
        // tried again at the next read.
        if (!m_seen || *m_seen != v) {
            m_block = m_compute();
            m_seen = v;
            const_cast<ComputedStyle*>(this)->bump();
        }
        return m_block;
    }
    bool read_only() const override { return true; }
    bool computed() const override { return true; }
    const void* identity() const override { return this; }

private:
    std::function<std::uint64_t()> m_version;
    std::function<DeclarationBlock()> m_compute;
    std::shared_ptr<Object> m_keep;
    mutable DeclarationBlock m_block;
    mutable std::optional<std::uint64_t> m_seen;
};

} // namespace

std::shared_ptr<StyleDeclaration> inline_style(const std::shared_ptr<dom::Element>& element) {
    return std::make_shared<InlineStyle>(element);
}

// The rule is held weakly, so a declaration does not keep its rule alive.
std::shared_ptr<RuleStyle> make_rule_style(DeclarationBlock block, std::weak_ptr<Object> rule,
                                           std::function<void()> changed) {
    return std::make_shared<RuleStyle>(std::move(block), std::move(rule), std::move(changed));
}

std::shared_ptr<StyleDeclaration> make_free_style() {
    return std::make_shared<FreeStyle>();
}

// `version` must give another number whenever `compute` would give another result, or the old
// block is served. `keep` may be null.
std::shared_ptr<StyleDeclaration> make_computed_style(std::function<std::uint64_t()> version,
                                                      std::function<DeclarationBlock()> compute,
                                                      std::shared_ptr<Object> keep) {
    return std::make_shared<ComputedStyle>(std::move(version), std::move(compute), std::move(keep));
}

} // namespace pexalo::standin::css
