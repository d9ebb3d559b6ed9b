// XPath over libxml2: the tree records are copied into a libxml2 document whose nodes carry their record
// index, the expression is compiled and evaluated there, and node sets come back as indices.
#include "standin/engines/libxml_quiet.h"
#include "standin/engines/xpath/xpath_engine.h"
#include "standin/engines/xpath/xpath_functions.h"
#include "standin/engines/xpath/xpath_syntax.h"
#include "standin/runtime/engines.h"
#include "standin/runtime/errors.h"

#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <algorithm>
#include <memory>

namespace pexalo::standin::xpath {

namespace {

const xmlChar* x(const std::string& s) {
    return reinterpret_cast<const xmlChar*>(s.c_str());
}

// Silences libxml2's own error printing for the calls made here (with QuietGenericErrors); what went
// wrong is read from the context.
void quiet(void*, xmlErrorPtr) {}

struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct CtxDeleter {
    void operator()(xmlXPathContext* c) const { xmlXPathFreeContext(c); }
};
struct CompDeleter {
    void operator()(xmlXPathCompExpr* c) const { xmlXPathFreeCompExpr(c); }
};
struct ObjDeleter {
    void operator()(xmlXPathObject* o) const { xmlXPathFreeObject(o); }
};

// Appends `child` without libxml2's merging of adjacent text nodes, which would free it.
void link(xmlNode* parent, xmlNode* child) {
    child->parent = parent;
    if (parent->children == nullptr) {
        parent->children = parent->last = child;
        return;
    }
    parent->last->next = child;
    child->prev = parent->last;
    parent->last = child;
}

// An attribute of no element, which no tree holds, with its namespace: freed when the evaluation ends,
// before its document.
struct LooseAttribute {
    xmlAttr* attr = nullptr;
    xmlNs* ns = nullptr;
    LooseAttribute() = default;
    LooseAttribute(const LooseAttribute&) = delete;
    LooseAttribute& operator=(const LooseAttribute&) = delete;
    ~LooseAttribute() {
        if (attr != nullptr)
            xmlFreeProp(attr);
        if (ns != nullptr)
            xmlFreeNs(ns);
    }
};

[[noreturn]] void invalid(const std::string& why) {
    throw DomError("InvalidExpressionError", 51, why);
}

class LibxmlXPath : public XPathEngine {
public:
    LibxmlXPath() { xmlInitParser(); }

    // Some faults (a variable, a function given a value of the wrong type) show only when the expression
    // runs, so it is also run once over an empty document.
    void compile(std::string_view expression, const Resolver& resolver) override {
        QuietGenericErrors quiet_errors;
        const Rewritten rewritten = check(expression);
        const std::vector<TreeNode> no_records;
        StandardFunctions functions(no_records);
        std::unique_ptr<xmlDoc, DocDeleter> doc(xmlNewDoc(x("1.0")));
        std::unique_ptr<xmlXPathContext, CtxDeleter> ctx(context(doc.get(), rewritten, resolver, functions));
        std::unique_ptr<xmlXPathCompExpr, CompDeleter> comp(compiled(ctx.get(), expression, rewritten));
        ctx->node = reinterpret_cast<xmlNode*>(doc.get());
        std::unique_ptr<xmlXPathObject, ObjDeleter> result(xmlXPathCompiledEval(comp.get(), ctx.get()));
        if (!result)
            invalid(failure(ctx.get(), expression));
    }

