// The room for a document's images in the drawing host. librsvg reads them through gdk-pixbuf and draws
// nothing for an image it can't read, whatever the reason: one whose pixels can't be allocated under the
// host's memory bound would leave the drawing without it, and the drawing reported as done.
#pragma once

namespace pexalo::standin::render {

// Before any loader of the host allocates an image's pixels, checks that the memory they take can be had;
// where it can't, the loader stops and images_ran_out() says so until reset. Installed once, in the host.
void watch_image_room();

// Whether an image was stopped for want of memory since the last reset; `reset` clears it.
bool images_ran_out(bool reset);

} // namespace pexalo::standin::render
