// Construction and Attribute() of every element builder class.
#include "standin/builder/element_builder.h"
#include "standin/builder/element_table.h"
#include "standin/builder/fluent.h"

#include "standin_api/svg.builder.h"

using namespace pexalo::standin;
using namespace pexalo::standin::builder;
namespace hook = pexalo::hooks::svg_builder;

// Every class is the same ElementBuilder, told apart only by its type record and tag. The builder
// keeps a reference to the type record, which must outlive it, but copies the tag into a string.
// Attribute forwards to the free put_attribute, not to the member of that name, which takes
// already converted strings.
#define PEXALO_ELEMENT_BUILDER_COMMON(Class, Tag)                                                            \
    ClrHandle hook::Class##_ctor_000_##Class() {                                                             \
        return make_handle(std::make_shared<ElementBuilder>(types::svg_builder::Class(), Tag));              \
    }                                                                                                        \
    void hook::Class##_call_000_Attribute(ClrHandle self, const PyStringArg* name,                           \
                                          const PyStringArg* value) {                                        \
        put_attribute(self, name, value);                                                                    \
    }

// The SVGGElementBuilder row, for example, yields a constructor that makes a builder for "g" and
// an Attribute hook for the same class.
PEXALO_ELEMENT_BUILDERS(PEXALO_ELEMENT_BUILDER_COMMON)
