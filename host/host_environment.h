// The process-wide runtime host: finds the runtime and the managed assemblies, loads the runtime wrapper
// library, creates the default AppDomain and binds managed methods to native function pointers by name.
//
// The wrapper library and its AppDomain belong to the whole process. The first extension module that
// loads the library starts the runtime and shuts it down at exit; a module that finds the library
// already loaded only asks whether the AppDomain exists and never shuts it down.
#pragma once

#include "host/dynamic_library.h"

#include <string>
#include <vector>

extern "C" {
// Name of the default AppDomain.
[[gnu::visibility("default")]] extern const char PexaloDomainName[];
// What callers report when the runtime host could not be started.
[[gnu::visibility("default")]] extern const char HostNotReady[];
}

class HostEnvironment {
public:
    // Result of try_create_delegate when the wrapper cannot be asked: its entry point is unbound or no
    // AppDomain exists.
    static constexpr int kNotReady = -1;

    // The process's host. While the wrapper library is not held, this call initialises it from the
    // arguments: `suffix` ends the names of the two folder variables, `netcore_dir` and `assembly_dir`
    // (when not null) replace the searches; `first` and `fourth` are not read. Once the library is held
    // every argument is ignored. Start-up failures are thrown and the next call tries again, unless the
    // library was already held by then. A call that gives neither a suffix nor both folders never
    // starts anything: it returns the host as it stands.
    static HostEnvironment* instance(const char* first, bool debug, const char* suffix, const char* fourth,
                                     const char* netcore_dir, const char* assembly_dir);

    // Binds the static managed method `method` of `type` (with its namespace) in the assembly named
    // `assembly` and stores its native entry point in `*out`. 0 on success, else the wrapper's error code
    // (or kNotReady); `*out` is then left as it was.
    int try_create_delegate(const char* assembly, const char* type, const char* method, void** out) const;

    // Creates the default AppDomain unless it exists (then false, and nothing is done). Throws
    // CoreClrInitException when the wrapper refuses.
    bool create_default_app_domain();
    // Shuts the runtime down when this module started it: 0 when the wrapper was asked, else -1.
    int try_shutdown_default_app_domain();

    // Appends `netcore_dir` unless an equal folder is listed already.
    static void complete_app_folders(std::vector<std::string>& folders, const std::string& netcore_dir);
    const char* get_libcoreclr_wrap_name() const;

    const std::string& exe_path() const { return exe_path_; }
    const std::string& netcore_dir() const { return netcore_dir_; }
    const std::string& app_paths() const { return app_paths_; }
    bool is_domain_ready() const { return domain_ready_; }

    HostEnvironment(const HostEnvironment&) = delete;
    HostEnvironment& operator=(const HostEnvironment&) = delete;
    ~HostEnvironment();

private:
    using initialize_fn = int (*)(const char* exe_path, const char* domain_name, int count, const char** keys,
                                  const char** values);
    using create_delegate_fn = int (*)(const char* assembly, const char* type, const char* method,
                                       void** out);
    using status_fn = int (*)();
    using load_fn = int (*)(const char* coreclr_path);

    HostEnvironment() = default;
    void initialize(const char* first, bool debug, const char* suffix, const char* fourth,
                    const char* netcore_dir, const char* assembly_dir);
    std::string find_netcore_dir(const char* suffix, const std::string& exe_dir) const;
    std::vector<std::string> find_app_folders(const char* suffix, const std::string& exe_dir) const;
    void bind_entry_points();
    void load_runtime();

    std::string exe_path_;
    std::string netcore_dir_;
    std::string app_paths_;
    DynamicLibrary library_;
    initialize_fn wrap_initialize_ = nullptr;
    create_delegate_fn wrap_create_delegate_ = nullptr;
    status_fn wrap_shutdown_ = nullptr;
    status_fn wrap_is_domain_initialized_ = nullptr;
    bool domain_ready_ = false;
    bool debug_ = false;
};
