# The libraries of the Windows build: static MinGW builds of the same
# releases the Linux build uses (tools/build-windows-deps.sh), linked into the
# one program so that it runs from its folder with no DLL beside it. They get
# the names the Linux build's pkg-config targets have, so that everything
# else links the same way on both systems.
if(NOT SCANSLIDE_WINDOWS_DEPS)
  message(FATAL_ERROR "Set SCANSLIDE_WINDOWS_DEPS to the folder tools/build-windows-deps.sh printed")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/StaticLibraries.cmake)
find_package(JPEG REQUIRED)
find_package(Threads REQUIRED)
