#include "standin/interop/collection_values.h"

#include "bridge/abi/builtin_tables.h"
#include "bridge/abi/value_tables.h"
#include "standin/interop/collection_objects.h"
#include "standin/runtime/errors.h"
#include "standin/runtime/handles.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace pexalo::standin {
namespace {

template <class Table> const Table& table(abi::StaticTable which) {
    return *reinterpret_cast<const Table*>(py::static_table(which));
}
const abi::PyReadCallbacks& reader() { return table<abi::PyReadCallbacks>(abi::StaticRead); }
const abi::PyWriteCallbacks& writer() { return table<abi::PyWriteCallbacks>(abi::StaticWrite); }
const abi::PyObjectListCallbacks& olist() { return table<abi::PyObjectListCallbacks>(abi::StaticOlist); }

// A callback result that tells failure: the Python error it left is what the caller sees.
void check(bool ok) {
    if (!ok)
        throw PythonErrorPending{};
}
py::PyObj* checked(py::PyObj* obj) {
    check(obj != nullptr);
    return obj;
}

struct TypeNames {
    const TypeInfo* by_kind[12];
};

const TypeInfo& type_of_kind(BoxKind kind) {
    static const TypeNames names = [] {
        TypeGraph& g = TypeGraph::instance();
        const TypeInfo* str = &g.define_class("System.String", &g.object_type());
        const TypeInfo* bytes = &g.define_class("System.Byte[]", &g.object_type());
        return TypeNames{{&g.define_value("System.Boolean"), &g.define_value("System.Int32"),
                          &g.define_value("System.Int64"), &g.define_value("System.UInt64"),
                          &g.define_value("System.Double"), str, bytes, &g.define_value("System.Decimal"),
                          &g.define_value("System.DateTime"), &g.define_value("System.DateTimeOffset"),
                          &g.define_value("System.TimeSpan"), &g.define_value("System.Guid")}};
    }();
    return *names.by_kind[static_cast<int>(kind)];
}

std::u16string read_text(py::PyObj* obj) {
    PyStringArg arg{};
    check(reader().read_string(obj, &arg) != 0);
    std::u16string out;
    if (arg.length <= 0)
        return out;
    for (std::int32_t i = 0; i < arg.length; ++i) {
        char32_t cp = arg.width == 1   ? static_cast<const std::uint8_t*>(arg.data)[i]
                      : arg.width == 2 ? static_cast<const char16_t*>(arg.data)[i]
                                       : static_cast<const char32_t*>(arg.data)[i];
        append_utf16(out, cp);
    }
    return out;
}

std::vector<std::uint8_t> read_bytes(py::PyObj* obj) {
    const auto& buffers = table<abi::PyBufferCallbacks>(abi::StaticBuffer);
    std::vector<std::uint8_t> record(static_cast<std::size_t>(buffers.sizeof_buffer()));
    buffers.create_buffer(record.data());
    PyBytesArg view{};
    int ok = buffers.read_buffer_view(obj, record.data(), &view);
    std::vector<std::uint8_t> out;
    if (ok && view.length > 0)
        out.assign(static_cast<const std::uint8_t*>(view.data), static_cast<const std::uint8_t*>(view.data) + view.length);
    buffers.release_buffer(record.data());
    check(ok != 0);
    return out;
}

// A Python list or tuple handed over as an object: a managed array list or array of its items.
ManagedValue read_python_collection(py::PyObj* obj, bool tuple) {
    const auto& ucol = table<abi::PyUntypedCollectionCallbacks>(abi::StaticUcol);
    std::int32_t length = tuple ? ucol.sequence_length(obj) : ucol.list_length(obj);
    check(length >= 0);
    const CollectionTypes& t = collection_types();
    auto result = std::make_shared<ManagedCollection>(tuple ? t.object_array : t.array_list,
                                               tuple ? ManagedCollection::Shape::FixedSize : ManagedCollection::Shape::Growable);
    for (std::int32_t i = 0; i < length; ++i) {
        VariantArg item{};
        std::int32_t status = tuple ? table<abi::PyObjectSequenceCallbacks>(abi::StaticOseq).get_item(obj, i, &item)
                                    : olist().get_item(obj, i, &item);
        check(status == 0);
        // The container keeps the item alive while it is read.
        result->items.push_back(read_element(item));
    }
    return result;
}

template <class Fill> ManagedValue boxed(BoxKind kind, Fill fill) {
    auto value = std::make_shared<BoxedValue>(kind);
    fill(*value);
    return value;
}

double as_real(const BoxedValue& v) {
    switch (v.kind) {
    case BoxKind::Double:
        return v.real;
    case BoxKind::UInt64:
        return static_cast<double>(static_cast<std::uint64_t>(v.integer));
    default:
        return static_cast<double>(v.integer);
    }
}

bool is_number(BoxKind kind) {
    return kind == BoxKind::Int32 || kind == BoxKind::Int64 || kind == BoxKind::UInt64 || kind == BoxKind::Double;
}

std::int64_t ticks_of(const BoxedValue& v) {
    if (v.kind == BoxKind::DateTime)
        return v.words[0] & static_cast<std::int64_t>(ClrDateTimeTicksMask);
    if (v.kind == BoxKind::DateTimeOffset)
        return v.words[0] - v.words[1]; // ordered by the UTC instant
    return v.integer;
}

} // namespace

