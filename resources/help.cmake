# The help files: the pages of resources/help/ made into the program's two help files in
# the program folder, the first in Lithuanian, the second in English (the names the main
# window looks for), by tools/help_file_generator.cpp, which also fails the build when a
# help context that the sources ask for opens no page. Every example of the pages is
# written into help/examples.lgo for the test that runs them.
tav_build_tool(help_file_generator SOURCES tools/help_file_generator.cpp)

set(TAV_HELP_DIR ${CMAKE_SOURCE_DIR}/resources/help)
set(TAV_HELP_FILE ${TAVRINO_PROGRAM_DIR}/tavrino.hlp)
set(TAV_SECOND_HELP_FILE ${TAVRINO_PROGRAM_DIR}/tavrino0.hlp)
set(TAV_HELP_EXAMPLES ${CMAKE_BINARY_DIR}/help/examples.lgo)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/help)
file(GLOB_RECURSE TAV_HELP_ASKING_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/core/*.cpp ${CMAKE_SOURCE_DIR}/core/*.h
  ${CMAKE_SOURCE_DIR}/frame/*.cpp ${CMAKE_SOURCE_DIR}/frame/*.h
  ${CMAKE_SOURCE_DIR}/graphics/*.cpp ${CMAKE_SOURCE_DIR}/graphics/*.h
  ${CMAKE_SOURCE_DIR}/workspace/*.cpp ${CMAKE_SOURCE_DIR}/workspace/*.h
  ${CMAKE_SOURCE_DIR}/media/*.cpp ${CMAKE_SOURCE_DIR}/media/*.h
  ${CMAKE_SOURCE_DIR}/tavrino/*.cpp ${CMAKE_SOURCE_DIR}/tavrino/*.h)
set(TAV_HELP_ARGUMENTS
  --primitives ${TAV_HELP_DIR}/primitives.txt
  --pages ${TAV_HELP_DIR}/pages.txt
  --errors-en ${TAV_HELP_DIR}/errors_en.txt
  --texts ${CMAKE_SOURCE_DIR}/resources/numbered_texts.txt
  --sources ${CMAKE_SOURCE_DIR})
# The primitives' pages are complete: a primitive without its record fails the build.
set(TAV_HELP_REQUIRE_RECORDS --require-records)
set(TAV_HELP_PRIMITIVES_DEPENDS "")
if(EXISTS ${TAV_HELP_DIR}/primitives.txt)
  set(TAV_HELP_PRIMITIVES_DEPENDS ${TAV_HELP_DIR}/primitives.txt)
endif()
add_custom_command(
  OUTPUT ${TAV_HELP_FILE} ${TAV_SECOND_HELP_FILE} ${TAV_HELP_EXAMPLES}
  COMMAND help_file_generator ${TAV_HELP_ARGUMENTS} ${TAV_HELP_REQUIRE_RECORDS}
          --lithuanian ${TAV_HELP_FILE} --english ${TAV_SECOND_HELP_FILE} --examples ${TAV_HELP_EXAMPLES}
  DEPENDS help_file_generator ${TAV_HELP_DIR}/pages.txt ${TAV_HELP_DIR}/errors_en.txt
          ${TAV_HELP_PRIMITIVES_DEPENDS} ${CMAKE_SOURCE_DIR}/resources/numbered_texts.txt
          ${CMAKE_SOURCE_DIR}/core/codes/primitive_rows.inc ${TAV_HELP_ASKING_SOURCES}
  COMMENT "Writing the help files"
  VERBATIM)
add_custom_target(help_files ALL DEPENDS ${TAV_HELP_FILE} ${TAV_SECOND_HELP_FILE} ${TAV_HELP_EXAMPLES})
