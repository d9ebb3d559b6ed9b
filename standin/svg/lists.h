// The SVG value lists. A list is free (made by a constructor) or reflects an attribute through its source:
// it parses the attribute once per change of its text (not per item access) and writes it when an item
// changes, deferred while items are added one by one. The items are value objects that stay live while
// they are in the list, whoever holds the list, and keep their value when they leave it.
#pragma once

#include "bridge/abi/generic_tables.h"
#include "standin/interop/generic/collections.h"
#include "standin/svg/deferred.h"
#include "standin/svg/objects.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pexalo::standin::svg {

// The attribute behind a list.
template <class T> class ListSource {
public:
    virtual ~ListSource() = default;
    // Changes whenever the attribute's text changed.
    virtual std::uint64_t version() const = 0;
    virtual std::vector<T> read() const = 0;
    virtual void write(const std::vector<T>& values) = 0;
    virtual LengthContext context() const { return {}; }
    // Whose disposal the list follows: the element of the attribute.
    virtual const Object* disposal_root() const { return nullptr; }
    // Refuses, before the list changes, an edit that the write of its values would refuse later.
    virtual void check_writable() const {}
    // Refuses an item that the attribute's text can't hold as one item, so that the list and the attribute
    // keep the same items.
    virtual void check_item(const T&) const {}
    // Whether a listener would record a change of the attribute now.
    virtual bool observed() const { return false; }
    // Whether text that starts with this value reads back whole. Path data that does not start with a
    // moveto is in error from its start and reads as no segments, so a list whose edit leaves it so
    // writes at once and reads its text again, and every reader sees the same.
    virtual bool can_lead(const T&) const { return true; }
};

// The status of the item slots.
constexpr std::int32_t kItemOk = 0, kItemOutOfRange = 2;

[[noreturn]] void refuse_index(std::uint64_t index, std::size_t size);

class ValueListBase : public Object,
                      public ItemOwner,
                      public DeferredWriter,
                      public generic::TypedSource<abi::generic::HandleForm> {
public:
    // The holder that has this list, which a handle to the list or to one of its items keeps alive.
    void held_by(const std::shared_ptr<Object>& holder) { m_holder = holder; }
    std::shared_ptr<Object> keepalive() const override { return m_holder.lock(); }
    bool disposes_by_handle() const override { return true; }
    std::shared_ptr<Object> keeper() const override {
        std::shared_ptr<Object> holder = m_holder.lock();
        return holder ? holder : std::const_pointer_cast<Object>(shared_from_this());
    }

private:
    std::weak_ptr<Object> m_holder;
};

