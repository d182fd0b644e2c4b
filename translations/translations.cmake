# The program's translations. Its source texts are Chinese; zt4610_en.ts holds the English
# ones, made by Qt Linguist's lupdate from the sources (target update_translations) and
# filled by hand. The .qm is built here with lrelease and compiled into the resources
# (":/i18n/zt4610_en.qm"); it is never committed.
find_program(ZT_LRELEASE lrelease HINTS /usr/lib/qt6/bin REQUIRED)
find_program(ZT_LUPDATE lupdate HINTS /usr/lib/qt6/bin REQUIRED)

set(ZT_TS_FILES ${PROJECT_SOURCE_DIR}/translations/zt4610_en.ts)
# The core folders translate through small helpers (Tr, MeasureTr) in the context "zt":
# lupdate reads them as tr(), which outside a class is that context too.
set(ZT_LUPDATE_OPTIONS -locations none -no-obsolete -source-language zh_CN -tr-function-alias tr+=Tr,tr+=MeasureTr)

add_custom_target(update_translations
  COMMAND ${ZT_LUPDATE} ${ZT_LUPDATE_OPTIONS} ${PROJECT_SOURCE_DIR}/src -ts ${ZT_TS_FILES}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "lupdate: the program's texts into translations/*.ts"
  VERBATIM)

# zt_add_translations(target): the .qm files of ZT_TS_FILES into target's resources.
function(zt_add_translations target)
  set(qm_files)
  foreach(ts IN LISTS ZT_TS_FILES)
    get_filename_component(base ${ts} NAME_WE)
    set(qm ${CMAKE_CURRENT_BINARY_DIR}/i18n/${base}.qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${ZT_LRELEASE} -silent ${ts} -qm ${qm}
      DEPENDS ${ts}
      COMMENT "lrelease ${base}.ts"
      VERBATIM)
    list(APPEND qm_files ${qm})
  endforeach()
  qt_add_resources(${target} zt4610_translations
    PREFIX /i18n
    BASE ${CMAKE_CURRENT_BINARY_DIR}/i18n
    FILES ${qm_files})
endfunction()
