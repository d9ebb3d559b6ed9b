#include "standin/interop/generic/python_side.h"

#include "bridge/abi/builtin_tables.h"
#include "standin/interop/generic/collections.h"
#include "standin/runtime/handles.h"

namespace pexalo::standin::generic {
namespace {

namespace tables = pexalo::abi::generic;
using py::PyObj;

const abi::PyUntypedCollectionCallbacks& untyped() {
    return *reinterpret_cast<const abi::PyUntypedCollectionCallbacks*>(py::static_table(abi::StaticUcol));
}

template <class Table> const Table& table(int which) {
    void*** all = py::callbacks().generic_tables;
    if (all == nullptr || all[which] == nullptr)
        throw NotSupported("The typed collection callbacks were not handed over.");
    return *reinterpret_cast<const Table*>(all[which]);
}

// A count answered by a callback; negative means an error is pending.
std::int32_t checked_count(std::int32_t count) {
    if (count < 0)
        throw PythonErrorPending{};
    return count;
}

// An item read by index: true when it was read, false when the container has no item at the index (its
// IndexError is cleared: a length is what the container says of itself, and its items are what it has).
bool item_read(std::int32_t status) {
    if (status == 0)
        return true;
    if (status != -2)
        throw PythonErrorPending{};
    PyObj* owner = nullptr;
    PyStringArg text{};
    if (py::callbacks().catch_and_clear != nullptr && py::callbacks().catch_and_clear(&owner, &text) == 0)
        py::decref(owner);
    return false;
}

template <class F> struct Reader {
    using Traits = Managed<F>;
    using Values = std::vector<typename Traits::Value>;

    // Each element is read from its carrier at once: the carrier may point into the Python item.
    static Values from_list(PyObj* list, int which) {
        const auto& t = table<tables::PyListTable<F>>(which);
        Values values;
        for (std::int32_t i = 0, n = checked_count(untyped().list_length(list)); i < n; ++i) {
            typename F::In in{};
            if (!item_read(t.get_item(list, i, &in)))
                break;
            values.push_back(Traits::read_in(in));
        }
        return values;
    }
    static Values from_sequence(PyObj* sequence, int which) {
        const auto& t = table<tables::PySeqTable<F>>(which);
        Values values;
        for (std::int32_t i = 0, n = checked_count(untyped().sequence_length(sequence)); i < n; ++i) {
            typename F::In in{};
            PyObj* item = nullptr;
            if (!item_read(t.get_item(sequence, i, &item, &in)))
                break;
            py::Ref keep = py::Ref::steal(item);
            values.push_back(Traits::read_in(in));
        }
        return values;
    }
    static Values from_iterable(PyObj* iterable, int which) {
        const auto& t = table<tables::PyIterTable<F>>(which);
        py::Ref iterator = py::Ref::steal(untyped().get_enumerator(iterable));
        if (!iterator)
            throw PythonErrorPending{};
        Values values;
        while (true) {
            typename F::In in{};
            PyObj* item = nullptr;
            std::int32_t step = t.next(iterator.get(), &item, &in);
            if (step == 1)
                return values;
            if (step != 0)
                throw PythonErrorPending{};
            py::Ref keep = py::Ref::steal(item);
            values.push_back(Traits::read_in(in));
        }
    }
    // The elements of a managed collection, which must be an enumerable of the element type.
    static Values from_managed(void* handle, const char* element) {
        std::shared_ptr<Object> object = checked_object(handle);
        const TypeInfo& wanted = generic_types(element).enumerable;
        auto source = std::dynamic_pointer_cast<const TypedSource<F>>(object);
        if (!source || !object->type().is_assignable_to(wanted))
            throw InvalidCast("Unable to cast object of type '" + object->type().full_name + "' to type '" +
                              wanted.full_name + "'.");
        Values values;
        for (std::size_t i = 0, n = source->source_size(); i < n; ++i)
            values.push_back(source->source_element(i));
        return values;
    }
};

[[noreturn]] void refuse_kind(const char* element) {
    throw NotSupported(std::string("A Python collection of ") + element + " can't be read in this form.");
}

} // namespace

template <class F>
std::vector<typename Managed<F>::Value> read_elements(const VariantArg& arg, const ElementType<F>& element,
                                                      Parameter parameter) {
    auto* obj = static_cast<PyObj*>(arg.value);
    switch (arg.kind) {
    case VariantHandleRef:
    case VariantHandleStc:
        return Reader<F>::from_managed(arg.value, element.name);
    case VariantPyObject:
        if (parameter == Parameter::Enumerable && element.iter >= 0)
            return Reader<F>::from_iterable(obj, element.iter);
        if (parameter == Parameter::Array && element.list >= 0)
            return Reader<F>::from_list(obj, element.list);
        break;
    case VariantPySequence:
        if (element.sequence >= 0)
            return Reader<F>::from_sequence(obj, element.sequence);
        if (element.iter >= 0)
            return Reader<F>::from_iterable(obj, element.iter);
        break;
    default:
        break;
    }
    refuse_kind(element.name);
}

template std::vector<Managed<tables::StringForm>::Value>
read_elements(const VariantArg&, const ElementType<tables::StringForm>&, Parameter);
template std::vector<Managed<tables::FloatForm>::Value>
read_elements(const VariantArg&, const ElementType<tables::FloatForm>&, Parameter);
template std::vector<Managed<tables::DoubleForm>::Value>
read_elements(const VariantArg&, const ElementType<tables::DoubleForm>&, Parameter);
template std::vector<Managed<tables::ObjectForm>::Value>
read_elements(const VariantArg&, const ElementType<tables::ObjectForm>&, Parameter);
template std::vector<Managed<tables::PointFForm>::Value>
read_elements(const VariantArg&, const ElementType<tables::PointFForm>&, Parameter);
template std::vector<Managed<tables::InterfaceForm>::Value>
read_elements(const VariantArg&, const ElementType<tables::InterfaceForm>&, Parameter);
template std::vector<Managed<tables::HandleForm>::Value>
read_elements(const VariantArg&, const ElementType<tables::HandleForm>&, Parameter);

std::vector<std::string> read_texts(const VariantArg& arg, Parameter shape, const char* parameter) {
    std::vector<std::string> texts;
    for (const std::optional<std::u16string>& item : read_elements(arg, element::strings, shape)) {
        if (!item)
            throw_null(parameter);
        texts.push_back(py::utf8_text(*item));
    }
    return texts;
}

} // namespace pexalo::standin::generic
