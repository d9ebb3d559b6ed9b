// System.Type objects: what GetObjType hands out for an object's runtime type.
#pragma once

#include "standin/runtime/object.h"

namespace pexalo::standin {

class TypeObject : public Object {
public:
    explicit TypeObject(const TypeInfo& described) : m_described(described) {}
    const TypeInfo& type() const override;
    const TypeInfo& described() const { return m_described; }
    std::u16string to_string() const override { return to_u16(m_described.full_name); }
    std::int32_t hash_code() const override { return static_cast<std::int32_t>(m_described.key); }
    bool equals(const Object& other) const override;

private:
    const TypeInfo& m_described;
};

} // namespace pexalo::standin
