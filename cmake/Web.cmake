# The web build (Emscripten: emcmake cmake ...; scripts/web drives it). The native build only
# leaves the browser back ends out of the platform library.
#
# In the browser: WebGL 2 is the renderer's OpenGL ES 3.0, OpenAL runs on Web Audio, the settings
# store lives in IndexedDB (IDBFS), and Bullet and Recast/Detour are built from third_party/,
# which holds their released sources (Debian packages them for the desktop only).

if(NOT EMSCRIPTEN)
  get_target_property(rl_platform_sources rl_platform SOURCES)
  list(FILTER rl_platform_sources EXCLUDE REGEX "/src/platform/web/")
  set_target_properties(rl_platform PROPERTIES SOURCES "${rl_platform_sources}")
  return()
endif()

# --- what the browser has no use for: the desktop window, its input, off-screen EGL ---
foreach(target rl_platform rl_app)
  get_target_property(srcs ${target} SOURCES)
  list(FILTER srcs EXCLUDE REGEX "/src/platform/window/|/src/app/lib/window/(Screenshot|WindowedGame)\\.cpp$")
  set_target_properties(${target} PROPERTIES SOURCES "${srcs}")
endforeach()

# --- Bullet (collision only) and Recast/Detour from third_party, one static library ---
set(RL_THIRD_PARTY ${CMAKE_SOURCE_DIR}/third_party)
file(GLOB_RECURSE RL_THIRD_PARTY_SOURCES CONFIGURE_DEPENDS
  ${RL_THIRD_PARTY}/bullet3/src/LinearMath/*.cpp
  ${RL_THIRD_PARTY}/bullet3/src/BulletCollision/*.cpp
  ${RL_THIRD_PARTY}/recastnavigation/Recast/Source/*.cpp
  ${RL_THIRD_PARTY}/recastnavigation/Detour/Source/*.cpp
  ${RL_THIRD_PARTY}/recastnavigation/DetourCrowd/Source/*.cpp)
add_library(rl_third_party STATIC ${RL_THIRD_PARTY_SOURCES})
set_target_properties(rl_third_party PROPERTIES CXX_STANDARD 17)
# Their own code, as released: its warnings are not ours to fix.
target_compile_options(rl_third_party PRIVATE -w)
target_include_directories(rl_third_party SYSTEM PUBLIC
  ${RL_THIRD_PARTY}/bullet3/src
  ${RL_THIRD_PARTY}/recastnavigation/Recast/Include
  ${RL_THIRD_PARTY}/recastnavigation/Detour/Include
  ${RL_THIRD_PARTY}/recastnavigation/DetourCrowd/Include)

# --- header-only libraries from the Debian packages the native build uses, and the web's own
# stand-ins for headers Emscripten lacks. Debian's /usr/include itself must stay out of sight
# (its C library headers are not Emscripten's), so each library gets a link of its own folder.
set(RL_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${RL_WEB_INCLUDE})
foreach(dir nlohmann stb CLI)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "the web build needs /usr/include/${dir} (scripts/install-deps installs it)")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${RL_WEB_INCLUDE}/${dir} SYMBOLIC)
endforeach()

# The names the native build links, standing for their web counterparts.
foreach(name nlohmann_json::nlohmann_json CLI11::CLI11 PkgConfig::STB PkgConfig::BULLET PkgConfig::GLES
    OpenAL::OpenAL glfw RecastNavigation::Recast RecastNavigation::Detour RecastNavigation::DetourCrowd)
  add_library(${name} INTERFACE IMPORTED)
endforeach()
foreach(name nlohmann_json::nlohmann_json CLI11::CLI11 PkgConfig::STB)
  target_include_directories(${name} INTERFACE ${RL_WEB_INCLUDE})
endforeach()
foreach(name PkgConfig::BULLET RecastNavigation::Recast RecastNavigation::Detour RecastNavigation::DetourCrowd)
  target_link_libraries(${name} INTERFACE rl_third_party)
endforeach()
target_link_options(PkgConfig::GLES INTERFACE -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)
target_link_options(OpenAL::OpenAL INTERFACE -lopenal)

# Exceptions are part of the game's error handling (data errors are thrown and reported), so they
# are on. Emscripten's JavaScript-emulated ones: this clang (14) crashes compiling some of the
# coroutines with WebAssembly's own exceptions (-fwasm-exceptions).
set(RL_WEB_EXCEPTIONS -fexceptions)
foreach(target rl_platform rl_game rl_app rl_third_party)
  target_compile_options(${target} PRIVATE ${RL_WEB_EXCEPTIONS})
endforeach()
# The coroutines compile against std::experimental (see compat/coroutine), which clang 14 warns of.
target_compile_options(rl_platform PUBLIC -Wno-deprecated-experimental-coroutine)
# <coroutine> and <AL/alext.h> stand-ins, ahead of the system's.
target_include_directories(rl_platform BEFORE PUBLIC ${CMAKE_SOURCE_DIR}/src/platform/web/compat)

# --- the page's program: ridgeline.js + .wasm + .data (resources and the font) ---
set(RL_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
file(GLOB_RECURSE RL_WEB_APP_SOURCES CONFIGURE_DEPENDS src/app/web/*.cpp)
add_executable(ridgeline_web ${RL_WEB_APP_SOURCES})
set_target_properties(ridgeline_web PROPERTIES OUTPUT_NAME ridgeline SUFFIX .js)
target_compile_options(ridgeline_web PRIVATE ${RL_WEB_EXCEPTIONS})
target_link_libraries(ridgeline_web PRIVATE rl_app)
target_link_options(ridgeline_web PRIVATE
  ${RL_WEB_EXCEPTIONS}
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=ccall
  "--preload-file=${CMAKE_SOURCE_DIR}/resources@/resources"
  "--preload-file=${RL_FONT}@${RL_FONT}")
set_property(TARGET ridgeline_web APPEND PROPERTY LINK_DEPENDS ${RL_FONT})
# The program packs the resources into ridgeline.data: a changed data file relinks it.
file(GLOB_RECURSE RL_WEB_RESOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
set_property(TARGET ridgeline_web APPEND PROPERTY LINK_DEPENDS ${RL_WEB_RESOURCES})
# The page beside the program.
add_custom_command(TARGET ridgeline_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html)