const TypeInfo& BoxedValue::type() const { return type_of_kind(kind); }

std::u16string BoxedValue::to_string() const {
    switch (kind) {
    case BoxKind::Bool:
        return integer ? u"True" : u"False";
    case BoxKind::Int32:
    case BoxKind::Int64:
        return to_u16(std::to_string(integer));
    case BoxKind::UInt64:
        return to_u16(std::to_string(static_cast<std::uint64_t>(integer)));
    case BoxKind::String:
        return text;
    default:
        return Object::to_string();
    }
}

std::int32_t BoxedValue::hash_code() const {
    std::size_t h = std::hash<std::int64_t>{}(integer) ^ std::hash<std::u16string>{}(text) ^
                    (std::hash<double>{}(real) << 1);
    return static_cast<std::int32_t>(h);
}

bool BoxedValue::equals(const Object& other) const {
    auto* o = dynamic_cast<const BoxedValue*>(&other);
    if (o == nullptr || o->kind != kind)
        return false;
    switch (kind) {
    case BoxKind::Double:
        return real == o->real || (std::isnan(real) && std::isnan(o->real));
    case BoxKind::String:
        return text == o->text;
    case BoxKind::Bytes:
        return this == o; // arrays compare by identity
    case BoxKind::Guid:
        return bytes == o->bytes;
    case BoxKind::Decimal:
        return decimal == o->decimal;
    case BoxKind::DateTime:
    case BoxKind::DateTimeOffset:
        return ticks_of(*this) == ticks_of(*o);
    default:
        return integer == o->integer;
    }
}

ManagedValue box_int(std::int64_t value) {
    bool small = value >= INT32_MIN && value <= INT32_MAX;
    return boxed(small ? BoxKind::Int32 : BoxKind::Int64, [&](BoxedValue& v) { v.integer = value; });
}

ManagedValue box_string(std::u16string text) {
    return boxed(BoxKind::String, [&](BoxedValue& v) { v.text = std::move(text); });
}

bool elements_equal(const ManagedValue& a, const ManagedValue& b) {
    if (!a || !b)
        return !a && !b;
    return a.get() == b.get() || a->equals(*b);
}

bool element_less(const ManagedValue& a, const ManagedValue& b) {
    if (!a || !b)
        return !a && b;
    auto* x = dynamic_cast<const BoxedValue*>(a.get());
    auto* y = dynamic_cast<const BoxedValue*>(b.get());
    if (x && y) {
        if (is_number(x->kind) && is_number(y->kind)) {
            if (x->kind != BoxKind::Double && y->kind != BoxKind::Double && x->kind != BoxKind::UInt64 &&
                y->kind != BoxKind::UInt64)
                return x->integer < y->integer;
            return as_real(*x) < as_real(*y);
        }
        if (x->kind == y->kind) {
            switch (x->kind) {
            case BoxKind::String:
                return x->text < y->text;
            case BoxKind::Bool:
                return x->integer < y->integer;
            case BoxKind::DateTime:
            case BoxKind::DateTimeOffset:
            case BoxKind::TimeSpan:
                return ticks_of(*x) < ticks_of(*y);
            default:
                break;
            }
        }
    }
    throw InvalidOperation("Failed to compare two elements in the array.");
}

