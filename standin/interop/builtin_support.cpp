/*
 * Defines the managed types of the builtin protocols and carries out the type tests and casts that
 * the entry point templates share. A cast first checks the place for its result, then fetches the
 * object, tests it against the target type and the wrapper kind, and writes a new handle. Failures
 * leave as exceptions for the guard around the entry points, except a refused "as" cast, which is
 * reported by its result.
 */
#include "standin/interop/builtin_support.h"

#include "standin/runtime/handles.h"
#include "standin/runtime/type_object.h"

namespace pexalo::standin::interop {

const TypeInfo& idisposable_type() {
    // The static reference defines the type on the first call only, and later calls return the
    // same TypeInfo.
    static const TypeInfo& type = TypeGraph::instance().define_interface("System.IDisposable");
    return type;
}

const TypeInfo& ienumerable_type() {
    static const TypeInfo& type = TypeGraph::instance().define_interface("System.Collections.IEnumerable");
    return type;
}

const TypeInfo& ienumerator_type() {
    static const TypeInfo& type = TypeGraph::instance().define_interface("System.Collections.IEnumerator");
    return type;
}

const TypeInfo& stream_type() {
    // Calling idisposable_type() here ensures that the interface is defined before the class that
    // lists it.
    static const TypeInfo& type = TypeGraph::instance().define_class(
        "System.IO.Stream", &TypeGraph::instance().object_type(), {&idisposable_type()});
    return type;
}

namespace {

void require_out(void** out) {
    if (out == nullptr)
        throw_null("out");
}

} // namespace

int32_t builtin_type_of(const TypeInfo& target, void** out) {
    require_out(out);
    *out = make_handle(std::make_shared<TypeObject>(target));
    return 1;
}

namespace {

bool castable(const Object& object, const TypeInfo& target, Serves serves) {
    // The kind's own test runs only once the type is known to be assignable.
    return object.type().is_assignable_to(target) && serves(object);
}

[[noreturn]] void refuse_cast(const Object& object, const TypeInfo& target) {
    throw InvalidCast("Unable to cast object of type '" + object.type().full_name + "' to type '" +
                      target.full_name + "'.");
}

} // namespace

int32_t builtin_is_assignable(const TypeInfo& target, Serves serves, void* handle) {
    Object* object = peek(handle);
    return object != nullptr && castable(*object, target, serves) ? 1 : 0;
}

int32_t builtin_cast(const TypeInfo& target, Serves serves, const VariantArg* source, void** out, bool as) {
    require_out(out);
    if (source == nullptr || source->value == nullptr) {
        *out = nullptr; // a null reference casts to any reference type
        return 1;
    }
    std::shared_ptr<Object> object = checked_object(source->value, true);
    if (!castable(*object, target, serves)) {
        // *out is left unwritten here, so the caller must look at the result first.
        if (as)
            return 0;
        refuse_cast(*object, target);
    }
    *out = make_handle(std::move(object));
    return 1;
}

int32_t builtin_reinterpret(const TypeInfo& target, Serves serves, void* object_handle, void** out) {
    require_out(out);
    std::shared_ptr<Object> object = checked_object(object_handle, true);
    if (!castable(*object, target, serves))
        refuse_cast(*object, target);
    *out = make_handle(std::move(object));
    return 1;
}

} // namespace pexalo::standin::interop
