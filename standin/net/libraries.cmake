# Address resolution and file paths of the network model.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PEXALO_URIPARSER REQUIRED IMPORTED_TARGET liburiparser)
target_link_libraries(pexalo_interop_assembly PRIVATE PkgConfig::PEXALO_URIPARSER)
