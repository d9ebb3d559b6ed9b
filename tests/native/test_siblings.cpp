// The sibling packages' capsules, used through the very types the extension uses.
#include "bridge/abi/siblings.h"
#include "bridge/builtins/stream.h"
#include "tests/native/builtin_support.h"

#include <Python.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

template <class Table> const Table* import_table(const char* package, const char* capsule) {
    PyObject* module = PyImport_ImportModule(package);
    if (module == nullptr) {
        PyErr_Print();
        return nullptr;
    }
    Py_DECREF(module);
    auto* table = static_cast<const Table*>(PyCapsule_Import(capsule, 0));
    if (table == nullptr) {
        PyErr_Print();
    }
    return table;
}

TEST(Siblings, RectangleRecordsRoundTrip) {
    const auto* api = import_table<ShlGraphixRectangleFApi>("pexalo.graphix", kShlGraphixRectangleFCapsule);
    ASSERT_NE(api, nullptr);
    ShlRectangleFObject in{1.5f, -2.0f, 3.25f, 4.0f};
    PyObject* rect = api->clr_to_py(&in);
    ASSERT_NE(rect, nullptr);
    ShlRectangleFObject out{};
    EXPECT_EQ(api->py_to_clr(rect, &out), 1);
    EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
    // A point is no rectangle: the converter refuses it with a TypeError.
    const auto* point = import_table<ShlGraphixPointFApi>("pexalo.graphix", kShlGraphixPointFCapsule);
    ASSERT_NE(point, nullptr);
    ShlPointFObject p{7.0f, 8.0f};
    PyObject* point_obj = point->clr_to_py(&p);
    ASSERT_NE(point_obj, nullptr);
    EXPECT_EQ(api->py_to_clr(point_obj, &out), 0);
    EXPECT_TRUE(PyErr_ExceptionMatches(PyExc_TypeError));
    PyErr_Clear();
    Py_DECREF(point_obj);
    Py_DECREF(rect);
}

TEST(Siblings, ColorRecordKeepsItsChannels) {
    const auto* api = import_table<ShlGraphixColorApi>("pexalo.graphix", kShlGraphixColorCapsule);
    ASSERT_NE(api, nullptr);
    ShlColorObject in{10, 20, 30, 40, 0};
    PyObject* color = api->clr_to_py(&in);
    ASSERT_NE(color, nullptr);
    PyObject* g = PyObject_GetAttrString(color, "g");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(PyLong_AsLong(g), 30);
    ShlColorObject out{};
    EXPECT_EQ(api->py_to_clr(color, &out), 1);
    EXPECT_EQ(out.a, 10);
    EXPECT_EQ(out.b, 40);
    Py_DECREF(g);
    Py_DECREF(color);
}

TEST(Siblings, CastResultDoesNotConsumeItsObject) {
    const auto* api = import_table<ShlLifekeepApi>("pexalo.lifekeep", kShlLifekeepCapsule);
    ASSERT_NE(api, nullptr);
    PyObject* obj = PyLong_FromLong(123456789);
    Py_ssize_t before = Py_REFCNT(obj);
    PyObject* result = api->cast_op_result_new(3, obj);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Py_REFCNT(obj), before + 1);
    EXPECT_EQ(PyObject_IsTrue(result), 1);
    Py_DECREF(result);
    EXPECT_EQ(Py_REFCNT(obj), before);
    Py_DECREF(obj);
}

TEST(Siblings, IntrospexRecognisesOnlyItsOwnObjects) {
    const auto* api = import_table<ShlIntrospexApi>("pexalo.introspex", kShlIntrospexObjectCapsule);
    ASSERT_NE(api, nullptr);
    void* handle = reinterpret_cast<void*>(0x10);
    EXPECT_EQ(api->handle_of(Py_None, &handle), 0);
    EXPECT_EQ(handle, reinterpret_cast<void*>(0x10));
    EXPECT_FALSE(PyErr_Occurred());
    ShlInterimArg arg{handle, nullptr};
    EXPECT_EQ(api->py_to_clr(Py_None, &arg), 1);
    EXPECT_EQ(arg.handle, nullptr);
    EXPECT_EQ(api->clr_to_py(nullptr), Py_None);
    Py_DECREF(Py_None);
}

TEST(Siblings, BytesAsStreamIsTakenAsAStream) {
    builtin_test::PyRef stream =
        builtin_test::eval("__import__('pexalo.trellum').trellum.BytesAsStream(b'data')");
    ASSERT_TRUE(stream);
    VariantArg out{-1, nullptr};
    EXPECT_EQ(wrpPye_conv_py_to_clr_stream(stream.get(), &out), 1);
    EXPECT_EQ(out.kind, VariantPyObject);
    EXPECT_EQ(out.value, stream.get()); // the object itself, borrowed
}

} // namespace
