// Construction and Attribute() of every element builder class.
#include "standin/builder/element_builder.h"
#include "standin/builder/element_table.h"
#include "standin/builder/fluent.h"

#include "standin_types/svg.builder.h"

using namespace pexalo::standin::api;

using namespace pexalo::standin;
using namespace pexalo::standin::builder;

// The lambda captures nothing because all it uses is fixed at compile time: Tag is a string
// literal and the type function is found by its pasted name. The entry name is joined from
// adjacent literals, such as "SVGGElementBuilder" "..ctor", where the second dot belongs to the
// constructor's name ".ctor".
#define PEXALO_ELEMENT_BUILDER_COMMON(Hash, Class, Tag)                                                      \
    extern "C" ClrHandle pxs_##Hash##_##Class##_ctor_000_##Class() {                                         \
        return guarded(#Class "..ctor", ClrHandle{}, [] {                                                    \
            return make_handle(std::make_shared<ElementBuilder>(pexalo_ti_##Hash##_##Class(), Tag));         \
        });                                                                                                  \
    }                                                                                                        \
    extern "C" void pxs_##Hash##_##Class##_call_000_Attribute(ClrHandle self, const PyStringArg* name,       \
                                                              const PyStringArg* value) {                    \
        put_attribute(#Class ".Attribute", self, name, value);                                               \
    }

// Construction and Attribute are generated from the same table as the Build entry points, so one
// row gives a class both its creation and its building.
PEXALO_ELEMENT_BUILDERS(PEXALO_ELEMENT_BUILDER_COMMON)
