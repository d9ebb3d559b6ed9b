// The XML engine over libxml2: a document is handed to the sink as libxml2 parses it (see EventParser).
#include "standin/engines/xml/xml_engine.h"

#include "standin/engines/libxml_quiet.h"
#include "standin/engines/xml/markup_writer.h"
#include "standin/runtime/engines.h"
#include "standin/runtime/errors.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <unicode/ucnv.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <exception>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace pexalo::standin::xml {
namespace {

using namespace std::string_view_literals;

std::string_view sv(const xmlChar* text) {
    return text == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(text));
}

// libxml2's own limit of element nesting (without its option for huge documents), and its error for it.
constexpr int kLibxmlMaxDepth = 256;
bool too_deep(const xmlError* error) {
    return error != nullptr && error->code == XML_ERR_INTERNAL_ERROR && error->message != nullptr &&
           std::strncmp(error->message, "Excessive depth in document", 27) == 0;
}

// libxml2 2.9 compares each attribute of a start tag with every one before it, and each namespace
// declaration with every one in scope, once the tag is read: a tag of a million attributes takes hours. It
// gathers them in arrays that it grows only when they are full (`atts`, five slots an attribute, and
// `nsTab`, two a declaration). Made at the outset with room for one more than the limit, they grow only
// once a tag holds more than the limit allows, which the next read of the input sees, before the tag is
// compared. Their pages are touched only as they fill.
void reserve_attribute_room(xmlParserCtxtPtr ctxt, std::size_t limit) {
    const int attributes = static_cast<int>(5 * (limit + 1));
    const int bindings = static_cast<int>(2 * (limit + 1));
    if (ctxt->atts == nullptr) {
        ctxt->atts = static_cast<const xmlChar**>(xmlMalloc(sizeof(xmlChar*) * std::size_t(attributes)));
        ctxt->attallocs = static_cast<int*>(xmlMalloc(sizeof(int) * (limit + 1)));
        if (ctxt->atts == nullptr || ctxt->attallocs == nullptr)
            throw std::bad_alloc();
        ctxt->maxatts = attributes;
    }
    if (ctxt->nsMax < bindings) {
        auto* table = static_cast<const xmlChar**>(
            xmlRealloc(static_cast<void*>(ctxt->nsTab), sizeof(xmlChar*) * std::size_t(bindings)));
        if (table == nullptr)
            throw std::bad_alloc();
        ctxt->nsTab = table;
        ctxt->nsMax = bindings;
    }
}

std::string too_many_attributes(std::size_t limit, int line) {
    return "an element has more than " + std::to_string(limit) + " attributes (line " + std::to_string(line) +
           ")";
}

// Whether a start tag has made libxml2 grow its arrays past the room reserved (see above).
void check_attribute_room(xmlParserCtxtPtr ctxt, std::size_t limit) {
    if (static_cast<std::size_t>(ctxt->maxatts) > 5 * (limit + 1))
        throw XmlError(too_many_attributes(limit, ctxt->input != nullptr ? ctxt->input->line : 0));
    if (static_cast<std::size_t>(ctxt->nsMax) > 2 * (limit + 1))
        throw XmlError("more than " + std::to_string(limit) + " namespace declarations are in scope");
}

std::string error_text(const xmlError* error) {
    if (error == nullptr || error->message == nullptr)
        return "the content is not well-formed XML";
    std::string message = error->message;
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message + " (line " + std::to_string(error->line) + ")";
}

// A declaration of the internal subset as libxml2 writes it, without the line end it closes each with.
void append_declaration(std::string& subset, xmlBufferPtr buffer) {
    std::string_view text(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                          static_cast<std::size_t>(xmlBufferLength(buffer)));
    while (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    std::string_view close;
    if (text.starts_with("<!NOTATION") && text.ends_with(" >")) { // written with a space no other has
        text.remove_suffix(2);
        close = ">";
    }
    if (!text.empty()) {
        if (!subset.empty())
            subset += '\n';
        subset.append(text).append(close);
    }
    xmlBufferEmpty(buffer);
}

// What the internal subset holds beside the declarations that libxml2 keeps among its document type's
// children, each with the declaration it followed (null for none): a notation, which libxml2 keeps apart,
// or a reference to a parameter entity, which it keeps nowhere (its replacement's declarations are among
// the children).
struct SubsetItem {
    xmlNodePtr after;
    std::string name;
    bool reference;
};

// The internal subset as text: its declarations, each once, and its references to parameter entities, in
// source order, one a line. A reference stays, so that the subset reads again as it did: what its entity
// declared is there twice, which changes nothing (the first declaration of a name is the one that holds),
// and one whose replacement is not read still makes the declarations after it unread, and lets the
// document refer to general entities that nothing read declares.
std::string internal_subset(xmlDocPtr doc, xmlDtdPtr dtd, const std::vector<SubsetItem>& items) {
    std::string subset;
    const std::unique_ptr<xmlBuffer, void (*)(xmlBufferPtr)> owner(xmlBufferCreate(), xmlBufferFree);
    xmlBufferPtr buffer = owner.get();
    if (buffer == nullptr)
        throw std::bad_alloc();
    std::size_t next = 0;
    auto items_after = [&](xmlNodePtr decl) {
        for (; next < items.size() && items[next].after == decl; ++next) {
            const SubsetItem& item = items[next];
            if (item.reference) {
                xmlBufferCCat(buffer, ("%" + item.name + ";").c_str());
                append_declaration(subset, buffer);
                continue;
            }
            xmlNotationPtr notation =
                xmlGetDtdNotationDesc(dtd, reinterpret_cast<const xmlChar*>(item.name.c_str()));
            if (notation != nullptr) {
                xmlDumpNotationDecl(buffer, notation);
                append_declaration(subset, buffer);
            }
        }
    };
    items_after(nullptr);
    for (xmlNodePtr decl = dtd->children; decl != nullptr; decl = decl->next) {
        xmlNodeDump(buffer, doc, decl, 0, 0);
        append_declaration(subset, buffer);
        items_after(decl);
    }
    return subset;
}

// The namespaces that names inside an entity's replacement have from declarations outside it. libxml2
// builds a replacement below a root of its own, where those declarations are out of view: it gives such an
// element a namespace of no URI, declared on the element itself, and a prefixed attribute none at all. The
// parser reports the URI of every name all the same; these namespaces carry it, declared nowhere, and are
// freed after the document that libxml2 keeps (its nodes only point at them). One of no URI marks a prefix
// that nothing bound where the replacement was read (see start_element_ns()).
class OuterNamespaces {
public:
    OuterNamespaces() = default;
    OuterNamespaces(const OuterNamespaces&) = delete;
    OuterNamespaces& operator=(const OuterNamespaces&) = delete;
    ~OuterNamespaces() {
        for (xmlNsPtr ns : m_made)
            xmlFreeNs(ns);
    }

    // Null when libxml2 makes none (out of memory, or the xml prefix, which it always knows).
    xmlNsPtr get(const xmlChar* uri, const xmlChar* prefix) {
        for (xmlNsPtr ns : m_made)
            if (xmlStrEqual(ns->href, uri) && xmlStrEqual(ns->prefix, prefix))
                return ns;
        xmlNsPtr ns = xmlNewNs(nullptr, uri, prefix);
        if (ns != nullptr)
            m_made.push_back(ns);
        return ns;
    }

private:
    std::vector<xmlNsPtr> m_made;
};

// Gives an element of a replacement the namespace the parser reported, where libxml2 found none in view and
// declared a namespace of no URI on the element instead (which it then leaves unused). Returns false when
// libxml2 can't make one.
bool bind_outer_namespace(xmlNodePtr element, const xmlChar* uri, const xmlChar* prefix,
                          OuterNamespaces& outer) {
    if (uri == nullptr)
        return prefix == nullptr || (element->ns = outer.get(nullptr, prefix)) != nullptr;
    if (element->ns != nullptr && element->ns->href != nullptr)
        return true;
    for (xmlNsPtr* link = &element->nsDef; *link != nullptr; link = &(*link)->next) {
        xmlNsPtr placeholder = *link;
        if (placeholder->href == nullptr && xmlStrEqual(placeholder->prefix, prefix)) {
            *link = placeholder->next;
            placeholder->next = nullptr;
            xmlFreeNs(placeholder);
            break;
        }
    }
    element->ns = outer.get(uri, prefix);
    return element->ns != nullptr;
}

// The defaults of attributes whose declaration follows a reference to a parameter entity that is not read:
// XML asks that such declarations go unprocessed, since the entity might have declared the attribute first,
// and libxml2 keeps them all the same. Declarations before any such reference apply, as do those of the
// attributes they declared first.
class UnreadDefaults {
public:
    void declared(const xmlChar* element, const xmlChar* attribute) {
        std::string key = std::string(sv(element)).append(1, '\0').append(sv(attribute));
        if (m_unread_reference && !m_read.contains(key))
            m_unread.insert(std::move(key));
        else
            m_read.insert(std::move(key));
    }
    void unread_reference() { m_unread_reference = true; }

    // Whether the default `a` (local name, prefix, ...) of an element is one of them.
    bool left_out(const xmlChar* local_name, const xmlChar* prefix, const xmlChar* const* a) const {
        if (m_unread.empty()) [[likely]]
            return false;
        std::string key;
        if (prefix != nullptr)
            key.append(sv(prefix)).append(1, ':');
        key.append(sv(local_name)).append(1, '\0');
        if (a[1] != nullptr)
            key.append(sv(a[1])).append(1, ':');
        key.append(sv(a[0]));
        return m_unread.contains(key);
    }

private:
    bool m_unread_reference = false;
    std::unordered_set<std::string> m_read;   // element and attribute names declared before such a reference
    std::unordered_set<std::string> m_unread; // and first declared after one
};

// libxml2's own start-element handler appends each attribute by walking the element's list of attributes
// from its head, which makes an element with many attributes quadratic to load. This one lets libxml2 make
// the element and its namespaces, then links the attributes itself, each after the last. A value that the
// parser left holding references (only such a value holds '&') is split into texts and references as
// libxml2 does; any other is one text. Each name keeps its prefix as written, with the namespace the parser
// reported; one whose prefix nothing binds is named prefix:local, as libxml2 names it, and marked by a
// namespace of no URI, since a reference elsewhere may bind the prefix (see EventParser::replayed_name()).
// IDs are not registered: nothing here reads them from libxml2.
void start_element_ns(void* context, const xmlChar* local_name, const xmlChar* prefix, const xmlChar* uri,
                      int namespace_count, const xmlChar** namespaces, int attribute_count, int defaulted,
                      const xmlChar** attributes, OuterNamespaces& outer, const UnreadDefaults& unread) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
    xmlNodePtr parent = ctxt->node;
    xmlSAX2StartElementNs(context, local_name, prefix, uri, namespace_count, namespaces, 0, 0, nullptr);
    xmlNodePtr element = ctxt->node;
    if (element == nullptr || element == parent || element->type != XML_ELEMENT_NODE)
        return; // libxml2 ran out of memory and has stopped the parse
    if (!bind_outer_namespace(element, uri, prefix, outer)) {
        xmlStopParser(ctxt);
        return;
    }
    xmlAttrPtr last = nullptr;
    for (int i = 0; i < attribute_count; ++i) {
        const xmlChar* const* a = attributes + 5 * i; // local name, prefix, URI, value, end of value
        if (i >= attribute_count - defaulted && unread.left_out(local_name, prefix, a))
            continue;
        xmlChar* unbound =
            a[1] != nullptr && a[2] == nullptr ? xmlBuildQName(a[0], a[1], nullptr, 0) : nullptr;
        xmlAttrPtr attr = xmlNewDocProp(ctxt->myDoc, unbound != nullptr ? unbound : a[0], nullptr);
        xmlFree(unbound);
        if (attr == nullptr) {
            xmlStopParser(ctxt);
            return;
        }
        attr->parent = element;
        if (a[2] != nullptr) {
            attr->ns = xmlSearchNs(ctxt->myDoc, element, a[1]);
            if (attr->ns == nullptr || !xmlStrEqual(attr->ns->href, a[2]))
                attr->ns = outer.get(a[2], a[1]);
        } else if (a[1] != nullptr) {
            attr->ns = outer.get(nullptr, a[1]);
        }
        if (attr->ns == nullptr && a[1] != nullptr) {
            xmlFreeProp(attr);
            xmlStopParser(ctxt);
            return;
        }
        const int length = static_cast<int>(a[4] - a[3]);
        if (std::memchr(a[3], '&', static_cast<std::size_t>(length)) != nullptr)
            attr->children = xmlStringLenGetNodeList(ctxt->myDoc, a[3], length);
        else
            attr->children = xmlNewDocTextLen(ctxt->myDoc, a[3], length);
        for (xmlNodePtr child = attr->children; child != nullptr; child = child->next) {
            child->parent = reinterpret_cast<xmlNodePtr>(attr);
            attr->last = child;
        }
        if (last == nullptr)
            element->properties = attr;
        else {
            last->next = attr;
            attr->prev = last;
        }
        last = attr;
    }
}