ManagedValue read_element(const VariantArg& value) {
    auto* obj = static_cast<py::PyObj*>(value.value);
    switch (value.kind) {
    case VariantNone:
        return nullptr;
    case VariantClrRef:
    case VariantClrStc:
        return checked_object(value.value);
    case VariantStr:
        return box_string(read_text(obj));
    case VariantBuffer:
        return boxed(BoxKind::Bytes, [&](BoxedValue& v) { v.bytes = read_bytes(obj); });
    case VariantBool:
        return boxed(BoxKind::Bool, [&](BoxedValue& v) { v.integer = reader().read_bool(obj) ? 1 : 0; });
    case VariantInt: {
        std::int64_t out = 0;
        int fit = reader().read_vers_long(obj, &out);
        check(fit != 0);
        if (fit == 3)
            return boxed(BoxKind::UInt64, [&](BoxedValue& v) { v.integer = out; });
        return box_int(out);
    }
    case VariantFloat:
        return boxed(BoxKind::Double, [&](BoxedValue& v) { check(reader().read_double(obj, &v.real) != 0); });
    case VariantDecimal:
    case VariantDecimalTuple:
        return boxed(BoxKind::Decimal, [&](BoxedValue& v) {
            auto read = value.kind == VariantDecimal ? reader().read_decimal : reader().read_decimal_tuple;
            check(read(obj, v.decimal.data()) != 0);
        });
    case VariantDateTime:
    case VariantTime:
    case VariantDate: {
        std::array<std::int64_t, 2> words{};
        int form = value.kind == VariantDateTime ? reader().read_vers_datetime(obj, words.data())
                   : value.kind == VariantTime   ? reader().read_vers_time(obj, words.data())
                                                 : reader().read_vers_date(obj, words.data());
        check(form != 0);
        BoxKind kind = form == 2 ? BoxKind::DateTimeOffset : BoxKind::DateTime;
        return boxed(kind, [&](BoxedValue& v) { v.words = words; });
    }
    case VariantTimeDelta:
        return boxed(BoxKind::TimeSpan,
                     [&](BoxedValue& v) { check(reader().read_datetimedelta(obj, &v.integer) != 0); });
    case VariantUuid:
        return boxed(BoxKind::Guid, [&](BoxedValue& v) {
            v.bytes.resize(16);
            check(reader().read_guid(obj, v.bytes.data()) != 0);
        });
    case VariantList:
        return read_python_collection(obj, false);
    case VariantTuple:
        return read_python_collection(obj, true);
    default:
        throw ArgumentError("unknown variant kind " + std::to_string(value.kind));
    }
}

py::PyObj* write_element(const ManagedValue& element) {
    if (!element)
        return py::new_none();
    if (auto* v = dynamic_cast<const BoxedValue*>(element.get())) {
        const abi::PyWriteCallbacks& w = writer();
        switch (v->kind) {
        case BoxKind::Bool:
            return checked(w.write_bool(v->integer != 0));
        case BoxKind::Int32:
            return checked(w.write_long(static_cast<std::int32_t>(v->integer)));
        case BoxKind::Int64:
            return checked(w.write_longlong(v->integer));
        case BoxKind::UInt64:
            return checked(w.write_ulonglong(static_cast<std::uint64_t>(v->integer)));
        case BoxKind::Double:
            return checked(w.write_double(v->real));
        case BoxKind::String:
            return py::make_str(v->text);
        case BoxKind::Bytes:
            return py::make_bytes(v->bytes.data(), v->bytes.size());
        case BoxKind::Decimal:
            return checked(w.write_decimal(v->decimal.data()));
        case BoxKind::DateTime:
            return checked(w.write_date_time(v->words.data()));
        case BoxKind::DateTimeOffset:
            return checked(w.write_date_time_offset(v->words.data()));
        case BoxKind::TimeSpan:
            return checked(w.write_datetimedelta(v->integer));
        case BoxKind::Guid:
            return checked(w.write_guid(v->bytes.data()));
        }
    }
    const CollectionTypes& t = collection_types();
    const TypeInfo& type = element->type();
    ClrHandle handle = make_handle(element);
    if (dynamic_cast<const ManagedCollection*>(element.get())) {
        if (type.is_assignable_to(t.array))
            return checked(olist().write_clr_array(handle));
        if (type.is_assignable_to(t.array_list))
            return checked(olist().write_clr_arrlist(handle));
        return checked(olist().write_clr_ilist(handle));
    }
    return checked(writer().write_tpo(handle, type.key));
}

} // namespace pexalo::standin
