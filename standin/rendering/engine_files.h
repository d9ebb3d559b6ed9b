// The local files that the drawing engine reads for a document: those below the folder where its base puts
// relative references, as URL resolution does (the base's own folder when its path ends in '/', else the
// folder of the file it names), symbolic links and ".." resolved.
#pragma once

#include <string>

namespace pexalo::standin::rendering {

// The local path that a base names: that of a file: URL, or the base itself when it is a plain path, one
// without a scheme (see url::has_scheme). Empty for any other URL, whose references name no local file, and
// for a path holding a NUL, which names no file as a file: URL with %00 names none.
std::string base_path(const std::string& base);

// The base that the engine is given: none for a file: URL that names no local file (one on another host),
// whose path the engine would read as a local one; the base itself otherwise.
std::string engine_base(const std::string& base);

// The real path of that folder; empty when the base is no local file: URL or path, or the folder is none.
std::string engine_folder(const std::string& base);

// Whether the engine reads the local file at `path` for a document whose engine folder is `folder`.
bool engine_reads(const std::string& path, const std::string& folder);

// The real path of a file or folder; empty when it does not exist or its path holds a NUL.
std::string real_path(const std::string& path);

} // namespace pexalo::standin::rendering
