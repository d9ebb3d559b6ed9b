# potrace traces bitmaps for the image vectorizer.
find_library(PEXALO_POTRACE_LIBRARY potrace REQUIRED)
find_path(PEXALO_POTRACE_INCLUDE potracelib.h REQUIRED)
target_include_directories(pexalo_interop_assembly PRIVATE ${PEXALO_POTRACE_INCLUDE})
target_link_libraries(pexalo_interop_assembly PRIVATE ${PEXALO_POTRACE_LIBRARY})
