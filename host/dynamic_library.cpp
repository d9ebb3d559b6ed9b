/*
 * Owns one loader handle and remembers whether this object opened the library or found it already
 * loaded. Moving hands the handle over and leaves the source empty, so one owner is left to free
 * it.
 */
#include "host/dynamic_library.h"

#include "host/host_trace.h"

#include <utility>

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : can_free_(other.can_free_), handle_(std::exchange(other.handle_, nullptr)),
      first_load_(other.first_load_) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    // Without this test, a self-move would free the library and keep nothing useful.
    if (this != &other) {
        free();
        handle_ = std::exchange(other.handle_, nullptr);
        first_load_ = other.first_load_;
    }
    return *this;
}

bool DynamicLibrary::try_load(const std::string& path, const std::string& /*name*/, DynamicLibrary& library) {
    library.free();
    trace::info("Try get module...");
    if (pal::get_module(path, &library.handle_)) {
        trace::info("Using existed module...");
        return true;
    }
    trace::info("No existed module...");
    library.handle_ = pal::load_library(path);
    if (library.handle_) {
        // `HostEnvironment` relies on this flag to decide whether it must start the runtime.
        library.first_load_ = true;
        return true;
    }
    trace::info("No module...");
    trace::verbose("No: '%s'", path.c_str());
    return false;
}

DynamicLibrary DynamicLibrary::load(const std::string& path, const std::string& name) {
    DynamicLibrary library;
    if (!try_load(path, name, library)) {
        throw std::runtime_error("DynamicLibrary::load");
    }
    return library;
}

bool DynamicLibrary::free() {
    if (!handle_) {
        return false;
    }
    if (can_free_) {
        // Clears the handle as it is passed on, so a second call finds nothing to free. With
        // freeing switched off the handle stays, and the result is still true.
        pal::free_library(std::exchange(handle_, nullptr));
    }
    return true;
}

void* DynamicLibrary::resolve_symbol(const char* symbol) const {
    if (!handle_) {
        throw std::logic_error("Library was not opened!");
    }
    void* address = pal::get_symbol(handle_, symbol);
    if (!address) {
        throw std::runtime_error(std::string("No such symbol: ") + symbol);
    }
    return address;
}
