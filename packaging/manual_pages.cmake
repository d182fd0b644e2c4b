# The manual pages of the four programs, made at build time by help2man from their own
# --help and --version, so that a page never says what the program does not do.
find_program(ZT_HELP2MAN help2man REQUIRED)

set(ZT_MAN_DIR ${CMAKE_CURRENT_BINARY_DIR}/man)
set(ZT_MAN_PAGES)

# zt_manual_page(NAME "one line for NAME" PROGRAM path DEPENDS ... [HELP2MAN options...])
function(zt_manual_page name summary)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "PROGRAM" "DEPENDS;HELP2MAN")
  set(page ${ZT_MAN_DIR}/${name}.1)
  # Qt needs no display for --help, but a platform plugin keeps it from looking for one;
  # the Chinese texts need a UTF-8 locale in help2man as well.
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZT_MAN_DIR}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ZT_BIN=$<TARGET_FILE_DIR:zt4610>
            ${ZT_HELP2MAN} --no-info --no-discard-stderr --locale=C.UTF-8 --section=1
            --name=${summary} ${arg_HELP2MAN} --output=${page} ${arg_PROGRAM}
    COMMAND gzip -9nf ${page}
    DEPENDS ${arg_DEPENDS}
    COMMENT "Writing the manual page of ${name}"
    VERBATIM)
  set(ZT_MAN_PAGES ${ZT_MAN_PAGES} ${page}.gz PARENT_SCOPE)
endfunction()

zt_manual_page(zt4610 "static strain measurement with up to sixteen measuring boxes"
               PROGRAM $<TARGET_FILE:zt4610> DEPENDS zt4610)
zt_manual_page(zt4610-tool "inspect, check and export ZT4610 files, search and record a box line"
               PROGRAM $<TARGET_FILE:zt4610-tool> DEPENDS zt4610-tool)
# The simulator has no --version of its own; it is the project's version.
zt_manual_page(zt4610-boxsim "a line of simulated strain measuring boxes on a pseudo-terminal"
               PROGRAM $<TARGET_FILE:zt4610-boxsim> DEPENDS zt4610-boxsim
               HELP2MAN --version-string=${PROJECT_VERSION})
zt_manual_page(zt4610-demo "practise with ZT4610 on a line of simulated boxes"
               PROGRAM ${CMAKE_CURRENT_SOURCE_DIR}/zt4610-demo
               DEPENDS zt4610 ${CMAKE_CURRENT_SOURCE_DIR}/zt4610-demo)

add_custom_target(zt4610-manual-pages ALL DEPENDS ${ZT_MAN_PAGES})
install(FILES ${ZT_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
