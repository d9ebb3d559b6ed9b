#include "standin/api/entries.h"

#include "standin/interop/builtin_support.h"
#include "standin/interop/collection_objects.h"
#include "standin/interop/generic/collections.h"
#include "standin/runtime/errors.h"
#include "standin/runtime/handles.h"
#include "standin/runtime/type_object.h"

#include <cstdio>
#include <memory>

namespace pexalo::standin::api {

std::string describe(ClrHandle handle) {
    Object* object = peek(handle);
    return object == nullptr ? "null" : "<" + object->type().full_name + ">";
}

std::string describe(const PyStringArg* text) {
    if (text == nullptr || text->length < 0)
        return "None";
    std::u16string units;
    for (std::int32_t i = 0; i < text->length; ++i) {
        char32_t cp = text->width == 1   ? static_cast<const std::uint8_t*>(text->data)[i]
                      : text->width == 2 ? static_cast<const std::uint16_t*>(text->data)[i]
                                         : static_cast<const std::uint32_t*>(text->data)[i];
        append_utf16(units, cp);
    }
    return "'" + to_utf8(units) + "'";
}

std::string describe(const VariantArg* value) {
    if (value == nullptr)
        return "null";
    if (value->kind == VariantHandleRef || value->kind == VariantHandleStc)
        return describe(static_cast<ClrHandle>(value->value));
    return "<python object>";
}

std::string describe(const PyBytesArg* bytes) {
    if (bytes == nullptr || bytes->length < 0)
        return "None";
    return "<" + std::to_string(bytes->length) + " bytes>";
}

std::string describe(bool value) {
    return value ? "True" : "False";
}

std::string describe(char16_t unit) {
    std::u16string text(1, unit);
    return "'" + to_utf8(text) + "'";
}

std::string describe(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string describe(long long value) {
    return std::to_string(value);
}

std::string describe(unsigned long long value) {
    return std::to_string(value);
}

bool recording() {
    return TestHooks::instance().recording;
}

void record_entry(const char* type, const char* entry, std::initializer_list<std::string> args) {
    std::string text = std::string(type) + "." + entry + "(";
    bool first = true;
    for (const std::string& arg : args) {
        if (arg == "out")
            continue; // out records carry nothing in
        text += (first ? "" : ", ") + arg;
        first = false;
    }
    TestHooks::instance().record((text + ")").c_str());
}

void refuse(const char* type, const char* member) {
    try {
        not_supported(type, member);
    } catch (...) {
        report_current_exception();
    }
}

namespace {

// A managed object that can stand where `type` is expected, or null.
std::shared_ptr<Object> assignable_object(const TypeInfo& type, ClrHandle handle) {
    Object* object = peek(handle);
    if (object == nullptr || !object->type().is_assignable_to(type))
        return nullptr;
    return object->shared_from_this();
}

std::int32_t cast(const TypeInfo& type, ClrHandle source, ClrHandle* out) {
    *out = nullptr;
    if (!assignable_object(type, source))
        return 0;
    *out = same_reference(source);
    return 1;
}

ClrHandle handle_of(const VariantArg* source) {
    if (source == nullptr || (source->kind != VariantHandleRef && source->kind != VariantHandleStc))
        return nullptr;
    return static_cast<ClrHandle>(source->value);
}

} // namespace

std::int32_t builtin_TypeOf(const TypeInfo& type, ClrHandle* out) {
    *out = make_handle(std::make_shared<TypeObject>(type));
    return 1;
}

std::int32_t builtin_CastTo(const TypeInfo& type, const VariantArg* source, ClrHandle* out) {
    return cast(type, handle_of(source), out);
}

std::int32_t builtin_CastAs(const TypeInfo& type, ClrHandle source, ClrHandle* out) {
    return cast(type, source, out);
}

std::int32_t builtin_CastAs(const TypeInfo& type, const VariantArg* source, ClrHandle* out) {
    return cast(type, handle_of(source), out);
}

std::int32_t builtin_ReInterpretObj(const TypeInfo& type, ClrHandle source, ClrHandle* out) {
    if (cast(type, source, out) != 0)
        return 1;
    throw InvalidCast("Unable to cast object of type '" +
                      (peek(source) ? peek(source)->type().full_name : std::string("null")) + "' to type '" +
                      type.full_name + "'.");
}

std::int32_t builtin_IsAssignable(const TypeInfo& type, ClrHandle source) {
    return assignable_object(type, source) ? 1 : 0;
}

std::int32_t builtin_IsAssignable(const TypeInfo& type, const VariantArg* source) {
    return builtin_IsAssignable(type, handle_of(source));
}

// The object as the given type: itself when its type stands where that type is expected (status 1),
// else no value (status 0).
std::int32_t builtin_CastFrom(const TypeInfo&, ClrHandle self, ClrHandle target, ClrHandle* out) {
    *out = nullptr;
    std::shared_ptr<Object> object = checked_object(self);
    std::shared_ptr<TypeObject> to = unwrap<TypeObject>(target);
    if (!object->type().is_assignable_to(to->described()))
        return 0;
    *out = make_handle(std::move(object));
    return 1;
}

namespace {

// A boxed enumeration value: its text is the member's managed name (the number when no member has the value),
// its hash code the value, and it equals a box of the same enumeration and value.
class BoxedEnum : public Object {
public:
    BoxedEnum(const TypeInfo& type, std::int64_t value) : m_type(type), m_value(value) {}
    const TypeInfo& type() const override { return m_type; }
    std::int64_t value() const { return m_value; }
    std::u16string to_string() const override {
        for (const EnumName& member : m_type.enum_members)
            if (member.value == m_value)
                return to_u16(member.name);
        return to_u16(std::to_string(m_value));
    }
    std::int32_t hash_code() const override { return static_cast<std::int32_t>(m_value); }
    bool by_reference() const override { return true; }
    bool equals(const Object& other) const override {
        auto* box = dynamic_cast<const BoxedEnum*>(&other);
        return box != nullptr && &box->m_type == &m_type && box->m_value == m_value;
    }

private:
    const TypeInfo& m_type;
    std::int64_t m_value;
};

} // namespace

std::int32_t box_enum(const TypeInfo& type, std::int64_t value, ClrHandle* out) {
    *out = make_handle(std::make_shared<BoxedEnum>(type, value));
    return 1;
}

std::int32_t unbox_enum(const TypeInfo& type, ClrHandle source, std::int64_t* out) {
    *out = 0;
    std::shared_ptr<Object> object = checked_object(source, true);
    auto* box = dynamic_cast<const BoxedEnum*>(object.get());
    if (box == nullptr || &box->type() != &type)
        throw InvalidCast("Unable to cast object of type '" + object->type().full_name + "' to type '" +
                          type.full_name + "'.");
    *out = box->value();
    return 1;
}

const TypeInfo& generic_enumerable(const char* element) {
    return generic::generic_types(element).enumerable;
}

const TypeInfo& protocol_disposable() {
    return interop::idisposable_type();
}

const TypeInfo& protocol_enumerable() {
    return collection_types().enumerable;
}

const TypeInfo& protocol_collection() {
    return collection_types().collection;
}

const TypeInfo& protocol_list() {
    return collection_types().list;
}

} // namespace pexalo::standin::api
