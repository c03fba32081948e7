# The web page's program: scanslide.js and scanslide.wasm, with the pictures
# (and the music, when the game has one) in scanslide.data, which the script
# loads into the page's file system before the game starts, at the folder
# the program looks in. tools/build-web.sh puts them beside the page (web/).

# Opening the sound must find the routine that resumes the page's audio at
# the first press (browsers start it suspended), and SDL calls back through
# dynCall; the linker would leave both out. The names begin with '$', which
# no shell may see, so they go in through a file.
set(SCANSLIDE_WEB_LIBRARY_FUNCS ${CMAKE_BINARY_DIR}/generated/web-library-funcs.json)
file(WRITE ${SCANSLIDE_WEB_LIBRARY_FUNCS} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

# SHELL: keeps each pair whole; CMake would merge the repeated option.
set(SCANSLIDE_WEB_PRELOAD "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/images@/images")
if(EXISTS ${CMAKE_SOURCE_DIR}/music/music.ogg)
  list(APPEND SCANSLIDE_WEB_PRELOAD "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/music/music.ogg@/music.ogg")
endif()

target_link_options(scanslide PRIVATE
  # The frame loops wait by handing the browser its thread back.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${SCANSLIDE_WEB_LIBRARY_FUNCS}
  ${SCANSLIDE_WEB_PRELOAD})
set_property(TARGET scanslide APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/images)
