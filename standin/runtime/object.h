// The root of every managed object of the stand-in. Behaviour classes derive from it; handles hold them
// through std::shared_ptr, so an object lives while any handle or other object refers to it.
#pragma once

#include "standin/runtime/type_graph.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pexalo::standin {

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    virtual const TypeInfo& type() const = 0;

    // System.Object members. The defaults are those of a managed reference type: identity equality, an
    // identity hash and the full type name as the text form.
    virtual std::u16string to_string() const;
    virtual std::int32_t hash_code() const;
    virtual bool equals(const Object& other) const { return this == &other; }

    // Whether handles to the object are reference handles: those of classes and interfaces, and of values
    // boxed as objects (a boxed enumeration value); the plain objects of value types have value handles.
    virtual bool by_reference() const;

    // IDisposable, for the types that implement it. After dispose() every member but dispose() itself
    // refuses with ObjectDisposedException (the marshalling layer checks it), and so do the members of
    // every object whose disposal follows this one's (disposal_root()).
    virtual void dispose() { m_disposed = true; }
    virtual bool disposed() const {
        if (m_disposed || m_dispose_due)
            return true;
        const Object* root = disposal_root();
        return root != nullptr && root->disposed();
    }
    // The object whose disposal this one shares, or null: a list, a walk or a style taken from a node
    // follows that node, so it refuses its members once the node's document is disposed, as the node
    // does, whatever it read before.
    virtual const Object* disposal_root() const { return nullptr; }
    // What every request to dispose goes through. A member that runs Python may be asked, from there, to
    // dispose the very object it works on (or one it uses): while any call in progress uses the object
    // (see CallScope), it only counts as disposed at once, and dispose() runs when the last such call
    // ends, so that no member finds its state gone when Python returns.
    void dispose_when_unused();
    // Whether the object is a part that others hold as well (a node of a tree, a value or list of an
    // element): it has nothing to release, so disposing it through a handle ends that handle alone, and
    // whoever else holds the part, the element's next read among them, goes on using it.
    virtual bool disposes_by_handle() const { return false; }
    // The objects whose disposal was asked for while in use and has not run yet.
    static std::size_t disposals_due() { return s_disposals_due.load(std::memory_order_relaxed); }

    // What a handle to this object must keep alive besides the object itself (for a node, its document),
    // so that owners further up never need a pointer down to their parts.
    virtual std::shared_ptr<Object> keepalive() const { return nullptr; }
    // What a handle does about that as it is made: by default it holds keepalive() for its life. An object
    // that keeps what it needs by a count of its own instead (a node pins itself, which costs no
    // allocation) does so here and gives null; handle_freed() undoes it once the handle is freed and no
    // call uses the object any more.
    virtual std::shared_ptr<Object> handle_made() const { return keepalive(); }
    virtual void handle_freed() const {}

protected:
    Object() = default;

private:
    friend class CallScope;
    friend void free_handle(void* handle);
    bool m_disposed = false;
    bool m_dispose_due = false; // asked for while in use; counted in s_disposals_due
    bool m_kept = false;        // its last handle went while in use, and a call's scope owns it
    // The calls in progress that use the object, on any thread. Entry points run with the interpreter
    // lock held, and only they change it.
    std::uint32_t m_uses = 0;
    static std::atomic<std::size_t> s_disposals_due;
};

// An object of a fixed type and no behaviour of its own: what the test controls hand out, and a base for
// simple behaviour classes.
class PlainObject : public Object {
public:
    explicit PlainObject(const TypeInfo& type) : m_type(type) {}
    const TypeInfo& type() const override { return m_type; }

private:
    const TypeInfo& m_type;
};

// Whether the object that `owner` names, while it lives, is disposed: for objects that follow the disposal
// of one they know only weakly (the parts of a style sheet its element, a window its document).
template <class T> bool disposed_with(const std::weak_ptr<T>& owner) {
    std::shared_ptr<T> object = owner.lock();
    return object && object->disposed();
}

std::u16string to_u16(std::string_view utf8);
// The text as valid UTF-8, decoded as the Encoding standard decodes UTF-8: each maximal part of a sequence
// that can't be completed (a stray byte, a sequence cut short, a form that would be overlong, a surrogate
// or beyond U+10FFFF) becomes one U+FFFD.
std::string valid_utf8(std::string_view bytes);
// Appends one code point as UTF-16 (a surrogate pair above the basic plane).
void append_utf16(std::u16string& out, char32_t cp);
std::string to_utf8(const std::u16string& text);

} // namespace pexalo::standin
