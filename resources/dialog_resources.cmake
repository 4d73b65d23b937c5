# The dialog templates and bitmaps: resources/dialogs/*.dlg and resources/bitmaps/*.xpm
# are coded into the frame's library. The build fails on a template that does not read
# and on an icon that no bitmap gives (tools/dialog_resource_generator.cpp).
# Included from frame/CMakeLists.txt, after the frame's library is made.

tav_build_tool(dialog_resource_generator
               SOURCES tools/dialog_resource_generator.cpp platform/dialog_template.cpp platform/text_codec.cpp
               LINKS Qt6::Gui)

file(GLOB TAV_DIALOG_FILES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/resources/dialogs/*.dlg
  ${CMAKE_SOURCE_DIR}/resources/bitmaps/*.xpm)
set(TAV_DIALOG_RESOURCE_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/dialog_resources_data.cpp)
# The names of the controls the code asks for by name, included as frame/dialog_control_ids.h.
set(TAV_DIALOG_NAMES_HEADER ${CMAKE_BINARY_DIR}/generated/frame/dialog_control_ids.h)
add_custom_command(
  OUTPUT ${TAV_DIALOG_RESOURCE_SOURCE} ${TAV_DIALOG_NAMES_HEADER}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/frame
  COMMAND dialog_resource_generator ${TAV_DIALOG_RESOURCE_SOURCE} ${TAV_DIALOG_NAMES_HEADER} ${TAV_DIALOG_FILES}
  DEPENDS dialog_resource_generator ${TAV_DIALOG_FILES}
  COMMENT "Coding the dialog templates and bitmaps"
  VERBATIM)
target_sources(tavframe PRIVATE ${TAV_DIALOG_RESOURCE_SOURCE} ${TAV_DIALOG_NAMES_HEADER})
