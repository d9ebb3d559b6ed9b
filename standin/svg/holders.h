// The animated value holders: the base value and the animated value of one attribute. Animations don't
// run here, so the animated value is the base value, read-only.
#pragma once

#include "standin/svg/lists.h"
#include "standin/svg/objects.h"

#include <memory>

namespace pexalo::standin::svg {

// A holder of a value class (length, angle, rectangle, aspect ratio). The base and animated value objects
// are made once, so that every read hands out the same live object.
template <class T> class AnimatedValue : public Object {
public:
    AnimatedValue(const TypeInfo& type, std::shared_ptr<Cell<T>> cell, const TypeInfo& value_type)
        : m_type(type), m_base(std::make_shared<ValueObject<T>>(value_type, cell, false)),
          m_anim(std::make_shared<ValueObject<T>>(value_type, cell, true)) {}
    const TypeInfo& type() const override { return m_type; }
    bool disposes_by_handle() const override { return true; }
    const Object* disposal_root() const override { return m_base->disposal_root(); }
    std::shared_ptr<ValueObject<T>> base() const { return m_base; }
    std::shared_ptr<ValueObject<T>> anim() const { return m_anim; }
    void set_base(const std::shared_ptr<ValueObject<T>>& value) {
        if (!value)
            throw_null("value");
        m_base->set(value->get());
    }

private:
    const TypeInfo& m_type;
    std::shared_ptr<ValueObject<T>> m_base, m_anim;
};

// A holder of a plain value (bool, enumeration code, integer, number, text).
template <class T> class AnimatedPlain : public Object {
public:
    AnimatedPlain(const TypeInfo& type, std::shared_ptr<Cell<T>> cell)
        : m_type(type), m_cell(std::move(cell)) {}
    const TypeInfo& type() const override { return m_type; }
    bool disposes_by_handle() const override { return true; }
    const Object* disposal_root() const override { return m_cell->disposal_root(); }
    T base() const { return m_cell->read(); }
    T anim() const { return m_cell->read(); }
    void set_base(const T& value) { m_cell->write(value); }

private:
    const TypeInfo& m_type;
    std::shared_ptr<Cell<T>> m_cell;
};

// A holder of a list: the base list and a read-only animated list over the same attribute.
template <class List> class AnimatedList : public Object {
public:
    AnimatedList(const TypeInfo& type, std::shared_ptr<List> base, std::shared_ptr<List> anim)
        : m_type(type), m_base(std::move(base)), m_anim(std::move(anim)) {}
    const TypeInfo& type() const override { return m_type; }
    bool disposes_by_handle() const override { return true; }
    const Object* disposal_root() const override { return m_base->disposal_root(); }
    std::shared_ptr<List> base() const { return m_base; }
    std::shared_ptr<List> anim() const { return m_anim; }
    void set_base(const std::shared_ptr<List>& list) {
        if (!list)
            throw_null("value");
        m_base->assign(list->values());
    }

private:
    const TypeInfo& m_type;
    std::shared_ptr<List> m_base, m_anim;
};

} // namespace pexalo::standin::svg
