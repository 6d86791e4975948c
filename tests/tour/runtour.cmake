# Runs the tour with a home folder of its own, so that it never touches the user's settings,
# snapshots or recordings; under Xvfb when it is installed.
file(REMOVE_RECURSE ${HOME_FOLDER} ${OUTPUT})
file(MAKE_DIRECTORY ${HOME_FOLDER} ${OUTPUT} ${HOME_FOLDER}/runtime)
file(CHMOD ${HOME_FOLDER}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{HOME} ${HOME_FOLDER})
set(ENV{XDG_RUNTIME_DIR} ${HOME_FOLDER}/runtime)
set(ENV{TAVOLUX_TOUR_OUTPUT} ${OUTPUT})
unset(ENV{XDG_CONFIG_HOME})
unset(ENV{XDG_DOCUMENTS_DIR})
if(XVFB_RUN)
    set(ENV{QT_QPA_PLATFORM} xcb)
    # The program paints with the raster engine and never uses OpenGL. Qt's GLX integration
    # would load Mesa's GLX driver, which leaves an allocation behind in a module that it
    # unloads before exit, where no leak suppression can name it.
    set(ENV{QT_XCB_GL_INTEGRATION} none)
    set(command ${XVFB_RUN} -a -s "-screen 0 1280x800x24" ${TOUR})
else()
    set(ENV{QT_QPA_PLATFORM} offscreen)
    set(command ${TOUR})
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE result TIMEOUT 240)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the tour ended with ${result}")
endif()