template <class T> class ValueList : public ValueListBase {
public:
    using Item = ValueObject<T>;

    explicit ValueList(const TypeInfo& type) : m_type(type) {}
    ValueList(const TypeInfo& type, std::shared_ptr<ListSource<T>> source, bool read_only)
        : m_type(type), m_source(std::move(source)), m_read_only(read_only) {}

    const TypeInfo& type() const override { return m_type; }
    const Object* disposal_root() const override { return m_source ? m_source->disposal_root() : nullptr; }
    bool list_disposed() const override { return disposed(); }
    bool read_only() const { return m_read_only; }

    std::size_t size() const {
        sync();
        return m_items.size();
    }
    std::vector<T> values() const {
        sync();
        std::vector<T> out;
        out.reserve(m_items.size());
        for (const auto& item : m_items)
            out.push_back(item->held());
        return out;
    }
    std::shared_ptr<Item> get(std::uint64_t index) const {
        sync();
        if (index >= m_items.size())
            refuse_index(index, m_items.size());
        return m_items[index];
    }
    void clear() {
        writable();
        release_all();
        m_items.clear();
        commit();
    }
    std::shared_ptr<Item> initialize(const std::shared_ptr<Item>& item) {
        required(item);
        writable();
        std::shared_ptr<Item> entry = take(item);
        release_all();
        m_items.assign(1, entry);
        commit();
        return entry;
    }
    // An item of this list moves: the index is where it was before it left.
    std::shared_ptr<Item> insert_before(const std::shared_ptr<Item>& item, std::uint64_t index) {
        required(item);
        writable();
        if (index > m_items.size())
            index = m_items.size();
        std::size_t from = position(item);
        std::shared_ptr<Item> entry = take(item);
        if (from < index)
            --index;
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), entry);
        commit();
        return entry;
    }
    std::shared_ptr<Item> replace(const std::shared_ptr<Item>& item, std::uint64_t index) {
        required(item);
        writable();
        if (index >= m_items.size())
            refuse_index(index, m_items.size());
        std::size_t from = position(item);
        if (from == index)
            return item; // an item in its own place
        std::shared_ptr<Item> entry = take(item);
        if (from < index)
            --index;
        m_items[index]->release();
        m_items[index] = entry;
        commit();
        return entry;
    }
    std::shared_ptr<Item> remove(std::uint64_t index) {
        writable();
        if (index >= m_items.size())
            refuse_index(index, m_items.size());
        std::shared_ptr<Item> item = m_items[index];
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
        item->release();
        commit();
        return item;
    }
    std::shared_ptr<Item> append(const std::shared_ptr<Item>& item) {
        required(item);
        writable();
        std::shared_ptr<Item> entry = take(item);
        m_items.push_back(entry);
        commit();
        return entry;
    }
    // A free list of these values.
    static std::shared_ptr<ValueList> make(const TypeInfo& type, const std::vector<T>& values) {
        auto list = std::make_shared<ValueList>(type);
        list->fill(values);
        return list;
    }
    // Replaces the whole list with new items of these values.
    void assign(const std::vector<T>& values) {
        writable();
        release_all();
        m_items.clear();
        fill(values);
        commit();
    }

    // ItemOwner
    void sync() const override {
        if (!m_source || is_pending(this))
            return;
        flush_deferred();
        std::uint64_t version = m_source->version();
        if (m_synced && version == m_seen)
            return;
        std::vector<T> values = m_source->read();
        if (m_read_only) {
            const_cast<ValueList*>(this)->follow(values);
        } else {
            release_all();
            m_items.clear();
            const_cast<ValueList*>(this)->fill(values);
        }
        m_seen = m_source->version();
        m_synced = true;
    }
    void item_changed() override { write_back(); }
    void check_writable() const override {
        if (m_source)
            m_source->check_writable();
    }
    bool let_go(const Object& item) override {
        if (m_read_only)
            return false;
        writable();
        for (auto it = m_items.begin(); it != m_items.end(); ++it) {
            if (it->get() != &item)
                continue;
            (*it)->release();
            m_items.erase(it);
            commit();
            return true;
        }
        return false;
    }
    LengthContext context() const override { return m_source ? m_source->context() : LengthContext{}; }

    // DeferredWriter
    void flush_pending() noexcept override {
        if (!m_source)
            return;
        try {
            std::vector<T> out;
            out.reserve(m_items.size());
            for (const auto& item : m_items)
                out.push_back(item->held());
            m_source->write(out);
            m_seen = m_source->version();
            m_synced = true;
        } catch (...) {
            // Nothing to report to: the attribute keeps its earlier text and the list is read again.
            m_synced = false;
        }
    }

    // TypedSource: a walk goes on through edits of the items, not through changes of which items there are.
    std::size_t source_size() const override { return size(); }
    std::shared_ptr<Object> source_element(std::size_t index) const override { return m_items.at(index); }
    std::uint64_t source_version() const override {
        sync();
        return m_members;
    }
    bool reads_pending_writes() const override { return true; }

