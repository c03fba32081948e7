# The libraries of the web build: static WebAssembly builds of the same
# releases the Linux build uses (tools/build-web-libs.sh), linked into the
# page's one program. They get the names the Linux build's pkg-config targets
# have, so that everything else links the same way everywhere.
if(NOT SCANSLIDE_WEB_DEPS)
  message(FATAL_ERROR "Set SCANSLIDE_WEB_DEPS to the folder tools/build-web-libs.sh printed")
endif()
find_package(PkgConfig REQUIRED)

# pkg-config's static flags: the library with everything it needs, in link
# order. SDL2's own main is left out: the game has an ordinary main.
function(scanslide_web_library name module)
  pkg_check_modules(${name}_PC REQUIRED ${module})
  set(flags ${${name}_PC_STATIC_LDFLAGS})
  list(REMOVE_ITEM flags -lSDL2main)
  set(cflags ${${name}_PC_STATIC_CFLAGS_OTHER})
  list(REMOVE_ITEM cflags -Dmain=SDL_main)
  add_library(PkgConfig::${name} INTERFACE IMPORTED)
  target_include_directories(PkgConfig::${name} INTERFACE ${${name}_PC_STATIC_INCLUDE_DIRS})
  target_compile_options(PkgConfig::${name} INTERFACE ${cflags})
  target_link_libraries(PkgConfig::${name} INTERFACE ${flags})
endfunction()

scanslide_web_library(SDL2 sdl2)
scanslide_web_library(PNG libpng)
scanslide_web_library(VORBISFILE vorbisfile)
scanslide_web_library(OGG ogg)
find_package(JPEG REQUIRED)
# A page has no threads; the game's code that would start one goes on without.
add_library(Threads::Threads INTERFACE IMPORTED)