// The replacement of an entity as the input of its own parse, read through a callback so that the room its
// start tags take is checked as it is read (see check_attribute_room()).
struct ReplacementInput {
    std::string_view rest;
    std::size_t max_attributes;
    xmlParserCtxtPtr ctxt = nullptr;
    std::exception_ptr failure;

    static int read(void* context, char* buffer, int length) {
        auto& self = *static_cast<ReplacementInput*>(context);
        if (self.failure)
            return -1;
        try {
            if (self.ctxt != nullptr)
                check_attribute_room(self.ctxt, self.max_attributes);
        } catch (const XmlError&) {
            self.failure = std::current_exception();
            return -1;
        }
        const std::size_t count = std::min(self.rest.size(), static_cast<std::size_t>(std::max(length, 0)));
        std::memcpy(buffer, self.rest.data(), count);
        self.rest.remove_prefix(count);
        return static_cast<int>(count);
    }
};

// Parses the replacement of an internal entity into the tree that libxml2 keeps for it, as libxml2 does on
// the entity's first reference in content: in the scope of that reference, through the same handlers.
// Returns whether the replacement parsed; the entity is then marked read. A start tag past the limit of
// attributes is raised once the parse has been undone.
bool parse_replacement(xmlParserCtxtPtr outer, xmlEntityPtr entity, std::size_t max_attributes) {
    const int size = xmlStrlen(entity->content);
    if (size == 0 || outer->myDoc == nullptr)
        return false;
    check_attribute_room(outer, max_attributes); // the bindings in scope fit the room reserved below
    // Each attribute and declaration is written with a '='; a replacement with no more of them than the
    // limit allows is parsed from memory, as libxml2 would.
    const std::string_view content(reinterpret_cast<const char*>(entity->content),
                                   static_cast<std::size_t>(size));
    const bool watched =
        static_cast<std::size_t>(std::count(content.begin(), content.end(), '=')) > max_attributes;
    ReplacementInput input{content, max_attributes};
    xmlParserCtxtPtr ctxt = watched ? xmlCreateIOParserCtxt(nullptr, nullptr, ReplacementInput::read, nullptr,
                                                            &input, XML_CHAR_ENCODING_NONE)
                                    : xmlCreateMemoryParserCtxt(content.data(), size);
    if (ctxt == nullptr)
        return false;
    input.ctxt = ctxt;
    try {
        reserve_attribute_room(ctxt, max_attributes);
    } catch (...) {
        xmlFreeParserCtxt(ctxt);
        throw;
    }
    xmlSAXHandlerPtr own_sax = ctxt->sax;
    ctxt->sax = outer->sax;
    xmlDictFree(ctxt->dict);
    ctxt->dict = outer->dict;
    xmlDictReference(ctxt->dict);
    ctxt->sax2 = 1;
    ctxt->str_xml = outer->str_xml;
    ctxt->str_xmlns = outer->str_xmlns;
    ctxt->str_xml_ns = outer->str_xml_ns;
    ctxt->dictNames = outer->dictNames;
    ctxt->options = outer->options;
    ctxt->replaceEntities = 0;
    ctxt->loadsubset = outer->loadsubset;
    ctxt->attsDefault = outer->attsDefault;
    ctxt->attsSpecial = outer->attsSpecial;
    ctxt->input_id = outer->input_id + 1;
    ctxt->_private = outer->_private;
    ctxt->myDoc = outer->myDoc;
    ctxt->depth = outer->depth + 1;
    bool built = false;
    // The namespaces in scope at the reference, as libxml2 hands them down.
    const int bindings = outer->nsNr;
    xmlNodePtr root = xmlNewDocNode(ctxt->myDoc, nullptr, BAD_CAST "pseudoroot", nullptr);
    if (root != nullptr && nodePush(ctxt, root) >= 0) {
        std::copy(outer->nsTab, outer->nsTab + bindings, ctxt->nsTab);
        ctxt->nsNr = bindings;
        ctxt->instate = XML_PARSER_CONTENT;
        xmlParseContent(ctxt);
        built = ctxt->wellFormed && ctxt->input->cur[0] == 0 && ctxt->node == root &&
                ctxt->instate != XML_PARSER_EOF;
    }
    if (built) {
        entity->children = root->children;
        entity->last = root->last;
        for (xmlNodePtr node = root->children; node != nullptr; node = node->next)
            node->parent = reinterpret_cast<xmlNodePtr>(entity);
        root->children = root->last = nullptr;
        entity->owner = 1;
        entity->checked = 2 | (xmlStrchr(entity->content, '<') != nullptr ? 1 : 0);
    }
    xmlFreeNode(root);
    ctxt->sax = own_sax;
    ctxt->attsDefault = nullptr;
    ctxt->attsSpecial = nullptr;
    ctxt->myDoc = nullptr;
    xmlFreeParserCtxt(ctxt);
    if (input.failure)
        std::rethrow_exception(input.failure);
    return built;
}

