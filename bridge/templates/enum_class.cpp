// The classes of the enumerations. The functional call of `enum.IntFlag` runs the enumeration module's
// metaclass in Python, some hundreds of Python calls for each class, and the package has over a hundred
// classes: made that way they would take most of the import. So a class is built here in C, step by step as
// the running interpreter's enumeration module builds it: the same metaclass and base, the same class
// dictionary in the same order, the same members with the same attributes.
//
// Those steps differ from one interpreter generation to the next, and a little between releases of one. The
// builder knows the steps of the supported generations and checks once per process, on a class that shows
// each step, that it builds exactly what the functional call builds. Where it does not, or where a class
// needs what the builder leaves out (aliases, negative values, names that the enumeration machinery treats
// apart), the functional call makes the class.
#include "bridge/templates/enum_class.h"

#include "bridge/core/errors.h"
#include "bridge/core/interned.h"
#include "bridge/core/py_ref.h"

#include <cstring>
#include <memory>
#include <vector>

namespace pexalo::tpl {

namespace {

// How the enumeration module of this interpreter generation makes a class from (name, value) pairs.
enum class Steps {
    unknown,   // nothing but the functional call itself
    enum_meta, // 3.8 to 3.10: EnumMeta makes the class and then adds its tables and members to it
    enum_type, // 3.11: EnumType makes the members as the class is made (each one's __set_name__)
};

constexpr Steps known_steps =
#if PY_VERSION_HEX >= 0x03080000 && PY_VERSION_HEX < 0x030B0000
    Steps::enum_meta;
#elif PY_VERSION_HEX >= 0x030B0000 && PY_VERSION_HEX < 0x030C0000
    Steps::enum_type;
#else
    Steps::unknown;
#endif

constexpr const char* mixin_names[] = {"__repr__", "__str__", "__format__", "__reduce_ex__"};
constexpr const char* flag_operators[] = {"__or__",   "__and__",  "__xor__",   "__ror__",
                                          "__rand__", "__rxor__", "__invert__"};

// Names and values that every class takes from the enumeration module, looked up once per process: the module
// lives as long as the interpreter, and a lookup on one of its classes goes through the metaclass's Python
// hook.
struct Library {
    PyRef int_flag;
    PyRef next_value;          // IntFlag._generate_next_value_
    PyRef member_type;         // IntFlag._member_type_
    PyRef new_member;          // IntFlag._new_member_ (3.11)
    PyRef use_args;            // IntFlag._use_args_ (3.11)
    PyRef value_repr;          // IntFlag._value_repr_ (3.11)
    PyRef boundary;            // IntFlag._boundary_ (3.11)
    bool singles_mask = false; // whether flags keep a mask of their single bits (releases of 3.11 differ)
    PyRef enum_new;            // Enum.__new__
    PyRef mixins[4];    // IntFlag's mixin methods, where a class takes them over what it would find on int
    PyRef operators[7]; // Flag's operators (3.11)
    PyRef names[11];    // the names of both, interned
    PyRef taken_names;  // what IntFlag, its bases and its metaclass define
    int builder_holds = -1; // not tried yet; 0: the functional call makes every class; 1: the builder does
    // The two classes of the trial, kept: they hold cycles, and the start-up leaves the collector nothing to
    // free (see the module entry).
    PyRef trial[2];
};

PyObject* key(const char* name) {
    return PyUnicode_InternFromString(name);
}

// Keys of the class and member dictionaries, interned as attribute names are.
#define PEXALO_ENUM_KEYS(X)                                                                                  \
    X(value, "_value_")                                                                                      \
    X(name, "_name_")                                                                                        \
    X(objclass, "__objclass__")                                                                              \
    X(sort_order, "_sort_order_")                                                                            \
    X(module, "__module__")                                                                                  \
    X(doc, "__doc__")                                                                                        \
    X(next_value, "_generate_next_value_")                                                                   \
    X(new_member, "_new_member_")                                                                            \
    X(use_args, "_use_args_")                                                                                \
    X(member_names, "_member_names_")                                                                        \
    X(member_map, "_member_map_")                                                                            \
    X(value_map, "_value2member_map_")                                                                       \
    X(unhashable, "_unhashable_values_")                                                                     \
    X(member_type, "_member_type_")                                                                          \
    X(value_repr, "_value_repr_")                                                                            \
    X(boundary, "_boundary_")                                                                                \
    X(flag_mask, "_flag_mask_")                                                                              \
    X(singles_mask, "_singles_mask_")                                                                        \
    X(all_bits, "_all_bits_")                                                                                \
    X(inverted, "_inverted_")                                                                                \
    X(iter_member, "_iter_member_")                                                                          \
    X(iter_by_definition, "_iter_member_by_def_")                                                            \
    X(new_, "__new__")

struct Keys {
#define PEXALO_ENUM_KEY_FIELD(field, text) PyObject* field = nullptr;
    PEXALO_ENUM_KEYS(PEXALO_ENUM_KEY_FIELD)
#undef PEXALO_ENUM_KEY_FIELD
};

// The keys, or null with the error set (the keys made so far stay, and a later call completes the set).
const Keys* keys() {
    static Keys k;
    static bool made = false;
    if (!made) {
        bool ok = true;
#define PEXALO_ENUM_KEY_MAKE(field, text) ok = ok && (k.field != nullptr || (k.field = key(text)) != nullptr);
        PEXALO_ENUM_KEYS(PEXALO_ENUM_KEY_MAKE)
#undef PEXALO_ENUM_KEY_MAKE
        made = ok;
    }
    return made ? &k : nullptr;
}

PyRef attr(PyObject* obj, const char* name) {
    return PyRef::steal(PyObject_GetAttrString(obj, name));
}

// `getattr(obj, name, None)`.
PyRef attr_or_none(PyObject* obj, const char* name) {
    PyRef found = attr(obj, name);
    if (!found && PyErr_ExceptionMatches(PyExc_AttributeError)) {
        PyErr_Clear();
        found = PyRef::borrow(Py_None);
    }
    return found;
}

// Whether a class takes IntFlag's mixin method `mixin_names[i]` over the one it finds, and which. What a
// class finds is what IntFlag has, its own dictionary holding none of these names.
[[nodiscard]] bool take_mixin(Library& lib, int i) {
    const char* name = mixin_names[i];
    auto* object = reinterpret_cast<PyObject*>(&PyBaseObject_Type);
    auto* integer = reinterpret_cast<PyObject*>(&PyLong_Type);
    PyRef found = attr(lib.int_flag.get(), name);
    if (!found)
        return false;
    int from_mixin = 0;
    if (known_steps == Steps::enum_meta) {
        // 3.8 to 3.10: `getattr(int, name, None) is found`, then `getattr(IntFlag, name, None)`.
        PyRef of_int = attr_or_none(integer, name);
        if (!of_int)
            return false;
        from_mixin = of_int.get() != Py_None && of_int.get() == found.get();
        if (from_mixin == 1)
            lib.mixins[i] = attr_or_none(lib.int_flag.get(), name);
    } else {
        // 3.11: `found in (getattr(int, name), getattr(object, name))`, then `getattr(IntFlag, name)`.
        PyRef of_int = attr(integer, name);
        PyRef of_object = attr(object, name);
        if (!of_int || !of_object)
            return false;
        from_mixin = PyObject_RichCompareBool(of_int.get(), found.get(), Py_EQ);
        if (from_mixin == 0)
            from_mixin = PyObject_RichCompareBool(of_object.get(), found.get(), Py_EQ);
        if (from_mixin == 1)
            lib.mixins[i] = std::move(found);
    }
    return from_mixin == 0 || (from_mixin == 1 && lib.mixins[i]);
}

// Every name that IntFlag and its bases, or its metaclass and the metaclass's bases, define.
PyRef taken_names(PyObject* base) {
    PyRef names = PyRef::steal(PySet_New(nullptr));
    auto* type = reinterpret_cast<PyTypeObject*>(base);
    for (PyObject* mro : {type->tp_mro, Py_TYPE(base)->tp_mro})
        for (Py_ssize_t i = 0; names && i < PyTuple_GET_SIZE(mro); ++i) {
            PyObject* dict = reinterpret_cast<PyTypeObject*>(PyTuple_GET_ITEM(mro, i))->tp_dict;
            Py_ssize_t pos = 0;
            PyObject *name, *value;
            while (PyDict_Next(dict, &pos, &name, &value))
                if (PySet_Add(names.get(), name) < 0)
                    return PyRef();
        }
    return names;
}

[[nodiscard]] bool load(Library& lib) {
    PyRef module = PyRef::steal(PyImport_ImportModuleLevel("enum", nullptr, nullptr, nullptr, 0));
    if (!module) {
        PyShlErr_UnableToImportModule("enum");
        return false;
    }
    if (PyWrpIdTypeName_IntFlag != nullptr)
        lib.int_flag = PyRef::steal(PyObject_GetAttr(module.get(), PyWrpIdTypeName_IntFlag));
    if (!lib.int_flag || !PyType_Check(lib.int_flag.get())) {
        PyShlErr_UnableToImportType(PyWrpIdTypeName_IntFlag, "enum");
        return false;
    }
    if (known_steps == Steps::unknown)
        return true;
    PyObject* base = lib.int_flag.get();
    if (!(lib.taken_names = taken_names(base)))
        return false;
    PyRef flag = attr(module.get(), "Flag");
    PyRef enum_base = attr(module.get(), "Enum");
    if (!flag || !enum_base || !(lib.next_value = attr(base, "_generate_next_value_")) ||
        !(lib.member_type = attr(base, "_member_type_")) ||
        !(lib.enum_new = attr(enum_base.get(), "__new__")))
        return false;
    for (int i = 0; i < 11; ++i)
        if (!(lib.names[i] = PyRef::steal(key(i < 4 ? mixin_names[i] : flag_operators[i - 4]))))
            return false;
    for (int i = 0; i < 4; ++i)
        if (!take_mixin(lib, i))
            return false;
    if (known_steps == Steps::enum_meta)
        return true;
    for (int i = 0; i < 7; ++i)
        if (!(lib.operators[i] = attr(flag.get(), flag_operators[i])))
            return false;
    int singles = PyDict_Contains(reinterpret_cast<PyTypeObject*>(flag.get())->tp_dict, keys()->singles_mask);
    lib.singles_mask = singles == 1;
    return singles >= 0 && (lib.new_member = attr(base, "_new_member_")) &&
           (lib.use_args = attr(base, "_use_args_")) && (lib.value_repr = attr(base, "_value_repr_")) &&
           (lib.boundary = attr(base, "_boundary_"));
}

// The library, or null with the error set (a later call tries again). Kept to the end of the process.
Library* library() {
    static Library* lib = nullptr;
    if (lib != nullptr)
        return lib;
    if (keys() == nullptr)
        return nullptr;
    auto made = std::make_unique<Library>();
    if (!load(*made))
        return nullptr;
    return lib = made.release();
}

// One member as data: its name (interned, as class attribute names are) and its value.
struct Member {
    PyRef name;
    PyRef value;
    long long number;
};

[[nodiscard]] bool make_members(const EnumMember* members, int count, std::vector<Member>& out) {
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Member m{PyRef::steal(key(members[i].name)), PyRef::steal(PyLong_FromLongLong(members[i].value)),
                 members[i].value};
        if (!m.name || !m.value)
            return false;
        out.push_back(std::move(m));
    }
    return true;
}

// A class attribute set as `type.__setattr__` sets it, past the metaclass's own hook (which only refuses to
// reassign a member): a dunder name updates its slot.
[[nodiscard]] bool set_on_class(PyObject* cls, PyObject* name, PyObject* value) {
    return PyType_Type.tp_setattro(cls, name, value) == 0;
}

// The functional call, its class recorded as one of `module_name`: left to itself the call would take the
// name of whatever Python code happens to be running, the import machinery, and members would not pickle.
PyRef functional(const Library& lib, PyObject* module_name, const char* name,
                 const std::vector<Member>& members) {
    std::vector<PyRef> made;
    made.reserve(members.size());
    for (const Member& member : members) {
        made.push_back(PyRef::steal(PyTuple_Pack(2, member.name.get(), member.value.get())));
        if (!made.back())
            return PyRef();
    }
    PyRef pairs = tuple_of(made);
    PyRef title = PyRef::steal(PyUnicode_FromString(name));
    if (!pairs || !title)
        return PyRef();
    PyRef cls =
        PyRef::steal(PyObject_CallFunctionObjArgs(lib.int_flag.get(), title.get(), pairs.get(), nullptr));
    if (!cls || !set_on_class(cls.get(), keys()->module, module_name))
        return PyRef();
    return cls;
}

// Whether the members need only the steps that the builder takes: distinct values that are not negative, and
// names that the enumeration machinery takes as plain members (no leading underscore, not "mro", nothing that
// the base classes or the metaclass define).
[[nodiscard]] bool plain_members(const Library& lib, const std::vector<Member>& members) {
    for (size_t i = 0; i < members.size(); ++i) {
        const char* name = PyUnicode_AsUTF8(members[i].name.get());
        if (members[i].number < 0 || name == nullptr || name[0] == '\0' || name[0] == '_' ||
            std::strcmp(name, "mro") == 0)
            return false;
        for (size_t j = 0; j < i; ++j)
            if (members[j].number == members[i].number)
                return false;
        int taken = PySet_Contains(lib.taken_names.get(), members[i].name.get());
        if (taken != 0) {
            PyErr_Clear();
            return false;
        }
    }
    return true;
}

struct Entry {
    PyObject* key; // none: no entry
    PyObject* value;
};

[[nodiscard]] bool add_entries(PyObject* dict, std::initializer_list<Entry> entries) {
    for (const Entry& e : entries)
        if (e.key != nullptr && PyDict_SetItem(dict, e.key, e.value) < 0)
            return false;
    return true;
}

// IntFlag's mixin methods that a class takes, and then (3.11) Flag's operators, as dictionary entries.
[[nodiscard]] bool add_methods(const Library& lib, PyObject* dict) {
    for (int i = 0; i < 4; ++i)
        if (lib.mixins[i] && PyDict_SetItem(dict, lib.names[i].get(), lib.mixins[i].get()) < 0)
            return false;
    for (int i = 0; known_steps == Steps::enum_type && i < 7; ++i)
        if (PyDict_SetItem(dict, lib.names[4 + i].get(), lib.operators[i].get()) < 0)
            return false;
    return true;
}

// The class, made by `type.__new__` under the base's metaclass from its dictionary as the enumeration module
// leaves it: `head`, the members, the methods. Until the members exist their names stand in their places;
// `Enum.__new__` comes last, as an attribute, since `type.__new__` would make a static method of it.
PyRef new_class(const Library& lib, const char* name, std::initializer_list<Entry> head,
                const std::vector<Member>& members) {
    PyRef body = PyRef::steal(PyDict_New());
    if (!body || !add_entries(body.get(), head))
        return PyRef();
    for (const Member& m : members)
        if (PyDict_SetItem(body.get(), m.name.get(), Py_None) < 0)
            return PyRef();
    PyRef args = add_methods(lib, body.get())
                     ? PyRef::steal(Py_BuildValue("(s(O)O)", name, lib.int_flag.get(), body.get()))
                     : PyRef();
    if (!args)
        return PyRef();
    PyRef cls = PyRef::steal(PyType_Type.tp_new(Py_TYPE(lib.int_flag.get()), args.get(), nullptr));
    if (!cls || !set_on_class(cls.get(), keys()->new_, lib.enum_new.get()))
        return PyRef();
    return cls;
}

// A member: an int of the class, as `int.__new__(cls, value)` makes it, with the attributes that the
// enumeration module gives it, in its order (`sort_order` only where the module gives one). They go to the
// member's dictionary as setting them would put them there: no class of the enumeration module defines them.
PyRef new_member(PyObject* cls, const Member& data, PyObject* sort_order) {
    PyRef args = PyRef::steal(PyTuple_Pack(1, data.value.get()));
    PyRef member =
        args ? PyRef::steal(PyLong_Type.tp_new(reinterpret_cast<PyTypeObject*>(cls), args.get(), nullptr))
             : PyRef();
    PyRef dict = member ? PyRef::steal(PyObject_GenericGetDict(member.get(), nullptr)) : PyRef();
    const Keys& k = *keys();
    if (!dict || !add_entries(dict.get(), {{k.value, data.value.get()},
                                           {k.name, data.name.get()},
                                           {k.objclass, cls},
                                           {sort_order != nullptr ? k.sort_order : nullptr, sort_order}}))
        return PyRef();
    return member;
}

// Entries written into the class's dictionary in their places (none of them a slot), as setting them one by
// one would.
[[nodiscard]] bool write_entries(PyObject* cls, std::initializer_list<Entry> entries) {
    auto* type = reinterpret_cast<PyTypeObject*>(cls);
    if (!add_entries(type->tp_dict, entries))
        return false;
    PyType_Modified(type);
    return true;
}

// The members into their places in the class and into its tables.
[[nodiscard]] bool place_members(PyObject* cls, const std::vector<Member>& data,
                                 const std::vector<PyRef>& members, PyObject* by_name, PyObject* by_value) {
    auto* type = reinterpret_cast<PyTypeObject*>(cls);
    for (size_t i = 0; i < data.size(); ++i)
        if (PyDict_SetItem(type->tp_dict, data[i].name.get(), members[i].get()) < 0 ||
            PyDict_SetItem(by_name, data[i].name.get(), members[i].get()) < 0 ||
            PyDict_SetItem(by_value, data[i].value.get(), members[i].get()) < 0)
            return false;
    PyType_Modified(type);
    return true;
}

// 3.8 to 3.10: the class is made from the next-value function and the docstring, and given its module; the
// metaclass then adds its tables and the members one by one, the mixin methods and `Enum.__new__`.
PyRef build_meta(const Library& lib, PyObject* module_name, const char* name,
                 const std::vector<Member>& data) {
    const Keys& k = *keys();
    PyRef doc = PyRef::steal(PyUnicode_FromString("An enumeration."));
    PyRef names = PyRef::steal(PyList_New(0));
    PyRef by_name = PyRef::steal(PyDict_New());
    PyRef by_value = PyRef::steal(PyDict_New());
    if (!doc || !names || !by_name || !by_value)
        return PyRef();
    PyRef cls = new_class(lib, name,
                          {{k.next_value, lib.next_value.get()},
                           {k.doc, doc.get()},
                           {k.module, module_name},
                           {k.member_names, names.get()},
                           {k.member_map, by_name.get()},
                           {k.member_type, lib.member_type.get()},
                           {k.value_map, by_value.get()}},
                          data);
    if (!cls)
        return PyRef();
    std::vector<PyRef> members;
    for (const Member& m : data) {
        members.push_back(new_member(cls.get(), m, nullptr));
        if (!members.back() || PyList_Append(names.get(), m.name.get()) < 0)
            return PyRef();
    }
    if (!place_members(cls.get(), data, members, by_name.get(), by_value.get()))
        return PyRef();
    return cls;
}

[[nodiscard]] bool single_bit(long long value) {
    return value != 0 && (value & (value - 1)) == 0;
}

// 3.11: the class is made from the next-value function, the module and the metaclass's tables; each member
// takes its place, counted into the masks and, with a single bit, into the names; then come the mixin
// methods, the flag operators, `Enum.__new__` and, for members out of value order, iteration by definition.
PyRef build_type(const Library& lib, PyObject* module_name, const char* name,
                 const std::vector<Member>& data) {
    const Keys& k = *keys();
    PyRef names = PyRef::steal(PyList_New(0));
    PyRef by_name = PyRef::steal(PyDict_New());
    PyRef by_value = PyRef::steal(PyDict_New());
    PyRef unhashable = PyRef::steal(PyList_New(0));
    PyRef zero = PyRef::steal(PyLong_FromLong(0));
    if (!names || !by_name || !by_value || !unhashable || !zero)
        return PyRef();
    PyRef cls = new_class(lib, name,
                          {{k.next_value, lib.next_value.get()},
                           {k.module, module_name},
                           {k.new_member, lib.new_member.get()},
                           {k.use_args, lib.use_args.get()},
                           {k.member_names, names.get()},
                           {k.member_map, by_name.get()},
                           {k.value_map, by_value.get()},
                           {k.unhashable, unhashable.get()},
                           {k.member_type, lib.member_type.get()},
                           {k.value_repr, lib.value_repr.get()},
                           {k.boundary, lib.boundary.get()},
                           {k.flag_mask, zero.get()},
                           {lib.singles_mask ? k.singles_mask : nullptr, zero.get()},
                           {k.all_bits, zero.get()},
                           {k.inverted, Py_None},
                           {k.doc, Py_None}},
                          data);
    if (!cls)
        return PyRef();
    unsigned long long flag_mask = 0;
    unsigned long long singles = 0;
    bool in_order = true;
    long long last = -1;
    std::vector<PyRef> members;
    for (const Member& m : data) {
        PyRef order = PyRef::steal(PyLong_FromSsize_t(PyList_GET_SIZE(names.get())));
        members.push_back(order ? new_member(cls.get(), m, order.get()) : PyRef());
        if (!members.back())
            return PyRef();
        flag_mask |= static_cast<unsigned long long>(m.number);
        if (single_bit(m.number)) {
            singles |= static_cast<unsigned long long>(m.number);
            if (PyList_Append(names.get(), m.name.get()) < 0)
                return PyRef();
            in_order = in_order && m.number > last;
            last = m.number;
        }
    }
    unsigned long long all_bits = 0;
    while (all_bits < flag_mask)
        all_bits = all_bits * 2 + 1;
    PyRef flags = PyRef::steal(PyLong_FromUnsignedLongLong(flag_mask));
    PyRef single_flags = PyRef::steal(PyLong_FromUnsignedLongLong(singles));
    PyRef all = PyRef::steal(PyLong_FromUnsignedLongLong(all_bits));
    if (!flags || !single_flags || !all ||
        !place_members(cls.get(), data, members, by_name.get(), by_value.get()) ||
        !write_entries(cls.get(), {{k.flag_mask, flags.get()},
                                   {lib.singles_mask ? k.singles_mask : nullptr, single_flags.get()},
                                   {k.all_bits, all.get()}}))
        return PyRef();
    if (!in_order) {
        PyRef by_definition = PyRef::steal(PyObject_GetAttr(cls.get(), k.iter_by_definition));
        if (!by_definition || !write_entries(cls.get(), {{k.iter_member, by_definition.get()}}))
            return PyRef();
    }
    return cls;
}

PyRef build(const Library& lib, PyObject* module_name, const char* name, const std::vector<Member>& data) {
    return known_steps == Steps::enum_meta ? build_meta(lib, module_name, name, data)
                                           : build_type(lib, module_name, name, data);
}

// Whether `a`, of the class `cls_a`, and `b`, of `cls_b`, are the same thing to a caller: the classes and
// their members stand for each other, containers are compared item by item (dictionaries in order), plain
// values by value, anything else by identity.
[[nodiscard]] bool same(PyObject* a, PyObject* b, PyObject* cls_a, PyObject* cls_b);

[[nodiscard]] bool same_items(PyObject* a, PyObject* b, PyObject* cls_a, PyObject* cls_b) {
    if (a == nullptr || b == nullptr || !PyDict_Check(a) || !PyDict_Check(b) ||
        PyDict_GET_SIZE(a) != PyDict_GET_SIZE(b))
        return false;
    Py_ssize_t pos_a = 0, pos_b = 0;
    PyObject *key_a, *key_b, *value_a, *value_b;
    while (PyDict_Next(a, &pos_a, &key_a, &value_a) && PyDict_Next(b, &pos_b, &key_b, &value_b))
        if (!same(key_a, key_b, cls_a, cls_b) || !same(value_a, value_b, cls_a, cls_b))
            return false;
    return true;
}

[[nodiscard]] bool same(PyObject* a, PyObject* b, PyObject* cls_a, PyObject* cls_b) {
    if (a == cls_a || b == cls_b)
        return a == cls_a && b == cls_b;
    if (Py_TYPE(a) != Py_TYPE(b))
        return Py_TYPE(a) == reinterpret_cast<PyTypeObject*>(cls_a) &&
               Py_TYPE(b) == reinterpret_cast<PyTypeObject*>(cls_b) &&
               same_items(PyRef::steal(PyObject_GenericGetDict(a, nullptr)).get(),
                          PyRef::steal(PyObject_GenericGetDict(b, nullptr)).get(), cls_a, cls_b) &&
               PyObject_RichCompareBool(a, b, Py_EQ) == 1;
    if (PyDict_CheckExact(a))
        return same_items(a, b, cls_a, cls_b);
    if (PyList_CheckExact(a) || PyTuple_CheckExact(a)) {
        PyRef items_a = PyRef::steal(PySequence_Tuple(a));
        PyRef items_b = PyRef::steal(PySequence_Tuple(b));
        if (!items_a || !items_b || PyTuple_GET_SIZE(items_a.get()) != PyTuple_GET_SIZE(items_b.get()))
            return false;
        for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(items_a.get()); ++i)
            if (!same(PyTuple_GET_ITEM(items_a.get(), i), PyTuple_GET_ITEM(items_b.get(), i), cls_a, cls_b))
                return false;
        return true;
    }
    if (PyMethod_Check(a))
        return PyMethod_GET_FUNCTION(a) == PyMethod_GET_FUNCTION(b) &&
               same(PyMethod_GET_SELF(a), PyMethod_GET_SELF(b), cls_a, cls_b);
    if (PyLong_CheckExact(a) || PyUnicode_CheckExact(a) || PyBool_Check(a))
        return PyObject_RichCompareBool(a, b, Py_EQ) == 1;
    return a == b;
}

