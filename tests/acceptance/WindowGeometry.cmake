# The windows' places, sizes and captions for the harnesses, written from the
# program's own tables into PUKH_WINDOW_GEOMETRY.
add_executable(pukh_window_geometry ${CMAKE_CURRENT_LIST_DIR}/WriteWindowGeometry.cpp)
target_link_libraries(pukh_window_geometry PRIVATE pukh_windows)
set(PUKH_WINDOW_GEOMETRY ${CMAKE_BINARY_DIR}/window-geometry.json)
add_custom_command(OUTPUT ${PUKH_WINDOW_GEOMETRY}
                   COMMAND pukh_window_geometry ${PUKH_WINDOW_GEOMETRY}
                   DEPENDS pukh_window_geometry
                   COMMENT "Writing the windows' geometry for the acceptance harness")
add_custom_target(pukh_window_geometry_json ALL DEPENDS ${PUKH_WINDOW_GEOMETRY})
