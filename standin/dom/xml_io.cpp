#include "standin/dom/xml_io.h"

#include "standin/dom/namespace_scope.h"
#include "standin/dom/node_arena.h"
#include "standin/dom/xml_chars.h"
#include "standin/engines/xml/xml_engine.h"
#include "standin/interop/streams.h"
#include "standin/runtime/engines.h"
#include "standin/runtime/file_replacement.h"
#include "standin/runtime/local_files.h"
#include "standin/url/url.h"
#include "standin_types/svg.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pexalo::standin::dom {

namespace {

xml::XmlEngine& xml_engine() {
    return engine<xml::XmlEngine>("xml");
}

// Builds our tree from the engine's events, its nodes in an arena of their own (see NodeArena). Names are
// looked up once per distinct name.
class TreeBuilder : public xml::XmlSink {
public:
    TreeBuilder(Document& document, Node& root)
        : m_document(document), m_owner(document.weak_self()), m_nodes(*m_arena) {
        m_stack.push_back(&root);
    }

    void declaration(std::string_view version, std::string_view encoding, int standalone) override {
        if (!version.empty())
            m_document.set_xml_version(std::string(version));
        m_document.set_xml_standalone(standalone);
        m_document.set_encoding(std::string(encoding));
    }
    void doctype(std::string_view name, std::string_view public_id, std::string_view system_id,
                 std::string_view internal_subset) override {
        add(m_document.create_document_type(std::string(name), std::string(public_id), std::string(system_id),
                                            std::string(internal_subset)));
    }
    void start_element(std::string_view namespace_uri, std::string_view prefix, std::string_view local_name,
                       const std::vector<xml::XmlAttribute>& attributes) override {
        auto element =
            std::allocate_shared<Element>(m_nodes, m_owner, name(namespace_uri, prefix, local_name));
        element->reserve_attributes(attributes.size());
        for (const xml::XmlAttribute& a : attributes)
            element->append_attribute_unchecked(name(a.namespace_uri, a.prefix, a.local_name), a.value);
        Element* raw = element.get();
        add(std::move(element));
        m_stack.push_back(raw);
    }
    void end_element() override { m_stack.pop_back(); }
    void text(std::string_view data) override {
        add(std::allocate_shared<Text>(m_nodes, m_owner, std::string(data)));
    }
    void cdata(std::string_view data) override {
        add(std::allocate_shared<CDataSection>(m_nodes, m_owner, std::string(data)));
    }
    void comment(std::string_view data) override {
        add(std::allocate_shared<Comment>(m_nodes, m_owner, std::string(data)));
    }
    void processing_instruction(std::string_view target, std::string_view data) override {
        add(std::allocate_shared<ProcessingInstruction>(m_nodes, m_owner, std::string(target),
                                                        std::string(data)));
    }
    void start_entity(std::string_view name) override {
        auto reference = std::allocate_shared<EntityReference>(m_nodes, m_owner, std::string(name));
        EntityReference* raw = reference.get();
        add(std::move(reference));
        m_stack.push_back(raw);
    }
    void end_entity() override { m_stack.pop_back(); }

private:
    void add(std::shared_ptr<Node> node) { m_stack.back()->append_unchecked(std::move(node)); }

    // The parser hands a name in the same memory each time, and never another name there during the parse
    // (see XmlSink), so a small cache by address answers most look-ups before the table.
    const QNamePtr& name(std::string_view namespace_uri, std::string_view prefix,
                         std::string_view local_name) {
        const std::size_t at = (std::hash<const void*>()(local_name.data()) ^
                                std::hash<const void*>()(namespace_uri.data()) * 31 ^ prefix.size()) %
                               kRecent;
        Recent& recent = m_recent[at];
        if (recent.name && recent.local == local_name && recent.namespace_uri == namespace_uri &&
            recent.prefix == prefix)
            return recent.name;
        m_key.assign(namespace_uri).append(1, '\0').append(prefix).append(1, '\0').append(local_name);
        auto found = m_names.find(m_key);
        if (found == m_names.end())
            found = m_names.emplace(m_key, make_qname(namespace_uri, prefix, local_name)).first;
        recent = {{namespace_uri}, {prefix}, {local_name}, found->second};
        return found->second;
    }

