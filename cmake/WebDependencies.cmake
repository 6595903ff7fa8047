# The browser build's libraries. SDL2, Bullet and SQLite come built for wasm from Debian's
# sources (scripts/web-deps.sh, into COACHWAY_WEB_DEPS); OpenAL, WebGL 2 and fetch are the
# emscripten system's own; the header-only libraries are Debian's, reached through links in a
# folder of their own (the whole of /usr/include would bring the desktop's C library).
set(COACHWAY_WEB_DEPS "" CACHE PATH "Prefix of the wasm SDL2, Bullet and SQLite (scripts/web-deps.sh prints it)")
if(NOT EXISTS "${COACHWAY_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "COACHWAY_WEB_DEPS (${COACHWAY_WEB_DEPS}) holds no wasm SDL2: run scripts/web-deps.sh")
endif()

set(web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(dir nlohmann glm CLI stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: install the Debian package that holds it")
  endif()
  if(NOT EXISTS ${web_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
  endif()
endforeach()

function(coachway_web_target name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
                                           INTERFACE_LINK_LIBRARIES "${arg_LIBS}")
endfunction()

# libcurl's headers only (its types name the desktop's fetch; the page fetches through the browser).
file(GLOB curl_dirs /usr/include/curl /usr/include/*-linux-gnu/curl)
if(curl_dirs AND NOT EXISTS ${web_headers}/curl)
  list(GET curl_dirs 0 curl_dir)
  file(CREATE_LINK ${curl_dir} ${web_headers}/curl SYMBOLIC)
endif()

coachway_web_target(glm::glm INCLUDES ${web_headers})
coachway_web_target(nlohmann_json::nlohmann_json INCLUDES ${web_headers})
coachway_web_target(CLI11::CLI11 INCLUDES ${web_headers})
coachway_web_target(SDL2::SDL2 INCLUDES ${COACHWAY_WEB_DEPS}/include LIBS ${COACHWAY_WEB_DEPS}/lib/libSDL2.a)
coachway_web_target(SQLite::SQLite3 INCLUDES ${COACHWAY_WEB_DEPS}/include LIBS ${COACHWAY_WEB_DEPS}/lib/libsqlite3.a)
coachway_web_target(PkgConfig::BULLET INCLUDES ${COACHWAY_WEB_DEPS}/include/bullet
  LIBS "${COACHWAY_WEB_DEPS}/lib/libBulletDynamics.a;${COACHWAY_WEB_DEPS}/lib/libBulletCollision.a;${COACHWAY_WEB_DEPS}/lib/libLinearMath.a")
coachway_web_target(OpenAL::OpenAL LIBS -lopenal)
# No threads on the page (see Background.h), GL straight from WebGL 2, no libcurl (fetch).
coachway_web_target(Threads::Threads)
coachway_web_target(PkgConfig::EPOXY)
coachway_web_target(CURL::libcurl INCLUDES ${web_headers})

# stb's compiled parts: on the desktop Debian's libstb holds them.
set(stb_impl ${CMAKE_BINARY_DIR}/web-stb.c)
file(WRITE ${stb_impl} "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n")
add_library(coachway_web_stb STATIC ${stb_impl})
target_include_directories(coachway_web_stb PUBLIC ${web_headers}/stb)
add_library(PkgConfig::STB ALIAS coachway_web_stb)

set(COACHWAY_FONT_PATH "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH "UI font")
set(COACHWAY_BOLD_FONT_PATH "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" CACHE FILEPATH "Bold UI font")
set(COACHWAY_ICON_FONT_PATH "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"
    CACHE FILEPATH "UI icon font")
