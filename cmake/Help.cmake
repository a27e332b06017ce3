# TOLV.HLP, the help library, beside the executables: built from resources/help/<panel>.txt.
# Installed into share/tollvane/, where an installed program looks for it (app/help_place.h).
file(GLOB HELP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/help/*.txt)
if(HELP_SOURCES)
    add_custom_command(
        OUTPUT ${CMAKE_BINARY_DIR}/TOLV.HLP
        COMMAND ${CMAKE_COMMAND} -DOUT=${CMAKE_BINARY_DIR}/TOLV.HLP "-DFILES=${HELP_SOURCES}"
                -P ${CMAKE_SOURCE_DIR}/cmake/HelpWrite.cmake
        DEPENDS ${HELP_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/HelpWrite.cmake
        COMMENT "Building the help library TOLV.HLP"
        VERBATIM)
    add_custom_target(help_library ALL DEPENDS ${CMAKE_BINARY_DIR}/TOLV.HLP)
    install(FILES ${CMAKE_BINARY_DIR}/TOLV.HLP DESTINATION share/tollvane)
endif()
