// Managed enumerables and enumerators: a list of managed values whose enumerator hands each element to
// Python as a new object. Elements are texts or Python objects that managed code keeps.
#pragma once

#include "standin/runtime/object.h"
#include "standin/runtime/python.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace pexalo::standin::interop {

// One element: a managed string, a managed object, or a Python object held by managed code.
using Element = std::variant<std::u16string, std::shared_ptr<Object>, py::Ref>;

// A new Python object for the element (a new reference).
py::PyObj* element_to_python(const Element& element);

// A read-only collection of elements: System.Collections.IEnumerable.
class ObjectList : public Object {
public:
    explicit ObjectList(std::vector<Element> elements) : m_elements(std::move(elements)) {}
    const TypeInfo& type() const override;
    const std::vector<Element>& elements() const { return m_elements; }

    static const TypeInfo& managed_type();

private:
    std::vector<Element> m_elements;
};

// A managed object that is enumerable without being a collection (a dictionary, say): the elements are
// taken when an enumeration starts, so changing the object meanwhile leaves the enumeration alone.
class Enumerable {
public:
    virtual ~Enumerable() = default;
    virtual std::vector<Element> enumerate() const = 0;
};

// The enumerator of an ObjectList; it keeps the list alive.
class ObjectListEnumerator : public Object {
public:
    explicit ObjectListEnumerator(std::shared_ptr<const ObjectList> list) : m_list(std::move(list)) {}
    const TypeInfo& type() const override;
    // The next element, or null at the end.
    const Element* next();

private:
    std::shared_ptr<const ObjectList> m_list;
    std::size_t m_next = 0;
};

} // namespace pexalo::standin::interop
