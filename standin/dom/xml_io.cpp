#include "standin/dom/xml_io.h"

#include "standin/engines/xml/xml_engine.h"
#include "standin/runtime/engines.h"
#include "standin_api/svg.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace pexalo::standin::dom {

namespace {

xml::XmlEngine& xml_engine() {
    return engine<xml::XmlEngine>("xml");
}

// Builds our tree from the engine's events. Names are looked up once per distinct name.
class TreeBuilder : public xml::XmlSink {
public:
    TreeBuilder(Document& document, Node& root) : m_document(document) { m_stack.push_back(&root); }

    void declaration(std::string_view version, int standalone) override {
        if (!version.empty())
            m_document.set_xml_version(std::string(version));
        m_document.set_xml_standalone(standalone);
    }
    void doctype(std::string_view name, std::string_view public_id, std::string_view system_id,
                 std::string_view internal_subset) override {
        add(m_document.create_document_type(std::string(name), std::string(public_id), std::string(system_id),
                                            std::string(internal_subset)));
    }
    void start_element(std::string_view namespace_uri, std::string_view prefix, std::string_view local_name,
                       const std::vector<xml::XmlAttribute>& attributes) override {
        std::shared_ptr<Element> element = m_document.make_element(name(namespace_uri, prefix, local_name));
        element->reserve_attributes(attributes.size());
        for (const xml::XmlAttribute& a : attributes)
            element->append_attribute_unchecked(name(a.namespace_uri, a.prefix, a.local_name),
                                                std::string(a.value));
        Element* raw = element.get();
        add(std::move(element));
        m_stack.push_back(raw);
    }
    void end_element() override { m_stack.pop_back(); }
    void text(std::string_view data) override { add(m_document.create_text_node(std::string(data))); }
    void cdata(std::string_view data) override {
        add(std::make_shared<CDataSection>(m_document.owner_document_shared(), std::string(data)));
    }
    void comment(std::string_view data) override { add(m_document.create_comment(std::string(data))); }
    void processing_instruction(std::string_view target, std::string_view data) override {
        add(std::make_shared<ProcessingInstruction>(m_document.owner_document_shared(), std::string(target),
                                                    std::string(data)));
    }
    void start_entity(std::string_view name) override {
        auto reference =
            std::make_shared<EntityReference>(m_document.owner_document_shared(), std::string(name));
        EntityReference* raw = reference.get();
        add(std::move(reference));
        m_stack.push_back(raw);
    }
    void end_entity() override { m_stack.pop_back(); }

private:
    void add(std::shared_ptr<Node> node) { m_stack.back()->append_unchecked(std::move(node)); }

    const QNamePtr& name(std::string_view namespace_uri, std::string_view prefix,
                         std::string_view local_name) {
        m_key.assign(namespace_uri).append(1, '\0').append(prefix).append(1, '\0').append(local_name);
        auto found = m_names.find(m_key);
        if (found != m_names.end())
            return found->second;
        return m_names.emplace(m_key, make_qname(namespace_uri, prefix, local_name)).first->second;
    }

    Document& m_document;
    std::vector<Node*> m_stack;
    std::string m_key;
    std::unordered_map<std::string, QNamePtr> m_names;
};

// Writes a subtree, declaring the namespaces its names need that are not declared in it already.
class Serializer {
public:
    Serializer(xml::XmlWriter& writer, bool expand_entities)
        : m_writer(writer), m_expand_entities(expand_entities) {
        m_scope.push_back({"xml", std::string(kXmlNamespace)});
        m_scope.push_back({"xmlns", std::string(kXmlnsNamespace)});
        m_scope.push_back({"", ""});
    }

