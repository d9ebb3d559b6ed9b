// The managed type of System.Type objects.
#include "standin/runtime/type_object.h"

namespace pexalo::standin {

const TypeInfo& TypeObject::type() const {
    static const TypeInfo& t = TypeGraph::instance().define_class("System.RuntimeType", nullptr);
    return t;
}

bool TypeObject::equals(const Object& other) const {
    auto* o = dynamic_cast<const TypeObject*>(&other);
    // Compares the addresses of the described entries, so separate TypeObjects for one TypeInfo
    // are equal, and an object of another kind never is.
    return o != nullptr && &o->m_described == &m_described;
}

} // namespace pexalo::standin