// Hands a parse to the sink as libxml2 reports it, so that no libxml2 tree of the document is ever made.
// What libxml2 keeps for itself still goes to its own handlers: the document type and its declarations,
// and the replacement of each entity, which it parses into a tree of its own once, on the entity's first
// reference (it then pushes a parent node, which is how the handlers tell such a parse from the document's).
// Each reference to an entity hands that tree to the sink again, its names bound where the reference stands.
// Adjacent text is joined into one piece, and adjacent CDATA sections into one section, as libxml2's own tree
// has them.
class EventParser {
public:
    EventParser(XmlSink& sink, const ParseLimits& limits) : m_sink(sink), m_limits(limits) {}

    static void install(xmlSAXHandler& sax) {
        sax.startDocument = start_document;
        sax.externalSubset = external_subset;
        sax.notationDecl = notation_decl;
        sax.startElementNs = start_element;
        sax.endElementNs = end_element;
        sax.characters = characters;
        sax.ignorableWhitespace = characters;
        sax.cdataBlock = cdata_block;
        sax.comment = comment;
        sax.processingInstruction = processing_instruction;
        sax.reference = reference;
        sax.getEntity = get_entity;
        sax.serror = quiet;
        sax.attributeDecl = attribute_decl;
        sax.getParameterEntity = get_parameter_entity;
    }

