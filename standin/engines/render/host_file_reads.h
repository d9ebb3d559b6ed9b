// The files that the drawing host lets librsvg read (see host_file_reads.cpp).
#pragma once

namespace pexalo::standin::render {

// From now on, a local file that this process reads through GIO is opened only when it is a regular file;
// any other fails to open as a file that can't be read, which librsvg draws as nothing. Called once, in the
// host, before its first document.
void read_regular_files_only();
// The files read from now on are remembered as they were when read: librsvg keeps what it read of a
// document's images and other files with the document, which is drawn anew once any of them has changed.
void forget_files_read();
bool files_read_changed();

} // namespace pexalo::standin::render
