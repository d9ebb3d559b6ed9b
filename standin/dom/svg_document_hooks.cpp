// Entry points of SVGDocument: making documents from paths, markup and streams, and saving them.
#include "standin/dom/hooks.h"
#include "standin/dom/xml_io.h"
#include "standin/interop/streams.h"
#include "standin/url/url.h"
#include "standin_api/svg/SVGDocument.h"

using namespace pexalo::standin;
using namespace pexalo::standin::dom;
using namespace pexalo::standin::dom::hooks;
namespace svg_hook = pexalo::hooks::svg;

namespace {

Held<Document> svg_document(ClrHandle h) {
    return unwrap<Document>(h);
}

std::shared_ptr<Document> from_address(const std::string& address) {
    if (address.empty())
        throw ArgumentError("The address is empty. (Parameter 'address')");
    std::string path = url::local_path(address);
    if (!path.empty())
        return load_document(path);
    std::string final_url = address;
    std::string bytes = fetch_address(address, final_url);
    return parse_document(bytes, final_url);
}

void save(ClrHandle h, const PyStringArg* path, bool compressed) {
    std::shared_ptr<Document> document = svg_document(h);
    save_document(*document, py::read_string(path, "path"), compressed);
}

} // namespace

ClrHandle svg_hook::SVGDocument_ctor_000_SVGDocument() {
    return handle(
        std::static_pointer_cast<Node>(Document::create_blank(api::pexalo_ti_01F2D329_SVGDocument())));
}

ClrHandle svg_hook::SVGDocument_ctor_002_SVGDocument(const PyStringArg* address) {
    return handle(std::static_pointer_cast<Node>(from_address(py::read_string(address, "address"))));
}

ClrHandle svg_hook::SVGDocument_ctor_006_SVGDocument(const VariantArg* content, const PyStringArg* base_uri) {
    return handle(std::static_pointer_cast<Node>(
        parse_stream(interop::stream_argument(*content), py::read_optional_string(base_uri).value_or(""))));
}

ClrHandle svg_hook::SVGDocument_ctor_010_SVGDocument(const PyStringArg* content,
                                                     const PyStringArg* base_uri) {
    std::string text = py::read_string(content, "content");
    return handle(
        std::static_pointer_cast<Node>(parse_text(text, py::read_optional_string(base_uri).value_or(""))));
}

void svg_hook::SVGDocument_call_001_Save(ClrHandle self, const PyStringArg* path) {
    save(self, path, false);
}

void svg_hook::SVGDocument_call_003_Save(ClrHandle self, const PyStringArg* path, std::int32_t save_format) {
    save(self, path, checked_enum(save_format, 0, 1, "saveFormat") == 1);
}

ClrHandle svg_hook::SVGDocument_get_RootElement(ClrHandle self) {
    Element* root = svg_document(self)->document_element();
    if (root == nullptr || root->namespace_uri() != kSvgNamespace || root->local_name() != "svg")
        return nullptr;
    return handle(root);
}

_object* svg_hook::SVGDocument_get_URL(ClrHandle self) {
    const std::string& uri = svg_document(self)->document_uri();
    return py::make_str(uri.empty() ? std::string("about:blank") : uri);
}

// Nothing links one document to another here: every document was loaded directly, as if its address had
// been typed in, so it has no referrer.
_object* svg_hook::SVGDocument_get_Referrer(ClrHandle self) {
    svg_document(self);
    return py::make_str("");
}

// The domain name of the server the document came from; null when it came from none that has one (a local
// file, text, an IP address, an address of a scheme without domains).
_object* svg_hook::SVGDocument_get_Domain(ClrHandle self) {
    std::optional<url::UrlRecord> address = url::parse(svg_document(self)->document_uri());
    if (!address || !address->special() || address->scheme == "file" || !address->host ||
        address->host->empty())
        return nullptr;
    const std::string& host = *address->host;
    const bool ip = host.front() == '[' || host.find_first_not_of("0123456789.") == std::string::npos;
    return ip ? nullptr : py::make_str(host);
}

namespace {

// The data of the text children of `parent`, those of its entity references too (a reference stands for
// its replacement); the text inside child elements does not count.
std::string child_text(const Node& parent) {
    std::string text;
    for (const Node* n = parent.first_child(); n != nullptr;) {
        if (n->node_type() == NodeType::Text || n->node_type() == NodeType::CDataSection)
            text += static_cast<const CharacterData*>(n)->data();
        if (n->node_type() == NodeType::EntityReference && n->first_child() != nullptr) {
            n = n->first_child();
            continue;
        }
        while (n->next_sibling() == nullptr && n->parent() != &parent)
            n = n->parent();
        n = n->next_sibling();
    }
    return text;
}

} // namespace

_object* svg_hook::SVGDocument_get_Title(ClrHandle self) {
    // The text of the root element's first title child, with white space stripped and collapsed.
    Element* root = svg_document(self)->document_element();
    std::string title;
    if (root != nullptr)
        for (Node* c = root->first_child(); c != nullptr; c = c->next_sibling())
            if (c->node_type() == NodeType::Element && static_cast<Element*>(c)->local_name() == "title" &&
                static_cast<Element*>(c)->namespace_uri() == kSvgNamespace) {
                for (char ch : child_text(*c)) {
                    const bool space = ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f';
                    if (!space)
                        title += ch;
                    else if (!title.empty() && title.back() != ' ')
                        title += ' ';
                }
                if (!title.empty() && title.back() == ' ')
                    title.pop_back();
                break;
            }
    return py::make_str(title);
}
