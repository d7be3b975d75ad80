# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the posix
# flavour, whose threads Qt needs). The libraries come from the prefix the
# toolchain script builds; Qt's host tools (moc, rcc, uic) are Debian's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PUKH_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PUKH_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PUKH_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${PUKH_MINGW}-windres)

if(DEFINED ENV{PUKH_WINDOWS_PREFIX})
    set(PUKH_WINDOWS_PREFIX $ENV{PUKH_WINDOWS_PREFIX})
else()
    set(PUKH_WINDOWS_PREFIX $ENV{HOME}/.cache/pukhlyonysh/windows)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${PUKH_MINGW} ${PUKH_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# liblzma is linked statically; its header marks functions as imported from a
# DLL unless told otherwise.
set(CMAKE_C_FLAGS_INIT "-DLZMA_API_STATIC")
set(CMAKE_CXX_FLAGS_INIT "-DLZMA_API_STATIC")

# The build's own tools (the movie writer, the icon painter) and its tests
# run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/windows/wine-run.sh)
set(CMAKE_PREFIX_PATH ${PUKH_WINDOWS_PREFIX}/qt ${PUKH_WINDOWS_PREFIX})
