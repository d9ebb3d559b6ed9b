# URLs: ICU's UTS #46 for international domain names.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PEXALO_ICU REQUIRED IMPORTED_TARGET icu-uc)
target_link_libraries(pexalo_interop_assembly PRIVATE PkgConfig::PEXALO_ICU)