[[nodiscard]] bool same_text(const char* a, const char* b) {
    return (a == nullptr) == (b == nullptr) && (a == nullptr || std::strcmp(a, b) == 0);
}

// The two classes, in everything that their making decides: metaclass, bases, layout, flags, slots, names,
// docstring and dictionary (not whether the attribute cache holds the class).
[[nodiscard]] bool same_class(PyObject* a, PyObject* b) {
    auto* x = reinterpret_cast<PyHeapTypeObject*>(a);
    auto* y = reinterpret_cast<PyHeapTypeObject*>(b);
    const PyTypeObject& s = x->ht_type;
    const PyTypeObject& t = y->ht_type;
    bool same_slots = s.tp_dealloc == t.tp_dealloc && s.tp_repr == t.tp_repr && s.tp_hash == t.tp_hash &&
                      s.tp_call == t.tp_call && s.tp_str == t.tp_str && s.tp_getattro == t.tp_getattro &&
                      s.tp_setattro == t.tp_setattro && s.tp_richcompare == t.tp_richcompare &&
                      s.tp_iter == t.tp_iter && s.tp_iternext == t.tp_iternext &&
                      s.tp_descr_get == t.tp_descr_get && s.tp_descr_set == t.tp_descr_set &&
                      s.tp_init == t.tp_init && s.tp_alloc == t.tp_alloc && s.tp_new == t.tp_new &&
                      s.tp_free == t.tp_free &&
                      std::memcmp(&x->as_number, &y->as_number, sizeof x->as_number) == 0 &&
                      std::memcmp(&x->as_sequence, &y->as_sequence, sizeof x->as_sequence) == 0 &&
                      std::memcmp(&x->as_mapping, &y->as_mapping, sizeof x->as_mapping) == 0;
    return Py_TYPE(a) == Py_TYPE(b) && same_slots &&
           ((s.tp_flags ^ t.tp_flags) & ~Py_TPFLAGS_VALID_VERSION_TAG) == 0 &&
           s.tp_basicsize == t.tp_basicsize && s.tp_dictoffset == t.tp_dictoffset &&
           s.tp_weaklistoffset == t.tp_weaklistoffset && same_text(s.tp_name, t.tp_name) &&
           same_text(s.tp_doc, t.tp_doc) && PyObject_RichCompareBool(s.tp_bases, t.tp_bases, Py_EQ) == 1 &&
           PyObject_RichCompareBool(x->ht_qualname, y->ht_qualname, Py_EQ) == 1 &&
           same_items(s.tp_dict, t.tp_dict, a, b);
}

