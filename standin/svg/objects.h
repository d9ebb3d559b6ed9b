// The managed objects of the SVG value types. A value object holds its value itself (made by a factory, or
// taken out of a list), reads and writes it through a cell (the base or animated value of an attribute,
// the matrix of a transform), or is an item of a list, which writes the list's attribute when it changes.
#pragma once

#include "standin/runtime/errors.h"
#include "standin/runtime/object.h"
#include "standin/svg/dom_errors.h"
#include "standin/svg/values.h"

#include <memory>

namespace pexalo::standin::svg {

// Where a value lives when it is not held by its object.
template <class T> class Cell {
public:
    virtual ~Cell() = default;
    virtual T read() const = 0;
    virtual void write(const T& value) = 0;
    virtual LengthContext context() const { return {}; }
    // What a handle to a value over this cell must keep alive besides the value (Object::keepalive): the
    // holder that has the value, so that the holder hands out the same value object while any is held.
    virtual std::shared_ptr<Object> keepalive() const { return m_holder.lock(); }
    void held_by(const std::shared_ptr<Object>& holder) { m_holder = holder; }
    // Whose disposal a value over this cell follows (Object::disposal_root): the element of the attribute.
    virtual const Object* disposal_root() const { return nullptr; }

private:
    std::weak_ptr<Object> m_holder;
};

// What a list does for its items.
class ItemOwner {
public:
    virtual ~ItemOwner() = default;
    // Brings the list in step with its attribute; items that the attribute no longer holds are let go.
    virtual void sync() const = 0;
    // One of the items was changed through its own object.
    virtual void item_changed() = 0;
    virtual LengthContext context() const = 0;
    // What a handle to an item keeps alive, so that the item stays in its list whoever holds what: the list,
    // or the holder that has it.
    virtual std::shared_ptr<Object> keeper() const = 0;
    // Whether the list is disposed, which its items follow while they are in it.
    virtual bool list_disposed() const = 0;
    // Refuses a change of the list or of one of its items where the attribute it writes can't be edited.
    virtual void check_writable() const = 0;
    // Takes `item`, one of its items, out of the list, as the list that it goes into asks: an item moves
    // from list to list. False when the list can't be changed (an animated value); then a copy goes.
    virtual bool let_go(const Object& item) = 0;
};

template <class T> class ValueObject : public Object {
public:
    ValueObject(const TypeInfo& type, T value, bool read_only = false)
        : m_type(&type), m_value(std::move(value)), m_read_only(read_only) {}
    ValueObject(const TypeInfo& type, std::shared_ptr<Cell<T>> cell, bool read_only)
        : m_type(&type), m_cell(std::move(cell)), m_read_only(read_only) {}

    const TypeInfo& type() const override { return *m_type; }
    bool disposes_by_handle() const override { return true; }
    std::shared_ptr<Object> keepalive() const override {
        if (m_cell)
            return m_cell->keepalive();
        std::shared_ptr<ItemOwner> owner = m_owner.lock();
        return owner ? owner->keeper() : nullptr;
    }
    // An item moves from list to list, so its handles keep whichever list it is in: while it has any, it
    // holds that list itself.
    std::shared_ptr<Object> handle_made() const override {
        if (m_cell)
            return m_cell->keepalive();
        if (m_handles++ == 0)
            m_pin = keepalive();
        return nullptr;
    }
    void handle_freed() const override {
        if (!m_cell && m_handles > 0 && --m_handles == 0)
            m_pin.reset();
    }

    // A value over an attribute, and an item while it is in a list over one, follow the disposal of the
    // element, and so of its document; a value held by itself follows nothing.
    const Object* disposal_root() const override { return m_cell ? m_cell->disposal_root() : nullptr; }
    bool disposed() const override {
        if (Object::disposed())
            return true;
        std::shared_ptr<ItemOwner> owner = m_owner.lock();
        return owner && owner->list_disposed();
    }

    T get() const {
        if (m_cell)
            return m_cell->read();
        if (std::shared_ptr<ItemOwner> owner = m_owner.lock())
            owner->sync();
        return m_value;
    }

    // A read-only value refuses a change before anything looks at the new value.
    void writable() const {
        if (m_read_only)
            refuse_read_only();
        if (std::shared_ptr<ItemOwner> owner = m_owner.lock())
            owner->check_writable();
    }
    void set(const T& value) {
        writable();
        if (m_cell) {
            m_cell->write(value);
            return;
        }
        std::shared_ptr<ItemOwner> owner = m_owner.lock();
        if (owner)
            owner->sync(); // may let this item go
        m_value = value;
        if (owner && m_owner.lock() == owner)
            owner->item_changed();
    }

    bool read_only() const { return m_read_only; }
    LengthContext context() const {
        if (m_cell)
            return m_cell->context();
        if (std::shared_ptr<ItemOwner> owner = m_owner.lock())
            return owner->context();
        return {};
    }

    // List membership. An object that is held by itself and belongs to no list is free to be put in one.
    bool is_free() const { return !m_cell && !m_read_only && m_owner.expired(); }
    // Leaves the list it is in for another one; false when it is in none or its list keeps it.
    bool leave_list() {
        std::shared_ptr<ItemOwner> owner = m_owner.lock();
        return !m_cell && owner && owner->let_go(*this);
    }
    bool in_list(const ItemOwner* list) const { return !m_owner.expired() && m_owner.lock().get() == list; }
    void adopt(std::weak_ptr<ItemOwner> owner, bool read_only) {
        m_owner = std::move(owner);
        m_read_only = read_only;
        if (m_handles > 0) {
            std::shared_ptr<Object> left = std::move(m_pin); // the list it came from may go with it
            m_pin = keepalive();
        }
    }
    // Leaves the list keeping the value it had there.
    void release() {
        m_owner.reset();
        m_read_only = false;
    }
    const T& held() const { return m_value; }
    void hold(const T& value) { m_value = value; }

private:
    const TypeInfo* m_type;
    T m_value{};
    std::shared_ptr<Cell<T>> m_cell;
    std::weak_ptr<ItemOwner> m_owner;
    bool m_read_only = false;
    mutable std::size_t m_handles = 0;     // the handles to an object held by itself or by a list
    mutable std::shared_ptr<Object> m_pin; // while there are any, the list it is in
};

using LengthObject = ValueObject<Length>;
using AngleObject = ValueObject<Angle>;
using NumberObject = ValueObject<float>;
using PointObject = ValueObject<Point>;
using RectObject = ValueObject<Rect>;
using MatrixObject = ValueObject<Matrix>;
using TransformObject = ValueObject<Transform>;
using AspectRatioObject = ValueObject<AspectRatio>;
using PathSegObject = ValueObject<PathSeg>;

// The managed type of each value (and of each kind of path segment).
const TypeInfo& length_type();
const TypeInfo& angle_type();
const TypeInfo& number_type();
const TypeInfo& point_type();
const TypeInfo& rect_type();
const TypeInfo& matrix_type();
const TypeInfo& transform_type();
const TypeInfo& aspect_ratio_type();
const TypeInfo& path_seg_type(std::uint16_t seg_type);
template <class T> const TypeInfo& type_of_value(const T& value);

// A new free value object.
template <class T> std::shared_ptr<ValueObject<T>> make_value(const T& value) {
    return std::make_shared<ValueObject<T>>(type_of_value(value), value);
}
// A new value object that refuses every change, as the values the standard marks read only.
template <class T> std::shared_ptr<ValueObject<T>> make_read_only_value(const T& value) {
    return std::make_shared<ValueObject<T>>(type_of_value(value), value, true);
}

// The matrix of a transform, live: changing it makes the transform a matrix transform.
std::shared_ptr<MatrixObject> transform_matrix(std::shared_ptr<TransformObject> transform);

} // namespace pexalo::standin::svg
