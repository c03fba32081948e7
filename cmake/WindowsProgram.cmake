# The Windows program: ScanSlide.exe with its icon and version, a window of
# its own and no console, everything linked in.
set_target_properties(scanslide PROPERTIES OUTPUT_NAME ScanSlide)

set(SCANSLIDE_ICON ${CMAKE_BINARY_DIR}/generated/scanslide.ico)
add_custom_command(OUTPUT ${SCANSLIDE_ICON}
  COMMAND ${CMAKE_SOURCE_DIR}/tools/make-windows-icon.sh ${SCANSLIDE_ICON}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/make-windows-icon.sh
  VERBATIM)

# The four numbers of the version resource: major, minor, patch, 0.
set(SCANSLIDE_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
configure_file(${CMAKE_SOURCE_DIR}/windows/scanslide.rc.in ${CMAKE_BINARY_DIR}/generated/scanslide.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/generated/scanslide.rc PROPERTIES OBJECT_DEPENDS ${SCANSLIDE_ICON})
target_sources(scanslide PRIVATE ${CMAKE_BINARY_DIR}/generated/scanslide.rc)

# -static takes libgcc, libstdc++ and winpthreads in too: one file to copy.
target_link_options(scanslide PRIVATE -static -mwindows)
