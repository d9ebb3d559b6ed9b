// File objects made by the tests from files on disk.
#include "standin/saving/files.h"
#include "standin/runtime/local_files.h"
#include "standin/runtime/test_hooks.h"
#include "standin/url/mime_type.h"

#include <chrono>
#include <filesystem>
#include <sstream>

namespace pexalo::standin::saving {
namespace {

std::shared_ptr<File> file_of(const std::string& path) {
    namespace fs = std::filesystem;
    std::string bytes = read_local_file(path);
    auto modified = fs::last_write_time(path);
    auto since_epoch = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::file_clock::to_sys(modified).time_since_epoch());
    std::string name = fs::path(path).filename().string();
    return std::make_shared<File>(name, since_epoch.count(),
                                  std::make_shared<const std::string>(std::move(bytes)),
                                  url::media_type_of_extension(name).value_or(""));
}

// "file_list": the files of the paths given one a line; "blob": the argument's bytes, typed text/plain.
const TestFactory file_list_factory{"file_list", [](const std::string& paths) {
                                        std::vector<std::shared_ptr<File>> files;
                                        std::istringstream lines(paths);
                                        for (std::string line; std::getline(lines, line);)
                                            if (!line.empty())
                                                files.push_back(file_of(line));
                                        return std::make_shared<FileList>(std::move(files));
                                    }};
const TestFactory blob_factory{"blob", [](const std::string& text) {
                                   return std::make_shared<Blob>(std::make_shared<const std::string>(text), 0,
                                                                 text.size(), "text/plain");
                               }};

} // namespace
} // namespace pexalo::standin::saving
