#include "bridge/startup/clr_start.h"

#include "bridge/interop/exchange_host.h"
#include "bridge/interop/object_host.h"
#include "bridge/py_compat.h"
#include "bridge/startup/callbacks.h"
#include "bridge/startup/handover.h"
#include "host/host_environment.h"

#include <exception>

namespace {

void hand_over(const ExchangeHost& xh) {
    using namespace pexalo::handover;
    xh.set_exception_callback(reinterpret_cast<void*>(&on_clr_exception));
    xh.set_catch_and_clear_error_callback(reinterpret_cast<void*>(&fn_catch_and_clear_py_error));
    xh.set_u16_bytes_builder_callback(u16_buffer_builder());
    xh.set_py_str_builder_callback(py_string_builder());
    xh.set_py_unraisable_str_builder(py_unraisable_string_builder());
    xh.set_py_obj_api_callbacks(m_py_obj_api_callbacks);
    xh.set_py_static_callbacks(get_all_py_wrapper_callbacks());
    xh.set_py_generic_callbacks(generic_callbacks());
    xh.set_py_bytes_builder_callback(py_bytes_builder());
}

} // namespace

int initialize_clr_host(std::string first, const char* assembly, bool debug, std::string suffix,
                        std::string fourth) {
    try {
        HostEnvironment::instance(first.c_str(), debug, suffix.c_str(), fourth.c_str(), nullptr, nullptr);
    } catch (const std::exception& e) {
        // Kept as the cause of the start-up's ImportError, so that the reason can be read.
        PyErr_SetString(PyExc_RuntimeError, e.what());
        return -1;
    } catch (...) {
        return -1;
    }
    ExchangeHost* xh = ExchangeHost::get_instance();
    if (!xh->initialize(assembly)) {
        PyErr_SetString(PyExc_TypeError, xh->error_msg().c_str());
        return -1;
    }
    fn_watch_interpreter_end();
    hand_over(*xh);
    xh->init_services();
    if (PyErr_Occurred())
        return -1; // managed code refused to start its services
    ObjectHost* oh = ObjectHost::get_instance();
    if (oh->is_not_valid()) {
        PyErr_SetString(PyExc_TypeError, oh->error_msg().c_str());
        return -1;
    }
    return 0;
}
