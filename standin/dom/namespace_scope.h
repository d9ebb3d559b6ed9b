// The namespace bindings in scope at the point where markup is being written, innermost last: a prefix is
// bound by its last binding, which hides those before it.
//
// Most documents bind a few prefixes, which a scan of the list answers fastest. A scope that grows past a
// few entries also keeps each prefix's binding and each namespace's visible bindings indexed, so that a
// look-up costs the same however many bindings are in scope; it goes back to scanning once it has shrunk.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pexalo::standin::dom {

class NamespaceScope {
public:
    // Starts with the two prefixes that are always bound and the default namespace bound to none.
    NamespaceScope();

    std::size_t size() const { return m_bindings.size(); }
    void push(std::string prefix, std::string namespace_uri);
    // Drops the bindings pushed since the scope was `size` long.
    void pop_to(std::size_t size);

    // The namespace `prefix` is bound to; null when nothing binds it.
    const std::string* lookup(std::string_view prefix) const;
    bool bound_to(std::string_view prefix, std::string_view namespace_uri) const {
        const std::string* bound = lookup(prefix);
        return bound != nullptr && *bound == namespace_uri;
    }
    // Whether a binding pushed since the scope was `size` long binds `prefix`.
    bool binds_since(std::string_view prefix, std::size_t size) const;
    // The innermost prefix other than the empty one that is bound to `namespace_uri`; null when none is.
    const std::string* prefix_for(std::string_view namespace_uri) const;

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    struct Binding {
        std::string prefix;
        std::string namespace_uri;
        // Kept while indexed: the binding of the same prefix that this one hides, and this one's
        // neighbours among the visible bindings of its namespace (those with a prefix, outermost first).
        std::size_t hidden = kNone;
        std::size_t previous = kNone;
        std::size_t next = kNone;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    using Index = std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>>;

    void index(std::size_t at);
    void unindex_last();
    void unlink(std::size_t at);
    void relink(std::size_t at);

    std::vector<Binding> m_bindings;
    bool m_indexed = false;
    Index m_by_prefix;    // each prefix's binding
    Index m_by_namespace; // each namespace's innermost visible binding with a prefix, or kNone
};

} // namespace pexalo::standin::dom
