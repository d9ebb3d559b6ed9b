// The XML engine over libxml2: a document is parsed into libxml2's tree, then handed to the sink node by
// node while the nodes already handed over are freed, so the two trees are never both whole in memory.
#include "standin/engines/xml/xml_engine.h"

#include "standin/runtime/engines.h"
#include "standin/runtime/errors.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>
#include <zlib.h>

#include <climits>
#include <cstring>
#include <deque>

namespace pexalo::standin::xml {
namespace {

std::string_view sv(const xmlChar* text) {
    return text == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(text));
}

const xmlChar* xc(const std::string& text) {
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

bool is_gzip(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
           static_cast<unsigned char>(bytes[1]) == 0x8b;
}

std::string gunzip(std::string_view bytes, std::size_t limit) {
    z_stream zs{};
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK)
        throw IOError("the compressed content can't be read: zlib failed to start");
    std::string out;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zs.avail_in = static_cast<uInt>(bytes.size());
    char chunk[65536];
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        status = inflate(&zs, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            inflateEnd(&zs);
            throw XmlError("the compressed content is damaged or cut short");
        }
        out.append(chunk, sizeof chunk - zs.avail_out);
        if (out.size() > limit) {
            inflateEnd(&zs);
            throw XmlError("the compressed content expands beyond " + std::to_string(limit) + " bytes");
        }
        if (status == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            inflateEnd(&zs);
            throw XmlError("the compressed content is cut short");
        }
    }
    inflateEnd(&zs);
    return out;
}

std::string error_text(const xmlError* error) {
    if (error == nullptr || error->message == nullptr)
        return "the content is not well-formed XML";
    std::string message = error->message;
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message + " (line " + std::to_string(error->line) + ")";
}

// The internal subset as text: each declaration as libxml2 writes it, one a line.
std::string internal_subset(xmlDocPtr doc, xmlDtdPtr dtd) {
    std::string subset;
    xmlBufferPtr buffer = xmlBufferCreate();
    if (buffer == nullptr)
        throw std::bad_alloc();
    for (xmlNodePtr decl = dtd->children; decl != nullptr; decl = decl->next) {
        xmlBufferEmpty(buffer);
        xmlNodeDump(buffer, doc, decl, 0, 0);
        if (!subset.empty())
            subset += '\n';
        subset.append(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                      static_cast<std::size_t>(xmlBufferLength(buffer)));
    }
    xmlBufferFree(buffer);
    return subset;
}

class Walker {
public:
    Walker(xmlDocPtr doc, XmlSink& sink, const ParseLimits& limits)
        : m_doc(doc), m_sink(sink), m_limits(limits) {}

    void run() {
        m_sink.declaration(sv(m_doc->version), m_doc->standalone < 0 ? -1 : m_doc->standalone);
        // Each frame is a node whose children are being handed over; inside an entity's replacement the
        // nodes belong to the entity declaration and are only read, never freed.
        struct Frame {
            xmlNodePtr node;
            bool in_entity;
        };
        std::vector<Frame> stack;
        xmlNodePtr cur = m_doc->children;
        bool in_entity = false;
        while (cur != nullptr) {
            xmlNodePtr first_child = enter(cur, in_entity);
            if (first_child != nullptr) {
                stack.push_back({cur, in_entity});
                in_entity = in_entity || cur->type == XML_ENTITY_REF_NODE;
                cur = first_child;
                continue;
            }
            leave(cur);
            // Move on to the next node, closing the parents whose last child this was.
            while (cur != nullptr) {
                xmlNodePtr next = cur->next;
                if (!in_entity && cur->type != XML_DTD_NODE) {
                    xmlUnlinkNode(cur);
                    xmlFreeNode(cur);
                }
                if (next != nullptr) {
                    cur = next;
                    break;
                }
                if (stack.empty()) {
                    cur = nullptr;
                    break;
                }
                cur = stack.back().node;
                in_entity = stack.back().in_entity;
                stack.pop_back();
                leave(cur);
            }
        }
    }

private:
    // Hands `node` to the sink; returns its first child when it has children to hand over.
    xmlNodePtr enter(xmlNodePtr node, bool in_entity) {
        switch (node->type) {
        case XML_ELEMENT_NODE:
            start_element(node);
            return node->children;
        case XML_TEXT_NODE:
            count(node, in_entity);
            m_sink.text(sv(node->content));
            return nullptr;
        case XML_CDATA_SECTION_NODE:
            count(node, in_entity);
            m_sink.cdata(sv(node->content));
            return nullptr;
        case XML_COMMENT_NODE:
            m_sink.comment(sv(node->content));
            return nullptr;
        case XML_PI_NODE:
            m_sink.processing_instruction(sv(node->name), sv(node->content));
            return nullptr;
        case XML_DTD_NODE: {
            auto* dtd = reinterpret_cast<xmlDtdPtr>(node);
            m_sink.doctype(sv(dtd->name), sv(dtd->ExternalID), sv(dtd->SystemID),
                           internal_subset(m_doc, dtd));
            return nullptr;
        }
        case XML_ENTITY_REF_NODE: {
            m_sink.start_entity(sv(node->name));
            xmlEntityPtr entity = xmlGetDocEntity(m_doc, node->name);
            return entity != nullptr ? entity->children : nullptr;
        }
        default:
            return nullptr;
        }
    }

