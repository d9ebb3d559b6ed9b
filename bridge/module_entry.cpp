// Module entry: a placeholder until the start-up sequence lands.
#include <Python.h>

static PyModuleDef svg_module = {
    PyModuleDef_HEAD_INIT, "pexalo.svg", nullptr, -1, nullptr, nullptr, nullptr, nullptr, nullptr};

extern "C" __attribute__((visibility("default"))) PyObject* PyInit_svg() {
    return PyModule_Create(&svg_module);
}
