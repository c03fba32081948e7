# The libraries of the Windows build: static MinGW builds of the same
# releases the Linux build uses (tools/build-windows-deps.sh), linked into the
# one program so that it runs from its folder with no DLL beside it. They get
# the names the Linux build's pkg-config targets have, so that everything
# else links the same way on both systems.
if(NOT SCANSLIDE_WINDOWS_DEPS)
  message(FATAL_ERROR "Set SCANSLIDE_WINDOWS_DEPS to the folder tools/build-windows-deps.sh printed")
endif()
find_package(PkgConfig REQUIRED)

# pkg-config's static flags: the library with everything it needs from the
# system, in link order. SDL2's own main and its -Dmain=SDL_main are left
# out: the game has an ordinary main, and only the platform layer sees SDL.
function(scanslide_static_library name module)
  pkg_check_modules(${name}_PC REQUIRED ${module})
  set(flags ${${name}_PC_STATIC_LDFLAGS})
  list(REMOVE_ITEM flags -lSDL2main -mwindows)
  set(cflags ${${name}_PC_STATIC_CFLAGS_OTHER})
  list(REMOVE_ITEM cflags -Dmain=SDL_main)
  add_library(PkgConfig::${name} INTERFACE IMPORTED)
  target_include_directories(PkgConfig::${name} INTERFACE ${${name}_PC_STATIC_INCLUDE_DIRS})
  target_compile_options(PkgConfig::${name} INTERFACE ${cflags})
  target_link_libraries(PkgConfig::${name} INTERFACE ${flags})
endfunction()

scanslide_static_library(SDL2 sdl2)
scanslide_static_library(PNG libpng)
scanslide_static_library(VORBISFILE vorbisfile)
scanslide_static_library(OGG ogg)
find_package(JPEG REQUIRED)
find_package(Threads REQUIRED)