    void leave(xmlNodePtr node) {
        if (node->type == XML_ELEMENT_NODE) {
            m_sink.end_element();
            --m_depth;
        } else if (node->type == XML_ENTITY_REF_NODE) {
            m_sink.end_entity();
        }
    }

    void count(xmlNodePtr node, bool in_entity) {
        if (!in_entity || node->content == nullptr)
            return;
        m_expanded += std::strlen(reinterpret_cast<const char*>(node->content));
        check_expansion();
    }

    void check_expansion() {
        if (m_expanded > m_limits.max_expansion)
            throw XmlError("entity references expand to more than " + std::to_string(m_limits.max_expansion) +
                           " bytes");
    }

    void start_element(xmlNodePtr node) {
        if (++m_depth > m_limits.max_depth)
            throw XmlError("elements nest deeper than " + std::to_string(m_limits.max_depth) +
                           " levels (line " + std::to_string(xmlGetLineNo(node)) + ")");
        m_attributes.clear();
        m_values.clear();
        static constexpr std::string_view xmlns_uri = "http://www.w3.org/2000/xmlns/";
        for (xmlNsPtr ns = node->nsDef; ns != nullptr; ns = ns->next) {
            if (ns->prefix == nullptr)
                m_attributes.push_back({xmlns_uri, {}, "xmlns", sv(ns->href)});
            else
                m_attributes.push_back({xmlns_uri, "xmlns", sv(ns->prefix), sv(ns->href)});
        }
        for (xmlAttrPtr attr = node->properties; attr != nullptr; attr = attr->next) {
            // A value made of one text node is read in place; one with entity references is expanded.
            std::string_view value;
            if (attr->children != nullptr && attr->children->type == XML_TEXT_NODE &&
                attr->children->next == nullptr) {
                value = sv(attr->children->content);
            } else if (attr->children != nullptr) {
                xmlChar* text = xmlNodeListGetString(m_doc, attr->children, 1);
                m_values.emplace_back(text == nullptr ? "" : reinterpret_cast<const char*>(text));
                xmlFree(text);
                m_expanded += m_values.back().size();
                check_expansion();
                value = m_values.back();
            }
            m_attributes.push_back({attr->ns != nullptr ? sv(attr->ns->href) : std::string_view(),
                                    attr->ns != nullptr ? sv(attr->ns->prefix) : std::string_view(),
                                    sv(attr->name), value});
        }
        m_sink.start_element(node->ns != nullptr ? sv(node->ns->href) : std::string_view(),
                             node->ns != nullptr ? sv(node->ns->prefix) : std::string_view(), sv(node->name),
                             m_attributes);
    }

    xmlDocPtr m_doc;
    XmlSink& m_sink;
    const ParseLimits& m_limits;
    std::vector<XmlAttribute> m_attributes;
    std::deque<std::string> m_values;
    std::size_t m_expanded = 0;
    std::size_t m_depth = 0;
};

struct DocOwner {
    xmlDocPtr doc = nullptr;
    ~DocOwner() { xmlFreeDoc(doc); }
};

struct ContextOwner {
    xmlParserCtxtPtr ctxt = nullptr;
    ~ContextOwner() { xmlFreeParserCtxt(ctxt); }
};

class LibxmlWriter : public XmlWriter {
public:
    LibxmlWriter(bool declaration, std::string_view version, int standalone) : m_declaration(declaration) {
        m_buffer = xmlBufferCreate();
        if (m_buffer == nullptr)
            throw std::bad_alloc();
        m_writer = xmlNewTextWriterMemory(m_buffer, 0);
        if (m_writer == nullptr) {
            xmlBufferFree(m_buffer);
            throw std::bad_alloc();
        }
        if (declaration) {
            std::string v(version.empty() ? "1.0" : version);
            check(xmlTextWriterStartDocument(m_writer, v.c_str(), "UTF-8",
                                             standalone < 0 ? nullptr
                                             : standalone   ? "yes"
                                                            : "no"));
        }
    }
    ~LibxmlWriter() override {
        if (m_writer != nullptr)
            xmlFreeTextWriter(m_writer);
        xmlBufferFree(m_buffer);
    }

