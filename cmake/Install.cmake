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
set(TAVELO_INSTALL_DIR lib/tavelo)
set(TAVELO_PROGRAM_DIR ${TAVELO_INSTALL_DIR}/tavelo)

# tavelo_install_program(target): a program of the program folder, with a command of its
# name in bin that links to it (the program still finds its folder through the link).
function(tavelo_install_program target)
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

install(TARGETS tavelo-make-demo RUNTIME DESTINATION bin)
install(PROGRAMS $<TARGET_FILE:tavelo-program-menu> DESTINATION ${TAVELO_INSTALL_DIR}/起動
        RENAME プログラムメニューc.exe)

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

# The Debian package: `cmake --build <build> --target package`.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavelo)
set(CPACK_PACKAGE_VENDOR "Tavelo")
set(CPACK_PACKAGE_CONTACT "Tavelo developers <tavelo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "順番記憶ドリル: classroom drill program with shared results")
set(CPACK_PACKAGE_DESCRIPTION
    "Students pick their name, choose a level and memorize the order of numbered pictures; "
    "every drill is appended to a results file shared by the classroom's computers. "
    "Teachers edit criteria, print graphs and question worksheets.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6printsupport6 (>= 6.4), libsdl2-2.0-0, libgif7, fonts-noto-cjk")
# The computer's outbox folder is made when the package is installed (packaging/postinst); it
# is left in place on removal, since it may still hold drills.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
