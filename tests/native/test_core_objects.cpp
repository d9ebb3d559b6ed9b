// Wrapper objects over stand-in objects: slots, handle ownership, result wrapping and the type registry.
#include "bridge/core/markers.h"
#include "bridge/interop/exchange_host.h"
#include "bridge/interop/missing_method.h"
#include "bridge/interop/object_host.h"
#include "bridge/objects/clr_object.h"
#include "bridge/objects/type_registry.h"
#include "bridge/startup/callbacks.h"
#include "bridge/startup/handover.h"
#include "tests/native/core_support.h"

#include <gtest/gtest.h>

using pexalo::PyRef;
using namespace pexalo::testing;

namespace {

PyObject* plain_new(PyTypeObject* type, PyObject*, PyObject*) {
    return type->tp_alloc(type, 0);
}

PyMethodDef wrapper_methods[] = {
    {"get_type", wrapClrObject_get_type, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

#define TEST_WRAPPER_TYPE(Record, Name)                                                                      \
    PyTypeObject Record = {                                                                                  \
        PEXALO_TYPE_HEAD = Name,                                                                             \
        .tp_basicsize = sizeof(PyClrObject),                                                                 \
        .tp_dealloc = wrapClrObject_tp_dealloc,                                                              \
        .tp_repr = wrapClrObject_str,                                                                        \
        .tp_hash = wrapClrObject_hash,                                                                       \
        .tp_flags = Py_TPFLAGS_DEFAULT,                                                                      \
        .tp_richcompare = wrapClrObject_tp_richcompare,                                                      \
        .tp_methods = wrapper_methods,                                                                       \
        .tp_init = wrapClrObject_tp_init_fault,                                                              \
        .tp_new = plain_new,                                                                                 \
    };

TEST_WRAPPER_TYPE(TestPlain, "pexalo.tests.Plain")
TEST_WRAPPER_TYPE(TestIfc, "pexalo.tests.IThing")
TEST_WRAPPER_TYPE(TestImpl, "pexalo.tests.Impl")   // implements IThing
TEST_WRAPPER_TYPE(TestOther, "pexalo.tests.Other") // registered, but lists no interface

// Texts and names cross through the string builders; without them managed code cannot answer.
#define NEEDS_BUILDERS()                                                                                     \
    if (pexalo::handover::py_string_builder() == nullptr ||                                                  \
        pexalo::handover::u16_buffer_builder() == nullptr)                                                   \
    GTEST_SKIP() << "the string builders are not handed over"

class CoreObjects : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(started_root(), nullptr);
        for (PyTypeObject* t : {&TestPlain, &TestIfc, &TestImpl, &TestOther}) {
            ASSERT_EQ(PyType_Ready(t), 0);
            ASSERT_TRUE(fn_set_obj_type_host_markattr(t));
        }
        ASSERT_TRUE(fn_set_implicit_ifcs_markattr(&TestImpl, 1, &TestIfc));
        PyWrpTypesMap::get_instance()->add(u"Pexalo.Tests.Impl", &TestImpl);
        PyWrpTypesMap::get_instance()->add(u"Pexalo.Tests.Other", &TestOther);
    }
    void TearDown() override {
        EXPECT_EQ(take_error(), "");
        record_calls(false);
        take_calls();
    }

    // A new wrapper of `type` over a new object of the managed class `managed`.
    static PyRef wrap(PyTypeObject* type, const char* managed) {
        return PyRef::steal(fn_conv_clr_clsobj_to_py_clsobj(make_object("plain", managed), type));
    }
    static PyRef ns_of(std::initializer_list<std::pair<const char*, PyObject*>> items) {
        PyRef d = PyRef::steal(PyDict_New());
        for (auto& [k, v] : items)
            PyDict_SetItemString(d.get(), k, v);
        return d;
    }
};

TEST_F(CoreObjects, SlotsAskManagedCode) {
    NEEDS_BUILDERS();
    PyRef a = wrap(&TestPlain, "Pexalo.Tests.Plain");
    PyRef b = wrap(&TestPlain, "Pexalo.Tests.Plain");
    ASSERT_TRUE(a && b);
    // Two handles of one managed object: the System.Type objects of a and b.
    PyRef env = ns_of({{"a", a.get()}, {"b", b.get()}});
    PyRef ns = run("assert a == a and not (a != a)\n"
                   "assert a != b and not (a == b)\n"
                   "assert not (a == 1) and a != None\n"
                   "try:\n    a < b\nexcept TypeError: pass\nelse: raise AssertionError('ordered')\n"
                   "assert repr(a) == str(a) == 'Pexalo.Tests.Plain', repr(a)\n"
                   "assert hash(a) == hash(a)\n",
                   env.get());
    EXPECT_TRUE(ns);
}

TEST_F(CoreObjects, ManagedEqualityAcrossHandles) {
    void* object = make_object("plain", "Pexalo.Tests.Plain");
    void* t1 = nullptr;
    void* t2 = nullptr;
    ASSERT_EQ(ObjectHost::get_instance()->get_obj_type(object, &t1), 1);
    ASSERT_EQ(ObjectHost::get_instance()->get_obj_type(object, &t2), 1);
    ExchangeHost::get_instance()->free_instance(object);
    PyRef x = PyRef::steal(fn_conv_clr_clsobj_to_py_clsobj(t1, &TestPlain));
    PyRef y = PyRef::steal(fn_conv_clr_clsobj_to_py_clsobj(t2, &TestPlain));
    EXPECT_EQ(PyObject_RichCompareBool(x.get(), y.get(), Py_EQ), 1);
    EXPECT_EQ(PyObject_Hash(x.get()), PyObject_Hash(y.get()));
}

TEST_F(CoreObjects, HandlesAreFreedWithTheirObject) {
    long before = live_handles();
    {
        PyRef a = wrap(&TestPlain, "Pexalo.Tests.Plain");
        EXPECT_EQ(live_handles(), before + 1);
    }
    EXPECT_EQ(live_handles(), before);
    // A handle that cannot be wrapped is released at once.
    void* h = make_object("plain", "Pexalo.Tests.Plain");
    EXPECT_EQ(fn_py_clr_type_generic_new(h, nullptr), nullptr);
    EXPECT_EQ(take_error().rfind("SystemError", 0), 0u);
    EXPECT_EQ(live_handles(), before);
}

// An object that never received a handle fails every member cleanly instead of crashing.
TEST_F(CoreObjects, ObjectWithoutHandle) {
    NEEDS_BUILDERS();
    PyRef env = ns_of({{"T", reinterpret_cast<PyObject*>(&TestPlain)}});
    PyRef ns = run(
        "t = T.__new__(T)\n"
        "for probe in (repr, hash, lambda o: o.get_type(), lambda o: o == T.__new__(T)):\n"
        "    try:\n        probe(t)\n"
        "    except RuntimeError as e:\n"
        "        assert str(e).startswith('Proxy error(NullReferenceException)'), e\n"
        "    else:\n        raise AssertionError(probe)\n"
        "try:\n    T()\nexcept TypeError as e:\n    assert str(e) == 'type has no available constructor'\n"
        "del t\n",
        env.get());
    EXPECT_TRUE(ns);
}

// The text form keeps an error in flight; its own failure then goes to the unraisable hook.
TEST_F(CoreObjects, TextFormWhileAnErrorIsPending) {
    NEEDS_BUILDERS();
    PyRef a = wrap(&TestPlain, "Pexalo.Tests.Plain");
    PyErr_SetString(PyExc_KeyError, "k");
    PyRef text = PyRef::steal(wrapClrObject_str(a.get()));
    ASSERT_TRUE(text);
    EXPECT_STREQ(PyUnicode_AsUTF8(text.get()), "Pexalo.Tests.Plain");
    EXPECT_EQ(take_error(), "KeyError: 'k'");

    PyRef hook = PyRef::steal(PyImport_ImportModule("sys"));
    PyRef saved = PyRef::steal(PyObject_GetAttrString(hook.get(), "unraisablehook"));
    PyRef ns = run("import sys\nseen = []\nsys.unraisablehook = lambda u: seen.append(str(u.exc_value))\n");
    ASSERT_TRUE(ns);
    PyRef empty = PyRef::steal(PyTuple_New(0));
    PyRef bare = PyRef::steal(TestPlain.tp_new(&TestPlain, empty.get(), nullptr)); // holds no handle
    PyErr_SetString(PyExc_KeyError, "k");
    EXPECT_FALSE(PyRef::steal(wrapClrObject_str(bare.get())));
    EXPECT_EQ(take_error(), "KeyError: 'k'");
    PyObject_SetAttrString(hook.get(), "unraisablehook", saved.get());
    PyObject* seen = item(ns, "seen");
    ASSERT_EQ(PyList_GET_SIZE(seen), 1);
    EXPECT_EQ(std::string(PyUnicode_AsUTF8(PyList_GET_ITEM(seen, 0)))
                  .rfind("Proxy error(NullReferenceException)", 0),
              0u);
}

TEST_F(CoreObjects, InterfaceResultsTakeTheRegisteredTypeThatListsThem) {
    NEEDS_BUILDERS();
    struct Case {
        const char* managed;
        PyTypeObject* expected;
    } cases[] = {
        {"Pexalo.Tests.Impl", &TestImpl},   // registered and lists IThing
        {"Pexalo.Tests.Other", &TestIfc},   // registered, lists nothing
        {"Pexalo.Tests.Unknown", &TestIfc}, // not registered
    };
    for (const Case& c : cases) {
        long long key = 0;
        void* h = make_object("plain", c.managed, &key);
        PyRef obj = PyRef::steal(fn_conv_clr_ifcimpl_to_py_ifcimpl(PyObjectOutArg{h, key}, &TestIfc));
        ASSERT_TRUE(obj) << take_error();
        EXPECT_EQ(Py_TYPE(obj.get()), c.expected) << c.managed;
    }
}

TEST_F(CoreObjects, RuntimeTypesAreAskedForOnce) {
    NEEDS_BUILDERS();
    for (const char* managed : {"Pexalo.Tests.Impl2", "Pexalo.Tests.Unregistered2"}) {
        long long key = 0;
        void* first = make_object("plain", managed, &key);
        void* second = make_object("plain", managed, &key);
        record_calls(true);
        PyRef a = PyRef::steal(fn_conv_clr_absobj_to_py_absobj(PyCollectionArg{0, first, key}, &TestPlain));
        PyRef b = PyRef::steal(fn_conv_clr_absobj_to_py_absobj(PyCollectionArg{0, second, key}, &TestPlain));
        record_calls(false);
        EXPECT_EQ(take_calls(), "ExchangeHost.GetTypeName\n") << managed;
    }
}

TEST_F(CoreObjects, CollectionResults) {
    PyRef list = PyRef::steal(PyList_New(0));
    PyCollectionArg python{2, list.get(), 0};
    for (auto convert : {fn_conv_clr_ifcimpl_to_py_ifcimpl_wps, fn_conv_clr_absobj_to_py_absobj,
                         fn_conv_clr_btpobj_to_py_btpobj}) {
        PyRef same = PyRef::steal(convert(python, &TestPlain));
        EXPECT_EQ(same.get(), list.get());
        PyRef none = PyRef::steal(convert(PyCollectionArg{0, nullptr, 0}, &TestPlain));
        EXPECT_EQ(none.get(), Py_None);
    }
}

TEST_F(CoreObjects, TypeObjectCallbacks) {
    NEEDS_BUILDERS();
    long before = live_handles();
    long long key = 0;
    PyObject* out = nullptr;
    void* h = make_object("plain", "Pexalo.Tests.NotWrapped", &key);
    EXPECT_EQ(fn_try_write_py_tpo(h, static_cast<long>(key), &out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(live_handles(), before);

    h = make_object("plain", "Pexalo.Tests.NotWrapped", &key);
    EXPECT_EQ(fn_write_py_tpo(h, static_cast<long>(key)), nullptr);
    EXPECT_EQ(take_error(), "TypeError: unknown wrapper type");
    EXPECT_EQ(live_handles(), before);

    h = make_object("plain", "Pexalo.Tests.Impl", &key);
    ASSERT_EQ(fn_try_write_py_tpo(h, static_cast<long>(key), &out), 1);
    EXPECT_EQ(Py_TYPE(out), &TestImpl);
    Py_DECREF(out);
}

TEST_F(CoreObjects, HandleConverters) {
    PyRef a = wrap(&TestPlain, "Pexalo.Tests.Plain");
    VariantArg v{5, reinterpret_cast<void*>(1)};
    EXPECT_EQ(fn_conv_py_obj_to_clr_gen_handle(Py_None, &v), 1);
    EXPECT_EQ(v.value, nullptr);
    EXPECT_EQ(fn_conv_py_obj_to_clr_gen_not_null_handle(Py_None, &v), 0);
    EXPECT_EQ(fn_conv_py_obj_to_clr_gen_handle(a.get(), &v), 1);
    EXPECT_EQ(v.kind, 0);
    EXPECT_EQ(v.value, reinterpret_cast<PyClrObject*>(a.get())->handle);
    void* h = nullptr;
    EXPECT_EQ(fn_conv_py_obj_to_clr_refobj_not_null_handle(Py_True, &h), 0);
    int kind = -1;
    EXPECT_TRUE(fn_is_this_module_clr_instance(a.get(), &kind));
    EXPECT_EQ(kind, 0);
    EXPECT_FALSE(fn_is_this_module_clr_instance(Py_None, &kind));
}

TEST(CoreCallbacks, ExceptionCallbackReplacesThePendingError) {
    ASSERT_NE(started_root(), nullptr);
    PyErr_SetString(PyExc_KeyError, "k");
    on_clr_exception(PyUnicode_FromString("X"), nullptr);
    EXPECT_EQ(take_error(), "RuntimeError: Proxy error(X): <unknown>");
}

TEST(CoreCallbacks, ErrorToText) {
    ASSERT_NE(started_root(), nullptr);
    PyObject* owner = nullptr;
    PyStringArg text{-1, 0, nullptr};
    EXPECT_EQ(fn_catch_and_clear_py_error(&owner, &text), -1);

    PyRun_SimpleString("def pexalo_raise():\n    raise ValueError('m')\n");
    PyRef main = PyRef::borrow(PyImport_AddModule("__main__"));
    PyRef fn = PyRef::steal(PyObject_GetAttrString(main.get(), "pexalo_raise"));
    EXPECT_FALSE(PyRef::steal(PyObject_CallNoArgs(fn.get())));
    ASSERT_EQ(fn_catch_and_clear_py_error(&owner, &text), 0);
    EXPECT_FALSE(PyErr_Occurred());
    std::string got = PyUnicode_AsUTF8(owner);
    EXPECT_EQ(got.rfind("Traceback (most recent call last):\n", 0), 0u) << got;
    EXPECT_NE(got.find("ValueError: m\n"), std::string::npos);
    EXPECT_EQ(text.length, static_cast<int>(got.size()));
    fn_xdec_ref(owner);

    // Without the traceback module: the fallback text.
    PyObject* modules = PyImport_GetModuleDict();
    PyRef saved = PyRef::borrow(PyDict_GetItemString(modules, "traceback"));
    PyDict_SetItemString(modules, "traceback", Py_None);
    PyErr_SetString(PyExc_ValueError, "m");
    ASSERT_EQ(fn_catch_and_clear_py_error(&owner, &text), 0);
    EXPECT_STREQ(PyUnicode_AsUTF8(owner), "ValueError: m");
    EXPECT_FALSE(PyErr_Occurred());
    fn_xdec_ref(owner);
    PyDict_SetItemString(modules, "traceback", saved.get());
}

TEST(CoreBinding, MissingMethodMessage) {
    EXPECT_EQ(missing_method_error_message("WrpInterop.Pexalo.Svg", "Pexalo.WrpGen.Interop.ExchangeHost",
                                           "GetTypeName", -1),
              "While initializing the host for the 'Pexalo.WrpGen.Interop.ExchangeHost "
              "(Assembly=WrpInterop.Pexalo.Svg)' "
              "type, an error occurred - Method 'GetTypeName' not found (error=-1)");
    EXPECT_EQ(missing_method_error_message("A", "T", "M", 0),
              "While initializing the host for the 'T (Assembly=A)' type, "
              "an error occurred - Method 'M' not found (error=0)");
}

} // namespace

namespace {

// The process ends while wrapper objects are alive: some are released while the interpreter finishes, one
// never is, and the runtime shuts down after the interpreter has gone.
TEST_F(CoreObjects, ExitWithLiveObjects) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            PyRef kept = wrap(&TestPlain, "Pexalo.Tests.Plain");
            PyObject* main = PyImport_AddModule("__main__");
            PyObject_SetAttrString(main, "kept", kept.get());
            wrap(&TestPlain, "Pexalo.Tests.Plain").release(); // never released
            PyObject* late = PyUnicode_FromString("dropped after the end");
            Py_FinalizeEx();
            fn_xinc_ref(late); // managed code letting go once the interpreter is gone: ignored
            fn_xdec_ref(late);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