    Value evaluate(const std::vector<TreeNode>& tree, int context_index,
                   const NamespaceRecord* context_namespace, std::string_view expression,
                   const Resolver& resolver) override {
        QuietGenericErrors quiet_errors;
        const Rewritten rewritten = check(expression);
        StandardFunctions functions(tree);
        std::unique_ptr<xmlDoc, DocDeleter> doc(xmlNewDoc(x("1.0")));
        LooseAttribute loose;
        std::vector<xmlNode*> nodes = build(doc.get(), tree, loose);
        std::unique_ptr<xmlXPathContext, CtxDeleter> ctx(context(doc.get(), rewritten, resolver, functions));
        std::unique_ptr<xmlXPathCompExpr, CompDeleter> comp(compiled(ctx.get(), expression, rewritten));
        xmlNode* context_node = reinterpret_cast<xmlNode*>(doc.get());
        if (context_index >= 0 && static_cast<std::size_t>(context_index) < nodes.size() &&
            nodes[context_index] != nullptr)
            context_node = nodes[context_index];
        // A namespace node as the context is one as libxml2 hands them out: a namespace record whose next
        // field points at its element. It lives on this frame; node sets only ever hold copies of it.
        xmlNs ns_context{};
        const std::string ns_prefix = context_namespace ? context_namespace->prefix : std::string();
        const std::string ns_uri = context_namespace ? context_namespace->uri : std::string();
        if (context_namespace != nullptr && context_node->type == XML_ELEMENT_NODE) {
            ns_context.type = XML_NAMESPACE_DECL;
            ns_context.href = x(ns_uri);
            ns_context.prefix = ns_prefix.empty() ? nullptr : x(ns_prefix);
            ns_context.next = reinterpret_cast<xmlNs*>(context_node);
            context_node = reinterpret_cast<xmlNode*>(&ns_context);
        }
        ctx->node = context_node;
        std::unique_ptr<xmlXPathObject, ObjDeleter> result(xmlXPathCompiledEval(comp.get(), ctx.get()));
        if (!result)
            invalid(failure(ctx.get(), expression));
        return convert(*result);
    }

private:
    static xmlXPathContext* context(xmlDoc* doc, const Rewritten& rewritten, const Resolver& resolver,
                                    StandardFunctions& functions) {
        xmlXPathContext* ctx = xmlXPathNewContext(doc);
        if (ctx == nullptr)
            throw std::bad_alloc();
        ctx->error = quiet;
        // An evaluation's context position and size are 1, so that position() and last() outside a
        // predicate give 1; libxml2 leaves them unset and refuses both there.
        ctx->proximityPosition = 1;
        ctx->contextSize = 1;
        functions.install(ctx);
        for (const std::string& prefix : rewritten.prefixes) {
            std::optional<std::string> uri = resolver ? resolver(prefix) : std::nullopt;
            if (!uri || uri->empty()) {
                xmlXPathFreeContext(ctx);
                throw DomError("NamespaceError", 14,
                               "The prefix '" + prefix + "' is not bound to a namespace.");
            }
            xmlXPathRegisterNs(ctx, x(prefix), x(*uri));
        }
        return ctx;
    }

    static Rewritten check(std::string_view expression) {
        // NUL is no XPath character; libxml2 would read the text only up to it.
        if (expression.find('\0') != std::string_view::npos)
            invalid("The expression '" + std::string(expression) +
                    "' is not a valid XPath expression: it holds a NUL character.");
        return rewrite(expression);
    }

    static xmlXPathCompExpr* compiled(xmlXPathContext* ctx, std::string_view expression,
                                      const Rewritten& rewritten) {
        xmlXPathCompExpr* comp = xmlXPathCtxtCompile(ctx, x(rewritten.text));
        if (comp == nullptr)
            invalid(failure(ctx, expression));
        return comp;
    }

    static std::string failure(const xmlXPathContext* ctx, std::string_view expression) {
        std::string why = ctx->lastError.message != nullptr ? ctx->lastError.message : "";
        while (!why.empty() && (why.back() == '\n' || why.back() == ' '))
            why.pop_back();
        std::string text = "The expression '" + std::string(expression) + "' is not a valid XPath expression";
        return why.empty() ? text + "." : text + ": " + why + ".";
    }