    // Where a name was handed over, and its size: the same place holds the same name.
    struct Place {
        const char* data = nullptr;
        std::size_t size = 0;
        Place() = default;
        Place(std::string_view text) : data(text.data()), size(text.size()) {}
        bool operator==(std::string_view text) const { return data == text.data() && size == text.size(); }
    };
    struct Recent {
        Place namespace_uri, prefix, local;
        QNamePtr name;
    };
    static constexpr std::size_t kRecent = 256;

    Document& m_document;
    std::weak_ptr<Document> m_owner;
    NodeArena::Owner m_arena;
    ArenaAllocator<Node> m_nodes;
    std::vector<Node*> m_stack;
    std::string m_key;
    std::unordered_map<std::string, QNamePtr> m_names;
    std::array<Recent, kRecent> m_recent;
};

// Runs some nodes ahead of the serializer in tree order and asks for the memory that it will read: a tree's
// nodes, attribute lists, attributes and texts lie all over the heap, and loading them one after the other
// would leave the serializer waiting for most of its time. Each step reads only what an earlier step asked
// for, so the prefetcher itself does not wait either.
class Prefetcher {
public:
    explicit Prefetcher(const Node& root) : m_root(&root), m_at(&root) {
        for (int i = 0; i < kDistance; ++i)
            step();
    }

    void step() {
        for (const AttributeSlot& attr : m_attributes)
            __builtin_prefetch(&attr.name());
        for (const AttributeSlot& attr : m_values)
            __builtin_prefetch(attr.value().data());
        if (m_text != nullptr)
            __builtin_prefetch(m_text->data().data());
        m_values = m_attributes;
        m_attributes = {};
        m_text = nullptr;
        if (m_at == nullptr)
            return;
        m_at = m_at->next_in_tree(m_root);
        if (m_at == nullptr)
            return;
        __builtin_prefetch(m_at->first_child());
        __builtin_prefetch(m_at->next_sibling());
        const NodeType type = m_at->node_type();
        if (type == NodeType::Element) {
            m_attributes = static_cast<const Element*>(m_at)->attributes();
            __builtin_prefetch(m_attributes.data());
        } else if (type == NodeType::Text || type == NodeType::CDataSection) {
            m_text = static_cast<const CharacterData*>(m_at);
        }
    }

private:
    static constexpr int kDistance = 8;
    const Node* m_root;
    const Node* m_at;
    std::span<const AttributeSlot> m_attributes; // whose attributes come next
    std::span<const AttributeSlot> m_values;     // whose values come next
    const CharacterData* m_text = nullptr;
};

// The prefix an attribute declares when its markup is a namespace declaration ("" for the default
// namespace): an attribute of the xmlns namespace, or one without a namespace named "xmlns" or
// "xmlns:<prefix>" (set_attribute makes such names; they read back as declarations all the same).
// Whether markup may bind `prefix` to `namespace_uri`: the xml and xmlns prefixes are bound already and
// can't be declared, their namespaces can't be bound to any other prefix, and a prefix can't be unbound.
bool may_declare(std::string_view prefix, std::string_view namespace_uri) {
    if (prefix == "xml" || prefix == "xmlns" || namespace_uri == kXmlNamespace ||
        namespace_uri == kXmlnsNamespace)
        return false;
    return prefix.empty() || !namespace_uri.empty();
}

std::optional<std::string> declared_prefix(const QName& name) {
    if (name.namespace_uri == kXmlnsNamespace)
        return name.prefix.empty() ? std::string() : name.local_name;
    if (!name.namespace_uri.empty())
        return std::nullopt;
    if (name.qualified == "xmlns")
        return std::string();
    // Markup reads "xmlns:" + rest as a declaration only when a prefix starts the rest ("xmlns:" and
    // "xmlns:1" are attributes like any other).
    if (name.qualified.rfind("xmlns:", 0) == 0 && name.qualified.size() > 6) {
        std::size_t at = 6;
        const char32_t first = decode_utf8(name.qualified, at);
        if (first != ':' && is_name_start(first))
            return name.qualified.substr(6);
    }
    return std::nullopt;
}

// The end of the markup declaration, comment or instruction of an internal subset that starts at `at`.
std::size_t end_of_declaration(std::string_view subset, std::size_t at) {
    if (subset.compare(at, 4, "<!--") == 0) {
        const std::size_t end = subset.find("-->", at + 4);
        return end == std::string_view::npos ? subset.size() : end + 3;
    }
    if (subset.compare(at, 2, "<?") == 0) {
        const std::size_t end = subset.find("?>", at + 2);
        return end == std::string_view::npos ? subset.size() : end + 2;
    }
    for (std::size_t i = at + 1; i < subset.size(); ++i) {
        if (subset[i] == '>')
            return i + 1;
        if (subset[i] == '"' || subset[i] == '\'') {
            const std::size_t close = subset.find(subset[i], i + 1);
            if (close == std::string_view::npos)
                break;
            i = close;
        }
    }
    return subset.size();
}

// The general entities that an internal subset declares, with the five that XML predefines; none (a
// reference may name any) when the subset refers to a parameter entity, as XML lets such a document refer
// to entities that no declaration it reads declares.
std::optional<std::unordered_set<std::string>> declared_entities(std::string_view subset) {
    std::unordered_set<std::string> names{"amp", "lt", "gt", "apos", "quot"};
    constexpr std::string_view kSpace = " \t\r\n";
    std::size_t between = 0; // where the text between declarations starts
    for (std::size_t at = subset.find('<');; at = subset.find('<', at)) {
        if (subset.substr(between, at == std::string_view::npos ? at : at - between).find('%') !=
            std::string_view::npos)
            return std::nullopt;
        if (at == std::string_view::npos)
            break;
        const std::size_t end = end_of_declaration(subset, at);
        between = end;
        if (subset.compare(at, 8, "<!ENTITY") == 0) {
            const std::size_t name = subset.find_first_not_of(kSpace, at + 8);
            if (name != std::string_view::npos && name < end && subset[name] != '%') {
                const std::size_t stop = std::min(subset.find_first_of(kSpace, name), end);
                names.emplace(subset.substr(name, stop - name));
            }
        }
        at = end;
    }
    return names;
}

// Writes a subtree, declaring the namespaces its names need that are not declared in it already.
// A start tag declares each prefix once: where the names need a binding that an attribute of the element
// would contradict, the binding the names need is written and the attribute is left out, so the markup
// reads back with the element's own names.
class Serializer {
public:
    Serializer(xml::XmlWriter& writer, bool expand_entities)
        : m_writer(writer), m_expand_entities(expand_entities) {}

