// Color: an ARGB colour of four 8-bit channels, made with Color.from_argb(a, r, g, b).
#include "bridge/abi/siblings.h"
#include "standin/siblings/common/sibling.h"
#include "standin/siblings/graphix/graphix.h"

#include <cstring>

namespace pexalo::graphix {
namespace {

struct ColorObject {
    PyObject_HEAD ShlColorObject record;
};

PyTypeObject color_type{};

const ShlColorObject& record_of(PyObject* obj) {
    return reinterpret_cast<ColorObject*>(obj)->record;
}

PyObject* make_color(const ShlColorObject& record) {
    ColorObject* obj = PyObject_New(ColorObject, &color_type);
    if (obj != nullptr) {
        obj->record = record;
    }
    return reinterpret_cast<PyObject*>(obj);
}

// One channel: an integer 0 to 255.
int to_channel(PyObject* value, const char* name, std::uint8_t* out) {
    if (!PyLong_Check(value)) {
        PyErr_Format(PyExc_TypeError, "'%s' must be an integer, not '%.200s'", name, Py_TYPE(value)->tp_name);
        return 0;
    }
    int overflow = 0;
    long number = PyLong_AsLongAndOverflow(value, &overflow);
    if (overflow != 0 || number < 0 || number > 255) {
        if (!PyErr_Occurred()) {
            PyErr_Format(PyExc_ValueError, "'%s' must be in the range 0 to 255, got %R", name, value);
        }
        return 0;
    }
    *out = static_cast<std::uint8_t>(number);
    return 1;
}

PyObject* color_from_argb(PyObject*, PyObject* args, PyObject* kwds) {
    static const char* keywords[] = {"a", "r", "g", "b", nullptr};
    PyObject* parts[4];
    if (!PyArg_ParseTupleAndKeywords(args, kwds, "OOOO:from_argb", const_cast<char**>(keywords), &parts[0],
                                     &parts[1], &parts[2], &parts[3])) {
        return nullptr;
    }
    ShlColorObject record{};
    std::uint8_t* channels[4] = {&record.a, &record.r, &record.g, &record.b};
    for (int i = 0; i < 4; ++i) {
        if (!to_channel(parts[i], keywords[i], channels[i])) {
            return nullptr;
        }
    }
    return make_color(record);
}

PyObject* color_repr(PyObject* self) {
    const ShlColorObject& c = record_of(self);
    return PyUnicode_FromFormat("Color(a=%d, r=%d, g=%d, b=%d)", c.a, c.r, c.g, c.b);
}

bool same_color(const ShlColorObject& x, const ShlColorObject& y) {
    return x.a == y.a && x.r == y.r && x.g == y.g && x.b == y.b && x.reserved == y.reserved;
}

PyObject* color_richcompare(PyObject* self, PyObject* other, int op) {
    if (Py_TYPE(other) != &color_type || (op != Py_EQ && op != Py_NE)) {
        Py_RETURN_NOTIMPLEMENTED;
    }
    return PyBool_FromLong((op == Py_EQ) == same_color(record_of(self), record_of(other)));
}

Py_hash_t color_hash(PyObject* self) {
    const ShlColorObject& c = record_of(self);
    Py_hash_t hash = (Py_hash_t(c.a) << 24 | Py_hash_t(c.r) << 16 | Py_hash_t(c.g) << 8 | c.b) ^
                     (Py_hash_t(c.reserved) << 32);
    return hash == -1 ? -2 : hash;
}

template <std::uint8_t ShlColorObject::*Channel> PyObject* get_channel(PyObject* self, void*) {
    return PyLong_FromLong(record_of(self).*Channel);
}

PyGetSetDef color_getset[] = {
    {"a", get_channel<&ShlColorObject::a>, nullptr, "Alpha, 0 (transparent) to 255 (opaque).", nullptr},
    {"r", get_channel<&ShlColorObject::r>, nullptr, "Red, 0 to 255.", nullptr},
    {"g", get_channel<&ShlColorObject::g>, nullptr, "Green, 0 to 255.", nullptr},
    {"b", get_channel<&ShlColorObject::b>, nullptr, "Blue, 0 to 255.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyMethodDef color_methods[] = {
    {"from_argb", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(color_from_argb)),
     METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "from_argb(a, r, g, b)\n--\n\nThe colour of the given alpha, red, green and blue channels, each 0 to "
     "255."},
    {nullptr, nullptr, 0, nullptr},
};

extern "C" int color_from_py(PyObject* obj, void* target) {
    if (Py_TYPE(obj) != &color_type) {
        PyErr_Format(PyExc_TypeError, "can't build Color value from '%.200s'", Py_TYPE(obj)->tp_name);
        return 0;
    }
    std::memcpy(target, &record_of(obj), sizeof(ShlColorObject));
    return 1;
}

extern "C" PyObject* color_to_py(const ShlColorObject* record) {
    if (record == nullptr) {
        PyErr_SetString(PyExc_SystemError, "no Color record to convert");
        return nullptr;
    }
    return make_color(*record);
}

const ShlGraphixColorApi color_api = {color_from_py, color_to_py};

} // namespace

int add_color(PyObject* module) {
    sibling::init_type(color_type, "pexalo.graphix.Color", sizeof(ColorObject),
                       "An ARGB colour; make one with Color.from_argb(a, r, g, b).",
                       {sibling::plain_dealloc, color_repr, nullptr, color_hash, color_richcompare});
    color_type.tp_getset = color_getset;
    color_type.tp_methods = color_methods;
    if (sibling::add_type(module, color_type) < 0) {
        return -1;
    }
    return sibling::add_capsule(module, &color_api, kShlGraphixColorCapsule);
}

} // namespace pexalo::graphix
