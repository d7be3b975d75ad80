# Run at install time, after InstallLayout.cmake: the desktop entry and the
# icons of the chosen layout, and the AppStream metadata of the system one.
# In: PUKH_DESKTOP_TEMPLATE, PUKH_METAINFO, PUKH_METAINFO_NAME, PUKH_ICON,
# PUKH_ICON_THEME, PUKH_COPYRIGHT.

# A string value: a backslash is written as two.
function(pukh_desktop_string value out)
    string(REPLACE "\\" "\\\\" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The Exec key: the path quoted, its quote-level specials escaped, then the
# string-level escape on top, and field codes kept from '%'.
function(pukh_desktop_command path out)
    string(REPLACE "\\" "\\\\" path "${path}")
    string(REPLACE "\"" "\\\"" path "${path}")
    string(REPLACE "`" "\\`" path "${path}")
    string(REPLACE "$" "\\$" path "${path}")
    pukh_desktop_string("\"${path}\"" path)
    string(REPLACE "%" "%%" path "${path}")
    set(${out} "${path}" PARENT_SCOPE)
endfunction()

set(prefix "${PUKH_PREFIX}")
if(PUKH_LAYOUT STREQUAL system)
    pukh_desktop_command("${prefix}/bin/pukhlyonysh" PUKH_DESKTOP_EXEC)
    set(PUKH_DESKTOP_ICON pukhlyonysh)  # found by name in the icon theme
    set(entry_folder "${prefix}/share/applications")
    file(INSTALL DESTINATION "${prefix}/share/icons" TYPE DIRECTORY FILES "${PUKH_ICON_THEME}")
    file(INSTALL DESTINATION "${prefix}/share/metainfo" TYPE FILE FILES "${PUKH_METAINFO}"
         RENAME "${PUKH_METAINFO_NAME}")
    file(INSTALL DESTINATION "${prefix}/share/doc/pukhlyonysh" TYPE FILE FILES "${PUKH_COPYRIGHT}")
else()
    pukh_desktop_command("${prefix}/pukhlyonysh" PUKH_DESKTOP_EXEC)
    pukh_desktop_string("${prefix}/pukhlyonysh.png" PUKH_DESKTOP_ICON)
    set(entry_folder "${prefix}")
    file(INSTALL DESTINATION "${prefix}" TYPE FILE FILES "${PUKH_ICON}")
endif()

set(entry "$ENV{DESTDIR}${entry_folder}/pukhlyonysh.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${PUKH_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
