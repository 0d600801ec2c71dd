# The WebAssembly build (emcmake; tools/web/build.sh runs it). Included by CMakeLists.txt when
# the compiler is emscripten's: the libraries come from the cache tools/web/build-libs.sh
# fills (BRICKHOP_WEB_PREFIX), and two programs are linked from the same objects: the page's
# (web/, assets preloaded, the save in IndexedDB) and a headless one for Node that reads the
# checkout's files directly (replays in the tests).
if(NOT BRICKHOP_WEB_PREFIX)
  message(FATAL_ERROR "the web build needs -DBRICKHOP_WEB_PREFIX=<the libraries' cache> (tools/web/build.sh)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${BRICKHOP_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${BRICKHOP_WEB_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} ${BRICKHOP_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
# The game throws and catches (loaders, the save); emscripten leaves exceptions off by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The asset root the page's program sees: its preloaded files (the Node program is told the
# checkout's by BRICKHOP_ASSETS, tools/web/node-env.js).
set(BRICKHOP_SHIPPED_ASSET_DIR /assets)

function(brickhop_web_programs)
  # SDL's audio and main-loop code call these helpers without asking the linker for them; the
  # list is in a file because their names start with a dollar sign.
  set(common -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/tools/web/library-funcs.json)
  # The page's program: brickhop.js, brickhop.wasm and brickhop.data (the assets), loaded by
  # web/index.html. The save directory is IndexedDB's (web/boot.js mounts and syncs it).
  target_link_options(brickhop PRIVATE ${common} -lidbfs.js -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall','addRunDependency','removeRunDependency']"
    # The replays come along (a few hundred kilobytes): ?args=--replay ... plays one in the page.
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    # The level author's Tiled project files are for Tiled, not the game.
    "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/brickhop.tiled-project"
    "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/brickhop-objecttypes.xml")
  set_target_properties(brickhop PROPERTIES SUFFIX .js)

  # The headless program under Node: the real file system, the process's environment.
  add_executable(brickhop_node src/app/main.cpp)
  target_link_libraries(brickhop_node PRIVATE brickhop_core)
  target_link_options(brickhop_node PRIVATE ${common} -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/tools/web/node-env.js")
  set_target_properties(brickhop_node PROPERTIES SUFFIX .js)
endfunction()
