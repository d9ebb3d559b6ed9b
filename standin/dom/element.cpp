#include "standin/dom/element.h"

#include "standin/dom/document.h"
#include "standin_types/svg.dom.h"

#include <mutex>
#include <unordered_map>

namespace pexalo::standin::dom {

namespace {

// Names are shared: one QName per namespace and qualified name while any node bears it.
struct NameTable {
    std::mutex lock;
    std::unordered_map<std::string, std::weak_ptr<const QName>> names;
    std::size_t purge_at = 1024;
};

NameTable& names() {
    static auto* table = new NameTable; // never destroyed: nodes may outlive static destruction
    return *table;
}

} // namespace

QNamePtr make_qname(std::string_view namespace_uri, std::string_view prefix, std::string_view local_name) {
    std::string key;
    key.reserve(namespace_uri.size() + prefix.size() + local_name.size() + 2);
    key.append(namespace_uri).append(1, '\0').append(prefix).append(1, '\0').append(local_name);
    NameTable& table = names();
    std::lock_guard guard(table.lock);
    auto& slot = table.names[key];
    if (QNamePtr existing = slot.lock())
        return existing;
    auto name = std::make_shared<QName>();
    name->namespace_uri = namespace_uri;
    name->prefix = prefix;
    name->local_name = local_name;
    name->qualified =
        prefix.empty() ? std::string(local_name) : std::string(prefix) + ":" + std::string(local_name);
    name->element_type = &element_type_for(namespace_uri, local_name);
    slot = name;
    if (table.names.size() >= table.purge_at) {
        for (auto it = table.names.begin(); it != table.names.end();)
            it = it->second.expired() ? table.names.erase(it) : std::next(it);
        table.purge_at = std::max<std::size_t>(1024, table.names.size() * 2);
    }
    return name;
}

QNamePtr validate_and_extract(std::string_view namespace_uri, std::string_view qualified_name) {
    QualifiedName name = check_qualified_name(namespace_uri, qualified_name);
    return make_qname(namespace_uri, name.prefix, name.local_name);
}

const TypeInfo& Attr::type() const {
    return api::pexalo_ti_D7626A98_Attr();
}

void Attr::set_value(std::string value) {
    if (m_owner != nullptr)
        m_owner->change_value(*this, std::move(value));
    else
        m_value = std::move(value);
}

Element::~Element() {
    for (const std::shared_ptr<Attr>& attr : m_attributes)
        attr->m_owner = nullptr;
    if (auto* root = dynamic_cast<ShadowRoot*>(m_shadow_root.get()))
        root->clear_host();
}

const std::string* Element::attribute(std::string_view qualified_name) const {
    for (const std::shared_ptr<Attr>& attr : m_attributes)
        if (attr->name().qualified == qualified_name)
            return &attr->m_value;
    return nullptr;
}

const std::string* Element::attribute_ns(std::string_view namespace_uri, std::string_view local_name) const {
    for (const std::shared_ptr<Attr>& attr : m_attributes)
        if (attr->name().local_name == local_name && attr->name().namespace_uri == namespace_uri)
            return &attr->m_value;
    return nullptr;
}

std::shared_ptr<Attr> Element::attribute_node(std::string_view qualified_name) const {
    for (const std::shared_ptr<Attr>& attr : m_attributes)
        if (attr->name().qualified == qualified_name)
            return attr;
    return nullptr;
}

std::shared_ptr<Attr> Element::attribute_node_ns(std::string_view namespace_uri,
                                                 std::string_view local_name) const {
    for (const std::shared_ptr<Attr>& attr : m_attributes)
        if (attr->name().local_name == local_name && attr->name().namespace_uri == namespace_uri)
            return attr;
    return nullptr;
}

void Element::attribute_changed(const Attr& attr, const std::optional<std::string>& old_value) {
    ++m_attributes_version;
    if (Document* document = owner_document()) {
        if (attr.name().local_name == "class" && attr.name().namespace_uri.empty())
            document->class_changed();
        Mutation m{Mutation::Kind::Attributes, this};
        m.attribute_name = &attr.name();
        m.old_value = &old_value;
        document->notify(m);
    }
}

void Element::change_value(Attr& attr, std::string value) {
    std::optional<std::string> old = std::move(attr.m_value);
    attr.m_value = std::move(value);
    attribute_changed(attr, old);
}

void Element::append_attribute(std::shared_ptr<Attr> attr) {
    attr->m_owner = this;
    if (Document* document = owner_document())
        attr->adopt_into(*document);
    m_attributes.push_back(attr);
    attribute_changed(*attr, std::nullopt);
}

void Element::remove_attribute_at(std::size_t index) {
    std::shared_ptr<Attr> attr = m_attributes[index];
    m_attributes.erase(m_attributes.begin() + static_cast<std::ptrdiff_t>(index));
    attr->m_owner = nullptr;
    attribute_changed(*attr, attr->m_value);
}

void Element::append_attribute_unchecked(QNamePtr name, std::string value) {
    auto attr = std::make_shared<Attr>(owner_document_shared(), std::move(name), std::move(value));
    attr->m_owner = this;
    m_attributes.push_back(std::move(attr));
}

void Element::set_attribute(std::string_view qualified_name, std::string value) {
    if (!is_valid_name(qualified_name))
        throw_dom("InvalidCharacterError",
                  "'" + std::string(qualified_name) + "' is not a valid attribute name.");
    for (const std::shared_ptr<Attr>& attr : m_attributes)
        if (attr->name().qualified == qualified_name) {
            change_value(*attr, std::move(value));
            return;
        }
    append_attribute(std::make_shared<Attr>(owner_document_shared(), make_qname({}, {}, qualified_name),
                                            std::move(value)));
}

void Element::set_attribute_ns(std::string_view namespace_uri, std::string_view qualified_name,
                               std::string value) {
    QNamePtr name = validate_and_extract(namespace_uri, qualified_name);
    for (const std::shared_ptr<Attr>& attr : m_attributes)
        if (attr->name().local_name == name->local_name &&
            attr->name().namespace_uri == name->namespace_uri) {
            change_value(*attr, std::move(value));
            return;
        }
    append_attribute(std::make_shared<Attr>(owner_document_shared(), std::move(name), std::move(value)));
}

bool Element::remove_attribute(std::string_view qualified_name) {
    for (std::size_t i = 0; i < m_attributes.size(); ++i)
        if (m_attributes[i]->name().qualified == qualified_name) {
            remove_attribute_at(i);
            return true;
        }
    return false;
}

bool Element::remove_attribute_ns(std::string_view namespace_uri, std::string_view local_name) {
    for (std::size_t i = 0; i < m_attributes.size(); ++i)
        if (m_attributes[i]->name().local_name == local_name &&
            m_attributes[i]->name().namespace_uri == namespace_uri) {
            remove_attribute_at(i);
            return true;
        }
    return false;
}

std::shared_ptr<Attr> Element::set_attribute_node(std::shared_ptr<Attr> attr) {
    if (!attr)
        throw_null("attr");
    if (attr->m_owner != nullptr && attr->m_owner != this)
        throw_dom("InUseAttributeError", "The attribute is in use by another element.");
    if (attr->m_owner == this)
        return attr;
    for (std::size_t i = 0; i < m_attributes.size(); ++i)
        if (m_attributes[i]->name().local_name == attr->name().local_name &&
            m_attributes[i]->name().namespace_uri == attr->name().namespace_uri) {
            std::shared_ptr<Attr> old = m_attributes[i];
            std::optional<std::string> old_value = old->m_value;
            old->m_owner = nullptr;
            attr->m_owner = this;
            if (Document* document = owner_document())
                attr->adopt_into(*document);
            m_attributes[i] = attr;
            attribute_changed(*attr, old_value);
            return old;
        }
    append_attribute(std::move(attr));
    return nullptr;
}

std::shared_ptr<Attr> Element::remove_attribute_node(Attr& attr) {
    for (std::size_t i = 0; i < m_attributes.size(); ++i)
        if (m_attributes[i].get() == &attr) {
            std::shared_ptr<Attr> kept = m_attributes[i];
            remove_attribute_at(i);
            return kept;
        }
    throw_dom("NotFoundError", "The attribute is not one of this element's attributes.");
}

} // namespace pexalo::standin::dom
