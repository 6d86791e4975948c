# Runs lintian on the package that packaging_deb built: no error may show.
file(GLOB packages ${OUTPUT}/tavolux_*.deb)
if(NOT LINTIAN)
    message("SKIP: lintian is not installed")
    return()
endif()
if(NOT packages)
    message("SKIP: no package was built (dpkg-deb is not installed)")
    return()
endif()
# lintian leaves a file of its own in TMPDIR: it goes into the output folder, and with it.
set(scratch ${OUTPUT}/lintian-tmp)
file(REMOVE_RECURSE ${scratch})
file(MAKE_DIRECTORY ${scratch})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${scratch}
        ${LINTIAN} --no-tag-display-limit ${packages}
    RESULT_VARIABLE checked OUTPUT_VARIABLE report ERROR_VARIABLE errors)
file(REMOVE_RECURSE ${scratch})
message("${report}")
if(report MATCHES "(^|\n)E: " OR NOT checked MATCHES "^[0-9]+$")
    message(FATAL_ERROR "lintian reports errors:\n${report}${errors}")
endif()
