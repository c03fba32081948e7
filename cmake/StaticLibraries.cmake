# The four pkg-config libraries of a cross build (Windows, web), found in the
# static builds of the same releases the Linux build uses, under the names
# the Linux build's pkg-config targets have, so that everything else links
# the same way everywhere. pkg-config's static flags give each library with
# everything it needs, in link order. SDL2's own main, its -Dmain=SDL_main
# and its -mwindows are left out: the game has an ordinary main, only the
# platform layer sees SDL, and the Windows build chooses its own subsystem.
find_package(PkgConfig REQUIRED)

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