    void doctype(std::string_view name, std::string_view public_id, std::string_view system_id,
                 std::string_view subset) override {
        std::string n(name), p(public_id), s(system_id), i(subset);
        check(xmlTextWriterWriteDTD(m_writer, xc(n), p.empty() ? nullptr : xc(p), s.empty() ? nullptr : xc(s),
                                    i.empty() ? nullptr : xc(i)));
        check(xmlTextWriterWriteRaw(m_writer, BAD_CAST "\n"));
    }
    void start_element(std::string_view qualified_name) override {
        m_a.assign(qualified_name);
        check(xmlTextWriterStartElement(m_writer, xc(m_a)));
    }
    void attribute(std::string_view qualified_name, std::string_view value) override {
        m_a.assign(qualified_name);
        m_b.assign(value);
        check(xmlTextWriterWriteAttribute(m_writer, xc(m_a), xc(m_b)));
    }
    void end_element() override { check(xmlTextWriterEndElement(m_writer)); }
    void text(std::string_view data) override {
        if (data.empty())
            return;
        m_a.assign(data);
        check(xmlTextWriterWriteString(m_writer, xc(m_a)));
    }
    void cdata(std::string_view data) override {
        // "]]>" cannot stand inside a section: split it over two sections.
        std::size_t start = 0;
        while (true) {
            std::size_t end = data.find("]]>", start);
            m_a.assign(data.substr(start, end == std::string_view::npos ? end : end + 2 - start));
            check(xmlTextWriterWriteCDATA(m_writer, xc(m_a)));
            if (end == std::string_view::npos)
                break;
            start = end + 2;
        }
    }
    void comment(std::string_view data) override {
        m_a.assign(data);
        check(xmlTextWriterWriteComment(m_writer, xc(m_a)));
    }
    void processing_instruction(std::string_view target, std::string_view data) override {
        m_a.assign(target);
        m_b.assign(data);
        check(xmlTextWriterWritePI(m_writer, xc(m_a), xc(m_b)));
    }
    void entity_reference(std::string_view name) override {
        m_a = "&";
        m_a.append(name);
        m_a += ';';
        check(xmlTextWriterWriteRaw(m_writer, xc(m_a)));
    }
    std::string finish() override {
        check(xmlTextWriterEndDocument(m_writer));
        xmlFreeTextWriter(m_writer); // flushes into the buffer
        m_writer = nullptr;
        std::string text(reinterpret_cast<const char*>(xmlBufferContent(m_buffer)),
                         static_cast<std::size_t>(xmlBufferLength(m_buffer)));
        // The writer ends every document with a line break; a fragment's markup is kept exact.
        if (!m_declaration && !text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }

private:
    static void check(int status) {
        if (status < 0)
            throw IOError("the markup can't be written");
    }
    bool m_declaration;
    xmlBufferPtr m_buffer = nullptr;
    xmlTextWriterPtr m_writer = nullptr;
    std::string m_a, m_b;
};

class LibxmlEngine : public XmlEngine {
public:
    LibxmlEngine() { xmlInitParser(); }

    void parse(std::string_view bytes, XmlSink& sink, const ParseLimits& limits) override {
        std::string inflated;
        if (is_gzip(bytes)) {
            inflated = gunzip(bytes, limits.max_decompressed);
            bytes = inflated;
        }
        if (bytes.size() > static_cast<std::size_t>(INT_MAX))
            throw XmlError("the content is larger than 2 GiB");
        ContextOwner context{xmlNewParserCtxt()};
        if (context.ctxt == nullptr)
            throw std::bad_alloc();
        // No entity substitution and no network; neither the external subset nor any external entity is
        // loaded. Errors are read from the context rather than printed.
        const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
        DocOwner doc{xmlCtxtReadMemory(context.ctxt, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                       nullptr, options)};
        if (doc.doc == nullptr || !context.ctxt->wellFormed)
            throw XmlError(error_text(xmlCtxtGetLastError(context.ctxt)));
        Walker(doc.doc, sink, limits).run();
    }

    std::unique_ptr<XmlWriter> writer(bool declaration, std::string_view version, int standalone) override {
        return std::make_unique<LibxmlWriter>(declaration, version, standalone);
    }

    std::string gzip(std::string_view data) override {
        z_stream zs{};
        if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
            Z_OK)
            throw IOError("zlib failed to start");
        std::string out;
        out.resize(deflateBound(&zs, static_cast<uLong>(data.size())));
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        zs.avail_in = static_cast<uInt>(data.size());
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = static_cast<uInt>(out.size());
        int status = deflate(&zs, Z_FINISH);
        deflateEnd(&zs);
        if (status != Z_STREAM_END)
            throw IOError("the content can't be compressed");
        out.resize(zs.total_out);
        return out;
    }
};

} // namespace
} // namespace pexalo::standin::xml

PEXALO_ENGINE(xml, pexalo::standin::xml::XmlEngine, pexalo::standin::xml::LibxmlEngine)
