// The DOM's annotation classes (constructor, name, named getter, no interface object, nullable, object,
// treat-null-as): plain objects holding what they were made with.
#include "standin/dom/hooks.h"
#include "standin_api/svg.dom.attributes/DOMConstructorAttribute.h"
#include "standin_api/svg.dom.attributes/DOMNameAttribute.h"
#include "standin_api/svg.dom.attributes/DOMNamedPropertyGetterAttribute.h"
#include "standin_api/svg.dom.attributes/DOMNoInterfaceObjectAttribute.h"
#include "standin_api/svg.dom.attributes/DOMNullableAttribute.h"
#include "standin_api/svg.dom.attributes/DOMObjectAttribute.h"
#include "standin_api/svg.dom.attributes/DOMTreatNullAsAttribute.h"

using namespace pexalo::standin;
using namespace pexalo::standin::dom::hooks;
namespace attributes_hook = pexalo::hooks::svg_dom_attributes;

namespace {

// One class serves all seven annotations; the type info given to the constructor is what tells
// them apart. A field that an annotation has no use for stays at its default.
class AnnotationObject : public PlainObject {
public:
    using PlainObject::PlainObject;
    std::string name;
    // Shared ownership keeps the object alive as long as the annotation refers to it. Constructor
    // and setter both refuse null, so it is set on every DOMTreatNullAsAttribute made here.
    std::shared_ptr<Object> type_object;
    // Filled through kept_value alone, so it never holds a py::Sequence.
    py::Value value;
};

// For the five annotations that take no arguments; the other two fill in fields before they make
// their handle.
ClrHandle make(const TypeInfo& type) {
    return make_handle(std::make_shared<AnnotationObject>(type));
}

// A value to keep past the call: a Python list or sequence is only borrowed for the call, so it is refused.
py::Value kept_value(const VariantArg* arg) {
    py::Value value = py::read_variant(*arg);
    // The variant is read first because the check is on the alternative it turned into, not on the
    // argument's own form.
    if (std::holds_alternative<py::Sequence>(value))
        throw ArgumentError("A list can't be kept as the value. (Parameter 'value')");
    return value;
}

Held<AnnotationObject> annotation(ClrHandle h) {
    return unwrap<AnnotationObject>(h);
}

} // namespace

ClrHandle attributes_hook::DOMConstructorAttribute_ctor_000_DOMConstructorAttribute() {
    return make(api::pexalo_ti_5788F0D1_DOMConstructorAttribute());
}

ClrHandle attributes_hook::DOMNamedPropertyGetterAttribute_ctor_000_DOMNamedPropertyGetterAttribute() {
    return make(api::pexalo_ti_CE6E1F5E_DOMNamedPropertyGetterAttribute());
}

ClrHandle attributes_hook::DOMNoInterfaceObjectAttribute_ctor_000_DOMNoInterfaceObjectAttribute() {
    return make(api::pexalo_ti_1670BA68_DOMNoInterfaceObjectAttribute());
}

ClrHandle attributes_hook::DOMNullableAttribute_ctor_000_DOMNullableAttribute() {
    return make(api::pexalo_ti_0E04C54B_DOMNullableAttribute());
}

ClrHandle attributes_hook::DOMObjectAttribute_ctor_000_DOMObjectAttribute() {
    return make(api::pexalo_ti_123E1BC7_DOMObjectAttribute());
}

// The object becomes reachable through a handle only once its name has been read, so a failure in
// reading leaves no half-made annotation behind.
ClrHandle attributes_hook::DOMNameAttribute_ctor_000_DOMNameAttribute(const PyStringArg* name) {
    auto object = std::make_shared<AnnotationObject>(api::pexalo_ti_6844E246_DOMNameAttribute());
    object->name = py::read_string(name, "name");
    return make_handle(object);
}

_object* attributes_hook::DOMNameAttribute_get_Name(ClrHandle self) {
    return py::make_str(annotation(self)->name);
}

// The type is checked before the value: given a null type and a list, the caller gets the error
// for the type. A throw from either check drops the object before a handle exists.
ClrHandle attributes_hook::DOMTreatNullAsAttribute_ctor_000_DOMTreatNullAsAttribute(ClrHandle type,
                                                                                    const VariantArg* value) {
    auto object = std::make_shared<AnnotationObject>(api::pexalo_ti_C0643F39_DOMTreatNullAsAttribute());
    if (type == nullptr)
        throw_null("type");
    object->type_object = checked_object(type);
    object->value = kept_value(value);
    return make_handle(object);
}

// The handle is made over the stored object itself, not over a copy.
ClrHandle attributes_hook::DOMTreatNullAsAttribute_get_Type(ClrHandle self) {
    return make_handle(annotation(self)->type_object);
}

// Null is refused before the assignment, so a failed call leaves the former type in place.
void attributes_hook::DOMTreatNullAsAttribute_set_Type(ClrHandle self, ClrHandle value) {
    std::shared_ptr<AnnotationObject> object = annotation(self);
    if (value == nullptr)
        throw_null("value");
    object->type_object = checked_object(value);
}

_object* attributes_hook::DOMTreatNullAsAttribute_get_Value(ClrHandle self) {
    return py::make_value(annotation(self)->value);
}

// The right side of an assignment is evaluated first, so kept_value runs before the annotation is
// unwrapped, and a refused list leaves the former value as it was.
void attributes_hook::DOMTreatNullAsAttribute_set_Value(ClrHandle self, const VariantArg* value) {
    annotation(self)->value = kept_value(value);
}
