file(REMOVE_RECURSE ${STAGING})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${STAGING}
    RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
    message(FATAL_ERROR "cmake --install failed")
endif()

set(expected
    bin/tavolux
    share/applications/tavolux.desktop
    share/metainfo/tavolux.metainfo.xml
    share/icons/hicolor/48x48/apps/tavolux.png
    share/icons/hicolor/128x128/apps/tavolux.png
    share/icons/hicolor/256x256/apps/tavolux.png
    lib/udev/rules.d/70-tavolux-camera.rules)
foreach(file ${expected})
    if(NOT EXISTS ${STAGING}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${STAGING}/share/applications/tavolux.desktop
    RESULT_VARIABLE desktop_ok OUTPUT_VARIABLE desktop_report ERROR_VARIABLE desktop_report)
if(NOT desktop_ok EQUAL 0 OR desktop_report MATCHES "error:")
    message(FATAL_ERROR "desktop entry does not validate:\n${desktop_report}")
endif()

find_program(APPSTREAMCLI appstreamcli REQUIRED)
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${STAGING}/share/metainfo/tavolux.metainfo.xml
    RESULT_VARIABLE metainfo_ok OUTPUT_VARIABLE metainfo_report ERROR_VARIABLE metainfo_report)
if(NOT metainfo_ok EQUAL 0)
    message(FATAL_ERROR "metainfo does not validate:\n${metainfo_report}")
endif()

# File managers offer "Open with Tavolux" for these types and hand over the one file or folder.
file(READ ${STAGING}/share/applications/tavolux.desktop desktop_entry)
if(NOT desktop_entry MATCHES "\nExec=tavolux %f\n")
    message(FATAL_ERROR "the desktop entry does not pass the opened file to the program")
endif()
foreach(type video/mp4 video/quicktime video/x-msvideo video/x-matroska video/webm
        image/jpeg image/png inode/directory)
    if(NOT desktop_entry MATCHES "\nMimeType=[^\n]*${type};")
        message(FATAL_ERROR "the desktop entry does not declare ${type}")
    endif()
endforeach()
