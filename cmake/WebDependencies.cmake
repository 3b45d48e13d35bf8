# The browser build's libraries, built from Debian's sources by
# scripts/web-libs into a cache outside the tree (TAVROX_WEB_PREFIX). They get
# the same target names the desktop build takes from pkg-config, so the
# module files need no second spelling.
set(TAVROX_WEB_PREFIX "" CACHE PATH "Install prefix of scripts/web-libs")
if(NOT EXISTS "${TAVROX_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "TAVROX_WEB_PREFIX (${TAVROX_WEB_PREFIX}) holds no web libraries; run scripts/web-libs")
endif()
set(P ${TAVROX_WEB_PREFIX})

function(tavrox_web_library name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(PkgConfig::${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(PkgConfig::${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${arg_LIBS}"
    INTERFACE_LINK_OPTIONS "${arg_OPTIONS}")
endfunction()

tavrox_web_library(SDL2 INCLUDES ${P}/include/SDL2 ${P}/include LIBS ${P}/lib/libSDL2.a)
tavrox_web_library(SDL2_IMAGE INCLUDES ${P}/include/SDL2 LIBS ${P}/lib/libSDL2_image.a PkgConfig::SDL2)
tavrox_web_library(SDL2_MIXER INCLUDES ${P}/include/SDL2 LIBS ${P}/lib/libSDL2_mixer.a PkgConfig::SDL2)
tavrox_web_library(FREETYPE INCLUDES ${P}/include/freetype2 LIBS ${P}/lib/libfreetype.a ${P}/lib/libz.a)
tavrox_web_library(SDL2_TTF INCLUDES ${P}/include/SDL2 LIBS ${P}/lib/libSDL2_ttf.a PkgConfig::FREETYPE
                   PkgConfig::SDL2)
tavrox_web_library(JSONCPP INCLUDES ${P}/include LIBS ${P}/lib/libjsoncpp.a)
tavrox_web_library(PUGIXML INCLUDES ${P}/include LIBS ${P}/lib/libpugixml.a)
tavrox_web_library(BOX2D INCLUDES ${P}/include LIBS ${P}/lib/libbox2d.a)
tavrox_web_library(LIBPNG INCLUDES ${P}/include LIBS ${P}/lib/libpng16.a ${P}/lib/libz.a)
# Fonts come bundled with the page; WebGL is emscripten's own.
tavrox_web_library(FONTCONFIG)
tavrox_web_library(GL OPTIONS -sMAX_WEBGL_VERSION=1 -sFULL_ES2=1)
# The phone bridge needs only the JNI declarations; nothing calls a VM here.
find_program(TAVROX_JAVAC javac NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(REAL_PATH ${TAVROX_JAVAC} javac_real)
get_filename_component(jdk_bin ${javac_real} DIRECTORY)
get_filename_component(jdk_home ${jdk_bin} DIRECTORY)
set(JNI_INCLUDE_DIRS ${jdk_home}/include ${jdk_home}/include/linux)

# The game catches the exceptions of its JSON reader; wasm must too.
add_compile_options(-sDISABLE_EXCEPTION_CATCHING=0)
add_link_options(-sDISABLE_EXCEPTION_CATCHING=0)
# clang's -Wall adds this one; the desktop's GCC build is where warnings are gated.
add_compile_options(-Wno-overloaded-virtual)
