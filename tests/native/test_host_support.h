// Helpers of the runtime host's tests: scratch folders and runs of the host probe in a process of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace host_test {

namespace fs = std::filesystem;

// A fresh folder, removed with all it holds.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "pexalo-host-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

    // Makes the folders of `relative` and returns its full path.
    std::string folder(const std::string& relative) const {
        fs::create_directories(path_ / relative);
        return (path_ / relative).string();
    }
    std::string file(const std::string& relative) const {
        fs::create_directories((path_ / relative).parent_path());
        std::ofstream(path_ / relative) << "x";
        return (path_ / relative).string();
    }

private:
    fs::path path_;
};

struct ProbeRun {
    int status = -1; // exit code, or -1 when the probe did not exit normally
    std::string out; // standard output as written
    // Standard output split into lines, without their ends.
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        size_t start = 0;
        while (start < out.size()) {
            size_t end = out.find('\n', start);
            end = end == std::string::npos ? out.size() : end;
            std::string line = out.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            result.push_back(line);
            start = end + 1;
        }
        return result;
    }
};

// Runs the host probe with the given steps, in an environment that holds only `env` (plus what a
// sanitizer build needs), so that no folder variable of the calling process leaks in.
inline ProbeRun run_probe(const std::vector<std::string>& steps, const std::vector<std::string>& env = {}) {
    std::vector<std::string> args{PEXALO_TEST_HOST_PROBE};
    args.insert(args.end(), steps.begin(), steps.end());
    std::vector<std::string> vars = env;
    for (const char* kept : {"LD_PRELOAD", "ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (const char* value = std::getenv(kept)) {
            vars.push_back(std::string(kept) + "=" + value);
        }
    }
    std::vector<char*> argv, envp;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    for (std::string& var : vars) {
        envp.push_back(var.data());
    }
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    ProbeRun run;
    char buffer[4096];
    ssize_t size = 0;
    while ((size = read(pipe_fds[0], buffer, sizeof(buffer))) > 0) {
        run.out.append(buffer, static_cast<size_t>(size));
    }
    close(pipe_fds[0]);
    int wait_status = 0;
    if (spawned == 0 && waitpid(pid, &wait_status, 0) == pid && WIFEXITED(wait_status)) {
        run.status = WEXITSTATUS(wait_status);
    }
    return run;
}

} // namespace host_test
