// The managed list behind the support types of enumerables and enumerators.
#include "standin/interop/enumerables.h"

#include "standin/interop/builtin_support.h"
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

// "object_list": an ArrayList of the comma-separated texts of the argument.
const TestFactory list_factory{
    "object_list", [](const std::string& arg) { return std::make_shared<ObjectList>(texts_of(arg)); }};

} // namespace

} // namespace pexalo::standin::interop
