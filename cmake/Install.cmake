# Installation: one installation folder under the prefix, laid out as the programs expect
# (the program folder is the folder the executable lies in; the path file and the program
# menu are beside it), with commands, menu entries and the icon where the desktop finds them.
#
#   <prefix>/lib/tavelo/                        installation folder
#     パスデータ.txt -> /etc/tavelo/パスデータ.txt   path file, written by the technician
#     tavelo/                                   program folder: programs, pictures, プロト.csv
#     起動/プログラムメニューc.exe                  the program-menu stand-in
#   <prefix>/bin/tavelo, tavelo-worksheets ...  links to the programs in the program folder
#   <prefix>/bin/tavelo-make-demo               builds a demo installation into a folder
#   <prefix>/share/applications, share/icons    menu entries and icon
#   <prefix>/share/man/man1, share/man/ja/man1  manual pages of every command in bin
#   <prefix>/share/metainfo                     the software centres' entry
#   <prefix>/share/doc/tavelo                   copyright and changelog
set(TAVELO_INSTALL_DIR lib/tavelo)
set(TAVELO_PROGRAM_DIR ${TAVELO_INSTALL_DIR}/tavelo)
set(tavelo_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(tavelo_staged ${CMAKE_BINARY_DIR}/packaging)

# The release: the newest entry of the changelog must be this version, and its date is the
# date of the manual pages and of the software centres' entry.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tavelo_packaging}/changelog)
file(STRINGS ${tavelo_packaging}/changelog changelog_lines)
list(GET changelog_lines 0 changelog_head)
string(REPLACE "." "\\." version_pattern ${PROJECT_VERSION})
if(NOT changelog_head MATCHES "^tavelo \\(${version_pattern}\\) ")
  message(FATAL_ERROR "packaging/changelog: the newest entry is not version ${PROJECT_VERSION}")
endif()
foreach(line IN LISTS changelog_lines)
  if(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(day ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_3})
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND months ${CMAKE_MATCH_2} month)
    math(EXPR month "${month} + 1")
    string(REGEX REPLACE "^([0-9])$" "0\\1" month ${month})
    string(REGEX REPLACE "^([0-9])$" "0\\1" day ${day})
    set(TAVELO_RELEASE_DATE ${year}-${month}-${day})
    break()
  endif()
endforeach()
if(NOT TAVELO_RELEASE_DATE)
  message(FATAL_ERROR "packaging/changelog: the newest entry has no date line")
endif()