// Whether the builder makes what the functional call makes in this process: tried once, on a class with a
// zero, single bits out of value order and a combination. False with the error set when the trial could not
// run.
[[nodiscard]] bool try_builder(Library& lib) {
    if (lib.builder_holds >= 0)
        return true;
    if (known_steps == Steps::unknown) {
        lib.builder_holds = 0;
        return true;
    }
    static const EnumMember trial[] = {{"NONE", 0}, {"FIRST", 1}, {"THIRD", 4}, {"BOTH", 5}, {"SECOND", 2}};
    std::vector<Member> members;
    PyRef module_name = PyRef::steal(PyUnicode_FromString("pexalo.svg"));
    if (!module_name || !make_members(trial, 5, members))
        return false;
    PyRef expected = functional(lib, module_name.get(), "Trial", members);
    if (!expected)
        return false;
    PyRef built = build(lib, module_name.get(), "Trial", members);
    lib.builder_holds = built && same_class(expected.get(), built.get()) ? 1 : 0;
    lib.trial[0] = std::move(expected);
    lib.trial[1] = std::move(built);
    // A build or a comparison that failed is a difference: the functional call makes the classes.
    PyErr_Clear();
    return true;
}

} // namespace

PyObject* make_int_flag(const char* module_name, const char* name, const EnumMember* members, int count) {
    Library* lib = library();
    std::vector<Member> data;
    PyRef module = PyRef::steal(PyUnicode_FromString(module_name));
    if (lib == nullptr || !module || !make_members(members, count, data) || !try_builder(*lib))
        return nullptr;
    bool direct = lib->builder_holds == 1 && plain_members(*lib, data);
    return (direct ? build(*lib, module.get(), name, data) : functional(*lib, module.get(), name, data))
        .release();
}

} // namespace pexalo::tpl
