// The frame every generic unit shares: a host that binds the entry points of one support type, the unit's
// readiness, its builtin members and the shapes of its parameter converters. The bodies are ordinary
// functions over a `UnitFrame`; the kind templates of kinds.h only fill one in.
#pragma once

#include "bridge/builtins/frame.h"
#include "bridge/py_compat.h"

#include <cstddef>
#include <initializer_list>
#include <string>

namespace pexalo::generic {

using pexalo::host_is_not_valid;
using pexalo::make_host_state;
using pexalo::PyHostState;
using pexalo::SupportTypeBinding;
using pexalo::tpl::ReadyQuery;

// Which builtin entry points a host binds after the kind's own, in this order.
enum class Builtins {
    None,       // base-only units
    Assignable, // conversion-only units: "btp_IsAssignable"
    Interface,  // "btp_TypeOf", "btp_CastTo", "btp_CastAs", "btp_IsAssignable"
    Class,      // "btp_TypeOf", "btp_CastTo", "btp_ReInterpretObj", "btp_CastAs", "btp_IsAssignable"
};

// One bound support type. Binding stops at the first failure.
class GenericHost : public SupportTypeBinding {
public:
    static constexpr std::size_t kMaxSlots = 26;

    GenericHost(const char* stem, const char* hash, std::initializer_list<const char*> own,
                Builtins builtins);

    // The kind's own entry point `index`, as its native signature.
    template <class Fn> Fn slot(std::size_t index) const { return reinterpret_cast<Fn>(m_slots[index]); }

    int32_t btp_TypeOf(void** out) const;
    int32_t btp_CastTo(const VariantArg* source, void** out) const;
    int32_t btp_CastAs(const VariantArg* source, void** out) const; // interface shape
    int32_t btp_CastAs(void* object, void** out) const;             // class shape
    int32_t btp_ReInterpretObj(void* object, void** out) const;
    int32_t btp_IsAssignable(VariantArg* value) const; // interface shape
    int32_t btp_IsAssignable(void* object) const;      // class shape

private:
    [[nodiscard]] bool bind(const char* name, std::size_t index);

    std::string m_support_type;
    void* m_slots[kMaxSlots] = {};
    // Positions of the builtin entry points among the slots; unbound ones stay at kMaxSlots.
    std::size_t m_type_of = kMaxSlots, m_cast_to = kMaxSlots, m_reinterpret = kMaxSlots,
                m_cast_as = kMaxSlots, m_is_assignable = kMaxSlots;
};

// What the shared bodies need to know of a unit with a Python type or a converter.
struct UnitFrame {
    PyTypeObject* type; // null for conversion-only units
    bool class_shape;
    const GenericHost& (*host)();
    bool (*ready)(); // the readiness check: true with TypeError raised
};

// Builtin members.
PyObject* unit_tp_new(const UnitFrame& unit, PyTypeObject* type);
PyObject* unit_type_of(const UnitFrame& unit);
PyObject* unit_cast_to(const UnitFrame& unit, PyObject* obj);
PyObject* unit_cast_as(const UnitFrame& unit, PyObject* obj);
PyObject* unit_reinterpret_obj(const UnitFrame& unit, PyObject* obj);
PyObject* unit_is_assignable(const UnitFrame& unit, PyObject* obj);

// Parameter converters. What a shape accepts, in trial order after None.
enum class OwnType { None, Exact, Subtype };
enum class PythonSide { Iterable, Collection };
struct ConverterShape {
    OwnType own;
    bool declared;       // a wrapper of this module whose type declares the unit's type
    bool any_wrapper;    // reference or value wrappers (else reference wrappers only, by bare handle)
    PythonSide python;   // what Python objects are handed over as themselves
    const char* managed; // "IEnumerable", "Array", "IList"
};
int convert_unit_arg(const UnitFrame& unit, const ConverterShape& shape, PyObject* obj, VariantArg* out);

// The record every generic type starts from: the builtin wrapper record with the given iterator slot.
PyTypeObject unit_type_record(const char* name, PyMethodDef* methods, newfunc tp_new, getiterfunc iter);

// A unit's support type name: stem, "_", hash.
std::string support_type_name(const char* stem, const char* hash);

} // namespace pexalo::generic

// The method-table head of every generic type, in the generic order.
#define PEXALO_GENERIC_BUILTIN_MEMBERS(Unit)                                                                 \
    {"_type_of", Unit::type_of, METH_NOARGS | METH_STATIC, nullptr},                                         \
        {"_cast_to", Unit::cast_to, METH_O | METH_STATIC, nullptr},                                          \
        {"_cast_from", ::pexalo::builtin_cast_from, METH_O, nullptr},                                        \
        {"_reinterpret_obj", Unit::reinterpret_obj, METH_O | METH_STATIC, nullptr},                          \
        {"_cast_as", Unit::cast_as, METH_O | METH_STATIC, nullptr},                                          \
        {"_is_assignable", Unit::is_assignable, METH_O | METH_STATIC, nullptr}, PEXALO_BUILTIN_GET_TYPE
