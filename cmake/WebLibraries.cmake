# The libraries of the web build: static WebAssembly builds of the same
# releases the Linux build uses (tools/build-web-libs.sh), linked into the
# page's one program. They get the names the Linux build's pkg-config targets
# have, so that everything else links the same way everywhere.
if(NOT SCANSLIDE_WEB_DEPS)
  message(FATAL_ERROR "Set SCANSLIDE_WEB_DEPS to the folder tools/build-web-libs.sh printed")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/StaticLibraries.cmake)
find_package(JPEG REQUIRED)
# A page has no threads; the game's code that would start one goes on without.
add_library(Threads::Threads INTERFACE IMPORTED)
