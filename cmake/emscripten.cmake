# Building the game for web browsers with Debian's Emscripten. The libraries
# come from the folder tools/build-web-libs.sh fills; its path is given as
# SCANSLIDE_WEB_DEPS, on the command line or in the environment. The
# compiler's node needs the settings of tools/web-env.sh in the environment
# (tools/build-web.sh sets them).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT SCANSLIDE_WEB_DEPS AND DEFINED ENV{SCANSLIDE_WEB_DEPS})
  set(SCANSLIDE_WEB_DEPS $ENV{SCANSLIDE_WEB_DEPS})
endif()
# try_compile projects read this file again; they must see the same folder.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SCANSLIDE_WEB_DEPS)
list(APPEND CMAKE_FIND_ROOT_PATH ${SCANSLIDE_WEB_DEPS})

# The game catches a few C++ exceptions (a thread that cannot start among
# them: a page has none), which Emscripten would otherwise turn into aborts.
set(CMAKE_C_FLAGS_INIT "-fexceptions")
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")

# pkg-config must see the web libraries' .pc files and never the host's.
if(SCANSLIDE_WEB_DEPS)
  set(ENV{PKG_CONFIG_LIBDIR} ${SCANSLIDE_WEB_DEPS}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
