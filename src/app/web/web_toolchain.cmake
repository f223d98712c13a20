# Set-up for the browser build (under emcmake): threads on, exceptions caught (wasm's own:
# smaller and faster than emulating them through JavaScript; Debian's libc++ comes built for
# them as its "-except" variants), the coroutine
# shim, and the header-only libraries (nlohmann-json, {fmt}) and GL header taken from the
# system's Debian packages through a folder of links, so no other system header is seen.
set(BISTROVA_WEB_DEPS "" CACHE PATH "Install prefix of scripts/web-deps (FreeType, HarfBuzz, FriBidi)")
if(NOT BISTROVA_WEB_DEPS)
  message(FATAL_ERROR "BISTROVA_WEB_DEPS is not set: build through scripts/web")
endif()

# Tail calls: the routines hand over to one another by symmetric transfer.
add_compile_options(-pthread -fwasm-exceptions -mtail-call -Wno-unknown-warning-option -Wno-deprecated-experimental-coroutine)
add_link_options(-pthread -fwasm-exceptions -mtail-call)

set(web_compat ${CMAKE_BINARY_DIR}/compat)
file(MAKE_DIRECTORY ${web_compat}/GL)
file(CREATE_LINK /usr/include/nlohmann ${web_compat}/nlohmann SYMBOLIC)
file(CREATE_LINK /usr/include/fmt ${web_compat}/fmt SYMBOLIC)
file(CREATE_LINK /usr/include/GL/glcorearb.h ${web_compat}/GL/glcorearb.h SYMBOLIC)
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/app/web/compat ${web_compat})

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
add_library(fmt::fmt-header-only INTERFACE IMPORTED)
target_compile_definitions(fmt::fmt-header-only INTERFACE FMT_HEADER_ONLY=1)

# The game's own code stays at -O3: at -Oz or -Os this Emscripten's compiler draws a wrong
# picture (the shop's meshes dark or missing, a frame of 350 ms and more in headless Chromium),
# and the size that would save is a tenth of the download. The C libraries are built for size
# (scripts/web-deps).