private:
    void writable() {
        if (m_read_only)
            refuse_read_only();
        check_writable();
        sync();
    }
    void fill(const std::vector<T>& values) {
        m_items.reserve(m_items.size() + values.size());
        for (const T& v : values)
            m_items.push_back(new_item(v));
        ++m_members;
    }
    // A read-only list (an animated value) follows its attribute in place: its items show the values at
    // their positions. An item whose position is gone, or now holds another kind of value, leaves it.
    void follow(const std::vector<T>& values) {
        bool same_members = values.size() == m_items.size();
        for (std::size_t i = 0; i < values.size() && i < m_items.size(); ++i) {
            if (&type_of_value(values[i]) == &m_items[i]->type()) {
                m_items[i]->hold(values[i]);
                continue;
            }
            m_items[i]->release();
            m_items[i] = new_item(values[i]);
            same_members = false;
        }
        for (std::size_t i = values.size(); i < m_items.size(); ++i)
            m_items[i]->release();
        m_items.resize(std::min(m_items.size(), values.size()));
        for (std::size_t i = m_items.size(); i < values.size(); ++i)
            m_items.push_back(new_item(values[i]));
        if (!same_members)
            ++m_members;
    }
    std::shared_ptr<Item> new_item(const T& value) {
        auto item = std::make_shared<Item>(type_of_value(value), value);
        item->adopt(weak_self(), m_read_only);
        return item;
    }
    std::weak_ptr<ItemOwner> weak_self() const {
        auto self = std::const_pointer_cast<Object>(shared_from_this());
        return std::static_pointer_cast<ValueList>(self);
    }
    // The item argument is looked at before the list: a null item is refused whatever the list or index.
    static void required(const std::shared_ptr<Item>& item) {
        if (!item)
            throw_null("newItem");
    }
    // The entry that goes into the list for `item`: the object itself when it is free or leaves the list it
    // is in, else (a value of an attribute, an item of an animated list) a copy. One of this list leaves it
    // here, with no commit of its own: a move is one edit, and what stands between is never written or read
    // back (a path that would start with no moveto there reads as no segments, and the list would lose them).
    std::shared_ptr<Item> take(const std::shared_ptr<Item>& item) {
        if (const std::size_t from = position(item); from < m_items.size()) {
            m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(from));
            return item;
        }
        std::shared_ptr<Item> entry = item;
        if (!item->is_free() && !item->leave_list())
            entry = std::make_shared<Item>(item->type(), item->get());
        entry->adopt(weak_self(), false);
        return entry;
    }
    // Where `item` stands in this list; past the end when it is not in it.
    std::size_t position(const std::shared_ptr<Item>& item) const {
        if (!item->in_list(this))
            return std::size_t(-1);
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i] == item)
                return i;
        return std::size_t(-1);
    }
    void release_all() const {
        for (const auto& item : m_items)
            item->release();
    }
    // After a change of which items there are.
    void commit() {
        ++m_members;
        write_back();
        if (m_source && !m_items.empty() && !m_source->can_lead(m_items[0]->held())) {
            flush_deferred();
            m_synced = false; // the text holds none of the items: read it again
            sync();
        }
    }
    // Written when something may look at the attribute, or at once while a listener would record each
    // change, as the standard has one record an edit.
    void write_back() {
        if (!m_source)
            return;
        defer_write(std::static_pointer_cast<ValueList>(shared_from_this()));
        if (m_source->observed())
            flush_deferred();
    }

    const TypeInfo& m_type;
    std::shared_ptr<ListSource<T>> m_source;
    bool m_read_only = false;
    mutable std::vector<std::shared_ptr<Item>> m_items;
    mutable std::uint64_t m_seen = 0;
    mutable bool m_synced = false;
    mutable std::uint64_t m_members = 0; // counts changes of which items there are
};

using LengthList = ValueList<Length>;
using NumberList = ValueList<float>;
using PointList = ValueList<Point>;
using TransformList = ValueList<Transform>;
using PathSegList = ValueList<PathSeg>;

const TypeInfo& length_list_type();
const TypeInfo& number_list_type();
const TypeInfo& point_list_type();
const TypeInfo& transform_list_type();
const TypeInfo& path_seg_list_type();
const TypeInfo& string_list_type();

// SVGStringList: texts, no item objects.
class StringList : public Object, public generic::TypedSource<abi::generic::StringForm> {
public:
    explicit StringList(std::vector<std::string> items = {}) : m_items(std::move(items)) {}
    StringList(std::shared_ptr<ListSource<std::string>> source, bool read_only)
        : m_source(std::move(source)), m_read_only(read_only) {}
    const TypeInfo& type() const override { return string_list_type(); }
    bool disposes_by_handle() const override { return true; }
    const Object* disposal_root() const override { return m_source ? m_source->disposal_root() : nullptr; }

    std::size_t size() const;
    const std::string& get(std::uint64_t index) const;
    void clear();
    std::string initialize(std::string item);
    std::string insert_before(std::string item, std::uint64_t index);
    std::string replace(std::string item, std::uint64_t index);
    std::string remove(std::uint64_t index);
    std::string append(std::string item);
    const std::vector<std::string>& items() const {
        sync();
        return m_items;
    }

    std::size_t source_size() const override { return size(); }
    std::optional<std::u16string> source_element(std::size_t index) const override;
    std::uint64_t source_version() const override {
        sync();
        return m_version;
    }

private:
    void sync() const;
    void writable();
    void check_item(const std::string& item) const;
    void commit();

    std::shared_ptr<ListSource<std::string>> m_source;
    bool m_read_only = false;
    mutable std::vector<std::string> m_items;
    mutable std::uint64_t m_seen = 0;
    mutable bool m_synced = false;
    mutable std::uint64_t m_version = 0;
};

} // namespace pexalo::standin::svg