# Compressed as Debian wants its documentation: the most, and without a time stamp.
function(tavelo_gzip source destination)
  execute_process(COMMAND gzip -9 --no-name --stdout ${source} OUTPUT_FILE ${destination}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${source} failed")
  endif()
endfunction()

# tavelo_install_manual(command): the command's manual pages, English
# (packaging/man/en/<command>.1) and Japanese (packaging/man/ja/<command>.1), with the
# version and the date filled in. Every command in bin has one. Japanese has no spaces
# between words, so a line of a Japanese page may break after "、", "。" and "；" (groff's
# "\:").
function(tavelo_install_manual command)
  foreach(language en ja)
    set(source ${tavelo_packaging}/man/${language}/${command}.1)
    set(page ${tavelo_staged}/man/${language}/${command}.1)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(READ ${source} text)
    if(language STREQUAL ja)
      foreach(mark 、 。 ；)
        string(REPLACE "${mark}" "${mark}\\:" text "${text}")
      endforeach()
    endif()
    string(CONFIGURE "${text}" text @ONLY)
    file(WRITE ${page}.new "${text}")
    file(COPY_FILE ${page}.new ${page} ONLY_IF_DIFFERENT)
    tavelo_gzip(${page} ${page}.gz)
  endforeach()
  install(FILES ${tavelo_staged}/man/en/${command}.1.gz DESTINATION share/man/man1)
  install(FILES ${tavelo_staged}/man/ja/${command}.1.gz DESTINATION share/man/ja/man1)
endfunction()

# tavelo_install_program(target): a program of the program folder, with a command of its
# name in bin that links to it (the program still finds its folder through the link) and
# its manual pages.
function(tavelo_install_program target)
  tavelo_install_manual(${target})
  install(TARGETS ${target} RUNTIME DESTINATION ${TAVELO_PROGRAM_DIR})
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${target}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(REMOVE \"\${link}\")
    file(CREATE_LINK \"../${TAVELO_PROGRAM_DIR}/${target}\" \"\${link}\" SYMBOLIC)
    message(STATUS \"Installing: \${link} -> ../${TAVELO_PROGRAM_DIR}/${target}\")")
endfunction()

# The programs of the program folder, one line each.
tavelo_install_program(tavelo)
tavelo_install_program(tavelo-worksheets)
tavelo_install_program(tavelo-check)
tavelo_install_program(tavelo-admin)

install(TARGETS tavelo-make-demo RUNTIME DESTINATION bin)
tavelo_install_manual(tavelo-make-demo)
install(PROGRAMS $<TARGET_FILE:tavelo-program-menu> DESTINATION ${TAVELO_INSTALL_DIR}/起動
        RENAME プログラムメニューc.exe)
# Installed under another name, so stripped here as install(TARGETS) strips the others.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\"
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TAVELO_INSTALL_DIR}/起動/プログラムメニューc.exe\")
  endif()")

# The question pictures, the completion background and the worksheet questions are the
# ones the demo tool draws; they are made once at build time and installed with the programs.
set(tavelo_default_files a1.gif a2.gif a3.gif a4.gif a5.gif a6.gif a7.gif a8.gif a9.gif a10.gif
                         終了背景.png プロト.csv)
set(tavelo_default_dir ${CMAKE_BINARY_DIR}/default-installation)
list(TRANSFORM tavelo_default_files PREPEND ${tavelo_default_dir}/tavelo/
     OUTPUT_VARIABLE tavelo_default_paths)
add_custom_command(
  OUTPUT ${tavelo_default_paths}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${tavelo_default_dir}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:tavelo-make-demo> ${tavelo_default_dir}
  DEPENDS tavelo-make-demo
  COMMENT "Drawing the pictures installed with the programs")
add_custom_target(tavelo-default-files ALL DEPENDS ${tavelo_default_paths})
install(FILES ${tavelo_default_paths} DESTINATION ${TAVELO_PROGRAM_DIR})

# The path file is per computer: it lives in /etc and the installation folder links to it.
install(CODE "
  set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TAVELO_INSTALL_DIR}/パスデータ.txt\")
  file(REMOVE \"\${link}\")
  file(CREATE_LINK /etc/tavelo/パスデータ.txt \"\${link}\" SYMBOLIC)
  message(STATUS \"Installing: \${link} -> /etc/tavelo/パスデータ.txt\")")

install(FILES packaging/tavelo.desktop packaging/tavelo-worksheets.desktop
        DESTINATION share/applications)
install(FILES packaging/tavelo.svg DESTINATION share/icons/hicolor/scalable/apps)
configure_file(${tavelo_packaging}/tavelo.metainfo.xml.in
               ${tavelo_staged}/${TAVELO_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${tavelo_staged}/${TAVELO_APPSTREAM_ID}.metainfo.xml DESTINATION share/metainfo)

# What Debian wants beside every package: the licence of every file, the changelog, and
# the one lintian finding that is so by design, with the reason.
configure_file(${tavelo_packaging}/copyright.in ${tavelo_staged}/copyright @ONLY)
tavelo_gzip(${tavelo_packaging}/changelog ${tavelo_staged}/changelog.gz)
install(FILES ${tavelo_staged}/copyright ${tavelo_staged}/changelog.gz
        DESTINATION share/doc/tavelo)
install(FILES ${tavelo_packaging}/lintian-overrides DESTINATION share/lintian/overrides
        RENAME tavelo)

# The Debian package: `cmake --build <build> --target package`. Its programs are stripped;
# the debug symbols stay in the build.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavelo)
set(CPACK_PACKAGE_VENDOR "Tavelo")
set(CPACK_PACKAGE_CONTACT "${TAVELO_CONTACT}")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ordered-memorization drill for classrooms, with shared results")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tavelo (順番記憶ドリル) is a drill program for schools and cram schools. A pupil\n"
    "picks their name from the class roster, chooses a level and memorizes the order\n"
    "of numbered pictures, then clicks them in that order once the numbers vanish.\n"
    "Every drill is appended to one results file that the classroom's computers\n"
    "share; the level hub shows counts, rankings, time lists and a graph.\n"
    "Teachers edit the criteria and the records behind a password and print graphs,\n"
    "reports and question worksheets (問題プリント). Everything on screen is\n"
    "Japanese and every data file is Shift-JIS (code page 932).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# qt6-translations-l10n: Qt's own Japanese for the print, file and message dialogs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6printsupport6 (>= 6.4), libsdl2-2.0-0, libgif7, fonts-noto-cjk, qt6-translations-l10n")
# The computer's outbox folder is made when the package is installed (packaging/postinst); it
# is left in place on removal, since it may still hold drills.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
