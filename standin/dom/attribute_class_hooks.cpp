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

namespace {

class AnnotationObject : public PlainObject {
public:
    using PlainObject::PlainObject;
    std::string name;
    std::shared_ptr<Object> type_object;
    py::Value value;
};

ClrHandle make(const TypeInfo& type) {
    return make_handle(std::make_shared<AnnotationObject>(type));
}

// A value to keep past the call: a Python list or sequence is only borrowed for the call, so it is refused.
py::Value kept_value(const VariantArg* arg) {
    py::Value value = py::read_variant(*arg);
    if (std::holds_alternative<py::Sequence>(value))
        throw ArgumentError("A list can't be kept as the value. (Parameter 'value')");
    return value;
}

std::shared_ptr<AnnotationObject> annotation(ClrHandle h) {
    return unwrap<AnnotationObject>(h);
}

} // namespace

extern "C" {

ClrHandle pxs_5788F0D1_DOMConstructorAttribute_ctor_000_DOMConstructorAttribute() {
    return guarded("DOMConstructorAttribute..ctor", ClrHandle{},
                   [] { return make(api::pexalo_ti_5788F0D1_DOMConstructorAttribute()); });
}

ClrHandle pxs_CE6E1F5E_DOMNamedPropertyGetterAttribute_ctor_000_DOMNamedPropertyGetterAttribute() {
    return guarded("DOMNamedPropertyGetterAttribute..ctor", ClrHandle{},
                   [] { return make(api::pexalo_ti_CE6E1F5E_DOMNamedPropertyGetterAttribute()); });
}

ClrHandle pxs_1670BA68_DOMNoInterfaceObjectAttribute_ctor_000_DOMNoInterfaceObjectAttribute() {
    return guarded("DOMNoInterfaceObjectAttribute..ctor", ClrHandle{},
                   [] { return make(api::pexalo_ti_1670BA68_DOMNoInterfaceObjectAttribute()); });
}

ClrHandle pxs_0E04C54B_DOMNullableAttribute_ctor_000_DOMNullableAttribute() {
    return guarded("DOMNullableAttribute..ctor", ClrHandle{},
                   [] { return make(api::pexalo_ti_0E04C54B_DOMNullableAttribute()); });
}

ClrHandle pxs_123E1BC7_DOMObjectAttribute_ctor_000_DOMObjectAttribute() {
    return guarded("DOMObjectAttribute..ctor", ClrHandle{},
                   [] { return make(api::pexalo_ti_123E1BC7_DOMObjectAttribute()); });
}

ClrHandle pxs_6844E246_DOMNameAttribute_ctor_000_DOMNameAttribute(const PyStringArg* a0) {
    return guarded("DOMNameAttribute..ctor", ClrHandle{}, [&] {
        auto object = std::make_shared<AnnotationObject>(api::pexalo_ti_6844E246_DOMNameAttribute());
        object->name = py::read_string(a0, "name");
        return make_handle(object);
    });
}

_object* pxs_6844E246_DOMNameAttribute_get_Name(ClrHandle a0) {
    return guarded("DOMNameAttribute.Name", kNoStr, [&] { return py::make_str(annotation(a0)->name); });
}

ClrHandle pxs_C0643F39_DOMTreatNullAsAttribute_ctor_000_DOMTreatNullAsAttribute(ClrHandle a0,
                                                                                const VariantArg* a1) {
    return guarded("DOMTreatNullAsAttribute..ctor", ClrHandle{}, [&] {
        auto object = std::make_shared<AnnotationObject>(api::pexalo_ti_C0643F39_DOMTreatNullAsAttribute());
        if (a0 == nullptr)
            throw_null("type");
        object->type_object = checked_object(a0);
        object->value = kept_value(a1);
        return make_handle(object);
    });
}

ClrHandle pxs_C0643F39_DOMTreatNullAsAttribute_get_Type(ClrHandle a0) {
    return guarded("DOMTreatNullAsAttribute.Type", ClrHandle{},
                   [&] { return make_handle(annotation(a0)->type_object); });
}

void pxs_C0643F39_DOMTreatNullAsAttribute_set_Type(ClrHandle a0, ClrHandle a1) {
    guarded("DOMTreatNullAsAttribute.Type", [&] {
        std::shared_ptr<AnnotationObject> object = annotation(a0);
        if (a1 == nullptr)
            throw_null("value");
        object->type_object = checked_object(a1);
    });
}

_object* pxs_C0643F39_DOMTreatNullAsAttribute_get_Value(ClrHandle a0) {
    return guarded("DOMTreatNullAsAttribute.Value", kNoStr,
                   [&] { return py::make_value(annotation(a0)->value); });
}

void pxs_C0643F39_DOMTreatNullAsAttribute_set_Value(ClrHandle a0, const VariantArg* a1) {
    guarded("DOMTreatNullAsAttribute.Value", [&] { annotation(a0)->value = kept_value(a1); });
}

} // extern "C"
