// The operating system as the runtime host sees it: console, environment, the running executable,
// directory listings and the dynamic loader. Lookups report failure by their result, never by throwing.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

namespace pal {

using dll_t = void*;

// Formatted text, then "\r\n", on standard output.
void out_vprintf(const char* format, va_list args);

// False when the variable is unset or empty; `out` holds its value (empty when unset).
bool getenv(const char* name, std::string& out);

// Target of /proc/self/exe; empty when it cannot be read.
std::string get_entry_point_exe();

// Names of the entries of `folder` that the listing itself reports as directories, in listing order, "."
// and ".." left out. No status query is made, so symbolic links and entries of unknown type are not
// listed. False when the folder cannot be opened.
bool list_directories(const std::string& folder, std::vector<std::string>& names);

// Opens a library with every symbol bound at once and made visible to later loads; null on failure.
dll_t load_library(const std::string& path);
// Finds a library only if the process has it loaded already, without loading it. Stores the handle,
// null included, in `out`.
bool get_module(const std::string& path, dll_t* out);
void free_library(dll_t handle);
void* get_symbol(dll_t handle, const char* name);

} // namespace pal