    void write(const Node& root, bool children_only) {
        const Node* n = &root;
        while (true) {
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

    const std::string* lookup(std::string_view prefix) const {
        for (auto it = m_scope.rbegin(); it != m_scope.rend(); ++it)
            if (it->prefix == prefix)
                return &it->namespace_uri;
        return nullptr;
    }

    bool prefix_bound_to(std::string_view prefix, std::string_view namespace_uri) const {
        const std::string* bound = lookup(prefix);
        return bound != nullptr && *bound == namespace_uri;
    }

    void declare(std::string prefix, std::string namespace_uri) {
        m_added.push_back({prefix, namespace_uri});
        m_scope.push_back({std::move(prefix), std::move(namespace_uri)});
    }

    // A prefix for an attribute's namespace: one in scope, else a new one.
    std::string attribute_prefix(const QName& name) {
        if (!name.prefix.empty() && prefix_bound_to(name.prefix, name.namespace_uri))
            return name.prefix;
        for (auto it = m_scope.rbegin(); it != m_scope.rend(); ++it)
            if (!it->prefix.empty() && it->namespace_uri == name.namespace_uri &&
                prefix_bound_to(it->prefix, name.namespace_uri))
                return it->prefix;
        std::string prefix = name.prefix;
        if (prefix.empty() || lookup(prefix) != nullptr) {
            do
                prefix = "ns" + std::to_string(++m_generated);
            while (lookup(prefix) != nullptr);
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
            m_writer.processing_instruction(pi.target(), pi.data());
            return false;
        }
        case NodeType::DocumentType: {
            const auto& dt = static_cast<const DocumentType&>(node);
            m_writer.doctype(dt.name(), dt.public_id(), dt.system_id(), dt.internal_subset());
            return false;
        }
        case NodeType::EntityReference:
            // A document declares its entities; the markup of a part of it stands alone, so it carries
            // the replacement instead of a reference nothing there declares.
            if (m_expand_entities)
                return true;
            m_writer.entity_reference(node.node_name());
            return false;
        default:
            return false;
        }
    }

    void start_element(const Element& element) {
        m_marks.push_back(m_scope.size());
        m_added.clear();
        for (const std::shared_ptr<Attr>& attr : element.attributes()) {
            const QName& name = attr->name();
            if (name.namespace_uri == kXmlnsNamespace)
                m_scope.push_back({name.prefix.empty() ? std::string() : name.local_name, attr->value()});
        }
        if (!prefix_bound_to(element.prefix(), element.namespace_uri()))
            declare(element.prefix(), element.namespace_uri());
        // Prefixes of namespaced attributes, worked out before anything is written.
        m_names.clear();
        m_renamed.clear();
        for (const std::shared_ptr<Attr>& attr : element.attributes()) {
            const QName& name = attr->name();
            if (name.namespace_uri.empty() || name.namespace_uri == kXmlnsNamespace ||
                (!name.prefix.empty() && prefix_bound_to(name.prefix, name.namespace_uri))) {
                m_names.push_back(&name.qualified);
            } else {
                m_renamed.push_back(attribute_prefix(name) + ":" + name.local_name);
                m_names.push_back(nullptr);
            }
        }
        m_writer.start_element(element.tag_name());
        for (const Binding& b : m_added)
            m_writer.attribute(b.prefix.empty() ? std::string("xmlns") : "xmlns:" + b.prefix,
                               b.namespace_uri);
        std::size_t renamed = 0;
        for (std::size_t i = 0; i < element.attributes().size(); ++i)
            m_writer.attribute(m_names[i] != nullptr ? *m_names[i] : m_renamed[renamed++],
                               element.attributes()[i]->value());
    }

    void leave(const Node& node) {
        if (node.node_type() != NodeType::Element)
            return;
        m_writer.end_element();
        m_scope.resize(m_marks.back());
        m_marks.pop_back();
    }

    xml::XmlWriter& m_writer;
    bool m_expand_entities;
    std::vector<Binding> m_scope;
    std::vector<std::size_t> m_marks;
    std::vector<Binding> m_added;
    std::vector<const std::string*> m_names;
    std::vector<std::string> m_renamed;
    unsigned m_generated = 0;
};

std::string errno_text(int error) {
    return std::strerror(error);
}

std::string parent_folder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t new_file_mode() {
    // The umask, read without changing it (umask() itself would race with other threads).
    mode_t mask = 022;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            mask = static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    return 0666 & ~mask;
}

} // namespace

namespace {

std::shared_ptr<Document> parse(std::string_view bytes, const std::string& base_uri,
                                const TypeInfo& document_type, bool utf8_text) {
    std::shared_ptr<Document> document = Document::create(document_type);
    document->set_base_uri(base_uri);
    document->set_document_uri(base_uri);
    TreeBuilder builder(*document, *document);
    xml::ParseLimits limits;
    limits.utf8_text = utf8_text;
    xml_engine().parse(bytes, builder, limits);
    if (document->document_element() == nullptr)
        throw XmlError("the document has no root element (line 1)");
    return document;
}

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

std::shared_ptr<DocumentFragment> parse_fragment(std::string_view markup, const Element& context) {
    std::shared_ptr<Document> owner = context.owner_document_shared();
    if (!owner)
        throw InvalidOperation("The element's document no longer exists.");
    // The markup is parsed inside a wrapper that declares every namespace in scope at `context`.
    std::string wrapper = "<w";
    std::vector<std::string> seen;
    auto bind = [&](const std::string& prefix, const std::string& uri) {
        for (const std::string& s : seen)
            if (s == prefix)
                return;
        seen.push_back(prefix);
        std::string quoted = "\"";
        for (char c : uri)
            quoted += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '"' ? "&quot;" : std::string(1, c);
        quoted += '"';
        wrapper += (prefix.empty() ? std::string(" xmlns=") : " xmlns:" + prefix + "=") + quoted;
    };
    for (const Node* n = &context; n != nullptr; n = n->parent()) {
        if (n->node_type() != NodeType::Element)
            continue;
        const auto* e = static_cast<const Element*>(n);
        for (const std::shared_ptr<Attr>& attr : e->attributes())
            if (attr->name().namespace_uri == kXmlnsNamespace)
                bind(attr->name().prefix.empty() ? std::string() : attr->name().local_name, attr->value());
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
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        const int error = errno;
        if (error == ENOENT)
            throw FileNotFound("Could not find file '" + path + "'.");
        throw IOError("The file '" + path + "' can't be read: " + errno_text(error) + ".");
    }
    std::string bytes;
    char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, n);
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed)
        throw IOError("The file '" + path + "' can't be read: " + errno_text(error) + ".");
    return bytes;
}

