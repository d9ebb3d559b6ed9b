// Links on PDF pages, in the drawing host. librsvg marks each link with cairo's link tags, and cairo 1.16
// keeps those tags in its recording surfaces badly: a recording that holds one corrupts the heap when it is
// copied, which groups (opacity, masks, filters) do, and the PDF it becomes has a damaged cross-reference
// table. So the document that is drawn for a PDF page has its links' targets emptied (librsvg tags no empty
// link), and the links are taken from a second drawing of the document as it stands, onto a PDF surface
// of its own, with nothing that makes a group: there each link becomes the link annotation that cairo
// writes over what the link draws, in text and through `use` too, which the PDF engine reads back.
#include "standin/engines/render/host_links.h"
#include "standin/runtime/errors.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace pexalo::standin::render {
namespace {

const char* const svg_ns = "http://www.w3.org/2000/svg";
const char* const xlink_ns = "http://www.w3.org/1999/xlink";

struct DocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

const char* text(const xmlChar* s) {
    return reinterpret_cast<const char*>(s);
}
const xmlChar* xml(const char* s) {
    return reinterpret_cast<const xmlChar*>(s);
}

// An attribute's value with its entities replaced; nothing when the element has none.
std::optional<std::string> value(xmlNode* element, const char* name, const char* ns) {
    xmlChar* v = ns ? xmlGetNsProp(element, xml(name), xml(ns)) : xmlGetNoNsProp(element, xml(name));
    if (v == nullptr)
        return std::nullopt;
    std::string out = text(v);
    xmlFree(v);
    return out;
}

bool is_svg(xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && node->ns != nullptr &&
           xmlStrEqual(node->ns->href, xml(svg_ns)) && xmlStrEqual(node->name, xml(name));
}

// The elements of the document in order, without recursion: documents may nest deeper than a stack.
// Entities' content is shared between their references and is left as it is.
template <class Visit> void walk(xmlDoc* doc, Visit visit) {
    for (xmlNode* node = xmlDocGetRootElement(doc); node != nullptr;) {
        visit(node);
        if (node->children != nullptr && node->type == XML_ELEMENT_NODE) {
            node = node->children;
            continue;
        }
        while (node != nullptr && node->next == nullptr)
            node = node->parent != nullptr && node->parent->type == XML_ELEMENT_NODE ? node->parent : nullptr;
        if (node != nullptr)
            node = node->next;
    }
}

} // namespace

std::optional<std::string> unlink_document(std::string_view data) {
    if (data.find("href") == std::string_view::npos)
        return std::nullopt;
    if (data.size() > INT32_MAX)
        return std::nullopt;
    // The options librsvg reads with, so that what is read here is what it reads: no network, entities left
    // as references, the default limits.
    std::unique_ptr<xmlDoc, DocFree> doc(
        xmlReadMemory(data.data(), int(data.size()), nullptr, nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc)
        return std::nullopt;
    bool any = false;
    walk(doc.get(), [&](xmlNode* node) {
        if (!is_svg(node, "a"))
            return;
        // librsvg reads a plain href over xlink:href; both are emptied.
        for (const char* ns : {static_cast<const char*>(nullptr), xlink_ns}) {
            std::optional<std::string> target = value(node, "href", ns);
            if (!target || target->empty())
                continue;
            xmlSetNsProp(node, ns ? xmlSearchNsByHref(doc.get(), node, xml(ns)) : nullptr, xml("href"),
                         xml(""));
            any = true;
        }
    });
    if (!any)
        return std::nullopt;
    xmlChar* written = nullptr;
    int size = 0;
    xmlDocDumpMemory(doc.get(), &written, &size);
    if (written == nullptr)
        return std::nullopt;
    std::string out(text(written), std::size_t(size));
    xmlFree(written);
    return out;
}

void unite_links(const RsvgImage& svg) {
    // Properties that make librsvg draw into a group (clip paths are cairo clips), and links inside a
    // pattern's tile, which librsvg records apart.
    static constexpr char css[] =
        "* { opacity: 1 !important; filter: none !important; mask: none !important; "
        "mix-blend-mode: normal !important; isolation: auto !important; } "
        "pattern a { display: none !important; }";
    GError* error = nullptr;
    if (!rsvg_handle_set_stylesheet(svg.handle(), reinterpret_cast<const guint8*>(css), sizeof css - 1,
                                    &error))
        throw InvalidOperation("The SVG document's links can't be measured: " + take_message(error));
}

} // namespace pexalo::standin::render
