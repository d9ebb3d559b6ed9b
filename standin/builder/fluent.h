// The call shapes every builder entry point shares. A setter changes the builder it is called on and
// hands back a new handle to that same builder; it first works out everything that can fail, so a
// refused call leaves the builder as it was.
#pragma once

#include "standin/builder/text.h"
#include "standin/runtime/handles.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/pyvalue.h"

#include <memory>
#include <string>
#include <vector>

namespace pexalo::standin::builder {

// A value builder whose value is a list of parts in the order added, joined by one separator. `Kind`
// names the managed type (`static const TypeInfo& type()`) and the separator (`separator`); each builder
// is a type of its own, so a handle of one is never taken for another.
template <class Kind> class ListBuilder : public Object {
public:
    const TypeInfo& type() const override { return Kind::type(); }
    void add(std::string part) { m_parts.push_back(std::move(part)); }
    std::string text() const { return join(m_parts, Kind::separator); }

private:
    std::vector<std::string> m_parts;
};

// Adds the part that `make()` writes; a part that can't be written leaves the list as it was.
template <class B, class Make> ClrHandle add_part(ClrHandle self, Make&& make);

template <class B> ClrHandle construct() {
    return make_handle(std::make_shared<B>());
}

// `change(builder)` is the whole effect of the setter.
template <class B, class Change> ClrHandle fluent(ClrHandle self, Change&& change) {
    std::shared_ptr<B> builder = unwrap<B>(self);
    change(*builder);
    return make_handle(std::move(builder));
}

template <class B, class Make> ClrHandle add_part(ClrHandle self, Make&& make) {
    return fluent<B>(self, [&](B& b) { b.add(make()); });
}

// Build() of a value builder: the value text as a Python str.
template <class B> py::PyObj* build_text(ClrHandle self) {
    return py::make_str(unwrap<B>(self)->text());
}

} // namespace pexalo::standin::builder