std::string file_url(const std::string& path) {
    std::string absolute = path;
    if (absolute.empty() || absolute[0] != '/') {
        std::vector<char> cwd(4096);
        if (getcwd(cwd.data(), cwd.size()) != nullptr)
            absolute = std::string(cwd.data()) + "/" + path;
    }
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : absolute) {
        if (std::isalnum(c) || std::strchr("/-._~!$&'()*+,;=:@", c) != nullptr)
            url += static_cast<char>(c);
        else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

std::string local_path(const std::string& address) {
    if (address.rfind("file://", 0) == 0) {
        std::string rest = address.substr(7);
        if (rest.rfind("localhost/", 0) == 0)
            rest = rest.substr(9);
        std::string path;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            if (rest[i] == '%' && i + 2 < rest.size() &&
                std::isxdigit(static_cast<unsigned char>(rest[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
                path += static_cast<char>(std::stoi(rest.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else if (rest[i] == '?' || rest[i] == '#') {
                break;
            } else {
                path += rest[i];
            }
        }
        return path;
    }
    // A scheme of two letters or more makes an address of another kind.
    std::size_t colon = address.find(':');
    if (colon != std::string::npos && colon > 1) {
        bool scheme = std::isalpha(static_cast<unsigned char>(address[0])) != 0;
        for (std::size_t i = 1; i < colon && scheme; ++i)
            scheme = std::isalnum(static_cast<unsigned char>(address[i])) || address[i] == '+' ||
                     address[i] == '-' || address[i] == '.';
        if (scheme)
            return {};
    }
    return address;
}

std::shared_ptr<Document> load_document(const std::string& path) {
    std::string bytes = read_file(path);
    return parse_document(bytes, file_url(path));
}

std::string serialize(const Node& node, bool declaration) {
    const Document* document =
        node.node_type() == NodeType::Document ? static_cast<const Document*>(&node) : nullptr;
    std::unique_ptr<xml::XmlWriter> writer =
        xml_engine().writer(declaration && document != nullptr, document ? document->xml_version() : "1.0",
                            document ? document->xml_standalone() : -1);
    Serializer(*writer, document == nullptr).write(node, false);
    return writer->finish();
}

std::string serialize_children(const Node& node) {
    std::unique_ptr<xml::XmlWriter> writer = xml_engine().writer(false, {}, -1);
    Serializer(*writer, node.node_type() != NodeType::Document).write(node, true);
    return writer->finish();
}

std::string gzip(std::string_view bytes) {
    return xml_engine().gzip(bytes);
}

void write_file_atomically(const std::string& path, std::string_view bytes) {
    if (path.empty())
        throw ArgumentError("The path is empty. (Parameter 'path')");
    const std::string folder = parent_folder(path);
    std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    std::string temporary = folder + "/." + name + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            throw IOError("Could not find a part of the path '" + path + "'.");
        throw IOError("The file '" + path + "' can't be written: " + errno_text(error) + ".");
    }
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        if (error == ENOSPC || error == EDQUOT)
            throw IOError("There is not enough space on the disk to write '" + path + "'.");
        throw IOError("The file '" + path + "' can't be written: " + errno_text(error) + ".");
    };
    struct stat existing {};
    const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? existing.st_mode & 07777 : new_file_mode();
    if (fchmod(fd, mode) != 0)
        fail(errno);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        written += static_cast<std::size_t>(n);
    }
    if (fsync(fd) != 0)
        fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fd = -1;
        throw IOError("The file '" + path + "' can't be written: " + errno_text(error) + ".");
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw IOError("The file '" + path + "' can't be written: " + errno_text(error) + ".");
    }
}

void save_document(const Document& document, const std::string& path, bool compressed) {
    std::string markup = serialize(document, true);
    write_file_atomically(path, compressed ? gzip(markup) : markup);
}

} // namespace pexalo::standin::dom
