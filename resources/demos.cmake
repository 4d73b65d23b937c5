# The demonstrations: each resources/demos/NAME.lgo is run through the program itself
# (tools/demo_project_generator.cpp) and saved as the project NAME.lgp of the program's
# demo folder, with its title, short name, description and picture.
tav_build_tool(demo_project_generator SOURCES tools/demo_project_generator.cpp LINKS tavprogram)
tav_export_library_api(demo_project_generator)

file(GLOB TAV_DEMO_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/demos/*.lgo)
set(TAV_DEMO_PROJECTS "")
foreach(source ${TAV_DEMO_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  set(project ${TAVRINO_PROGRAM_DIR}/demo/${name}.lgp)
  add_custom_command(
    OUTPUT ${project}
    # A build tool, not a test: leaks of the platform's libraries at its exit do not count.
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:demo_project_generator> ${project} ${source}
    DEPENDS demo_project_generator ${source}
    COMMENT "Making the demonstration ${name}"
    VERBATIM)
  list(APPEND TAV_DEMO_PROJECTS ${project})
endforeach()
add_custom_target(demo_projects ALL DEPENDS ${TAV_DEMO_PROJECTS})