    // A whole document writes a reference only to an entity that its markup declares (or that XML
    // predefines, or that an external subset or a parameter entity may), and the replacement of any other:
    // a reference made by name alone or brought from another document would leave markup that can't be
    // read back.
    Serializer(xml::XmlWriter& writer, const Document& document)
        : m_writer(writer), m_expand_entities(false) {
        const DocumentType* doctype = document.doctype();
        if (doctype == nullptr || (doctype->public_id().empty() && doctype->system_id().empty()))
            m_declared = declared_entities(doctype ? std::string_view(doctype->internal_subset()) : "");
    }

    void write(const Node& root, bool children_only) {
        Prefetcher ahead(root);
        const Node* n = &root;
        while (true) {
            ahead.step();
            const bool container = children_only && n == &root ? true : enter(*n);
            if (container && n->first_child() != nullptr) {
                n = n->first_child();
                continue;
            }
            if (container && !(children_only && n == &root))
                leave(*n);
            while (true) {
                if (n == &root)
                    return;
                if (n->next_sibling() != nullptr) {
                    n = n->next_sibling();
                    break;
                }
                n = n->parent();
                if (!(children_only && n == &root))
                    leave(*n);
            }
        }
    }

private:
    struct Binding {
        std::string prefix;
        std::string namespace_uri;
    };

    // What an attribute of the start tag being written declares.
    enum class Declares : unsigned char {
        Nothing,
        Prefix, // a prefix that no attribute before it declares: written
        Again,  // one that an attribute before it or the element's own name declares: left out
    };