    // The libxml2 copy of the tree; entries that have no place in it (doctypes) stay null. Nodes and
    // namespace declarations come first, so that names then find the declarations in scope.
    static std::vector<xmlNode*> build(xmlDoc* doc, const std::vector<TreeNode>& tree,
                                       LooseAttribute& loose) {
        std::vector<xmlNode*> nodes(tree.size(), nullptr);
        for (std::size_t i = 0; i < tree.size(); ++i)
            nodes[i] = make_node(doc, tree[i], static_cast<int>(i), nodes);
        for (std::size_t i = 0; i < tree.size(); ++i) {
            const TreeNode& t = tree[i];
            if (t.kind == 1 && !t.namespace_uri.empty() && nodes[i] != nullptr)
                name_element(nodes[i], t);
            else if (t.kind == 2 && t.parent >= 0 && nodes[t.parent] != nullptr &&
                     nodes[t.parent]->type == XML_ELEMENT_NODE)
                nodes[i] = make_attribute(doc, nodes[t.parent], t, static_cast<int>(i));
            else if (t.kind == 2 && t.parent < 0 && loose.attr == nullptr)
                nodes[i] = make_loose_attribute(doc, t, static_cast<int>(i), loose);
        }
        return nodes;
    }

    // The root of the tree when it is an attribute: one that no element holds. It hangs from the document
    // node, as a detached tree does, which stands for the root that XPath gives every tree and which no
    // node set hands out; libxml2's axes take an attribute's parent to be there. Its namespace is its own,
    // declared nowhere.
    static xmlNode* make_loose_attribute(xmlDoc* doc, const TreeNode& t, int index, LooseAttribute& loose) {
        if (!t.namespace_uri.empty()) {
            loose.ns = static_cast<xmlNs*>(xmlMalloc(sizeof(xmlNs)));
            if (loose.ns == nullptr)
                throw std::bad_alloc();
            *loose.ns = xmlNs{};
            loose.ns->type = XML_NAMESPACE_DECL;
            loose.ns->href = xmlStrdup(x(t.namespace_uri));
            loose.ns->prefix = t.prefix.empty() ? nullptr : xmlStrdup(x(t.prefix));
        }
        // Made for no element, as an element's are made (the value is text, not markup), then given the
        // document.
        loose.attr = xmlNewNsProp(nullptr, loose.ns, x(t.name), x(t.value));
        if (loose.attr == nullptr)
            throw std::bad_alloc();
        xmlSetTreeDoc(reinterpret_cast<xmlNode*>(loose.attr), doc);
        loose.attr->parent = reinterpret_cast<xmlNode*>(doc);
        loose.attr->_private = record_tag(index);
        return reinterpret_cast<xmlNode*>(loose.attr);
    }

    static xmlNode* make_node(xmlDoc* doc, const TreeNode& t, int index, const std::vector<xmlNode*>& nodes) {
        xmlNode* parent = t.parent >= 0 ? nodes[t.parent] : nullptr;
        xmlNode* made = nullptr;
        switch (t.kind) {
        case 9:
            doc->_private = record_tag(index);
            return reinterpret_cast<xmlNode*>(doc);
        case 1:
            made = xmlNewDocNode(doc, nullptr, x(t.name), nullptr);
            break;
        case 13:
            // A prefix declared twice on one element, or the reserved one, is left to the first.
            if (parent != nullptr && parent->type == XML_ELEMENT_NODE)
                xmlNewNs(parent, x(t.value), t.name.empty() ? nullptr : x(t.name));
            return nullptr;
        case 3:
            made = xmlNewDocText(doc, x(t.value));
            break;
        case 4:
            made = xmlNewCDataBlock(doc, x(t.value), static_cast<int>(t.value.size()));
            break;
        case 7:
            made = xmlNewDocPI(doc, x(t.name), x(t.value));
            break;
        case 8:
            made = xmlNewDocComment(doc, x(t.value));
            break;
        default:
            return nullptr;
        }
        if (made == nullptr)
            throw std::bad_alloc();
        made->_private = record_tag(index);
        // A detached tree or a fragment's children hang from the document node.
        link(parent != nullptr ? parent : reinterpret_cast<xmlNode*>(doc), made);
        return made;
    }

