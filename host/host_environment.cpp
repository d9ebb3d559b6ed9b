/*
 * Starts the .NET runtime inside the process, or joins one that is already running, and then hands
 * out delegates to managed methods. `instance` drives the start: it finds the folders, loads the
 * wrapper library, binds its entry points and, if this object was the one to load the wrapper,
 * loads the runtime and creates the default AppDomain. The `domain_ready_` flag gates everything
 * afterwards: delegates are refused until it is set, and shutdown clears it.
 */
#include "host/host_environment.h"

#include "host/core_clr_init_exception.h"
#include "host/host_trace.h"
#include "host/utils.h"

#include <algorithm>
#include <stdexcept>

extern "C" {
const char PexaloDomainName[] = "PexaloCLRHostDomain";
const char HostNotReady[] = "CLR Host is not ready";
}

namespace {

constexpr const char kWrapName[] = "libpexalo.embed.coreclrwrap.so";
constexpr const char kWrapDebugName[] = "libpexalo.embed.coreclrwrap.debug.so";
constexpr const char kCoreClrName[] = "libcoreclr.so";

// The folder variables carry the package's suffix, so that packages built on the same runtime can be
// pointed at different folders.
bool read_folder_variable(const char* base, const char* suffix, std::string& value) {
    // Base `NETCORE_WRAPPER_ASSEMBLY_DIR` with suffix `X` reads `NETCORE_WRAPPER_ASSEMBLY_DIR_X`.
    // The suffix must not be null.
    return pal::getenv((std::string(base) + "_" + suffix).c_str(), value);
}

} // namespace

HostEnvironment* HostEnvironment::instance(const char* first, bool debug, const char* suffix,
                                           const char* fourth, const char* netcore_dir,
                                           const char* assembly_dir) {
    static HostEnvironment host;
    // Once the wrapper is loaded, the arguments of later calls are ignored.
    if (host.library_.is_loaded()) {
        return &host;
    }
    // Past this test a null suffix implies that both folders were given, so the searches that
    // append the suffix are not reached with null.
    if (!suffix && (!netcore_dir || !assembly_dir)) {
        // A lookup made before any start-up succeeded: there is nothing to start from, and binding
        // through the host will report it not ready.
        return &host;
    }
    trace::initialize();
    host.initialize(first, debug, suffix, fourth, netcore_dir, assembly_dir);
    if (host.library_.is_first_load()) {
        host.create_default_app_domain();
    } else {
        // The wrapper was in the process already, so another module may have created the domain.
        // Ask the wrapper instead of creating a second one.
        host.domain_ready_ = host.wrap_is_domain_initialized_() != 0;
    }
    return &host;
}

HostEnvironment::~HostEnvironment() {
    // Must come before the library is released, because shutdown calls through the wrapper's entry
    // points.
    try_shutdown_default_app_domain();
    library_.free(); // leaves the wrapper loaded: freeing was switched off when it was bound
}

void HostEnvironment::initialize(const char* /*first*/, bool debug, const char* suffix,
                                 const char* /*fourth*/, const char* netcore_dir, const char* assembly_dir) {
    trace::info("Initializing .NET Core host...");
    exe_path_ = pal::get_entry_point_exe();
    debug_ = debug;
    // Depends on `debug_`, which has to be set first.
    const std::string wrap_name = get_libcoreclr_wrap_name();
    const std::string exe_dir = pal::path_get_directory(exe_path_);

    netcore_dir_ = netcore_dir ? netcore_dir : find_netcore_dir(suffix, exe_dir);
    trace::info("NETCORE_DIR: '%s'", netcore_dir_.c_str());

    std::vector<std::string> folders =
        assembly_dir ? std::vector<std::string>{assembly_dir} : find_app_folders(suffix, exe_dir);
    // With the folder `/app` and the runtime in `/rt`, the joined search path becomes `/app:/rt`.
    complete_app_folders(folders, netcore_dir_);
    app_paths_ = pal::join(folders, ':');
    trace::info("PRODUCT_ASSEMBLY_DIR: '%s'", app_paths_.c_str());

    const std::string wrap_path = pal::build_path(netcore_dir_, wrap_name);
    trace::verbose("Loading: '%s'", wrap_path.c_str());
    library_ = DynamicLibrary::load(wrap_path, wrap_name);
    trace::info("wrap dll loaded");
    // Other modules of the process may share the runtime, so the wrapper is never unloaded.
    library_.set_can_free(false);

    bind_entry_points();
    // Skipped when the wrapper was found already loaded; only its first loader has it load the
    // runtime.
    if (library_.is_first_load()) {
        load_runtime();
    }
    trace::info(".NET Core host ready.");
}