    void declare(std::string prefix, std::string namespace_uri) {
        m_added.push_back({prefix, namespace_uri});
        m_scope.push(std::move(prefix), std::move(namespace_uri));
    }

    // Some names of the start tag being written hold a colon without having a prefix, such as an attribute
    // "a:k" of no namespace: they seem to use the prefix before the colon. A binding of such a prefix that
    // this start tag added would give them a namespace when read back, so it adds none. One in scope gives
    // them its namespace whatever is written, so it is taken all the same, only never for an attribute that
    // would then be written with the same name as one of them.
    void note_seeming_prefix(const QName& name, bool attribute) {
        if (name.seeming_colon == std::string::npos) [[likely]]
            return;
        m_seeming_prefixes.insert(std::string_view(name.qualified).substr(0, name.seeming_colon));
        if (attribute)
            m_seeming_names.insert(name.qualified);
    }
    // Emptying a table costs its size, so one grown for a start tag of many such names is not kept.
    static void forget(std::unordered_set<std::string_view>& names) {
        if (names.bucket_count() > 64)
            names = {};
        else
            names.clear();
    }
    bool seemingly_used(std::string_view prefix) const {
        return !m_seeming_prefixes.empty() && m_seeming_prefixes.contains(prefix);
    }
    // Whether an attribute written as `prefix:local_name` would share its name with one of them. The xml
    // prefix is the only one its namespace may be written with, so it is kept all the same.
    bool written_already(std::string_view prefix, std::string_view local_name) {
        if (m_seeming_names.empty() || prefix == "xml")
            return false;
        m_name.assign(prefix).append(1, ':').append(local_name);
        return m_seeming_names.contains(m_name);
    }

    // Whether an attribute is written with its own name as it stands.
    bool written_as_is(const QName& name) {
        return name.namespace_uri.empty() || name.namespace_uri == kXmlnsNamespace ||
               (!name.prefix.empty() && m_scope.bound_to(name.prefix, name.namespace_uri) &&
                !written_already(name.prefix, name.local_name));
    }

    // A prefix for an attribute's namespace: one in scope, else a new one.
    std::string attribute_prefix(const QName& name) {
        if (const std::string* bound = m_scope.prefix_for(name.namespace_uri);
            bound != nullptr && !written_already(*bound, name.local_name))
            return *bound;
        std::string prefix = name.prefix;
        if (prefix.empty() || m_scope.lookup(prefix) != nullptr || seemingly_used(prefix)) {
            // The count goes on from where the last made-up prefix stopped, so making many is linear.
            do
                prefix = "ns" + std::to_string(++m_generated);
            while (m_scope.lookup(prefix) != nullptr || seemingly_used(prefix));
        }
        declare(prefix, name.namespace_uri);
        return prefix;
    }
    bool enter(const Node& node) {
        switch (node.node_type()) {
        case NodeType::Element:
            start_element(static_cast<const Element&>(node));
            return true;
        case NodeType::Document:
        case NodeType::DocumentFragment:
            return true;
        case NodeType::Text:
            m_writer.text(static_cast<const CharacterData&>(node).data());
            return false;
        case NodeType::CDataSection:
            m_writer.cdata(static_cast<const CharacterData&>(node).data());
            return false;
        case NodeType::Comment: {
            const std::string& data = static_cast<const CharacterData&>(node).data();
            if (data.find("--") != std::string::npos || (!data.empty() && data.back() == '-'))
                throw_dom("InvalidStateError",
                          "A comment holding '--' or ending in '-' has no well-formed markup.");
            m_writer.comment(data);
            return false;
        }
        case NodeType::ProcessingInstruction: {
            const auto& pi = static_cast<const ProcessingInstruction&>(node);
            if (pi.data().find("?>") != std::string::npos)
                throw_dom("InvalidStateError",
                          "Processing instruction data holding '?>' has no well-formed markup.");
            // XML keeps the targets "xml" (in any case) for its declarations.
            if (pi.target().size() == 3 && (pi.target()[0] | 0x20) == 'x' && (pi.target()[1] | 0x20) == 'm' &&
                (pi.target()[2] | 0x20) == 'l')
                throw_dom("InvalidStateError", "A processing instruction with the target '" + pi.target() +
                                                   "' has no well-formed markup.");
            m_writer.processing_instruction(pi.target(), pi.data());
            return false;
        }
        case NodeType::DocumentType: {
            const auto& dt = static_cast<const DocumentType&>(node);
            // With every reference written out as what it holds, the internal subset says nothing more (the
            // defaults it gives stand in the tree), and a reader would look for a parameter entity that it
            // refers to and that was never read.
            m_writer.doctype(dt.name(), dt.public_id(), dt.system_id(),
                             m_expand_entities ? std::string_view() : std::string_view(dt.internal_subset()));
            return false;
        }
        case NodeType::EntityReference:
            // A document declares its entities; the markup of a part of it stands alone, so it carries
            // the replacement instead of a reference nothing there declares.
            if (m_expand_entities || (m_declared && !m_declared->contains(node.node_name())) ||
                !reads_back_in_place(node))
                return true;
            m_writer.entity_reference(node.node_name());
            return false;
        default:
            return false;
        }
    }

