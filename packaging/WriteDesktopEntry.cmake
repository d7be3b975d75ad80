# Run at install time: writes pukhlyonysh.desktop into the install prefix, with
# the program's and the icon's absolute paths escaped as desktop entries want.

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

set(prefix "${CMAKE_INSTALL_PREFIX}")
pukh_desktop_command("${prefix}/pukhlyonysh" PUKH_DESKTOP_EXEC)
pukh_desktop_string("${prefix}" PUKH_DESKTOP_PATH)
pukh_desktop_string("${prefix}/pukhlyonysh.png" PUKH_DESKTOP_ICON)

set(entry "$ENV{DESTDIR}${prefix}/pukhlyonysh.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${PUKH_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
