# tollvane_embed(target files...): a static library that holds each file's bytes,
# found at run time by its path below resources/ (for instance "templates/5.dlg").
function(tollvane_embed target)
    set(out ${CMAKE_BINARY_DIR}/generated/${target}.cpp)
    add_custom_command(
        OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DROOT=${CMAKE_SOURCE_DIR}/resources
                "-DFILES=${ARGN}" -P ${CMAKE_SOURCE_DIR}/cmake/EmbedWrite.cmake
        DEPENDS ${ARGN} ${CMAKE_SOURCE_DIR}/cmake/EmbedWrite.cmake
        COMMENT "Embedding resources"
        VERBATIM)
    add_library(${target} STATIC ${out} ${CMAKE_SOURCE_DIR}/resources/embedded.cpp)
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()