    // Whether the names in a reference's replacement are those that its entity gives here, read with the
    // namespaces in scope and those the replacement declares: a reference made apart from its place, or
    // moved from another, may hold others, and is then written as its replacement.
    bool reads_back_in_place(const Node& reference) const {
        NamespaceScope scope = m_scope;
        std::vector<std::pair<const Node*, std::size_t>> open; // elements of the replacement, their marks
        for (const Node* n = reference.first_child(); n != nullptr; n = n->next_in_tree(&reference)) {
            if (n->node_type() != NodeType::Element)
                continue;
            const Node* around = n->parent();
            while (around != &reference && around->node_type() != NodeType::Element)
                around = around->parent();
            while (!open.empty() && open.back().first != around) {
                scope.pop_to(open.back().second);
                open.pop_back();
            }
            const auto& element = static_cast<const Element&>(*n);
            open.emplace_back(n, scope.size());
            for (const AttributeSlot& attr : element.attributes())
                if (std::optional<std::string> prefix = declared_prefix(attr.name()))
                    scope.push(std::move(*prefix), attr.value());
            if (!scope.bound_to(element.prefix(), element.namespace_uri()))
                return false;
            for (const AttributeSlot& attr : element.attributes()) {
                const QName& name = attr.name();
                if (declared_prefix(name))
                    continue;
                if (name.namespace_uri.empty()
                        ? name.seeming_colon != std::string::npos &&
                              scope.lookup(std::string_view(name.qualified).substr(0, name.seeming_colon)) !=
                                  nullptr
                        : name.prefix.empty() || !scope.bound_to(name.prefix, name.namespace_uri))
                    return false;
            }
        }
        return true;
    }

    // Whether an attribute is written with its own name and declares nothing, as most are: then its start
    // tag needs no more than its element's own binding.
    static bool plain(const QName& name) {
        return name.namespace_uri.empty() && name.seeming_colon == std::string::npos &&
               !name.qualified.starts_with("xmlns");
    }

    void start_element(const Element& element) {
        m_marks.push_back(m_scope.size());
        m_added.clear();
        if (!m_seeming_prefixes.empty()) {
            forget(m_seeming_prefixes);
            forget(m_seeming_names);
        }
        note_seeming_prefix(*element.name_ptr(), false);
        const std::span<const AttributeSlot> attributes = element.attributes();
        const bool all_plain = std::all_of(attributes.begin(), attributes.end(),
                                           [](const AttributeSlot& a) { return plain(a.name()); });
        // The attribute declaring the element's prefix, if one does.
        const std::optional<std::size_t> declares_own_prefix =
            all_plain ? std::nullopt : note_declarations(element);
        if (element.namespace_uri() == kXmlnsNamespace)
            throw_dom("InvalidStateError", "An element in the xmlns namespace has no well-formed markup.");
        // The XML namespace is written with its own prefix, which no declaration may bind elsewhere.
        const bool xml_name = element.namespace_uri() == kXmlNamespace;
        if (!xml_name && !m_scope.bound_to(element.prefix(), element.namespace_uri())) {
            declare(element.prefix(), element.namespace_uri());
            if (declares_own_prefix)
                m_declares[*declares_own_prefix] = Declares::Again;
        }
        if (!all_plain)
            name_attributes(attributes);
        if (xml_name)
            m_xml_names.push_back("xml:" + element.local_name()); // the writer keeps it to the end tag
        m_writer.start_element(xml_name ? m_xml_names.back() : element.tag_name());
        for (const Binding& b : m_added)
            m_writer.attribute(b.prefix.empty() ? std::string("xmlns") : "xmlns:" + b.prefix,
                               b.namespace_uri);
        if (all_plain) {
            for (const AttributeSlot& attr : attributes)
                m_writer.attribute(attr.name().qualified, attr.value());
            return;
        }
        std::size_t renamed = 0;
        for (std::size_t i = 0; i < attributes.size(); ++i)
            if (m_declares[i] != Declares::Again)
                m_writer.attribute(m_names[i] != nullptr ? *m_names[i] : m_renamed[renamed++],
                                   attributes[i].value());
    }

