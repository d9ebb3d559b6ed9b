#include "standin/dom/namespace_scope.h"

#include "standin/dom/xml_names.h"

#include <utility>

namespace pexalo::standin::dom {

namespace {

// A scope longer than this is indexed; one indexed goes back to scanning at half of it, so that a scope
// that grows and shrinks about the limit does not make and drop its index each time.
constexpr std::size_t kIndexFrom = 16;

} // namespace

NamespaceScope::NamespaceScope() {
    m_bindings.push_back({"xml", std::string(kXmlNamespace)});
    m_bindings.push_back({"xmlns", std::string(kXmlnsNamespace)});
    m_bindings.push_back({"", ""});
}

void NamespaceScope::push(std::string prefix, std::string namespace_uri) {
    m_bindings.push_back({std::move(prefix), std::move(namespace_uri)});
    if (m_indexed) {
        index(m_bindings.size() - 1);
    } else if (m_bindings.size() > kIndexFrom) {
        m_indexed = true;
        for (std::size_t at = 0; at < m_bindings.size(); ++at)
            index(at);
    }
}

void NamespaceScope::pop_to(std::size_t size) {
    if (!m_indexed) {
        m_bindings.resize(size);
        return;
    }
    while (m_bindings.size() > size) {
        unindex_last();
        m_bindings.pop_back();
    }
    if (size <= kIndexFrom / 2) {
        m_indexed = false;
        m_by_prefix = Index();
        m_by_namespace = Index();
    }
}

const std::string* NamespaceScope::lookup(std::string_view prefix) const {
    if (m_indexed) {
        auto found = m_by_prefix.find(prefix);
        return found == m_by_prefix.end() ? nullptr : &m_bindings[found->second].namespace_uri;
    }
    for (auto it = m_bindings.rbegin(); it != m_bindings.rend(); ++it)
        if (it->prefix == prefix)
            return &it->namespace_uri;
    return nullptr;
}

bool NamespaceScope::binds_since(std::string_view prefix, std::size_t size) const {
    if (m_indexed) {
        auto found = m_by_prefix.find(prefix);
        return found != m_by_prefix.end() && found->second >= size;
    }
    for (std::size_t at = m_bindings.size(); at-- > size;)
        if (m_bindings[at].prefix == prefix)
            return true;
    return false;
}

const std::string* NamespaceScope::prefix_for(std::string_view namespace_uri) const {
    if (m_indexed) {
        auto found = m_by_namespace.find(namespace_uri);
        return found == m_by_namespace.end() || found->second == kNone ? nullptr
                                                                       : &m_bindings[found->second].prefix;
    }
    for (auto it = m_bindings.rbegin(); it != m_bindings.rend(); ++it)
        if (!it->prefix.empty() && it->namespace_uri == namespace_uri && bound_to(it->prefix, namespace_uri))
            return &it->prefix;
    return nullptr;
}

// Indexes the binding at `at`, all those before it being indexed already: it becomes its prefix's binding,
// and the innermost visible one of its namespace in place of the one it hides.
void NamespaceScope::index(std::size_t at) {
    Binding& binding = m_bindings[at];
    auto [by_prefix, fresh] = m_by_prefix.try_emplace(binding.prefix, at);
    binding.hidden = fresh ? kNone : std::exchange(by_prefix->second, at);
    if (binding.prefix.empty())
        return;
    if (binding.hidden != kNone)
        unlink(binding.hidden);
    auto [by_namespace, first] = m_by_namespace.try_emplace(binding.namespace_uri, at);
    binding.previous = first ? kNone : std::exchange(by_namespace->second, at);
    binding.next = kNone;
    if (binding.previous != kNone)
        m_bindings[binding.previous].next = at;
}

// Undoes index() for the last binding, which is the innermost visible one of its namespace.
void NamespaceScope::unindex_last() {
    const std::size_t at = m_bindings.size() - 1;
    const Binding& binding = m_bindings[at];
    if (!binding.prefix.empty()) {
        m_by_namespace.find(binding.namespace_uri)->second = binding.previous;
        if (binding.previous != kNone)
            m_bindings[binding.previous].next = kNone;
        if (binding.hidden != kNone)
            relink(binding.hidden);
    }
    if (binding.hidden == kNone)
        m_by_prefix.erase(m_by_prefix.find(binding.prefix));
    else
        m_by_prefix.find(binding.prefix)->second = binding.hidden;
}

// Takes a binding that has just been hidden out of its namespace's list. It keeps its neighbours, so that
// relink() puts it back once the binding hiding it is dropped: everything pushed after it has been dropped
// by then, so the neighbours are the same.
void NamespaceScope::unlink(std::size_t at) {
    const Binding& binding = m_bindings[at];
    if (binding.next == kNone)
        m_by_namespace.find(binding.namespace_uri)->second = binding.previous;
    else
        m_bindings[binding.next].previous = binding.previous;
    if (binding.previous != kNone)
        m_bindings[binding.previous].next = binding.next;
}

void NamespaceScope::relink(std::size_t at) {
    const Binding& binding = m_bindings[at];
    if (binding.next == kNone)
        m_by_namespace.find(binding.namespace_uri)->second = at;
    else
        m_bindings[binding.next].previous = at;
    if (binding.previous != kNone)
        m_bindings[binding.previous].next = at;
}

} // namespace pexalo::standin::dom
