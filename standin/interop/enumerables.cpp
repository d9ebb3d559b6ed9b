// The support types of disposables, enumerables and enumerators, and the managed list behind them.
#include "standin/interop/enumerables.h"

#include "standin/interop/builtin_support.h"
#include "standin/interop/collection_enumeration.h"
#include "standin/runtime/guarded_entry.h"
#include "standin/runtime/handles.h"
#include "standin/runtime/test_hooks.h"

namespace pexalo::standin::interop {

py::PyObj* element_to_python(const Element& element) {
    if (const auto* text = std::get_if<std::u16string>(&element))
        return py::make_str(*text);
    if (const auto* object = std::get_if<std::shared_ptr<Object>>(&element)) {
        // A wrapper of the object's registered Python type, made by the extension.
        auto write = reinterpret_cast<py::PyObj* (*)(void*, long)>(py::static_table(abi::StaticWrite)[0]);
        long key = static_cast<long>((*object)->type().key);
        py::PyObj* made = write(make_handle(*object), key);
        if (made == nullptr)
            throw PythonErrorPending{};
        return made;
    }
    const py::Ref& object = std::get<py::Ref>(element);
    py::incref(object.get());
    return object.get();
}

const TypeInfo& ObjectList::managed_type() {
    static const TypeInfo& type =
        TypeGraph::instance().define_class("Pexalo.WrpGen.Interop.ObjectEnumerable",
                                           &TypeGraph::instance().object_type(), {&ienumerable_type()});
    return type;
}

const TypeInfo& ObjectList::type() const {
    return managed_type();
}

const TypeInfo& ObjectListEnumerator::type() const {
    static const TypeInfo& type =
        TypeGraph::instance().define_class("Pexalo.WrpGen.Interop.ObjectEnumerable+Enumerator",
                                           &TypeGraph::instance().object_type(), {&ienumerator_type()});
    return type;
}

const Element* ObjectListEnumerator::next() {
    if (m_next >= m_list->elements().size())
        return nullptr;
    return &m_list->elements()[m_next++];
}

namespace {

constexpr const char* kDisposable = "Pexalo.WrpGen.Interop.SiApiDisposable";
constexpr const char* kEnumerable = "Pexalo.WrpGen.Interop.SiApiEnumerable";
constexpr const char* kEnumerator = "Pexalo.WrpGen.Interop.SiApiEnumerator";

int32_t get_enumerator(void* handle, PyObjectOutArg* out) {
    if (out == nullptr)
        throw_null("out");
    // The non-generic collections hand out a snapshot of their elements.
    std::shared_ptr<const ObjectList> collection = collection_snapshot(handle);
    auto enumerator =
        std::make_shared<ObjectListEnumerator>(collection ? collection : unwrap<ObjectList>(handle));
    out->type_key = enumerator->type().key;
    out->handle = make_handle(std::move(enumerator));
    return 0;
}

int32_t create_instance_from_py_iterable(void*) {
    not_supported("Pexalo.WrpGen.Interop.SiApiEnumerable", "CreateInstanceFromPyIterable");
}

int32_t move_next(void* handle, py::PyObj** item) {
    if (item == nullptr)
        throw_null("item");
    const Element* element = unwrap<ObjectListEnumerator>(handle)->next();
    if (element == nullptr)
        return 1;
    *item = element_to_python(*element);
    return 0;
}

// Splits "a,b,c" into texts; the empty argument gives no elements.
std::vector<Element> texts_of(const std::string& arg) {
    std::vector<Element> elements;
    std::size_t start = 0;
    while (!arg.empty() && start <= arg.size()) {
        std::size_t comma = arg.find(',', start);
        std::size_t end = comma == std::string::npos ? arg.size() : comma;
        elements.emplace_back(to_u16(arg.substr(start, end - start)));
        start = end + 1;
    }
    return elements;
}

const EntryPoints::Registrar registrar{[](EntryPoints& e) {
    add_interface_builtins<idisposable_type>(e, kDisposable);
    add_entry<abi::EnumerableGetEnumeratorFn, "SiApiEnumerable.GetEnumerator", &get_enumerator, -1>(
        e, kEnumerable);
    add_entry<abi::EnumerableCreateFromPyIterableFn, "SiApiEnumerable.CreateInstanceFromPyIterable",
              &create_instance_from_py_iterable, -1>(e, kEnumerable);
    add_interface_builtins<ienumerable_type>(e, kEnumerable);
    add_entry<abi::EnumeratorMoveNextFn, "SiApiEnumerator.MoveNext", &move_next, -1>(e, kEnumerator);
    add_interface_builtins<ienumerator_type>(e, kEnumerator);
}};

// "object_list": an ArrayList of the comma-separated texts of the argument.
const TestFactory list_factory{
    "object_list", [](const std::string& arg) { return std::make_shared<ObjectList>(texts_of(arg)); }};

} // namespace

} // namespace pexalo::standin::interop