// Falls back to the executable's folder when the variable is unset or no suitable folder is found
// under it.
std::string HostEnvironment::find_netcore_dir(const char* suffix, const std::string& exe_dir) const {
    std::string root;
    std::string found;
    // The search always looks for the release wrapper: a debug build is installed beside it.
    if (read_folder_variable("NETCORE_WRAPPER_NETCORE_DIR", suffix, root) &&
        pal::get_major_netcore_path(root, kWrapName, found)) {
        return found;
    }
    return exe_dir;
}

std::vector<std::string> HostEnvironment::find_app_folders(const char* suffix,
                                                           const std::string& exe_dir) const {
    std::string root;
    if (!read_folder_variable("NETCORE_WRAPPER_ASSEMBLY_DIR", suffix, root)) {
        return {exe_dir};
    }
    std::vector<std::string> folders;
    // When the variable is set, the executable's folder is not added to the result.
    pal::get_app_folders(root, debug_, folders);
    return folders;
}

void HostEnvironment::bind_entry_points() {
    wrap_initialize_ = library_.resolve<initialize_fn>("coreclr_wrap_initialize");
    wrap_create_delegate_ = library_.resolve<create_delegate_fn>("coreclr_wrap_create_delegate");
    wrap_shutdown_ = library_.resolve<status_fn>("coreclr_wrap_shutdown");
    wrap_is_domain_initialized_ = library_.resolve<status_fn>("coreclr_wrap_is_domain_initialized");
}

void HostEnvironment::load_runtime() {
    const auto load = library_.resolve<load_fn>("coreclr_wrap_load");
    const std::string path = pal::build_path(netcore_dir_, kCoreClrName);
    trace::verbose("Loading2: '%s'", path.c_str());
    // Zero means failure here, the reverse of `wrap_initialize_`, where zero means success.
    if (load(path.c_str()) == 0) {
        throw std::runtime_error("init coreclr wap");
    }
}

bool HostEnvironment::create_default_app_domain() {
    // A repeated call does nothing; false tells the caller that the domain already existed.
    if (domain_ready_) {
        return false;
    }
    if (!wrap_initialize_) {
        throw std::runtime_error(HostNotReady);
    }
    trace::info("Creating default AppDomain...");
    trace::verbose("APP_PATH: '%s'", app_paths_.c_str());
    trace::verbose("APP_NI_PATHS: '%s'", app_paths_.c_str());
    trace::verbose("NATIVE_DLL_SEARCH_DIRECTORIES: '%s'", app_paths_.c_str());
    const char* paths = app_paths_.c_str();
    const char* keys[] = {"TRUSTED_PLATFORM_ASSEMBLIES", "APP_PATHS", "APP_NI_PATHS",
                          "NATIVE_DLL_SEARCH_DIRECTORIES", "AppDomainCompatSwitch"};
    // Matched to `keys` by position. `count` is taken from `keys` alone, so a new key needs its
    // value at the same index.
    const char* values[] = {"", paths, paths, paths, "UseLatestBehaviorWhenTFMNotSpecified"};
    constexpr int count = static_cast<int>(std::size(keys));
    trace::verbose("HOST_EXE_PATH: '%s'", exe_path_.c_str());
    const int code = wrap_initialize_(exe_path_.c_str(), PexaloDomainName, count, keys, values);
    if (code != 0) {
        throw CoreClrInitException(code, exe_path_.c_str(), PexaloDomainName, count, keys, values);
    }
    // Set only after success, so a failed start leaves delegate creation refused.
    domain_ready_ = true;
    trace::info("Default AppDomain ready.");
    return true;
}

int HostEnvironment::try_shutdown_default_app_domain() {
    if (!wrap_shutdown_ || !domain_ready_) {
        return -1;
    }
    // Cleared before the ownership test, so even a host that merely joined the runtime stops
    // creating delegates, and a second call returns -1.
    domain_ready_ = false;
    if (!library_.is_loaded() || !library_.is_first_load()) {
        return -1; // the runtime belongs to the module that started it
    }
    trace::info("Shutdowning .NET Core host...");
    // The wrapper's result is only logged; 0 means that shutdown was attempted.
    const int result = wrap_shutdown_();
    trace::info(".NET Core host is down: %d", result);
    return 0;
}

int HostEnvironment::try_create_delegate(const char* assembly, const char* type, const char* method,
                                         void** out) const {
    // Checked here so that callers get a status code and no call is made through an unbound
    // pointer.
    if (!wrap_create_delegate_ || !domain_ready_) {
        return kNotReady;
    }
    return wrap_create_delegate_(assembly, type, method, out);
}

void HostEnvironment::complete_app_folders(std::vector<std::string>& folders,
                                           const std::string& netcore_dir) {
    // Compares exact text, so `/rt` and `/rt/` count as different folders.
    if (std::find(folders.begin(), folders.end(), netcore_dir) == folders.end()) {
        folders.push_back(netcore_dir);
    }
}

const char* HostEnvironment::get_libcoreclr_wrap_name() const {
    return debug_ ? kWrapDebugName : kWrapName;
}
