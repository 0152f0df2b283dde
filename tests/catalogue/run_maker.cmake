# Runs the catalogue maker on the small program of texts.cpp.txt with the catalogue PO and
# checks its outcome: with EXPECT "made", a table whose entries are the translated texts in
# the order of their code page 866 bytes; else exit code 1 and a message matching EXPECT.
file(REMOVE ${OUT})
execute_process(
  COMMAND ${MAKER} ${OUT} ${DIR}/ --po ${DIR}/${PO} --sources ${DIR}/texts.cpp.txt
  RESULT_VARIABLE code ERROR_VARIABLE errors OUTPUT_QUIET)
if(EXPECT STREQUAL "made")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the maker failed (${code}):\n${errors}")
  endif()
  file(READ ${OUT} table)
  # In the order of the code page's bytes: the tab of the velocity's text first, then
  # ^bВ (В 0x82) before ^bФ (Ф 0x94).
  string(FIND "${table}" "\"^bВ^Dыход\"_cp" exit_at)
  string(FIND "${table}" "\"^bФ^Dайл\"_cp" file_at)
  string(FIND "${table}" "\"\\tСкорость точки ^bB#<B#=^D\\nравна %5.2f м/с\"_cp" velocity_at)
  string(FIND "${table}" "\"^bE^Dxit\"_cp" exit_en)
  string(FIND "${table}" "\"\\tThe velocity of point ^bB#<B#=^D\\nis %5.2f m/s\"_cp" velocity_en)
  string(FIND "${table}" "ЙЦУКЕН" letters_at)
  # The entry of a context comes after the text's context-free one.
  string(FIND "${table}" "{\"menu\",\n     \"^bВ^Dыход\"_cp,\n     \"^bQ^Duit\"_cp}" menu_at)
  if(exit_at LESS 0 OR file_at LESS 0 OR velocity_at LESS 0 OR exit_en LESS 0
     OR velocity_en LESS 0)
    message(FATAL_ERROR "an entry is missing from the table:\n${table}")
  endif()
  if(menu_at LESS 0 OR NOT exit_at LESS menu_at OR NOT menu_at LESS file_at)
    message(FATAL_ERROR "the entry of the context is missing or out of order:\n${table}")
  endif()
  if(NOT (velocity_at LESS exit_at AND exit_at LESS file_at))
    message(FATAL_ERROR "the table is not in the order of the texts' bytes:\n${table}")
  endif()
  if(NOT letters_at LESS 0)
    message(FATAL_ERROR "an entry marked no-translation is in the table:\n${table}")
  endif()
else()
  if(NOT code EQUAL 1)
    message(FATAL_ERROR "the maker gave exit code ${code}, not 1:\n${errors}")
  endif()
  if(NOT errors MATCHES "${EXPECT}")
    message(FATAL_ERROR "the maker's message does not say \"${EXPECT}\":\n${errors}")
  endif()
  if(EXISTS ${OUT})
    message(FATAL_ERROR "the maker wrote a table despite its faults")
  endif()
endif()
