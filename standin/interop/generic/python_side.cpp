#include "standin/interop/generic/python_side.h"

#include "bridge/abi/builtin_tables.h"
#include "standin/interop/generic/collections.h"
#include "standin/runtime/handles.h"

#include <cstring>

namespace pexalo::standin::generic {
namespace {

namespace tables = pexalo::abi::generic;

const abi::PyUntypedCollectionCallbacks& untyped() {
    return *reinterpret_cast<const abi::PyUntypedCollectionCallbacks*>(py::static_table(abi::StaticUcol));
}

template <class Table> const Table& table(tables::GenericTable which) {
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

template <class F> struct Reader {
    using Traits = Managed<F>;
    using Values = std::vector<typename Traits::Value>;

    // Each element is read from its carrier at once: the carrier may point into the Python item.
    static Values from_list(py::PyObj* list, tables::GenericTable which) {
        const auto& t = table<tables::PyListTable<F>>(which);
        Values values;
        std::int32_t n = checked_count(untyped().list_length(list));
        for (std::int32_t i = 0; i < n; ++i) {
            typename F::In in{};
            if (t.get_item(list, i, &in) != 0)
                throw PythonErrorPending{};
            values.push_back(Traits::read_in(in));
        }
        return values;
    }
    static Values from_sequence(py::PyObj* sequence, tables::GenericTable which) {
        const auto& t = table<tables::PySeqTable<F>>(which);
        Values values;
        std::int32_t n = checked_count(untyped().sequence_length(sequence));
        for (std::int32_t i = 0; i < n; ++i) {
            typename F::In in{};
            py::PyObj* item = nullptr;
            if (t.get_item(sequence, i, &item, &in) != 0)
                throw PythonErrorPending{};
            py::Ref keep = py::Ref::steal(item);
            values.push_back(Traits::read_in(in));
        }
        return values;
    }
    static Values from_iterable(py::PyObj* iterable, tables::GenericTable which) {
        const auto& t = table<tables::PyIterTable<F>>(which);
        py::Ref iterator = py::Ref::steal(untyped().get_enumerator(iterable));
        if (!iterator)
            throw PythonErrorPending{};
        Values values;
        while (true) {
            typename F::In in{};
            py::PyObj* item = nullptr;
            std::int32_t step = t.next(iterator.get(), &item, &in);
            if (step == 1)
                return values;
            if (step != 0)
                throw PythonErrorPending{};
            py::Ref keep = py::Ref::steal(item);
            values.push_back(Traits::read_in(in));
        }
    }
};

template <class F>
std::shared_ptr<Object> read(const char* element, py::PyObj* obj, int kind, int list, int sequence,
                             int iter) {
    std::vector<typename Managed<F>::Value> values;
    auto which = [](int n) { return static_cast<tables::GenericTable>(n); };
    if (kind == VariantPyObject && list >= 0)
        values = Reader<F>::from_list(obj, which(list));
    else if (kind == VariantPySequence && sequence >= 0)
        values = Reader<F>::from_sequence(obj, which(sequence));
    else if (iter >= 0)
        values = Reader<F>::from_iterable(obj, which(iter));
    else
        return nullptr;
    return std::make_shared<TypedCollection<F>>(generic_types(element).list_class, Shape::List,
                                                std::move(values));
}

} // namespace

std::shared_ptr<Object> read_python_collection(const char* element, py::PyObj* obj, int kind) {
    using namespace tables;
    if (std::strcmp(element, "string") == 0)
        return read<StringForm>("System.String", obj, kind, PyList_String, PySeq_String, PyIter_String);
    if (std::strcmp(element, "float") == 0)
        return read<FloatForm>("System.Single", obj, kind, PyList_Float, PySeq_Float, -1);
    if (std::strcmp(element, "double") == 0)
        return read<DoubleForm>("System.Double", obj, kind, PyList_Double, PySeq_Double, -1);
    if (std::strcmp(element, "object") == 0)
        return read<ObjectForm>("System.Object", obj, kind, PyList_Object, PySeq_Object, -1);
    if (std::strcmp(element, "pointf") == 0)
        return read<PointFForm>("Pexalo.Graphix.PointF", obj, kind, PyList_PointF, PySeq_PointF,
                                PyIter_PointF);
    if (std::strcmp(element, "interpolationcolor") == 0)
        return read<InterfaceForm>("Pexalo.Svg.Drawing.IInterpolationColor", obj, kind,
                                   PyList_IInterpolationColor, PySeq_IInterpolationColor, -1);
    return nullptr;
}

std::shared_ptr<Object> read_python_iterable(const char* element, py::PyObj* obj) {
    using namespace tables;
    if (std::strcmp(element, "string") == 0)
        return read<StringForm>("System.String", obj, VariantPyObject, -1, -1, PyIter_String);
    if (std::strcmp(element, "pointf") == 0)
        return read<PointFForm>("Pexalo.Graphix.PointF", obj, VariantPyObject, -1, -1, PyIter_PointF);
    return nullptr;
}

std::vector<std::string> read_strings(const VariantArg& arg, const char* what) {
    std::shared_ptr<Object> source;
    if (arg.kind == VariantHandleRef || arg.kind == VariantHandleStc)
        source = checked_object(arg.value);
    else
        source = read_python_collection("string", static_cast<py::PyObj*>(arg.value), -1);
    auto strings = std::dynamic_pointer_cast<const TypedSource<tables::StringForm>>(source);
    if (!strings)
        throw ArgumentError(std::string("The ") + what + " is not a collection of strings.");
    std::vector<std::string> items;
    for (std::size_t i = 0, n = strings->source_size(); i < n; ++i) {
        std::optional<std::u16string> item = strings->source_element(i);
        if (!item)
            throw ArgumentNull("Value cannot be null. (Parameter 'item')");
        items.push_back(to_utf8(*item));
    }
    return items;
}

} // namespace pexalo::standin::generic