    // The element's namespace: the declaration in scope when it agrees, else one of its own, as a
    // serialiser's namespace fixup would add.
    static void name_element(xmlNode* element, const TreeNode& t) {
        const xmlChar* prefix = t.prefix.empty() ? nullptr : x(t.prefix);
        xmlNs* ns = xmlSearchNs(element->doc, element, prefix);
        if (ns == nullptr || ns->href == nullptr ||
            t.namespace_uri != reinterpret_cast<const char*>(ns->href))
            ns = xmlNewNs(element, x(t.namespace_uri), prefix);
        if (ns != nullptr)
            xmlSetNs(element, ns);
    }

    static xmlNode* make_attribute(xmlDoc* doc, xmlNode* parent, const TreeNode& t, int index) {
        xmlNs* ns = nullptr;
        if (!t.namespace_uri.empty()) {
            ns = xmlSearchNsByHref(doc, parent, x(t.namespace_uri));
            if (ns == nullptr || ns->prefix == nullptr)
                ns = xmlNewNs(parent, x(t.namespace_uri), x(t.prefix.empty() ? std::string("ns") : t.prefix));
        }
        xmlAttr* attr = xmlNewNsProp(parent, ns, x(t.name), x(t.value));
        if (attr == nullptr)
            return nullptr;
        attr->_private = record_tag(index);
        // An element's `id` is its ID, as for getElementById, and so what id() finds: the first in document
        // order of each value (libxml2 keeps the first it is given). A value holding a NUL names none.
        if (t.name == "id" && t.namespace_uri.empty() && t.value.find('\0') == std::string::npos)
            xmlAddID(nullptr, doc, x(t.value), attr);
        return reinterpret_cast<xmlNode*>(attr);
    }

    // Namespace nodes in a node set are libxml2's copies: what they say is copied out, with the element
    // their next field points at. An undeclared default namespace (xmlns="") is no namespace node.
    static void add_namespace(Value& value, const xmlNs& ns) {
        const auto* owner = reinterpret_cast<const xmlNode*>(ns.next);
        if (owner == nullptr || owner->type != XML_ELEMENT_NODE || owner->_private == nullptr ||
            ns.href == nullptr || ns.href[0] == 0)
            return;
        NamespaceRecord made{record_index(owner->_private),
                             ns.prefix != nullptr ? reinterpret_cast<const char*>(ns.prefix) : "",
                             reinterpret_cast<const char*>(ns.href)};
        for (const NamespaceRecord& n : value.namespaces)
            if (n.owner == made.owner && n.prefix == made.prefix)
                return;
        value.namespaces.push_back(std::move(made));
    }

    static Value convert(const xmlXPathObject& result) {
        Value value;
        switch (result.type) {
        case XPATH_NODESET:
            value.kind = ValueKind::NodeSet;
            if (result.nodesetval != nullptr)
                for (int i = 0; i < result.nodesetval->nodeNr; ++i) {
                    const xmlNode* node = result.nodesetval->nodeTab[i];
                    if (node->type == XML_NAMESPACE_DECL)
                        add_namespace(value, *reinterpret_cast<const xmlNs*>(node));
                    else if (node->_private != nullptr)
                        value.nodes.push_back(record_index(node->_private));
                }
            std::sort(value.nodes.begin(), value.nodes.end());
            value.nodes.erase(std::unique(value.nodes.begin(), value.nodes.end()), value.nodes.end());
            std::stable_sort(
                value.namespaces.begin(), value.namespaces.end(),
                [](const NamespaceRecord& a, const NamespaceRecord& b) { return a.owner < b.owner; });
            break;
        case XPATH_BOOLEAN:
            value.kind = ValueKind::Boolean;
            value.boolean = result.boolval != 0;
            break;
        case XPATH_NUMBER:
            value.kind = ValueKind::Number;
            value.number = result.floatval;
            break;
        case XPATH_STRING:
            value.kind = ValueKind::String;
            value.string = text_of(result.stringval);
            break;
        default:
            invalid("The expression gives a value of no XPath type.");
        }
        return value;
    }
};

} // namespace

} // namespace pexalo::standin::xpath

PEXALO_ENGINE(xpath, pexalo::standin::xpath::XPathEngine, pexalo::standin::xpath::LibxmlXPath)
