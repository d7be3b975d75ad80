# Run at install time, before anything is copied: picks the layout from the
# prefix. The system prefixes, where programs, shared data and desktop files
# each have their own folder, get that layout: bin/pukhlyonysh,
# share/pukhlyonysh/pic/, the sound module in lib/pukhlyonysh/, the desktop
# entry, icons from the hicolor theme and the AppStream metadata. Any other
# prefix becomes one self-contained folder, the portable copy: the program
# with pic/ and the sound module beside it, its icon and a desktop entry that
# names them.
string(REGEX REPLACE "(.)/+$" "\\1" PUKH_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(PUKH_SYSTEM_PREFIXES /usr /usr/local)
if(DEFINED ENV{HOME})
    list(APPEND PUKH_SYSTEM_PREFIXES "$ENV{HOME}/.local")
endif()
list(FIND PUKH_SYSTEM_PREFIXES "${PUKH_PREFIX}" system_prefix)  # install scripts have no IN_LIST
if(system_prefix GREATER -1)
    set(PUKH_LAYOUT system)
    set(PUKH_PROGRAM_DIR bin)
    set(PUKH_DATA_DIR share/pukhlyonysh)
    set(PUKH_MODULE_DIR lib/pukhlyonysh)
else()
    set(PUKH_LAYOUT folder)
    set(PUKH_PROGRAM_DIR .)
    set(PUKH_DATA_DIR .)
    set(PUKH_MODULE_DIR .)
endif()
message(STATUS "Layout: ${PUKH_LAYOUT}")
