// One shared library held open through the dynamic loader.
#pragma once

#include "host/pal.h"

#include <stdexcept>
#include <string>

class DynamicLibrary {
public:
    DynamicLibrary() = default;
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    // Frees what this object holds, then takes the other's handle and first-load flag; this object's
    // can-free flag stays as it was.
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;
    ~DynamicLibrary() { free(); }

    // Takes the library at `path` if the process has it loaded already, else opens it. `name` is only
    // descriptive. False when neither works.
    static bool try_load(const std::string& path, const std::string& name, DynamicLibrary& library);
    // As try_load; throws std::runtime_error when the library cannot be had.
    static DynamicLibrary load(const std::string& path, const std::string& name);

    // The entry point `symbol` as a function pointer of type F. Throws std::logic_error when nothing is
    // open and std::runtime_error when the symbol is missing.
    template <typename F> F resolve(const char* symbol) const {
        return reinterpret_cast<F>(resolve_symbol(symbol));
    }

    // Closes the library unless freeing was switched off; true when a handle was held.
    bool free();
    void set_can_free(bool can_free) { can_free_ = can_free; }
    // True only when this object opened the library itself rather than finding it loaded.
    bool is_first_load() const { return first_load_; }
    bool is_loaded() const { return handle_ != nullptr; }

private:
    void* resolve_symbol(const char* symbol) const;

    bool can_free_ = true;
    pal::dll_t handle_ = nullptr;
    bool first_load_ = false;
};
