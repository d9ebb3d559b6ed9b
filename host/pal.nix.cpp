#include "host/pal.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>

namespace pal {

void out_vprintf(const char* format, va_list args) {
    std::vprintf(format, args);
    std::fputs("\r\n", stdout);
    std::fflush(stdout); // a trace line must survive a crash that follows it
}

bool getenv(const char* name, std::string& out) {
    const char* value = std::getenv(name);
    out = value ? value : "";
    return !out.empty();
}

std::string get_entry_point_exe() {
    char buffer[4096];
    const ssize_t size = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    return size > 0 ? std::string(buffer, static_cast<size_t>(size)) : std::string();
}

bool list_directories(const std::string& folder, std::vector<std::string>& names) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        return false;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (entry->d_type == DT_DIR && name != "." && name != "..") {
            names.push_back(name);
        }
    }
    closedir(dir);
    return true;
}

dll_t load_library(const std::string& path) {
    return dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
}

bool get_module(const std::string& path, dll_t* out) {
    *out = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    return *out != nullptr;
}

void free_library(dll_t handle) {
    dlclose(handle);
}

void* get_symbol(dll_t handle, const char* name) {
    return dlsym(handle, name);
}

} // namespace pal
