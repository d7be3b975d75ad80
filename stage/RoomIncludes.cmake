# cmake -DROOM=name -DROOMS=a|b -DFILES=f1|f2 -P RoomIncludes.cmake: fails when one of a room's
# files includes a stage header from outside the room and the rooms it may use.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" rooms "${ROOMS}")
string(REPLACE "|" ";" files "${FILES}")
foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^#include \"stage/")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^#include \"stage/([A-Za-z]+)/.*" "\\1" used "${line}")
        if(NOT used STREQUAL ROOM AND NOT used IN_LIST rooms)
            message(FATAL_ERROR "${file}: the ${ROOM} room may not say ${line}")
        endif()
    endforeach()
endforeach()
