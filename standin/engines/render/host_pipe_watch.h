// Named pipes among the files a document references, in the drawing host. librsvg reads every file that a
// document's images, uses and paint servers name below its folder through GIO, which opens it blocking:
// opening a named pipe that no one writes would keep the drawing, and its caller, waiting for ever.
#pragma once

namespace pexalo::standin::render {

// Starts the host's watcher of pipes: while a request is served (between the calls below), a thread of
// this process that waits in opening a named pipe for reading has the pipe opened for writing and closed
// at once, so that its open returns and its read finds the pipe empty. librsvg draws such a reference as
// nothing, as it does any file it can't read. Called once, in the host.
void watch_pipes();
// A request is served from now until served() is called.
void serving();
void served();

} // namespace pexalo::standin::render
