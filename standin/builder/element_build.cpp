// Building: Build(document), Build(element) and BuildElement(document) of every element builder class,
// and BuildElement of the ISVGElementBuilder role.
#include "standin/builder/element_builder.h"
#include "standin/builder/element_table.h"
#include "standin/builder/fluent.h"
#include "standin/dom/document.h"
#include "standin/dom/element.h"

#include "standin_api/svg.builder/ISVGElementBuilder.h"

namespace pexalo::standin::builder {

namespace {

// Null is tested before unwrapping so that it is reported under the parameter's name, "document".
// The code relies on throw_null not returning.
std::shared_ptr<dom::Document> document_of(ClrHandle handle) {
    if (handle == nullptr)
        throw_null("document");
    return unwrap<dom::Document>(handle);
}

// Shared body of Build(document) and BuildElement(document), which differ only in the entry name
// they pass. Unwrapping both handles happens inside guarded as well, so an exception from a bad
// argument is raised there just like one from the build itself.
ClrHandle build_into_document(const char* entry, ClrHandle self, ClrHandle document) {
    return guarded(entry, ClrHandle{}, [&] {
        std::shared_ptr<ElementBuilder> builder = unwrap<ElementBuilder>(self);
        // The shared_ptr returned by document_of is a temporary that lives to the end of this
        // statement, so the document is held for the whole build even though build() takes a plain
        // reference.
        return make_handle(builder->build(*document_of(document)));
    });
}

// Applies the builder to an element the caller already has. The handle returned refers to that
// same element, not to a copy.
ClrHandle build_onto_element(const char* entry, ClrHandle self, ClrHandle element) {
    return guarded(entry, ClrHandle{}, [&] {
        std::shared_ptr<ElementBuilder> builder = unwrap<ElementBuilder>(self);
        if (element == nullptr)
            throw_null("element");
        std::shared_ptr<dom::Element> target = unwrap<dom::Element>(element);
        // Throws InvalidCast when the element's tag or namespace is not the builder's, and then no
        // handle is made. Applying one builder twice to an element sets the same attribute values
        // again but appends the text a second time.
        builder->apply(*target);
        return make_handle(target);
    });
}

} // namespace

} // namespace pexalo::standin::builder

using namespace pexalo::standin;
using namespace pexalo::standin::builder;

// The numbers 000 and 001 keep the two Build overloads apart, since both take two plain handles
// and C linkage allows no overloading. Tag is not used here: the builder has carried its tag since
// construction.
#define PEXALO_ELEMENT_BUILDER_BUILD(Hash, Class, Tag)                                                       \
    extern "C" ClrHandle pxs_##Hash##_##Class##_call_000_Build(ClrHandle self, ClrHandle document) {         \
        return build_into_document(#Class ".Build", self, document);                                         \
    }                                                                                                        \
    extern "C" ClrHandle pxs_##Hash##_##Class##_call_001_Build(ClrHandle self, ClrHandle element) {          \
        return build_onto_element(#Class ".Build", self, element);                                           \
    }                                                                                                        \
    extern "C" ClrHandle pxs_##Hash##_##Class##_call_000_BuildElement(ClrHandle self, ClrHandle document) {  \
        return build_into_document(#Class ".BuildElement", self, document);                                  \
    }

PEXALO_ELEMENT_BUILDERS(PEXALO_ELEMENT_BUILDER_BUILD)

extern "C" ClrHandle pxs_AF482BC1_ISVGElementBuilder_call_000_BuildElement(ClrHandle self,
                                                                           ClrHandle document) {
    // The role needs no dispatch by class: unwrapping to ElementBuilder covers every element
    // builder, and the tag comes from the instance.
    return build_into_document("ISVGElementBuilder.BuildElement", self, document);
}
