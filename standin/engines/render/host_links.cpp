// Links on PDF pages, in the drawing host. librsvg marks each link with cairo's link tags, and cairo 1.16
// keeps those tags in its recording surfaces badly: a recording that holds one corrupts the heap when it is
// copied, and the PDF it becomes has a damaged cross-reference table. So the document that is drawn for a
// PDF page has its links' targets emptied (librsvg tags no empty link), each link carries an id, and the
// area of each is measured by librsvg and sent with the drawing; the PDF gets its link annotations from
// those afterwards.
#include "standin/engines/render/host_links.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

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

// librsvg measures a link inside text as the whole text; such a link is given no area rather than one
// that holds the words around it.
bool inside_text(xmlNode* node) {
    for (xmlNode* up = node->parent; up != nullptr && up->type == XML_ELEMENT_NODE; up = up->parent)
        if (is_svg(up, "text"))
            return true;
    return false;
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

std::optional<UnlinkedDocument> unlink_document(std::string_view data) {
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
    std::unordered_map<std::string, int> ids; // how many elements have each id
    std::vector<xmlNode*> links;
    walk(doc.get(), [&](xmlNode* node) {
        if (node->type != XML_ELEMENT_NODE)
            return;
        if (std::optional<std::string> id = value(node, "id", nullptr))
            ++ids[*id];
        if (is_svg(node, "a"))
            links.push_back(node);
    });
    UnlinkedDocument out;
    std::size_t next = 0;
    for (xmlNode* link : links) {
        // A plain href wins over xlink:href, as librsvg reads them.
        std::optional<std::string> plain = value(link, "href", nullptr),
                                   xlinked = value(link, "href", xlink_ns);
        std::string uri = plain ? *plain : xlinked.value_or("");
        if (uri.empty())
            continue;
        if (plain)
            xmlSetNsProp(link, nullptr, xml("href"), xml(""));
        if (xlinked)
            xmlSetNsProp(link, xmlSearchNsByHref(doc.get(), link, xml(xlink_ns)), xml("href"), xml(""));
        std::optional<std::string> id = value(link, "id", nullptr);
        if (inside_text(link) || (id && ids[*id] > 1))
            continue; // no area: in text, or under an id that another element has too
        if (!id) {
            do
                id = "pexalo-link-" + std::to_string(++next);
            while (ids.count(*id) != 0);
            xmlSetNsProp(link, nullptr, xml("id"), xml(id->c_str()));
        }
        out.links.push_back({*id, std::move(uri)});
    }
    xmlChar* written = nullptr;
    int size = 0;
    xmlDocDumpMemory(doc.get(), &written, &size);
    if (written == nullptr)
        return std::nullopt;
    out.text.assign(text(written), std::size_t(size));
    xmlFree(written);
    return out;
}

std::vector<HostLink> link_areas(RsvgHandle* handle, const std::vector<DocumentLink>& links,
                                 const RsvgRectangle& viewport, const cairo_matrix_t& matrix, int width,
                                 int height) {
    std::vector<HostLink> out;
    for (const DocumentLink& link : links) {
        RsvgRectangle ink, logical;
        GError* error = nullptr;
        std::string id = "#" + link.id;
        if (!rsvg_handle_get_geometry_for_layer(handle, id.c_str(), &viewport, &ink, &logical, &error)) {
            if (error != nullptr)
                g_error_free(error);
            continue; // a link that isn't drawn
        }
        if (!(ink.width > 0 && ink.height > 0))
            continue;
        double x1 = INFINITY, y1 = INFINITY, x2 = -INFINITY, y2 = -INFINITY;
        for (double cx : {ink.x, ink.x + ink.width})
            for (double cy : {ink.y, ink.y + ink.height}) {
                double x = cx, y = cy;
                cairo_matrix_transform_point(&matrix, &x, &y);
                x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
            }
        x1 = std::max(x1, 0.0), y1 = std::max(y1, 0.0);
        x2 = std::min(x2, double(width)), y2 = std::min(y2, double(height));
        if (x2 > x1 && y2 > y1)
            out.push_back({{x1, y1, x2 - x1, y2 - y1}, link.uri});
    }
    return out;
}

} // namespace pexalo::standin::render
