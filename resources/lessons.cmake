# The lessons that come with the program: resources/lessons/*.txt (UTF-8) and the
# pictures of resources/lessons/*.art are written into the program's problem folder in
# the program's own code page (tools/lesson_file_generator.cpp).
tav_build_tool(lesson_file_generator SOURCES tools/lesson_file_generator.cpp LINKS tavpictures tavplatform Qt6::Gui)

file(GLOB TAV_LESSON_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/resources/lessons/*.txt
  ${CMAKE_SOURCE_DIR}/resources/lessons/*.art)
set(TAV_LESSON_STAMP ${CMAKE_CURRENT_BINARY_DIR}/lessons.stamp)
add_custom_command(
  OUTPUT ${TAV_LESSON_STAMP}
  COMMAND lesson_file_generator ${TAVRINO_PROGRAM_DIR}/problem ${TAV_LESSON_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E touch ${TAV_LESSON_STAMP}
  DEPENDS lesson_file_generator ${TAV_LESSON_SOURCES}
  COMMENT "Writing the lessons into the problem folder"
  VERBATIM)
add_custom_target(lesson_files ALL DEPENDS ${TAV_LESSON_STAMP})
