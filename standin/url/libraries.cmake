# URLs: uriparser for the RFC 3986 structure, libidn2 for international domain names.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PEXALO_URIPARSER REQUIRED IMPORTED_TARGET liburiparser)
pkg_check_modules(PEXALO_IDN2 REQUIRED IMPORTED_TARGET libidn2)
target_link_libraries(pexalo_interop_assembly PRIVATE PkgConfig::PEXALO_URIPARSER PkgConfig::PEXALO_IDN2)
