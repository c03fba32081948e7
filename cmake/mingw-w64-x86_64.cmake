# Cross-building for 64-bit Windows with Debian's MinGW-w64 toolchain, the
# posix-thread flavour (std::thread needs it). The libraries come from the
# folder tools/build-windows-deps.sh fills; its path is given as
# SCANSLIDE_WINDOWS_DEPS, on the command line or in the environment.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLE}-windres)
set(CMAKE_AR ${MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT SCANSLIDE_WINDOWS_DEPS AND DEFINED ENV{SCANSLIDE_WINDOWS_DEPS})
  set(SCANSLIDE_WINDOWS_DEPS $ENV{SCANSLIDE_WINDOWS_DEPS})
endif()
# try_compile projects read this file again; they must see the same folder.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SCANSLIDE_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE} ${SCANSLIDE_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must see the Windows libraries' .pc files and never the host's.
if(SCANSLIDE_WINDOWS_DEPS)
  set(ENV{PKG_CONFIG_LIBDIR} ${SCANSLIDE_WINDOWS_DEPS}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
