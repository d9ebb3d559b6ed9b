// Elements of the generic managed collections, one traits class per element form of the shared records:
// the managed value kept in a collection, how it is read from the record the extension passes, how it is
// written back, and the managed equality and default ordering.
#pragma once

#include "bridge/abi/generic_tables.h"
#include "standin/interop/collection_values.h"
#include "standin/runtime/errors.h"
#include "standin/runtime/handles.h"
#include "standin/runtime/pyvalue.h"

#include <optional>
#include <string>
#include <tuple>

namespace pexalo::standin::generic {

namespace form = pexalo::abi::generic;

template <class F> struct Managed;

// System.String: null or a text; ordinal order, null first.
template <> struct Managed<form::StringForm> {
    using Value = std::optional<std::u16string>;
    static Value read(const PyStringArg* arg) { return py::read_optional_u16(*arg); }
    static Value read_in(const PyStringArg& in) { return py::read_optional_u16(in); }
    static py::PyObj* write(const Value& v) { return v ? py::make_str(*v) : py::new_none(); }
    static bool equal(const Value& a, const Value& b) { return a == b; }
    static bool less(const Value& a, const Value& b) { return a < b; }
};

// System.Single.
template <> struct Managed<form::FloatForm> {
    using Value = float;
    static Value read(float arg) { return arg; }
    static Value read_in(float in) { return in; }
    static float write(Value v) { return v; }
    static bool equal(Value a, Value b) { return a == b || (a != a && b != b); } // NaN equals NaN
    static bool less(Value a, Value b) { return a < b || (a != a && b == b); }   // NaN first
};

template <> struct Managed<form::DoubleForm> {
    using Value = double;
    static Value read(double arg) { return arg; }
    static Value read_in(double in) { return in; }
    static double write(Value v) { return v; }
    static bool equal(Value a, Value b) { return a == b || (a != a && b != b); }
    static bool less(Value a, Value b) { return a < b || (a != a && b == b); }
};

// System.Object: the boxed values of the non-generic collections.
template <> struct Managed<form::ObjectForm> {
    using Value = ManagedValue;
    static Value read(const VariantArg* arg) { return read_element(*arg); }
    static Value read_in(const VariantArg& in) { return read_element(in); }
    static py::PyObj* write(const Value& v) { return write_element(v); }
    static bool equal(const Value& a, const Value& b) { return elements_equal(a, b); }
    static bool less(const Value& a, const Value& b) { return element_less(a, b); }
};

// Value records that do not order: sorting them fails as a managed sort without a comparer does.
[[noreturn]] void refuse_order();

template <> struct Managed<form::PointFForm> {
    using Value = ShlPointFObject;
    static Value read(const ShlPointFObject* arg) { return *arg; }
    static Value read_in(const ShlPointFObject& in) { return in; }
    static Value write(const Value& v) { return v; }
    static bool equal(const Value& a, const Value& b) { return a.x == b.x && a.y == b.y; }
    static bool less(const Value&, const Value&) { refuse_order(); }
};

template <> struct Managed<form::ColorForm> {
    using Value = ShlColorObject;
    static Value read(const ShlColorObject* arg) { return *arg; }
    static Value read_in(const ShlColorObject& in) { return in; }
    static Value write(const Value& v) { return v; }
    static bool equal(const Value& a, const Value& b) {
        return std::tie(a.a, a.r, a.g, a.b) == std::tie(b.a, b.r, b.g, b.b);
    }
    static bool less(const Value&, const Value&) { refuse_order(); }
};

// Managed objects of wrapped types, by handle: classes, value types and interfaces differ only in the
// record that carries the handle.
struct ObjectElements {
    using Value = std::shared_ptr<Object>;
    static bool equal(const Value& a, const Value& b) { return elements_equal(a, b); }
    static bool less(const Value& a, const Value& b) { return element_less(a, b); }
};

template <> struct Managed<form::HandleForm> : ObjectElements {
    static Value read(ClrHandle arg) { return unwrap_or_null<Object>(arg); }
    static Value read_in(ClrHandle in) { return read(in); }
    static ClrHandle write(const Value& v) { return make_handle(v); }
    static ClrHandle write(Value&& v) { return make_handle(std::move(v)); }
};

template <> struct Managed<form::ValueForm> : ObjectElements {
    static Value read(const VariantArg* arg) {
        return arg->value != nullptr ? checked_object(arg->value) : nullptr;
    }
    static Value read_in(const VariantArg& in) { return read(&in); }
    static ClrHandle write(const Value& v) { return make_handle(v); }
    static ClrHandle write(Value&& v) { return make_handle(std::move(v)); }
};

template <> struct Managed<form::InterfaceForm> : ObjectElements {
    static Value read(const VariantArg* arg) {
        return arg->value != nullptr ? checked_object(arg->value) : nullptr;
    }
    static Value read_in(const VariantArg& in) { return read(&in); }
    static PyObjectOutArg write(const Value& v) { return object_out(v); }
    static PyObjectOutArg write(Value&& v) { return object_out(std::move(v)); }
};

} // namespace pexalo::standin::generic