    // The first failure of the sink or of a limit, once libxml2 found the markup well-formed: the parse
    // went on without building, so that an error in the markup further on is the one reported. Expansion
    // past its bound stops the parse instead (see stopped()).
    void rethrow() const {
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

    // The parse that the handlers serve, which they stop when expansion passes its bound or a loop is found.
    void serve(xmlParserCtxtPtr ctxt) { m_ctxt = ctxt; }
    // Whether expansion passed its bound, or entities were found to loop: the parse was stopped there, since
    // what remains of a document made to amplify (a default of many attributes given to each of many
    // elements, say) costs libxml2 its time even unbuilt. That failure is the one to raise, whatever follows.
    bool stopped() const { return m_stopped; }

private:
    enum class Pending { None, Text, CData };

    // Where libxml2 reports what it reads on past, instead of printing to the process's standard error. What
    // its checks of the declarations find (a name declared again, say) is no error of the document; a
    // namespace declaration that Namespaces in XML forbids (of a reserved namespace, or of a prefix to no
    // namespace) is, though libxml2 only leaves it out, and the names in its scope would read otherwise
    // than written. libxml2 judges the value as written, though: the xml prefix declared to a value with
    // references may read as its own namespace once they are replaced, and as the prefix keeps its
    // namespace whatever a declaration says, leaving that one out reads every name as written.
    static void quiet(void*, xmlErrorPtr error) {
        if (error == nullptr || error->domain != XML_FROM_NAMESPACE ||
            error->code != XML_NS_ERR_XML_NAMESPACE || error->ctxt == nullptr || error->message == nullptr ||
            std::strncmp(error->message, "xml namespace prefix mapped to wrong URI", 40) == 0)
            return;
        auto* ctxt = static_cast<xmlParserCtxtPtr>(error->ctxt);
        of(ctxt)->guarded([&] {
            if (error->str1 != nullptr && std::strstr(error->message, "Empty XML namespace") != nullptr)
                throw XmlError(undeclared(BAD_CAST error->str1, ctxt->myDoc, error->line));
            throw XmlError(error_text(error));
        });
    }

    // The refusal of a declaration of a prefix to no namespace, which XML 1.1 reads as undeclaring the prefix
    // and which libxml2 can't.
    static std::string undeclared(const xmlChar* prefix, xmlDocPtr doc, long line) {
        const bool version_1_1 = doc != nullptr && doc->version != nullptr && sv(doc->version) == "1.1";
        return "xmlns:" + std::string(sv(prefix)) +
               (version_1_1 ? ": undeclaring a prefix is not supported"
                            : ": Empty XML namespace is not allowed") +
               " (line " + std::to_string(line) + ")";
    }

    static EventParser* of(void* context) {
        return static_cast<EventParser*>(static_cast<xmlParserCtxtPtr>(context)->_private);
    }
    static long line(void* context) {
        const xmlParserInputPtr input = static_cast<xmlParserCtxtPtr>(context)->input;
        return input != nullptr ? input->line : 0;
    }
    // Whether libxml2 is building the tree of an entity's replacement.
    static bool building_entity(void* context) {
        return static_cast<xmlParserCtxtPtr>(context)->node != nullptr;
    }

    // Runs a step of the sink; an exception can't pass through libxml2, so the first is kept for later.
    template <class F> void guarded(F&& step) {
        if (m_failure)
            return;
        try {
            step();
        } catch (...) {
            m_failure = std::current_exception();
            if (!m_failure)
                throw; // the thread is being ended (see ParserInput::read)
            if (m_stopped && m_ctxt != nullptr)
                xmlStopParser(m_ctxt);
        }
    }

    static void start_document(void* context) {
        xmlSAX2StartDocument(context);
        auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
        if (ctxt->myDoc == nullptr)
            return;
        EventParser& p = *of(context);
        p.guarded([&] {
            p.m_sink.declaration(sv(ctxt->myDoc->version), encoding_name(ctxt),
                                 ctxt->myDoc->standalone < 0 ? -1 : ctxt->myDoc->standalone);
        });
    }

    // The encoding the content is read in, by its preferred name: the one libxml2 decodes it with, chosen by
    // the byte-order mark or the declaration by now (none means UTF-8, read as it is).
    static std::string encoding_name(xmlParserCtxtPtr ctxt) {
        const xmlParserInputBufferPtr buffer = ctxt->input != nullptr ? ctxt->input->buf : nullptr;
        if (buffer == nullptr || buffer->encoder == nullptr || buffer->encoder->name == nullptr)
            return "UTF-8";
        const char* name = buffer->encoder->name;
        for (const char* standard : {"MIME", "IANA"}) {
            UErrorCode status = U_ZERO_ERROR;
            const char* preferred = ucnv_getStandardName(name, standard, &status);
            if (U_SUCCESS(status) && preferred != nullptr)
                return preferred;
        }
        return name;
    }

    // Called once the internal subset has been read: the document type is whole.
    static void external_subset(void* context, const xmlChar* name, const xmlChar* external_id,
                                const xmlChar* system_id) {
        xmlSAX2ExternalSubset(context, name, external_id, system_id);
        auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
        xmlDtdPtr dtd = ctxt->myDoc != nullptr ? ctxt->myDoc->intSubset : nullptr;
        if (dtd == nullptr)
            return;
        EventParser& p = *of(context);
        p.guarded([&] {
            p.m_sink.doctype(sv(dtd->name), sv(dtd->ExternalID), sv(dtd->SystemID),
                             internal_subset(ctxt->myDoc, dtd, p.m_subset_items));
        });
    }

    static void attribute_decl(void* context, const xmlChar* element, const xmlChar* name, int type, int def,
                               const xmlChar* default_value, xmlEnumerationPtr tree) {
        if (static_cast<xmlParserCtxtPtr>(context)->inSubset == 1) {
            EventParser& p = *of(context);
            p.guarded([&] {
                if (++p.m_declared_attributes[std::string(sv(element))] > p.m_limits.max_attributes) {
                    p.m_stopped = true;
                    throw XmlError("the document type declares more than " +
                                   std::to_string(p.m_limits.max_attributes) + " attributes of one element");
                }
                p.m_unread_defaults.declared(element, name);
                const std::string_view attribute = sv(name);
                if (default_value != nullptr && (attribute == "xmlns" || attribute.starts_with("xmlns:")))
                    p.m_declaration_defaults[std::string(sv(element))].insert(
                        std::string(attribute.substr(std::min<std::size_t>(attribute.size(), 6))));
            });
        }
        xmlSAX2AttributeDecl(context, element, name, type, def, default_value, tree);
    }

    // A reference to a parameter entity in the internal subset that names none, or an external one, which
    // is never loaded, is one whose replacement is not read. A document that holds a reference to a
    // parameter entity (and is not standalone) may refer to general entities that nothing read declares;
    // libxml2 notes such a reference for an internal entity only, and would refuse the document. Each
    // reference is kept for the subset's text (see internal_subset()).
    static xmlEntityPtr get_parameter_entity(void* context, const xmlChar* name) {
        xmlEntityPtr entity = xmlSAX2GetParameterEntity(context, name);
        auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
        // libxml2 also asks for an internal entity once it has read its value, to keep the value as written:
        // that is no reference.
        if (ctxt->inSubset != 1 || ctxt->instate == XML_PARSER_ENTITY_DECL ||
            ctxt->instate == XML_PARSER_ENTITY_VALUE)
            return entity;
        EventParser& p = *of(context);
        if (entity == nullptr || entity->etype == XML_EXTERNAL_PARAMETER_ENTITY)
            p.m_unread_defaults.unread_reference();
        if (entity != nullptr && entity->etype == XML_EXTERNAL_PARAMETER_ENTITY)
            ctxt->hasPErefs = 1;
        // Only a reference of the subset's own text stands in it; one inside a replacement is read again
        // with the reference to that replacement. One that follows a reference to the same entity with
        // nothing kept between them (a name declared again, say) adds nothing, and libxml2 refuses the two
        // side by side for an entity that declares.
        xmlDtdPtr dtd = ctxt->myDoc != nullptr ? ctxt->myDoc->intSubset : nullptr;
        auto& items = p.m_subset_items;
        if (dtd != nullptr && ctxt->inputNr == 1 &&
            (items.empty() || !items.back().reference || items.back().after != dtd->last ||
             items.back().name != sv(name)))
            p.guarded([&] { items.push_back({dtd->last, std::string(sv(name)), true}); });
        return entity;
    }

    // A notation of the internal subset: where it stands among the other declarations is kept for the
    // subset's text. A second declaration of a name is passed over, as libxml2 would (printing that it did).
    static void notation_decl(void* context, const xmlChar* name, const xmlChar* public_id,
                              const xmlChar* system_id) {
        auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
        xmlDtdPtr dtd = ctxt->myDoc != nullptr ? ctxt->myDoc->intSubset : nullptr;
        if (dtd != nullptr && xmlGetDtdNotationDesc(dtd, name) != nullptr)
            return;
        xmlSAX2NotationDecl(context, name, public_id, system_id);
        if (dtd == nullptr || ctxt->inSubset != 1 || xmlGetDtdNotationDesc(dtd, name) == nullptr)
            return;
        EventParser& p = *of(context);
        p.guarded([&] { p.m_subset_items.push_back({dtd->last, std::string(sv(name)), false}); });
    }

    static void start_element(void* context, const xmlChar* local_name, const xmlChar* prefix,
                              const xmlChar* uri, int namespace_count, const xmlChar** namespaces,
                              int attribute_count, int defaulted, const xmlChar** attributes) {
        if (building_entity(context)) {
            EventParser& p = *of(context);
            bool refused = false;
            p.guarded([&] {
                refused = true;
                p.check_attribute_count(static_cast<xmlParserCtxtPtr>(context), attribute_count);
                refused = false;
            });
            if (refused) {
                xmlStopParser(static_cast<xmlParserCtxtPtr>(context)); // the rest of the replacement too
                return;
            }
            start_element_ns(context, local_name, prefix, uri, namespace_count, namespaces, attribute_count,
                             defaulted, attributes, of(context)->m_outer, of(context)->m_unread_defaults);
            return;
        }
        EventParser& p = *of(context);
        auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
        p.guarded([&] {
            p.flush();
            p.check_attribute_count(ctxt, attribute_count);
            p.enter_element(line(ctxt));
            p.m_attributes.clear();
            p.m_values.clear();
            const std::unordered_set<std::string>* defaulted_prefixes =
                p.declaration_defaults(local_name, prefix);
            for (int i = 0; i < namespace_count; ++i) {
                p.m_attributes.push_back(p.declaration(namespaces[2 * i],
                                                       p.namespace_name(ctxt->myDoc, namespaces[2 * i + 1]),
                                                       ctxt->myDoc, line(ctxt)));
                // libxml2 hands a declaration that the document type defaults among those of the start tag.
                if (defaulted_prefixes != nullptr &&
                    defaulted_prefixes->contains(std::string(sv(namespaces[2 * i]))))
                    p.count_default(p.m_attributes.back());
            }
            // Attributes that the document type defaults follow those of the start tag.
            for (int i = 0; i < attribute_count; ++i) {
                const xmlChar* const* a = attributes + 5 * i; // local name, prefix, URI, value, end of value
                const bool default_value = i >= attribute_count - defaulted;
                if (default_value && p.m_unread_defaults.left_out(local_name, prefix, a)) {
                    // libxml2 has made it all the same, as at every element that lacks it
                    p.count_default(cost(a));
                    continue;
                }
                const std::string_view value = p.attribute_value(ctxt->myDoc, a[3], a[4]);
                p.m_attributes.push_back(p.name_of(ctxt->myDoc, a[0], a[1], a[2], value));
                if (default_value) // given to every element that lacks it, held once by the input
                    p.count_default(p.m_attributes.back());
            }
            p.unique_names(p.m_attributes);
            p.drop_shadowed_defaults(p.m_attributes, static_cast<std::size_t>(namespace_count));
            const XmlAttribute element = p.name_of(ctxt->myDoc, local_name, prefix, uri, {});
            p.m_sink.start_element(element.namespace_uri, element.prefix, element.local_name, p.m_attributes);
        });
    }

    static void end_element(void* context, const xmlChar* local_name, const xmlChar* prefix,
                            const xmlChar* uri) {
        if (building_entity(context)) {
            xmlSAX2EndElementNs(context, local_name, prefix, uri);
            return;
        }
        EventParser& p = *of(context);
        p.guarded([&] {
            p.flush();
            p.leave_element();
        });
    }

    static void characters(void* context, const xmlChar* text, int length) {
        if (building_entity(context)) {
            xmlSAX2Characters(context, text, length);
            return;
        }
        EventParser& p = *of(context);
        p.guarded([&] { p.pend(Pending::Text, text, length, line(context)); });
    }

    static void cdata_block(void* context, const xmlChar* text, int length) {
        if (building_entity(context)) {
            xmlSAX2CDataBlock(context, text, length);
            return;
        }
        EventParser& p = *of(context);
        p.guarded([&] { p.pend(Pending::CData, text, length, line(context)); });
    }

    // Comments and instructions in the document type belong to it.
    static void comment(void* context, const xmlChar* text) {
        if (building_entity(context) || static_cast<xmlParserCtxtPtr>(context)->inSubset != 0) {
            xmlSAX2Comment(context, text);
            return;
        }
        EventParser& p = *of(context);
        p.guarded([&] {
            p.flush();
            p.m_sink.comment(sv(text));
        });
    }

    static void processing_instruction(void* context, const xmlChar* target, const xmlChar* data) {
        if (building_entity(context) || static_cast<xmlParserCtxtPtr>(context)->inSubset != 0) {
            xmlSAX2ProcessingInstruction(context, target, data);
            return;
        }
        EventParser& p = *of(context);
        p.guarded([&] {
            p.flush();
            p.m_sink.processing_instruction(sv(target), sv(data));
        });
    }

    // The entity a reference names. An internal one is read on its first reference here rather than by
    // libxml2 (see read_first()). Where libxml2 lets a reference name an entity that nothing declares (a
    // document whose declarations are not all read, and not standalone), it reports one in content as a
    // reference, and one in an attribute value the same way while leaving it out of the value, as if it
    // stood beside the element. Such a name in a value is given an entity that libxml2 writes into the value
    // as a reference and leaves alone; it stands for no replacement, so the value keeps the reference.
    static xmlEntityPtr get_entity(void* context, const xmlChar* name) {
        xmlEntityPtr entity = xmlSAX2GetEntity(context, name);
        auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
        EventParser& p = *of(context);
        if (entity != nullptr) {
            if (entity->etype == XML_INTERNAL_GENERAL_ENTITY && entity->checked == 0 && ctxt->inSubset == 0)
                p.guarded([&] { p.read_first(ctxt, entity); });
            if (p.m_stopped)
                xmlStopParser(ctxt); // the replacement's own parse, too
            return entity;
        }
        if (ctxt->instate != XML_PARSER_ATTRIBUTE_VALUE || ctxt->inSubset != 0 || ctxt->standalone == 1 ||
            (ctxt->hasExternalSubset == 0 && ctxt->hasPErefs == 0))
            return nullptr;
        p.guarded([&] { entity = p.undeclared(name); });
        if (entity == nullptr)
            xmlStopParser(ctxt);
        return entity;
    }

    // libxml2 reads an internal entity on its first reference and then weighs the references that its
    // replacement held against the bytes read so far of the input in view. Inside another entity's
    // replacement that input is the replacement, so a few dozen references near its start refuse a sound
    // document as a loop; and a small document that expands to a hundred kilobytes is refused the same way.
    // Here the entity is read first, in content by parse_replacement() and in a value by sound_in_value(),
    // and marked read; its expansion is then bounded where it is handed over (see ParseLimits), and each
    // replacement is still parsed once. One that doesn't read so is left to libxml2, which reports the
    // fault (a loop among them) as it always has.
    //
    // A reference in content to an entity whose replacement is being read is a loop, refused at once: left to
    // libxml2, it would read the replacement again inside the one being read, at every reference of every
    // level (each reference twice is 2^40 readings), and empty the entity's text once it found the loop,
    // which then read as a sound, empty replacement.
    void read_first(xmlParserCtxtPtr ctxt, xmlEntityPtr entity) {
        if (ctxt->instate == XML_PARSER_CONTENT && entity->children == nullptr &&
            m_reading.contains(entity)) {
            m_stopped = true;
            throw XmlError("Detected an entity reference loop (line " + std::to_string(line(ctxt)) + ")");
        }
        if (ctxt->instate == XML_PARSER_CONTENT && entity->children == nullptr &&
            ctxt->depth < kMaxReplacementNesting) {
            m_reading.insert(entity);
            try {
                parse_replacement(ctxt, entity, m_limits.max_attributes);
            } catch (...) {
                m_reading.erase(entity);
                m_stopped = true; // what follows would cost the same again
                throw;
            }
            m_reading.erase(entity);
        } else if (ctxt->instate == XML_PARSER_ATTRIBUTE_VALUE && sound_in_value(ctxt->myDoc, entity, 0)) {
            entity->checked = 2; // read already: no markup
        }
    }

    // Whether a replacement may stand in an attribute value: no '<', and each reference well-formed and to
    // a character XML allows, to a predefined entity, or to an internal one whose replacement may stand
    // there in turn, without a loop.
    bool sound_in_value(xmlDocPtr doc, xmlEntityPtr entity, int depth) {
        if (m_sound.contains(entity))
            return true;
        if (depth >= kMaxReplacementNesting || m_reading.contains(entity))
            return false;
        m_reading.insert(entity);
        bool sound = true;
        for (const xmlChar* c = entity->content; sound && c != nullptr && *c != 0; ++c) {
            if (*c == '<') {
                sound = false;
            } else if (*c == '&') {
                const xmlChar* end = xmlStrchr(c, ';');
                if (end == nullptr || end == c + 1) {
                    sound = false;
                    break;
                }
                sound = sound_reference(
                    doc,
                    std::string(reinterpret_cast<const char*>(c + 1), static_cast<std::size_t>(end - c - 1)),
                    depth);
                c = end;
            }
        }
        m_reading.erase(entity);
        if (sound)
            m_sound.insert(entity);
        return sound;
    }

    bool sound_reference(xmlDocPtr doc, const std::string& name, int depth) {
        if (name[0] == '#') {
            const bool hex = name.size() > 1 && name[1] == 'x';
            const std::string digits = name.substr(hex ? 2 : 1);
            if (digits.empty() || digits.size() > 8 ||
                digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
                return false;
            const unsigned long code = std::stoul(digits, nullptr, hex ? 16 : 10);
            return xmlIsCharQ(code);
        }
        if (name.find_first_of(" \t\r\n&<%") != std::string::npos)
            return false;
        const auto* n = reinterpret_cast<const xmlChar*>(name.c_str());
        if (xmlGetPredefinedEntity(n) != nullptr)
            return true;
        xmlEntityPtr entity = xmlGetDocEntity(doc, n);
        return entity != nullptr && entity->etype == XML_INTERNAL_GENERAL_ENTITY &&
               sound_in_value(doc, entity, depth + 1);
    }

    xmlEntityPtr undeclared(const xmlChar* name) {
        auto [at, made] = m_undeclared.try_emplace(std::string(sv(name)));
        Undeclared& u = at->second;
        if (made) {
            u.entity.type = XML_ENTITY_DECL;
            u.entity.etype = XML_INTERNAL_GENERAL_ENTITY;
            u.entity.name = reinterpret_cast<const xmlChar*>(at->first.c_str());
            u.entity.content = u.content;
            u.entity.checked = 2; // read already: one reference, no markup
        }
        return &u.entity;
    }

    // An entity reference kept as such (also one to an entity nothing declares, which has no replacement).
    static void reference(void* context, const xmlChar* name) {
        if (building_entity(context)) {
            xmlSAX2Reference(context, name);
            return;
        }
        auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
        EventParser& p = *of(context);
        p.guarded([&] {
            p.flush();
            p.m_sink.start_entity(sv(name));
            p.m_reference_line = line(ctxt);
            xmlEntityPtr entity = xmlGetDocEntity(ctxt->myDoc, name);
            if (entity != nullptr)
                p.replay(ctxt, entity->children);
            p.m_sink.end_entity();
        });
    }

    // A name as the parser reports it. One whose prefix no declaration binds (or binds to a namespace
    // name that its references leave empty) is named prefix:local, in no namespace, as libxml2's own tree
    // names it; so is one that a start tag would not have split (see splits_off()).
    XmlAttribute name_of(xmlDocPtr doc, const xmlChar* local_name, const xmlChar* prefix, const xmlChar* uri,
                         std::string_view value) {
        const std::string_view name = uri != nullptr ? namespace_name(doc, uri) : std::string_view();
        if (prefix == nullptr)
            return {name, {}, sv(local_name), value};
        const bool whole = !splits_off(local_name);
        if (!name.empty() && !whole)
            return {name, sv(prefix), sv(local_name), value};
        m_read_whole = m_read_whole || whole;
        return {{}, {}, made_name(sv(prefix), sv(local_name)), value};
    }

    // Whether a start tag reads a name with this text after its first colon as prefix and local name. It
    // reads "p:" and "p::k" whole, in no namespace, while libxml2 splits the name of an attribute that the
    // document type defaults at its first colon all the same, leaving an empty local name or prefix, or one
    // that starts with a colon; such a name is given as the start tag would have it.
    static bool splits_off(const xmlChar* after_colon) {
        return after_colon != nullptr && after_colon[0] != 0 && after_colon[0] != ':';
    }

    // The name prefix:local, kept for the rest of the parse, as the sink may rely on (see XmlSink).
    std::string_view made_name(std::string_view prefix, std::string_view local_name) {
        m_key.assign(prefix).append(1, ':').append(local_name);
        return *m_made_names.insert(m_key).first;
    }

    // libxml2 hands a long text in pieces; joined, they are held to the limit it keeps for a value.
    void pend(Pending kind, const xmlChar* text, int length, long line) {
        if (m_pending != kind)
            flush();
        m_pending = kind;
        const auto size = static_cast<std::size_t>(length);
        if (size > m_limits.max_text - m_text.size())
            throw XmlError(std::string(kind == Pending::Text ? "a text" : "a CDATA section") +
                           " is longer than " + std::to_string(m_limits.max_text) + " bytes (line " +
                           std::to_string(line) + ")");
        m_text.append(reinterpret_cast<const char*>(text), size);
    }

    void flush() {
        if (m_pending == Pending::Text)
            m_sink.text(m_text);
        else if (m_pending == Pending::CData)
            m_sink.cdata(m_text);
        m_pending = Pending::None;
        m_text.clear();
    }

    void enter_element(long line) {
        if (++m_depth > m_limits.max_depth)
            throw XmlError("elements nest deeper than " + std::to_string(m_limits.max_depth) +
                           " levels (line " + std::to_string(line) + ")");
    }

    void leave_element() {
        m_sink.end_element();
        --m_depth;
    }

    // An attribute's value as the parser left it: one holding references to entities (only such a value
    // holds '&') is expanded.
    std::string_view attribute_value(xmlDocPtr doc, const xmlChar* begin, const xmlChar* end) {
        const auto length = static_cast<std::size_t>(end - begin);
        std::string_view raw(reinterpret_cast<const char*>(begin), length);
        if (raw.find('&') == std::string_view::npos)
            return raw;
        m_values.push_back(expand(doc, raw));
        return m_values.back();
    }

    // A value as the parser left it, its references replaced.
    std::string expand(xmlDocPtr doc, std::string_view raw) {
        NodeListOwner parts{xmlStringLenGetNodeList(doc, reinterpret_cast<const xmlChar*>(raw.data()),
                                                    static_cast<int>(raw.size()))};
        std::string value;
        if (parts.first != nullptr && parts.first->type == XML_TEXT_NODE && parts.first->next == nullptr)
            value = sv(parts.first->content); // character references only
        else
            append_value(doc, parts.first, value);
        return value;
    }

    // Appends the text that the nodes of a value stand for: their texts, and the replacement of each
    // entity they refer to, as libxml2 reads a value in line; a reference to an entity that nothing declares
    // is kept as written. The text is counted as it grows, so that a value expanding too far is refused
    // before it is whole.
    void append_value(xmlDocPtr doc, xmlNodePtr node, std::string& value) {
        std::vector<xmlNodePtr> rest; // where each replacement being read was referred to
        while (true) {
            if (node == nullptr) {
                if (rest.empty())
                    return;
                node = rest.back()->next;
                rest.pop_back();
                continue;
            }
            const std::size_t before = value.size();
            if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
                value += sv(node->content);
            } else if (node->type == XML_ENTITY_REF_NODE) {
                xmlEntityPtr entity = xmlGetDocEntity(doc, node->name);
                if (entity == nullptr) {
                    value.append(1, '&').append(sv(node->name)).append(1, ';');
                } else if (entity->children != nullptr) {
                    if (rest.size() >= kMaxEntityNesting)
                        throw XmlError("entity references in an attribute value nest deeper than " +
                                       std::to_string(kMaxEntityNesting) + " levels");
                    rest.push_back(node);
                    node = entity->children;
                    continue;
                }
            }
            // A reference counts as its text as written, so that one standing for nothing costs too.
            m_expanded +=
                value.size() - before +
                (node->type == XML_ENTITY_REF_NODE ? static_cast<std::size_t>(xmlStrlen(node->name)) + 2 : 0);
            check_expansion();
            if (value.size() > m_limits.max_text)
                throw XmlError("an attribute value is longer than " + std::to_string(m_limits.max_text) +
                               " bytes");
            node = node->next;
        }
    }

    // The namespace name that a declaration binds: libxml2 binds its value as written, references left in
    // (an entity's, and "&#38;" for an ampersand), and names the URI of every name it binds so; such a URI
    // is read with its references replaced, once per parse.
    std::string_view namespace_name(xmlDocPtr doc, const xmlChar* uri) {
        const std::string_view written = sv(uri);
        if (written.find('&') == std::string_view::npos) [[likely]]
            return written;
        auto found = m_namespace_names.find(written);
        if (found == m_namespace_names.end())
            found = m_namespace_names.emplace(std::string(written), expand(doc, written)).first;
        return found->second;
    }

    // Counts a node of a replacement by its text (a reference by its entity's), its name, and what a node
    // costs the sink beyond them, so that a replacement of many small nodes is bounded as one of much text.
    void count(xmlNodePtr node) {
        m_expanded += kNodeCost + static_cast<std::size_t>(xmlStrlen(node->content));
        if (node->type != XML_TEXT_NODE && node->type != XML_CDATA_SECTION_NODE)
            m_expanded += static_cast<std::size_t>(xmlStrlen(node->name));
        check_expansion();
    }

    // Counts an attribute (or declaration) that the document type gives to an element that lacks it: the
    // input holds it once, whatever the number of elements.
    void count_default(const XmlAttribute& attribute) { count_default(cost(attribute)); }
    void count_default(std::size_t cost) {
        m_expanded += cost;
        if (m_expanded > m_limits.max_expansion)
            amplified("attribute defaults and entity references");
    }

    // Counts an attribute (or declaration) of a replacement's element, handed over at every reference.
    void count_attribute(const XmlAttribute& attribute) {
        m_expanded += cost(attribute);
        check_expansion();
    }

    // What an attribute costs the sink, as a node of a replacement does: its text, and a node's cost.
    static std::size_t cost(const XmlAttribute& a) {
        return kNodeCost + a.prefix.size() + a.local_name.size() + a.value.size();
    }
    // The same of an attribute as libxml2 hands it over (local name, prefix, URI, value, end of value).
    static std::size_t cost(const xmlChar* const* a) {
        return kNodeCost + static_cast<std::size_t>(a[1] != nullptr ? xmlStrlen(a[1]) : 0) +
               static_cast<std::size_t>(xmlStrlen(a[0])) + static_cast<std::size_t>(a[4] - a[3]);
    }

    // The prefixes ("" for the default namespace) of the declarations that the document type defaults for an
    // element of that name; null for none.
    const std::unordered_set<std::string>* declaration_defaults(const xmlChar* local_name,
                                                                const xmlChar* prefix) {
        if (m_declaration_defaults.empty()) [[likely]]
            return nullptr;
        std::string name;
        if (prefix != nullptr)
            name.append(sv(prefix)).append(1, ':');
        name.append(sv(local_name));
        auto found = m_declaration_defaults.find(name);
        return found != m_declaration_defaults.end() ? &found->second : nullptr;
    }

    // The exact count, once libxml2 hands the element over; the room its arrays take bounded the time before.
    // Namespace declarations are counted apart, as libxml2 compares them apart: with those in scope.
    void check_attribute_count(xmlParserCtxtPtr ctxt, int attribute_count) {
        if (static_cast<std::size_t>(attribute_count) > m_limits.max_attributes) {
            m_stopped = true;
            throw XmlError(too_many_attributes(m_limits.max_attributes, line(ctxt)));
        }
        if (static_cast<std::size_t>(ctxt->nsNr / 2) > m_limits.max_attributes) {
            m_stopped = true;
            throw XmlError("more than " + std::to_string(m_limits.max_attributes) +
                           " namespace declarations are in scope");
        }
    }

    void check_expansion() {
        if (m_expanded > m_limits.max_expansion)
            amplified("entity references");
    }

    [[noreturn]] void amplified(const char* what) {
        m_stopped = true;
        throw XmlError(std::string(what) + " expand to more than " + std::to_string(m_limits.max_expansion) +
                       " bytes");
    }

    // Hands over the replacement of an entity, from the tree libxml2 keeps for it (read, never changed),
    // in document order without recursion; references inside it are followed the same way. Its names are
    // bound in the scope of the reference that `ctxt` is reading.
    void replay(xmlParserCtxtPtr ctxt, xmlNodePtr first) {
        m_replay_scope.clear();
        std::vector<xmlNodePtr> parents;
        xmlNodePtr cur = first;
        while (cur != nullptr) {
            xmlNodePtr child = enter(ctxt, cur);
            if (child != nullptr) {
                parents.push_back(cur);
                cur = child;
                continue;
            }
            leave(cur);
            while (cur != nullptr && cur->next == nullptr) {
                if (parents.empty())
                    return;
                cur = parents.back();
                parents.pop_back();
                leave(cur);
            }
            cur = cur->next;
        }
    }

    // Hands `node` to the sink; returns its first child when it has children to hand over.
    xmlNodePtr enter(xmlParserCtxtPtr ctxt, xmlNodePtr node) {
        count(node);
        switch (node->type) {
        case XML_ELEMENT_NODE:
            replay_start_element(ctxt, node);
            return node->children;
        case XML_TEXT_NODE:
            m_sink.text(sv(node->content));
            return nullptr;
        case XML_CDATA_SECTION_NODE:
            m_sink.cdata(sv(node->content));
            return nullptr;
        case XML_COMMENT_NODE:
            m_sink.comment(sv(node->content));
            return nullptr;
        case XML_PI_NODE:
            m_sink.processing_instruction(sv(node->name), sv(node->content));
            return nullptr;
        case XML_ENTITY_REF_NODE: {
            m_sink.start_entity(sv(node->name));
            xmlEntityPtr entity = xmlGetDocEntity(ctxt->myDoc, node->name);
            return entity != nullptr ? entity->children : nullptr;
        }
        default:
            return nullptr;
        }
    }

    void leave(xmlNodePtr node) {
        if (node->type == XML_ELEMENT_NODE) {
            for (xmlNsPtr ns = node->nsDef; ns != nullptr; ns = ns->next)
                m_replay_scope.pop_back();
            leave_element();
        } else if (node->type == XML_ENTITY_REF_NODE)
            m_sink.end_entity();
    }

    void replay_start_element(xmlParserCtxtPtr ctxt, xmlNodePtr node) {
        xmlDocPtr doc = ctxt->myDoc;
        enter_element(m_reference_line); // the nodes of a replacement have no line of the document's
        m_attributes.clear();            // free: a replacement is handed over between two start tags
        m_values.clear();
        // Each declaration and attribute is handed over at every reference, held once by the input.
        for (xmlNsPtr ns = node->nsDef; ns != nullptr; ns = ns->next) {
            m_replay_scope.push_back(ns);
            m_attributes.push_back(
                declaration(ns->prefix, namespace_name(doc, ns->href), doc, m_reference_line));
            count_attribute(m_attributes.back());
        }
        const std::size_t declarations = m_attributes.size();
        for (xmlAttrPtr attr = node->properties; attr != nullptr; attr = attr->next) {
            // A value made of one text node is read in place; one with entity references is expanded.
            std::string_view value;
            if (attr->children != nullptr && attr->children->type == XML_TEXT_NODE &&
                attr->children->next == nullptr) {
                value = sv(attr->children->content);
            } else if (attr->children != nullptr) {
                m_values.emplace_back();
                append_value(doc, attr->children, m_values.back());
                value = m_values.back();
            }
            if (attr->ns == nullptr) { // no prefix: no namespace, wherever the replacement stands
                m_read_whole = m_read_whole || xmlStrchr(attr->name, ':') != nullptr;
                m_attributes.push_back({{}, {}, sv(attr->name), value});
            } else
                m_attributes.push_back(replayed_name(ctxt, attr->ns, attr->name, value));
            count_attribute(m_attributes.back());
        }
        unique_names(m_attributes);
        drop_shadowed_defaults(m_attributes, declarations);
        const XmlAttribute element = replayed_name(ctxt, node->ns, node->name, {});
        m_sink.start_element(element.namespace_uri, element.prefix, element.local_name, m_attributes);
    }

    // The name of an element or attribute of a replacement where it is handed over. A replacement is read
    // once, in the scope of its first reference, and its names are bound again at each: its prefix as
    // written (that of `ns`, none for null) takes the namespace that it has there, as a start tag there
    // would, and an element without one the default namespace there.
    XmlAttribute replayed_name(xmlParserCtxtPtr ctxt, xmlNsPtr ns, const xmlChar* name,
                               std::string_view value) {
        const xmlChar* prefix = ns != nullptr ? ns->prefix : nullptr;
        const xmlChar* local_name = ns != nullptr && ns->href == nullptr ? local_part(name, prefix) : name;
        return name_of(ctxt->myDoc, local_name, prefix, bound_namespace(ctxt, prefix), value);
    }

    // The local name of a node of a replacement whose prefix nothing bound where it was read, which libxml2
    // names prefix:local (see start_element_ns()).
    static const xmlChar* local_part(const xmlChar* name, const xmlChar* prefix) {
        const int length = xmlStrlen(prefix);
        return xmlStrncmp(name, prefix, length) == 0 && name[length] == ':' ? name + length + 1 : name;
    }

    // The namespace name, as written, that a prefix (null for the default namespace) has inside a
    // replacement being handed over: that of the innermost declaration of it on the replacement's elements
    // around the name, else the one in scope at the reference, from the bindings that libxml2 keeps as it
    // reads (prefix and URI, innermost last). Null when nothing binds it; the xml prefix is always bound.
    const xmlChar* bound_namespace(xmlParserCtxtPtr ctxt, const xmlChar* prefix) const {
        if (same_prefix(prefix, BAD_CAST "xml"))
            return XML_XML_NAMESPACE;
        for (auto ns = m_replay_scope.rbegin(); ns != m_replay_scope.rend(); ++ns)
            if (same_prefix((*ns)->prefix, prefix))
                return (*ns)->href;
        for (int i = ctxt->nsNr - 2; i >= 0; i -= 2)
            if (same_prefix(ctxt->nsTab[i], prefix))
                return ctxt->nsTab[i + 1];
        return nullptr;
    }
    // xmlStrEqual, without its call where the addresses answer (always, for the default namespace).
    static bool same_prefix(const xmlChar* a, const xmlChar* b) {
        return a == b ||
               (a != nullptr && b != nullptr &&
                std::strcmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b)) == 0);
    }

    // A namespace declaration as the sink receives it: an attribute of the xmlns namespace.
    // A declaration of a reserved namespace or prefix, or of a prefix to no namespace, written as it stands
    // is refused where libxml2 reports it (quiet()); one that only its references make so, or that the
    // document type defaults, reaches here, and is refused as well, as Namespaces in XML forbids it.
    XmlAttribute declaration(const xmlChar* prefix, std::string_view namespace_name, xmlDocPtr doc,
                             long line) {
        if (prefix != nullptr && !splits_off(prefix)) { // see splits_off()
            m_read_whole = true;
            return {{}, {}, made_name("xmlns", sv(prefix)), namespace_name};
        }
        if (prefix != nullptr && namespace_name.empty())
            throw XmlError(undeclared(prefix, doc, line));
        const bool xml = namespace_name == kXmlUri, xmlns = namespace_name == kXmlnsUri;
        const bool xml_prefix = sv(prefix) == "xml", xmlns_prefix = sv(prefix) == "xmlns";
        const char* refused = xmlns_prefix               ? "redefinition of the xmlns prefix is forbidden"
                              : xmlns                    ? "reuse of the xmlns namespace name is forbidden"
                              : xml && prefix == nullptr ? "xml namespace URI cannot be the default namespace"
                              : xml && !xml_prefix       ? "reuse of the xml namespace name is forbidden"
                              : !xml && xml_prefix       ? "xml namespace prefix mapped to wrong URI"
                                                         : nullptr;
        if (refused != nullptr)
            throw XmlError(std::string(refused) + " (line " + std::to_string(line) + ")");
        if (prefix == nullptr)
            return {kXmlnsUri, {}, "xmlns", namespace_name};
        return {kXmlnsUri, "xmlns", sv(prefix), namespace_name};
    }

    // Namespaces in XML lets no element have two attributes of one namespace and local name: a:k and b:k,
    // a and b bound to one namespace, as a document may write them, a default may give them, or references
    // may make them (libxml2 compares names by the URIs as it bound them). libxml2 reports such a name
    // without failing the parse and keeps both, which no element of the tree can hold; the second and any
    // later one is named prefix:local in no namespace, as a name whose prefix nothing binds is, so that
    // every value is kept and each name is one attribute.
    void unique_names(std::vector<XmlAttribute>& attributes) {
        auto namespaced = [](const XmlAttribute& a) {
            return !a.namespace_uri.empty() && a.namespace_uri != kXmlnsUri;
        };
        if (std::count_if(attributes.begin(), attributes.end(), namespaced) < 2) [[likely]]
            return;
        std::vector<XmlAttribute*> named;
        for (XmlAttribute& a : attributes)
            if (namespaced(a))
                named.push_back(&a);
        auto key = [](const XmlAttribute* a) { return std::pair(a->namespace_uri, a->local_name); };
        std::stable_sort(named.begin(), named.end(), [&](auto* a, auto* b) { return key(a) < key(b); });
        for (std::size_t i = 1; i < named.size(); ++i) {
            if (key(named[i]) != key(named[i - 1]))
                continue;
            XmlAttribute& again = *named[i];
            again = {{}, {}, made_name(again.prefix, again.local_name), again.value};
        }
    }

    // A name that a start tag reads whole comes from the document type when it is split (see splits_off()),
    // and, read whole, may be that of an attribute that the start tag gives, which a default yields to. The
    // declarations of a start tag come first, its own attributes next and the defaults of the rest last.
    void drop_shadowed_defaults(std::vector<XmlAttribute>& attributes, std::size_t declarations) {
        if (!m_read_whole) [[likely]]
            return;
        m_read_whole = false;
        std::unordered_set<std::string_view> given;
        std::vector<bool> dropped(attributes.size());
        for (std::size_t i = declarations; i < attributes.size(); ++i)
            if (attributes[i].namespace_uri.empty())
                dropped[i] = !given.insert(attributes[i].local_name).second;
        for (std::size_t i = 0; i < declarations; ++i)
            dropped[i] = attributes[i].namespace_uri.empty() && given.contains(attributes[i].local_name);
        std::size_t kept = 0;
        for (std::size_t i = 0; i < attributes.size(); ++i)
            if (!dropped[i])
                attributes[kept++] = attributes[i];
        attributes.resize(kept);
    }

    struct NodeListOwner {
        xmlNodePtr first = nullptr;
        ~NodeListOwner() { xmlFreeNodeList(first); }
    };

    static constexpr std::string_view kXmlnsUri = "http://www.w3.org/2000/xmlns/";
    static constexpr std::string_view kXmlUri = "http://www.w3.org/XML/1998/namespace";
    static constexpr std::size_t kMaxEntityNesting = 1024;
    static constexpr int kMaxReplacementNesting = 40; // as libxml2 nests them
    static constexpr std::size_t kNodeCost = 64;      // see count()
    // parse() declares the parser before the document that libxml2 keeps, so that document goes first.
    OuterNamespaces m_outer;
    XmlSink& m_sink;
    const ParseLimits& m_limits;
    std::exception_ptr m_failure;
    std::vector<XmlAttribute> m_attributes;
    std::deque<std::string> m_values;             // of the start tag being handed over
    std::unordered_set<std::string> m_made_names; // see made_name()
    std::string m_key;
    Pending m_pending = Pending::None;
    std::string m_text;
    std::size_t m_expanded = 0;
    bool m_stopped = false;    // see stopped()
    bool m_read_whole = false; // see drop_shadowed_defaults()
    xmlParserCtxtPtr m_ctxt = nullptr;
    std::size_t m_depth = 0;
    std::map<std::string, std::string, std::less<>> m_namespace_names; // see namespace_name()
    struct Undeclared {
        xmlEntity entity{};
        xmlChar content[1] = {};
    };
    std::map<std::string, Undeclared> m_undeclared; // see get_entity()
    std::unordered_set<xmlEntityPtr> m_reading;     // entities whose replacement is being read
    std::unordered_set<xmlEntityPtr> m_sound;       // see sound_in_value()
    long m_reference_line = 0;                      // of the entity reference being replayed
    std::vector<xmlNsPtr> m_replay_scope;           // declarations of the replayed elements, innermost last
    std::vector<SubsetItem> m_subset_items;         // see internal_subset()
    UnreadDefaults m_unread_defaults;
    // By element name, the prefixes of the namespace declarations that the document type defaults.
    std::unordered_map<std::string, std::unordered_set<std::string>> m_declaration_defaults;
    std::unordered_map<std::string, std::size_t> m_declared_attributes; // by element name, in the subset
};