    // What each attribute of a start tag declares (m_declares), the bindings it adds put in scope; returns
    // the attribute that declares the element's own prefix, if one does.
    std::optional<std::size_t> note_declarations(const Element& element) {
        const std::size_t mark = m_marks.back();
        m_declares.clear();
        std::optional<std::size_t> declares_own_prefix;
        for (const AttributeSlot& attr : element.attributes()) {
            std::optional<std::string> prefix = declared_prefix(attr.name());
            if (!prefix) {
                note_seeming_prefix(attr.name(), true);
                m_declares.push_back(Declares::Nothing);
            } else if (m_scope.binds_since(*prefix, mark) || !may_declare(*prefix, attr.value())) {
                m_declares.push_back(Declares::Again);
            } else {
                if (*prefix == element.prefix())
                    declares_own_prefix = m_declares.size();
                m_declares.push_back(Declares::Prefix);
                m_scope.push(std::move(*prefix), attr.value());
            }
        }
        return declares_own_prefix;
    }

    // The names the attributes are written with (m_names, and m_renamed for those given a prefix), worked
    // out before anything is written.
    void name_attributes(std::span<const AttributeSlot> attributes) {
        m_names.clear();
        m_renamed.clear();
        for (const AttributeSlot& attr : attributes) {
            const QName& name = attr.name();
            if (written_as_is(name)) {
                m_names.push_back(&name.qualified);
            } else {
                m_renamed.push_back(attribute_prefix(name) + ":" + name.local_name);
                m_names.push_back(nullptr);
            }
        }
    }

    void leave(const Node& node) {
        if (node.node_type() != NodeType::Element)
            return;
        m_writer.end_element();
        if (static_cast<const Element&>(node).namespace_uri() == kXmlNamespace)
            m_xml_names.pop_back();
        m_scope.pop_to(m_marks.back());
        m_marks.pop_back();
    }

