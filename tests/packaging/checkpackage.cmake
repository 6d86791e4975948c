# Builds the Debian package from this build folder with CPack, checks its files and control fields,
# unpacks it into a throw-away root and runs the unpacked program with the system's libraries.
if(NOT DPKG_DEB)
    message("SKIP: dpkg-deb is not installed")
    return()
endif()

file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})
execute_process(COMMAND cpack --config ${BUILD}/CPackConfig.cmake -G DEB -B ${OUTPUT}
    RESULT_VARIABLE packed OUTPUT_VARIABLE pack_report ERROR_VARIABLE pack_report)
if(NOT packed EQUAL 0)
    message(FATAL_ERROR "cpack failed:\n${pack_report}")
endif()
execute_process(COMMAND dpkg --print-architecture
    OUTPUT_VARIABLE architecture OUTPUT_STRIP_TRAILING_WHITESPACE)
set(package ${OUTPUT}/tavolux_${VERSION}_${architecture}.deb)
if(NOT EXISTS ${package})
    message(FATAL_ERROR "no package ${package}:\n${pack_report}")
endif()

# Exactly these files, in their Debian places.
set(expected
    ./usr/bin/tavolux
    ./usr/lib/udev/rules.d/70-tavolux-camera.rules
    ./usr/share/applications/tavolux.desktop
    ./usr/share/doc/tavolux/changelog.gz
    ./usr/share/doc/tavolux/copyright
    ./usr/share/icons/hicolor/128x128/apps/tavolux.png
    ./usr/share/icons/hicolor/256x256/apps/tavolux.png
    ./usr/share/icons/hicolor/48x48/apps/tavolux.png
    ./usr/share/man/man1/tavolux.1.gz
    ./usr/share/metainfo/tavolux.metainfo.xml)
execute_process(COMMAND ${DPKG_DEB} --contents ${package} OUTPUT_VARIABLE listing)
string(REPLACE "\n" ";" listing "${listing}")
set(files)
foreach(line ${listing})
    if(line MATCHES "^-[rwx-]+ root/root .* (\\./[^ ]+)$")
        list(APPEND files ${CMAKE_MATCH_1})
    elseif(line MATCHES "^[^d]")
        message(FATAL_ERROR "not a plain file owned by root: ${line}")
    endif()
endforeach()
list(SORT files)
list(SORT expected)
if(NOT files STREQUAL expected)
    message(FATAL_ERROR "package files:\n${files}\nexpected:\n${expected}")
endif()

function(check_field field pattern)
    execute_process(COMMAND ${DPKG_DEB} --field ${package} ${field}
        OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT value MATCHES "${pattern}")
        message(FATAL_ERROR "${field}: \"${value}\" does not match \"${pattern}\"")
    endif()
endfunction()
check_field(Package "^tavolux$")
check_field(Version "^${VERSION}$")
check_field(Architecture "^${architecture}$")
check_field(Maintainer "^[^<]+ <[^>]+@[^>]+>$")
check_field(Section "^video$")
check_field(Description "^viewer and presentation program for USB document cameras\n .")
# The libraries come from dpkg-shlibdeps, the plug-ins are named.
foreach(dependency libc6 libqt5widgets5 libqt5printsupport5 libuvc0 libgstreamer1.0-0
        libtesseract5 libopencv-imgproc406
        gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
        gstreamer1.0-plugins-ugly gstreamer1.0-libav)
    check_field(Depends "(^|, )${dependency}( \\([^)]*\\))?(,|$| \\|)")
endforeach()
# The microphone through either sound server, the window in a Wayland session, and the text of
# scanned pages in English and the program's other languages.
foreach(recommended gstreamer1.0-pulseaudio qtwayland5 tesseract-ocr-eng tesseract-ocr-deu
        tesseract-ocr-fra tesseract-ocr-spa tesseract-ocr-jpn tesseract-ocr-rus
        tesseract-ocr-chi-tra)
    check_field(Recommends "(^|, )${recommended}(,|$)")
endforeach()

# The maintainer script: executable, valid shell, reloading and triggering udev.
set(control ${OUTPUT}/control)
execute_process(COMMAND ${DPKG_DEB} --control ${package} ${control} RESULT_VARIABLE extracted)
if(NOT extracted EQUAL 0 OR NOT EXISTS ${control}/postinst)
    message(FATAL_ERROR "the package has no postinst")
endif()
file(READ ${control}/postinst postinst)
if(NOT postinst MATCHES "udevadm control --reload-rules" OR NOT postinst MATCHES "udevadm trigger")
    message(FATAL_ERROR "postinst does not reload and trigger udev:\n${postinst}")
endif()
execute_process(COMMAND test -x ${control}/postinst RESULT_VARIABLE executable)
execute_process(COMMAND sh -n ${control}/postinst RESULT_VARIABLE syntax)
if(NOT executable EQUAL 0 OR NOT syntax EQUAL 0)
    message(FATAL_ERROR "postinst is not an executable shell script")
endif()

# Installed into a throw-away root, the program answers --version with the system's libraries
# (the packaged program keeps no path into the build folder) and without a display.
set(root ${OUTPUT}/root)
execute_process(COMMAND dpkg -x ${package} ${root} RESULT_VARIABLE unpacked)
if(NOT unpacked EQUAL 0)
    message(FATAL_ERROR "dpkg -x failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
        QT_QPA_PLATFORM=xcb ${root}/usr/bin/tavolux --version
    RESULT_VARIABLE answered OUTPUT_VARIABLE version_text ERROR_VARIABLE version_errors
    TIMEOUT 60)
if(NOT answered EQUAL 0 OR NOT version_text STREQUAL "Tavolux ${VERSION}\n")
    message(FATAL_ERROR "the installed program answered ${answered}:\n${version_text}${version_errors}")
endif()
# The changelog, the manual page and the metainfo name the package's version too.
execute_process(COMMAND gzip -dc ${root}/usr/share/doc/tavolux/changelog.gz
    OUTPUT_VARIABLE changelog)
execute_process(COMMAND gzip -dc ${root}/usr/share/man/man1/tavolux.1.gz OUTPUT_VARIABLE manual)
file(READ ${root}/usr/share/metainfo/tavolux.metainfo.xml metainfo)
string(REPLACE "." "\\." version_pattern "${VERSION}")
if(NOT changelog MATCHES "^tavolux \\(${version_pattern}\\) "
        OR NOT manual MATCHES "^\\.TH TAVOLUX 1 \"[^\"]*\" \"Tavolux ${version_pattern}\""
        OR NOT metainfo MATCHES "<release version=\"${version_pattern}\"")
    message(FATAL_ERROR "the changelog, the manual page or the metainfo names another version than ${VERSION}")
endif()
