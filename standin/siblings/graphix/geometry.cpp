// PointF, SizeF and RectangleF: immutable values of two or four 32-bit floats, laid out as their
// records. The three types share one implementation, driven by a table of their fields.
#include "bridge/abi/siblings.h"
#include "standin/siblings/common/sibling.h"
#include "standin/siblings/graphix/graphix.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

namespace pexalo::graphix {
namespace {

constexpr int kMaxFields = 4;

struct Shape {
    const char* name; // short name, also used in messages
    const char* qualified_name;
    const char* doc;
    const char* keywords[kMaxFields + 1];
    int count;
    PyTypeObject type;
};

Shape point_shape = {"PointF",
                     "pexalo.graphix.PointF",
                     "PointF(x, y)\n--\n\nA point of 32-bit floats.",
                     {"x", "y", nullptr},
                     2,
                     {}};
Shape size_shape = {"SizeF",
                    "pexalo.graphix.SizeF",
                    "SizeF(width, height)\n--\n\nA size of 32-bit floats.",
                    {"width", "height", nullptr},
                    2,
                    {}};
Shape rectangle_shape = {"RectangleF",
                         "pexalo.graphix.RectangleF",
                         "RectangleF(x, y, width, height)\n--\n\nA rectangle of 32-bit floats: its top-left "
                         "corner and its size.",
                         {"x", "y", "width", "height", nullptr},
                         4,
                         {}};

Shape* const shapes[] = {&point_shape, &size_shape, &rectangle_shape};

struct FloatsObject {
    PyObject_HEAD float values[kMaxFields];
};

static_assert(sizeof(ShlPointFObject) == 2 * sizeof(float) && sizeof(ShlSizeFObject) == 2 * sizeof(float));
static_assert(sizeof(ShlRectangleFObject) == 4 * sizeof(float));

float* values_of(PyObject* obj) {
    return reinterpret_cast<FloatsObject*>(obj)->values;
}

const Shape& shape_of(PyTypeObject* type) {
    for (const Shape* shape : shapes) {
        if (&shape->type == type) {
            return *shape;
        }
    }
    return point_shape; // unreachable: the slots below are installed on these three types only
}

PyObject* make_floats(Shape& shape, const void* record) {
    FloatsObject* obj = PyObject_New(FloatsObject, &shape.type);
    if (obj != nullptr) {
        std::memset(obj->values, 0, sizeof obj->values);
        std::memcpy(obj->values, record, shape.count * sizeof(float));
    }
    return reinterpret_cast<PyObject*>(obj);
}

// A real number that a 32-bit float can hold (infinities and NaN pass as themselves).
bool to_float32(PyObject* value, const char* name, float* out) {
    if (!PyFloat_Check(value) && !PyLong_Check(value)) {
        PyErr_Format(PyExc_TypeError, "'%s' must be a real number, not '%.200s'", name,
                     Py_TYPE(value)->tp_name);
        return false;
    }
    double number = PyFloat_AsDouble(value);
    if (number == -1.0 && PyErr_Occurred()) {
        return false;
    }
    if (std::isfinite(number) && std::fabs(number) > FLT_MAX) {
        PyErr_Format(PyExc_OverflowError, "'%s' is out of the range of a 32-bit float", name);
        return false;
    }
    *out = static_cast<float>(number);
    return true;
}

PyObject* floats_new(PyTypeObject* type, PyObject* args, PyObject* kwds) {
    Shape& shape = const_cast<Shape&>(shape_of(type));
    PyObject* parts[kMaxFields] = {};
    std::string format = std::string(shape.count, 'O') + ":" + shape.name;
    if (!PyArg_ParseTupleAndKeywords(args, kwds, format.c_str(), const_cast<char**>(shape.keywords),
                                     &parts[0], &parts[1], &parts[2], &parts[3])) {
        return nullptr;
    }
    float values[kMaxFields] = {};
    for (int i = 0; i < shape.count; ++i) {
        if (!to_float32(parts[i], shape.keywords[i], &values[i])) {
            return nullptr;
        }
    }
    return make_floats(shape, values);
}

PyObject* floats_repr(PyObject* self) {
    const Shape& shape = shape_of(Py_TYPE(self));
    std::string text = std::string(shape.name) + "(";
    for (int i = 0; i < shape.count; ++i) {
        char* number = PyOS_double_to_string(values_of(self)[i], 'r', 0, Py_DTSF_ADD_DOT_0, nullptr);
        if (number == nullptr) {
            return nullptr;
        }
        text += std::string(i > 0 ? ", " : "") + shape.keywords[i] + "=" + number;
        PyMem_Free(number);
    }
    return PyUnicode_FromString((text + ")").c_str());
}

PyObject* floats_richcompare(PyObject* self, PyObject* other, int op) {
    if (Py_TYPE(other) != Py_TYPE(self) || (op != Py_EQ && op != Py_NE)) {
        Py_RETURN_NOTIMPLEMENTED;
    }
    bool equal = true;
    for (int i = 0; i < shape_of(Py_TYPE(self)).count; ++i) {
        equal = equal && values_of(self)[i] == values_of(other)[i];
    }
    return PyBool_FromLong((op == Py_EQ) == equal);
}

// Hashes like the tuple of the fields, so that equal values (0.0 and -0.0 too) hash alike.
Py_hash_t floats_hash(PyObject* self) {
    const Shape& shape = shape_of(Py_TYPE(self));
    sibling::PyRef tuple(PyTuple_New(shape.count));
    if (!tuple) {
        return -1;
    }
    for (int i = 0; i < shape.count; ++i) {
        PyObject* number = PyFloat_FromDouble(values_of(self)[i]);
        if (number == nullptr) {
            return -1;
        }
        PyTuple_SET_ITEM(tuple.get(), i, number);
    }
    return PyObject_Hash(tuple.get());
}

PyObject* get_field(PyObject* self, void* closure) {
    return PyFloat_FromDouble(values_of(self)[reinterpret_cast<std::intptr_t>(closure)]);
}

PyGetSetDef getset_of[3][kMaxFields + 1] = {};

template <class Record> int floats_from_py(Shape& shape, PyObject* obj, void* target) {
    if (Py_TYPE(obj) != &shape.type) {
        PyErr_Format(PyExc_TypeError, "can't build %s value from '%.200s'", shape.name,
                     Py_TYPE(obj)->tp_name);
        return 0;
    }
    std::memcpy(target, values_of(obj), sizeof(Record));
    return 1;
}

template <class Record> PyObject* floats_to_py(Shape& shape, const Record* record) {
    if (record == nullptr) {
        PyErr_Format(PyExc_SystemError, "no %s record to convert", shape.name);
        return nullptr;
    }
    return make_floats(shape, record);
}

extern "C" int point_from_py(PyObject* obj, void* target) {
    return floats_from_py<ShlPointFObject>(point_shape, obj, target);
}
extern "C" int size_from_py(PyObject* obj, void* target) {
    return floats_from_py<ShlSizeFObject>(size_shape, obj, target);
}
extern "C" int rectangle_from_py(PyObject* obj, void* target) {
    return floats_from_py<ShlRectangleFObject>(rectangle_shape, obj, target);
}
extern "C" PyObject* point_to_py(const ShlPointFObject* record) {
    return floats_to_py(point_shape, record);
}
extern "C" PyObject* size_to_py(const ShlSizeFObject* record) {
    return floats_to_py(size_shape, record);
}
extern "C" PyObject* rectangle_to_py(const ShlRectangleFObject* record) {
    return floats_to_py(rectangle_shape, record);
}

const ShlGraphixPointFApi point_api = {point_from_py, point_to_py};
const ShlGraphixSizeFApi size_api = {size_from_py, size_to_py};
const ShlGraphixRectangleFApi rectangle_api = {rectangle_from_py, rectangle_to_py};

int add_shape(PyObject* module, Shape& shape, PyGetSetDef* getset) {
    for (int i = 0; i < shape.count; ++i) {
        getset[i] = {shape.keywords[i], get_field, nullptr, nullptr,
                     reinterpret_cast<void*>(static_cast<std::intptr_t>(i))};
    }
    PyTypeObject& type = shape.type;
    sibling::init_type(type, shape.qualified_name, sizeof(FloatsObject), shape.doc,
                       {sibling::plain_dealloc, floats_repr, nullptr, floats_hash, floats_richcompare});
    type.tp_new = floats_new;
    type.tp_getset = getset;
    return sibling::add_type(module, type);
}

} // namespace

int add_geometry(PyObject* module) {
    if (add_shape(module, point_shape, getset_of[0]) < 0 ||
        sibling::add_capsule(module, &point_api, kShlGraphixPointFCapsule) < 0 ||
        add_shape(module, rectangle_shape, getset_of[2]) < 0 ||
        sibling::add_capsule(module, &rectangle_api, kShlGraphixRectangleFCapsule) < 0 ||
        add_shape(module, size_shape, getset_of[1]) < 0) {
        return -1;
    }
    return sibling::add_capsule(module, &size_api, kShlGraphixSizeFCapsule);
}

} // namespace pexalo::graphix