    xml::XmlWriter& m_writer;
    bool m_expand_entities;
    std::optional<std::unordered_set<std::string>> m_declared; // see the constructor for a document
    std::deque<std::string> m_xml_names;                       // of the open elements in the XML namespace
    NamespaceScope m_scope;
    std::vector<std::size_t> m_marks;
    std::vector<Binding> m_added;     // bindings this start tag declares that no attribute of it does
    std::vector<Declares> m_declares; // by attribute of this start tag
    std::vector<const std::string*> m_names;
    std::vector<std::string> m_renamed;
    // See note_seeming_prefix(); views of this start tag's names.
    std::unordered_set<std::string_view> m_seeming_prefixes;
    std::unordered_set<std::string_view> m_seeming_names;
    std::string m_name;
    unsigned m_generated = 0;
};

xml::ParseLimits document_limits(bool utf8_text) {
    xml::ParseLimits limits;
    limits.utf8_text = utf8_text;
    limits.max_decompressed = kMaxLocalFileBytes; // no more than a plain file may hold
    return limits;
}

// Takes every event and keeps none.
class DiscardingSink : public xml::XmlSink {
public:
    void doctype(std::string_view, std::string_view, std::string_view, std::string_view) override {}
    void start_element(std::string_view, std::string_view, std::string_view,
                       const std::vector<xml::XmlAttribute>&) override {}
    void end_element() override {}
    void text(std::string_view) override {}
    void cdata(std::string_view) override {}
    void comment(std::string_view) override {}
    void processing_instruction(std::string_view, std::string_view) override {}
    void start_entity(std::string_view) override {}
    void end_entity() override {}
    void declaration(std::string_view, std::string_view, int) override {}
};

std::shared_ptr<Document> parse(xml::XmlInput& input, const std::string& base_uri,
                                const TypeInfo& document_type, bool utf8_text) {
    std::shared_ptr<Document> document = Document::create(document_type);
    document->set_base_uri(base_uri);
    document->set_document_uri(base_uri);
    TreeBuilder builder(*document, *document);
    xml_engine().parse(input, builder, document_limits(utf8_text));
    if (document->document_element() == nullptr)
        throw XmlError("the document has no root element (line 1)");
    return document;
}

std::shared_ptr<Document> parse(std::string_view bytes, const std::string& base_uri,
                                const TypeInfo& document_type, bool utf8_text) {
    xml::MemoryXmlInput input(bytes);
    return parse(input, base_uri, document_type, utf8_text);
}

// A source read as the parse goes, in pieces larger than the parser asks for.
class PieceInput : public xml::XmlInput {
public:
    std::size_t read(char* buffer, std::size_t size) override {
        if (m_at == m_end) {
            m_at = 0;
            m_end = next_piece(m_buffer.get(), kPiece);
        }
        const std::size_t count = std::min(size, m_end - m_at);
        std::memcpy(buffer, m_buffer.get() + m_at, count);
        m_at += count;
        return count;
    }

protected:
    PieceInput() : m_buffer(std::make_unique<char[]>(kPiece)) {}
    // Up to `size` bytes of the source; 0 at its end.
    virtual std::size_t next_piece(char* buffer, std::size_t size) = 0;

private:
    static constexpr std::size_t kPiece = 1 << 16;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_at = 0;
    std::size_t m_end = 0;
};

class FileInput : public PieceInput {
public:
    explicit FileInput(const std::string& path) : m_file(path) {}

private:
    std::size_t next_piece(char* buffer, std::size_t size) override { return m_file.read(buffer, size); }
    LocalFileReader m_file;
};

class StreamInput : public PieceInput {
public:
    explicit StreamInput(interop::Stream& stream) : m_stream(stream) {}

private:
    std::size_t next_piece(char* buffer, std::size_t size) override {
        const std::int32_t n = m_stream.read(buffer, static_cast<std::int32_t>(size));
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    interop::Stream& m_stream;
};

} // namespace

std::shared_ptr<Document> parse_document(std::string_view bytes, const std::string& base_uri,
                                         const TypeInfo& document_type) {
    return parse(bytes, base_uri, document_type, false);
}

std::shared_ptr<Document> parse_document(std::string_view bytes, const std::string& base_uri) {
    return parse(bytes, base_uri, api::pexalo_ti_01F2D329_SVGDocument(), false);
}

std::shared_ptr<Document> parse_text(std::string_view utf8, const std::string& base_uri) {
    return parse(utf8, base_uri, api::pexalo_ti_01F2D329_SVGDocument(), true);
}

void read_through(std::string_view bytes, bool utf8_text) {
    DiscardingSink sink;
    xml_engine().parse(bytes, sink, document_limits(utf8_text));
}

std::shared_ptr<DocumentFragment> parse_fragment(std::string_view markup, const Element& context) {
    std::shared_ptr<Document> owner = context.owner_document_shared();
    if (!owner)
        throw InvalidOperation("The element's document no longer exists.");
    // The markup is parsed inside a wrapper that declares every namespace in scope at `context`.
    std::string wrapper = "<w";
    std::unordered_set<std::string> seen; // prefixes declared already: the innermost binding counts
    auto bind = [&](const std::string& prefix, const std::string& uri) {
        // A declaration of a prefix to no namespace takes the prefix out of scope.
        if (!seen.insert(prefix).second || (!prefix.empty() && uri.empty()))
            return;
        // Written as references, a tab or line end stays itself: a value reads every one as a space.
        std::string quoted = "\"";
        for (char c : uri)
            quoted += c == '&'    ? "&amp;"
                      : c == '<'  ? "&lt;"
                      : c == '"'  ? "&quot;"
                      : c == '\t' ? "&#9;"
                      : c == '\n' ? "&#10;"
                      : c == '\r' ? "&#13;"
                                  : std::string(1, c);
        quoted += '"';
        wrapper += (prefix.empty() ? std::string(" xmlns=") : " xmlns:" + prefix + "=") + quoted;
    };
    for (const Node* n = &context; n != nullptr; n = n->parent()) {
        if (n->node_type() != NodeType::Element)
            continue;
        const auto* e = static_cast<const Element*>(n);
        for (const AttributeSlot& attr : e->attributes())
            if (attr.name().namespace_uri == kXmlnsNamespace)
                bind(attr.name().prefix.empty() ? std::string() : attr.name().local_name, attr.value());
        if (e->prefix().empty() || e->prefix() != "xml")
            bind(e->prefix(), e->namespace_uri());
    }
    wrapper += ">";
    wrapper.append(markup);
    wrapper += "</w>";
    std::shared_ptr<Document> parsed = parse(wrapper, owner->base_uri(), owner->type(), true);
    std::shared_ptr<DocumentFragment> fragment = owner->create_document_fragment();
    Element* root = parsed->document_element();
    while (Node* child = root->first_child()) {
        std::shared_ptr<Node> moved = root->remove_child(child);
        moved->adopt_into(*owner);
        fragment->append_unchecked(std::move(moved));
    }
    return fragment;
}

std::string read_file(const std::string& path) {
    return read_local_file(path);
}

std::shared_ptr<Document> parse_stream(const std::shared_ptr<interop::Stream>& stream,
                                       const std::string& base_uri) {
    if (!stream)
        throw_null("content");
    if (!stream->can_read())
        throw ArgumentError("The stream can't be read. (Parameter 'content')");
    StreamInput input(*stream);
    return parse(input, base_uri, api::pexalo_ti_01F2D329_SVGDocument(), false);
}

std::shared_ptr<Document> load_document(const std::string& path) {
    // Read as it is parsed: the file is never held whole beside its tree.
    FileInput input(path);
    return parse(input, url::file_url(path), api::pexalo_ti_01F2D329_SVGDocument(), false);
}

namespace {

std::string write_markup(const Node& node, bool declaration, xml::XmlOutput* output, bool expand = false) {
    const Document* document =
        node.node_type() == NodeType::Document ? static_cast<const Document*>(&node) : nullptr;
    std::unique_ptr<xml::XmlWriter> writer =
        xml_engine().writer(declaration && document != nullptr, document ? document->xml_version() : "1.0",
                            document ? document->xml_standalone() : -1, output);
    if (document != nullptr && !expand)
        Serializer(*writer, *document).write(node, false);
    else
        Serializer(*writer, true).write(node, false);
    return writer->finish();
}

// Markup written into a file as it is made.
class FileOutput : public xml::XmlOutput {
public:
    explicit FileOutput(FileReplacement& file) : m_file(file) {}
    void write(std::string_view markup) override { m_file.write(markup); }

private:
    FileReplacement& m_file;
};

} // namespace

std::string serialize(const Node& node, bool declaration, bool expand_entities) {
    return write_markup(node, declaration, nullptr, expand_entities);
}

std::string serialize_children(const Node& node) {
    std::unique_ptr<xml::XmlWriter> writer = xml_engine().writer(false, {}, -1, nullptr);
    if (node.node_type() == NodeType::Document)
        Serializer(*writer, static_cast<const Document&>(node)).write(node, true);
    else
        Serializer(*writer, true).write(node, true);
    return writer->finish();
}

std::string gzip(std::string_view bytes) {
    return xml_engine().gzip(bytes);
}

void save_document(const Document& document, const std::string& path, bool compressed) {
    if (compressed) {
        replace_file(path, gzip(serialize(document, true)));
        return;
    }
    // Straight from the tree into the file: a large document is never held as text.
    FileReplacement file(path);
    FileOutput output(file);
    write_markup(document, true, &output);
    file.commit();
}

} // namespace pexalo::standin::dom