struct DocOwner {
    xmlDocPtr doc = nullptr;
    ~DocOwner() { xmlFreeDoc(doc); }
};

struct ContextOwner {
    xmlParserCtxtPtr ctxt = nullptr;
    ~ContextOwner() { xmlFreeParserCtxt(ctxt); }
};

// The first bytes of a stream, read ahead so that they can be looked at, then handed out before the rest.
class Lookahead {
public:
    // Reads until `count` bytes are held or the stream ends; returns what is held.
    template <class Read> std::string_view fill(std::size_t count, Read&& read) {
        while (m_size < count) {
            const std::size_t n = read(m_bytes + m_size, count - m_size);
            if (n == 0)
                break;
            m_size += n;
        }
        return {m_bytes + m_at, m_size - m_at};
    }
    void drop(std::size_t count) { m_at += count; }
    // Copies out what is held and not yet handed out.
    std::size_t take(char* buffer, std::size_t size) {
        const std::size_t count = std::min(size, m_size - m_at);
        std::memcpy(buffer, m_bytes + m_at, count);
        m_at += count;
        return count;
    }

private:
    char m_bytes[4];
    std::size_t m_size = 0;
    std::size_t m_at = 0;
};

// Gzip-compressed content inflated as it is read: every member of it, one after the other, as gunzip reads
// them, and no more than `limit` bytes in all.
class Inflater {
public:
    explicit Inflater(std::size_t limit) : m_limit(limit), m_in(std::make_unique<char[]>(kChunk)) {
        if (inflateInit2(&m_zs, 16 + MAX_WBITS) != Z_OK)
            throw IOError("the compressed content can't be read: zlib failed to start");
    }
    ~Inflater() { inflateEnd(&m_zs); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // `read` gives the compressed bytes, to their end: what follows a member is another member when it starts
    // as one, and is left unread otherwise.
    template <class Read> std::size_t read(char* buffer, std::size_t size, Read&& read) {
        // Never more room than the limit leaves (and a byte over, to tell content that reaches past it),
        // so that a small input can't make a large piece before it is refused.
        const std::size_t room = std::min({size, kChunk, m_limit - m_total + 1});
        m_zs.next_out = reinterpret_cast<Bytef*>(buffer);
        m_zs.avail_out = static_cast<uInt>(room);
        while (m_zs.avail_out != 0 && !m_ended) {
            if (m_zs.avail_in == 0) {
                const std::size_t n = read(m_in.get(), kChunk);
                if (n == 0) {
                    if (!m_between_members)
                        throw XmlError("the compressed content is cut short");
                    m_ended = true;
                    break;
                }
                m_zs.next_in = reinterpret_cast<Bytef*>(m_in.get());
                m_zs.avail_in = static_cast<uInt>(n);
            }
            if (m_between_members && *m_zs.next_in != kGzipMagic) {
                // What follows the last member is no member: padding or other trailing bytes, left unread
                // as gunzip leaves them, though the input is still read to its end.
                m_zs.avail_in = 0;
                continue;
            }
            if (m_between_members) {
                if (inflateReset(&m_zs) != Z_OK)
                    throw XmlError("the compressed content is damaged or cut short");
                m_between_members = false;
            }
            // With input and room for output, anything but progress is damage.
            const int status = inflate(&m_zs, Z_NO_FLUSH);
            if (status == Z_STREAM_END)
                m_between_members = true;
            else if (status != Z_OK)
                throw XmlError("the compressed content is damaged or cut short");
            // Handing out what it has before it needs more input keeps the parser going.
            if (m_zs.next_out != reinterpret_cast<Bytef*>(buffer) && m_zs.avail_in == 0)
                break;
        }
        const auto count = static_cast<std::size_t>(reinterpret_cast<char*>(m_zs.next_out) - buffer);
        m_total += count;
        if (m_total > m_limit)
            throw XmlError("the compressed content expands beyond " + std::to_string(m_limit >> 20) + " MiB");
        return count;
    }

private:
    static constexpr std::size_t kChunk = 1 << 16;
    static constexpr Bytef kGzipMagic = 0x1f; // the first byte of every member
    std::size_t m_limit;
    std::unique_ptr<char[]> m_in;
    z_stream m_zs{};
    bool m_between_members = false; // the last member ended; more input may start another
    bool m_ended = false;
    std::size_t m_total = 0;
};

// What libxml2 reads: the input as it comes, inflated when it starts with a gzip header, without a
// byte-order mark before markup that is text already. An exception can't pass through libxml2, so the
// first failure of the input is kept for the parse to raise; libxml2 then sees a failed read.
class ParserInput {
public:
    ParserInput(XmlInput& input, const ParseLimits& limits, xmlParserCtxtPtr ctxt)
        : m_input(input), m_limits(limits), m_ctxt(ctxt) {}

