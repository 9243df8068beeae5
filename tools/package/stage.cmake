# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) on the staged package, before it is packed: Debian keeps the
# programs of games in /usr/games, strips the compiler's notes as its own tools do, and the package
# carries Debian's checker's overrides (lintian-overrides, with each one's reason). A plain
# `cmake --install` keeps bin/ and has none of this.
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/eightfronts")
if(NOT programs)
    message(FATAL_ERROR "stage.cmake: no bin/eightfronts under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program ${programs})
    get_filename_component(bin "${program}" DIRECTORY)
    get_filename_component(usr "${bin}" DIRECTORY)
    file(MAKE_DIRECTORY "${usr}/games")
    file(RENAME "${program}" "${usr}/games/eightfronts")
    execute_process(COMMAND strip --remove-section=.comment --remove-section=.note "${usr}/games/eightfronts"
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "stage.cmake: strip failed on ${usr}/games/eightfronts")
    endif()
    file(REMOVE_RECURSE "${bin}")
    file(MAKE_DIRECTORY "${usr}/share/lintian/overrides")
    configure_file("${CMAKE_CURRENT_LIST_DIR}/lintian-overrides" "${usr}/share/lintian/overrides/eightfronts" COPYONLY)
endforeach()
