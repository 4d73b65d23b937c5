# tav_library(<target> [DIRS <subfolders...>] LINKS <deps...>)
# Makes one static library of every .cpp file in the calling folder and in the subfolders
# named by DIRS, except main.cpp. Folders that hold no sources yet become interface
# libraries, so dependents link anyway.
function(tav_library target)
  cmake_parse_arguments(ARG "" "" "DIRS;LINKS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(dir ${ARG_DIRS})
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC ${ARG_LINKS})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

# tav_program_module(<target> <name> <source> LINKS <deps...>)
# Makes a module that the program loads from the folder "modules" of the program's folder
# (modules/<name>.so) only when it first needs it, so that the libraries it links load
# only then. The test runners find it in tests/modules beside them.
function(tav_program_module target name source)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  add_library(${target} MODULE ${source})
  target_link_libraries(${target} PRIVATE ${ARG_LINKS})
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${name}
                        LIBRARY_OUTPUT_DIRECTORY ${TAVRINO_PROGRAM_DIR}/modules)
  if(TAVRINO_BUILD_TESTS)
    add_custom_command(TARGET ${target} POST_BUILD
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tests/modules
                       COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}> ${CMAKE_BINARY_DIR}/tests/modules/)
  endif()
endfunction()
