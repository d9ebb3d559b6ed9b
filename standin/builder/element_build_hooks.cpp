// Building: Build(document), Build(element) and BuildElement(document) of every element builder class,
// and BuildElement of the ISVGElementBuilder role.
#include "standin/builder/element_builder.h"
#include "standin/builder/element_table.h"
#include "standin/builder/fluent.h"
#include "standin/dom/document.h"
#include "standin/dom/element.h"

#include "standin_api/svg.builder.h"

namespace pexalo::standin::builder {

namespace {

// Names the parameter in the error for a null document, which therefore never reaches unwrap.
std::shared_ptr<dom::Document> document_of(ClrHandle handle) {
    if (handle == nullptr)
        throw_null("document");
    return unwrap<dom::Document>(handle);
}

// Nothing is caught here, so an exception from unwrapping, from the null check or from the build
// travels on to the caller of the hook. The builder is unwrapped first, so the document is
// examined only once the builder is at hand.
ClrHandle build_into_document(ClrHandle self, ClrHandle document) {
    std::shared_ptr<ElementBuilder> builder = unwrap<ElementBuilder>(self);
    return make_handle(builder->build(*document_of(document)));
}

// Hands back the element it was given, now carrying the builder's attributes and text. Existing
// attributes the builder doesn't name and existing children stay, because apply only sets and
// appends.
ClrHandle build_onto_element(ClrHandle self, ClrHandle element) {
    std::shared_ptr<ElementBuilder> builder = unwrap<ElementBuilder>(self);
    if (element == nullptr)
        throw_null("element");
    // Held as a shared_ptr through apply, which takes only a reference, and then used for the
    // returned handle.
    std::shared_ptr<dom::Element> target = unwrap<dom::Element>(element);
    builder->apply(*target);
    return make_handle(target);
}

} // namespace

} // namespace pexalo::standin::builder

using namespace pexalo::standin;
using namespace pexalo::standin::builder;
namespace hook = pexalo::hooks::svg_builder;

// Defines three hooks per class. The second parameter of both Build hooks is a ClrHandle, so only
// the number in the name tells a document from an element; swapping 000 and 001 would still
// compile. Tag is accepted because the table supplies it, and is unused.
#define PEXALO_ELEMENT_BUILDER_BUILD(Class, Tag)                                                             \
    ClrHandle hook::Class##_call_000_Build(ClrHandle self, ClrHandle document) {                             \
        return build_into_document(self, document);                                                          \
    }                                                                                                        \
    ClrHandle hook::Class##_call_001_Build(ClrHandle self, ClrHandle element) {                              \
        return build_onto_element(self, element);                                                            \
    }                                                                                                        \
    ClrHandle hook::Class##_call_000_BuildElement(ClrHandle self, ClrHandle document) {                      \
        return build_into_document(self, document);                                                          \
    }

// For the SVGRectElementBuilder row this defines SVGRectElementBuilder_call_000_Build,
// _call_001_Build and _call_000_BuildElement.
PEXALO_ELEMENT_BUILDERS(PEXALO_ELEMENT_BUILDER_BUILD)

ClrHandle hook::ISVGElementBuilder_call_000_BuildElement(ClrHandle self, ClrHandle document) {
    return build_into_document(self, document);
}
