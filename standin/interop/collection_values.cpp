#include "standin/interop/collection_values.h"

#include "bridge/abi/builtin_tables.h"
#include "standin/interop/collection_objects.h"
#include "standin/interop/py_collections.h"
#include "standin/runtime/errors.h"
#include "standin/runtime/handles.h"

#include <cstring>
#include <functional>
#include <string>

namespace pexalo::standin {
namespace {

template <class Table> const Table& table(abi::StaticTable which) {
    return *reinterpret_cast<const Table*>(py::static_table(which));
}

py::PyObj* checked(py::PyObj* obj) {
    if (obj == nullptr)
        throw PythonErrorPending{};
    return obj;
}

const TypeInfo& type_of_index(std::size_t index) {
    // In the order of the alternatives of py::Value.
    static const TypeInfo* const types[] = {
        nullptr,
        nullptr,
        &TypeGraph::instance().define_class("System.String", &TypeGraph::instance().object_type()),
        &TypeGraph::instance().define_class("System.Byte[]", &TypeGraph::instance().object_type()),
        &TypeGraph::instance().define_value("System.Boolean"),
        &TypeGraph::instance().define_value("System.Int32"),
        &TypeGraph::instance().define_value("System.Int64"),
        &TypeGraph::instance().define_value("System.UInt64"),
        &TypeGraph::instance().define_value("System.Double"),
        &TypeGraph::instance().define_value("System.Decimal"),
        &TypeGraph::instance().define_value("System.DateTime"),
        &TypeGraph::instance().define_value("System.DateTimeOffset"),
        &TypeGraph::instance().define_value("System.TimeSpan"),
        &TypeGraph::instance().define_value("System.Guid"),
    };
    if (index >= std::size(types) || types[index] == nullptr)
        throw InvalidOperation("not a boxed value");
    return *types[index];
}

// Lists inside lists are read by recursion, so their depth is bounded here rather than by the stack; as deep
// as the interpreter's own default recursion limit lets Python code build them recursively.
constexpr int max_nesting = 1000;

ManagedValue read_nested(const VariantArg& arg, int depth);

// The items of a Python list or tuple handed over as an object, as a managed array list or array.
template <class View>
ManagedValue read_python_collection(const View& view, const TypeInfo& type, ManagedCollection::Shape shape,
                                    int depth) {
    auto result = std::make_shared<ManagedCollection>(type, shape);
    std::int32_t count = view.count();
    // The container keeps each item alive meanwhile.
    for (std::int32_t i = 0; i < count; ++i)
        result->items.push_back(read_nested(view.get(i), depth));
    return result;
}

ManagedValue read_python_collection(const py::Sequence& sequence, int depth) {
    if (depth >= max_nesting)
        throw ArgumentError("Lists nested more than " + std::to_string(max_nesting) +
                            " deep are not supported.");
    // Managed code holds its own reference to a container while it reads it: an item's conversion may run
    // Python code that takes a nested list out of the list it came from, whose callbacks keep only the
    // item last fetched.
    py::Ref container = py::Ref::borrow(sequence.object);
    const CollectionTypes& t = collection_types();
    if (sequence.is_list)
        return read_python_collection(interop::PyListView(sequence.object), t.array_list,
                                      ManagedCollection::Shape::Growable, depth + 1);
    return read_python_collection(interop::PySequenceView(sequence.object), t.object_array,
                                  ManagedCollection::Shape::FixedSize, depth + 1);
}

ManagedValue read_nested(const VariantArg& arg, int depth) {
    py::Value value = py::read_variant(arg);
    if (std::holds_alternative<std::monostate>(value))
        return nullptr;
    if (auto* object = std::get_if<std::shared_ptr<Object>>(&value))
        return *object;
    if (auto* sequence = std::get_if<py::Sequence>(&value))
        return read_python_collection(*sequence, depth);
    return std::make_shared<BoxedValue>(std::move(value));
}

// Numbers as doubles for comparing mixed kinds; null when the value is no number.
bool as_number(const py::Value& v, long double* out) {
    if (auto* i = std::get_if<std::int32_t>(&v))
        *out = *i;
    else if (auto* l = std::get_if<std::int64_t>(&v))
        *out = static_cast<long double>(*l);
    else if (auto* u = std::get_if<std::uint64_t>(&v))
        *out = static_cast<long double>(*u);
    else if (auto* d = std::get_if<double>(&v))
        *out = *d;
    else
        return false;
    return true;
}

// Numbers order as the runtime's comparison does: not-a-number before every number and equal to itself, so
// that sorting has an order to follow.
bool number_less(long double p, long double q) {
    return p < q || (p != p && q == q);
}

// Ticks of the instant a date or span stands for; false for other values.
bool as_ticks(const py::Value& v, std::int64_t* out) {
    if (auto* dt = std::get_if<ClrDateTime>(&v))
        *out =
            static_cast<std::int64_t>(static_cast<std::uint64_t>(dt->ticks_and_kind) & ClrDateTimeTicksMask);
    else if (auto* off = std::get_if<ClrDateTimeOffset>(&v))
        *out = off->local_ticks - off->offset;
    else if (auto* span = std::get_if<py::TimeSpan>(&v))
        *out = span->ticks;
    else
        return false;
    return true;
}

template <class T> bool same_bytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

const TypeInfo& BoxedValue::type() const {
    return type_of_index(value.index());
}

std::u16string BoxedValue::to_string() const {
    if (auto* text = std::get_if<std::u16string>(&value))
        return *text;
    if (auto* b = std::get_if<bool>(&value))
        return *b ? u"True" : u"False";
    if (auto* i = std::get_if<std::int32_t>(&value))
        return to_u16(std::to_string(*i));
    if (auto* l = std::get_if<std::int64_t>(&value))
        return to_u16(std::to_string(*l));
    if (auto* u = std::get_if<std::uint64_t>(&value))
        return to_u16(std::to_string(*u));
    return Object::to_string();
}

std::int32_t BoxedValue::hash_code() const {
    if (auto* text = std::get_if<std::u16string>(&value))
        return static_cast<std::int32_t>(std::hash<std::u16string>{}(*text));
    long double number = 0;
    if (as_number(value, &number))
        return static_cast<std::int32_t>(std::hash<long double>{}(number));
    return static_cast<std::int32_t>(value.index());
}

bool BoxedValue::equals(const Object& other) const {
    auto* o = dynamic_cast<const BoxedValue*>(&other);
    if (o == nullptr || o->value.index() != value.index())
        return false;
    return std::visit(
        [&](const auto& mine) -> bool {
            using T = std::decay_t<decltype(mine)>;
            const T& theirs = std::get<T>(o->value);
            if constexpr (std::is_same_v<T, py::Bytes>)
                return &mine == &theirs; // arrays compare by identity
            else if constexpr (std::is_same_v<T, double>)
                return mine == theirs || (mine != mine && theirs != theirs);
            else if constexpr (std::is_same_v<T, ClrDecimal> || std::is_same_v<T, ClrGuid> ||
                               std::is_same_v<T, ClrDateTime> || std::is_same_v<T, ClrDateTimeOffset>)
                return same_bytes(mine, theirs);
            else if constexpr (std::is_same_v<T, std::monostate> ||
                               std::is_same_v<T, std::shared_ptr<Object>> || std::is_same_v<T, py::Sequence>)
                return false;
            else
                return mine == theirs;
        },
        value);
}

ManagedValue box_int(std::int64_t value) {
    if (value >= INT32_MIN && value <= INT32_MAX)
        return std::make_shared<BoxedValue>(py::Value(static_cast<std::int32_t>(value)));
    return std::make_shared<BoxedValue>(py::Value(value));
}

ManagedValue box_string(std::u16string text) {
    return std::make_shared<BoxedValue>(py::Value(std::move(text)));
}

bool elements_equal(const ManagedValue& a, const ManagedValue& b) {
    if (!a || !b)
        return !a && !b;
    return a.get() == b.get() || a->equals(*b);
}

bool element_less(const ManagedValue& a, const ManagedValue& b) {
    if (!a || !b)
        return !a && b;
    auto* x = dynamic_cast<const BoxedValue*>(a.get());
    auto* y = dynamic_cast<const BoxedValue*>(b.get());
    if (x && y) {
        long double p = 0, q = 0;
        if (as_number(x->value, &p) && as_number(y->value, &q))
            return number_less(p, q);
        std::int64_t s = 0, t = 0;
        if (x->value.index() == y->value.index() && as_ticks(x->value, &s) && as_ticks(y->value, &t))
            return s < t;
        auto* u = std::get_if<std::u16string>(&x->value);
        auto* v = std::get_if<std::u16string>(&y->value);
        if (u && v)
            return *u < *v;
        auto* f = std::get_if<bool>(&x->value);
        auto* g = std::get_if<bool>(&y->value);
        if (f && g)
            return *f < *g;
    }
    throw InvalidOperation("Failed to compare two elements in the array.");
}

ManagedValue read_element(const VariantArg& arg) {
    return read_nested(arg, 0);
}

py::PyObj* write_element(const ManagedValue& element) {
    if (!element)
        return py::new_none();
    if (auto* boxed = dynamic_cast<const BoxedValue*>(element.get()))
        return py::make_value(boxed->value);
    if (dynamic_cast<const ManagedCollection*>(element.get())) {
        const CollectionTypes& t = collection_types();
        const auto& olist = table<abi::PyObjectListCallbacks>(abi::StaticOlist);
        const TypeInfo& type = element->type();
        ClrHandle handle = make_handle(element);
        if (type.is_assignable_to(t.array))
            return checked(olist.write_clr_array(handle));
        if (type.is_assignable_to(t.array_list))
            return checked(olist.write_clr_arrlist(handle));
        return checked(olist.write_clr_ilist(handle));
    }
    return py::make_object(element);
}

} // namespace pexalo::standin