    static int read(void* context, char* buffer, int length) {
        auto& self = *static_cast<ParserInput*>(context);
        if (self.m_failure)
            return -1;
        try {
            return static_cast<int>(self.next(buffer, static_cast<std::size_t>(std::max(length, 0))));
        } catch (...) {
            // A thread that is being ended while the input reads (pthread_exit, or the interpreter ending
            // a thread that wakes after it began to exit) unwinds with an exception that is not a C++ one:
            // no exception_ptr can hold it, and it must go on unwinding.
            self.m_failure = std::current_exception();
            if (!self.m_failure)
                throw;
            return -1;
        }
    }

    // The bytes handed to libxml2 so far.
    std::size_t delivered() const { return m_delivered; }

    // Reads what libxml2 left unread, to the end of the input; returns whether there was any. Compressed
    // content is thereby checked whole. A failure is kept, as in a read.
    bool drain() {
        char rest[4096];
        bool any = false;
        while (read(this, rest, sizeof rest) > 0)
            any = true;
        return any;
    }

    void rethrow() const {
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    std::size_t next(char* buffer, std::size_t size) {
        check_attribute_room(m_ctxt, m_limits.max_attributes);
        if (!m_started) {
            m_started = true;
            const std::string_view head =
                m_raw_head.fill(2, [&](char* b, std::size_t n) { return m_input.read(b, n); });
            if (head.size() == 2 && static_cast<unsigned char>(head[0]) == 0x1f &&
                static_cast<unsigned char>(head[1]) == 0x8b)
                m_inflater.emplace(m_limits.max_decompressed);
            // libxml2 looks for a byte-order mark under a forced encoding only in what it already holds,
            // which through a callback is nothing yet: text that starts with one would not read as markup.
            if (m_limits.utf8_text &&
                m_head.fill(3, [&](char* b, std::size_t n) { return content(b, n); }) == "\xEF\xBB\xBF")
                m_head.drop(3);
        }
        // As much as libxml2 asks for, as from a file: it reads what tells the encoding only from a
        // first piece that is long enough.
        std::size_t count = m_head.take(buffer, size);
        while (count < size) {
            const std::size_t n = content(buffer + count, size - count);
            if (n == 0)
                break;
            count += n;
        }
        m_delivered += count;
        if (m_delivered > static_cast<std::size_t>(INT_MAX))
            throw XmlError("the content is larger than 2 GiB");
        return count;
    }

    // The content, inflated when compressed.
    std::size_t content(char* buffer, std::size_t size) {
        auto raw = [&](char* b, std::size_t n) {
            const std::size_t count = m_raw_head.take(b, n);
            return count != 0 ? count : m_input.read(b, n);
        };
        return m_inflater ? m_inflater->read(buffer, size, raw) : raw(buffer, size);
    }

    XmlInput& m_input;
    const ParseLimits& m_limits;
    xmlParserCtxtPtr m_ctxt;
    bool m_started = false;
    Lookahead m_raw_head; // of the input, for the gzip header
    Lookahead m_head;     // of the content, for a byte-order mark
    std::optional<Inflater> m_inflater;
    std::size_t m_delivered = 0;
    std::exception_ptr m_failure;
};

class LibxmlEngine : public XmlEngine {
public:
    LibxmlEngine() { xmlInitParser(); }

