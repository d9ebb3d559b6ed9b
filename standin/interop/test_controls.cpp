// Test controls for the builtin kinds: hand a Python object to managed code the way a parameter would, and
// get back the managed object made of it. Reached by the tests through the assembly's exported symbols.
#include "standin/interop/enumerables.h"
#include "standin/interop/generic/collections.h"
#include "standin/interop/generic/python_side.h"
#include "standin/interop/py_collections.h"
#include "standin/interop/streams.h"
#include "standin/runtime/handles.h"
#include "standin/runtime/marshal.h"

using namespace pexalo::standin;
using namespace pexalo::standin::interop;

namespace {

// The element a tagged value stands for: the managed object of a wrapper, else the Python object itself.
Element element_of(const VariantArg& value) {
    if (value.kind == VariantClrRef || value.kind == VariantClrStc)
        return checked_object(value.value);
    return py::Ref::borrow(static_cast<py::PyObj*>(value.value));
}

std::vector<Element> read_elements(py::PyObj* obj, int kind) {
    std::vector<Element> elements;
    if (kind == 15) { // a list, through the list callbacks
        PyListView list(obj);
        for (std::int32_t i = 0, n = list.count(); i < n; ++i)
            elements.push_back(element_of(list.get(i)));
    } else if (kind == 16) { // a sequence with a length
        PySequenceView sequence(obj);
        for (std::int32_t i = 0, n = sequence.count(); i < n; ++i)
            elements.push_back(element_of(sequence.get(i)));
    } else { // any iterable, stepped once
        for_each_item(obj,
                      [&](const VariantArg& value, py::PyObj*) { elements.push_back(element_of(value)); });
    }
    return elements;
}

int hand_out(std::shared_ptr<Object> object, void** handle, long long* key) {
    *key = object->type().key;
    *handle = make_handle(std::move(object));
    return 0;
}

} // namespace

#define PEXALO_TESTCTL extern "C" __attribute__((visibility("default")))

// A managed enumerable of the items of `obj`, read as a list (15), a sequence (16) or an iterable (other).
// 0 with the handle and its type key; -1 with the Python error pending.
PEXALO_TESTCTL int pexalo_testctl_enumerable_from_python(py::PyObj* obj, int kind, void** handle,
                                                         long long* key) {
    return guarded("testctl.enumerable_from_python", -1, [&] {
        return hand_out(std::make_shared<ObjectList>(read_elements(obj, kind)), handle, key);
    });
}

// The managed stream a Stream parameter makes of the Python binary file `file`.
PEXALO_TESTCTL int pexalo_testctl_stream_from_python(py::PyObj* file, void** handle, long long* key) {
    return guarded("testctl.stream_from_python", -1, [&] {
        return hand_out(stream_argument(VariantArg{VariantPyObject, file}), handle, key);
    });
}

// Copies the managed stream `source` into `target` from their current positions, in blocks of `block`
// bytes, as managed code copies streams. The number of bytes copied, or -1 with the error pending.
PEXALO_TESTCTL long long pexalo_testctl_copy_stream(void* source, void* target, int block) {
    return guarded("testctl.copy_stream", -1LL, [&] {
        std::shared_ptr<Stream> from = unwrap<Stream>(source);
        std::shared_ptr<Stream> to = unwrap<Stream>(target);
        std::vector<char> buffer(static_cast<std::size_t>(block > 0 ? block : 1));
        long long total = 0;
        while (std::int32_t n = from->read(buffer.data(), static_cast<std::int32_t>(buffer.size()))) {
            to->write(buffer.data(), n);
            total += n;
        }
        return total;
    });
}

namespace {

// A new managed List of what a typed parameter reads of `obj`.
template <class F>
std::shared_ptr<Object> read_into_list(const generic::ElementType<F>& element, py::PyObj* obj, int kind) {
    VariantArg arg{kind == 3 ? VariantPySequence : VariantPyObject, obj};
    auto parameter = kind == 2 || kind == 3 ? generic::Parameter::Array : generic::Parameter::Enumerable;
    return std::make_shared<generic::TypedCollection<F>>(generic::generic_types(element.name).list_class,
                                                         generic::Shape::List,
                                                         generic::read_elements(arg, element, parameter));
}

std::shared_ptr<Object> read_into_list(const std::string& element, py::PyObj* obj, int kind) {
    namespace e = generic::element;
    if (element == "string")
        return read_into_list(e::strings, obj, kind);
    if (element == "float")
        return read_into_list(e::floats, obj, kind);
    if (element == "double")
        return read_into_list(e::doubles, obj, kind);
    if (element == "object")
        return read_into_list(e::objects, obj, kind);
    if (element == "pointf")
        return read_into_list(e::points, obj, kind);
    if (element == "interpolationcolor")
        return read_into_list(e::interpolation_colors, obj, kind);
    return nullptr;
}

} // namespace

// Reads the Python object `obj` as a typed parameter of element `element` ("string", "float", "double",
// "object", "pointf", "interpolationcolor") receives it: a list (`kind` 2), another sequence (3) or any
// iterable (other kinds), element by element through the typed callbacks. 0 with a new managed List of the
// elements (handle and type key); -1 with a Python error pending; -2 for an element this control does not
// read.
extern "C" __attribute__((visibility("default"))) int
pexalo_testctl_generic_read(const char* element, py::PyObj* obj, int kind, void** handle, long long* key) {
    return guarded("testctl.generic_read", -1, [&] {
        std::shared_ptr<Object> list = read_into_list(element, obj, kind);
        if (!list)
            return -2;
        *key = list->type().key;
        *handle = make_handle(std::move(list));
        return 0;
    });
}