    void parse(XmlInput& input, XmlSink& sink, const ParseLimits& limits) override {
        const QuietGenericErrors quiet; // what failed is read from the context
        ContextOwner context{xmlNewParserCtxt()};
        if (context.ctxt == nullptr)
            throw std::bad_alloc();
        EventParser events(sink, limits);
        EventParser::install(*context.ctxt->sax);
        context.ctxt->_private = &events;
        events.serve(context.ctxt);
        // No entity substitution and no network; neither the external subset nor any external entity is
        // loaded. Errors are read from the context rather than printed.
        int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
        if (limits.utf8_text)
            options |= XML_PARSE_IGNORE_ENC;
        // Read through a callback: libxml2 then lets go of what it has parsed as it goes. Over a buffer in
        // memory it would keep the whole input in view and refuse content of more than 10,000,000 bytes as
        // "Huge input lookup", depending on the markup that stands near its end.
        reserve_attribute_room(context.ctxt, limits.max_attributes);
        ParserInput source(input, limits, context.ctxt);
        DocOwner doc{xmlCtxtReadIO(context.ctxt, ParserInput::read, nullptr, &source, nullptr,
                                   limits.utf8_text ? "UTF-8" : nullptr, options)};
        if (events.stopped()) {
            source.drain();
            source.rethrow();
            events.rethrow();
        }
        if (doc.doc == nullptr || !context.ctxt->wellFormed) {
            source.drain();
            source.rethrow();
            const xmlError* error = xmlCtxtGetLastError(context.ctxt);
            if (too_deep(error)) {
                // libxml2 keeps a depth limit of its own, which it names by an option of its parser: the
                // limit of ours that nesting reached first is the one to report.
                events.rethrow();
                throw XmlError("elements nest deeper than " + std::to_string(kLibxmlMaxDepth) +
                               " levels (line " + std::to_string(error->line) + ")");
            }
            throw XmlError(error_text(error));
        }
        // libxml2 takes a NUL after the root element for the end of the input and leaves what follows
        // unread; XML allows no NUL anywhere, so such content is not a document.
        const long consumed = xmlByteConsumed(context.ctxt);
        const bool unread = source.drain();
        source.rethrow();
        if (consumed >= 0 && (static_cast<std::size_t>(consumed) < source.delivered() || unread))
            throw XmlError("a NUL character at byte " + std::to_string(consumed) +
                           ", which XML does not allow");
        events.rethrow();
    }

    std::unique_ptr<XmlWriter> writer(bool declaration, std::string_view version, int standalone,
                                      XmlOutput* output) override {
        return make_markup_writer(declaration, version, standalone, output);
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
