# tav_build_tool(<name> SOURCES <files...> [LINKS <libs...>])
# A program the build runs to make sources or files from resources/, built into
# build/tools (the sources are named from the source folder: tools/..., a unit it shares).
function(tav_build_tool name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  set(sources)
  foreach(source ${ARG_SOURCES})
    list(APPEND sources ${CMAKE_SOURCE_DIR}/${source})
  endforeach()
  add_executable(${name} ${sources})
  if(ARG_LINKS)
    target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
endfunction()

# tav_generated_source(<target> <tool> <input> <output> <comment>)
# The build tool run as `tool input output` on a file of resources/ (named from the source
# folder) writes the source `output` in the calling folder's build folder, compiled into
# `target`; it is made again when the input or the tool changes.
function(tav_generated_source target tool input output comment)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${output})
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${tool} ${CMAKE_SOURCE_DIR}/${input} ${out}
    DEPENDS ${tool} ${CMAKE_SOURCE_DIR}/${input}
    COMMENT "${comment}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()

# tav_generated_files(<target> <tool> <sources> <folder> <extension> <comment>)
# The files of the program folder made from the descriptions resources/<sources>/NAME.txt:
# the build tool, run as `tool out source`, writes each as NAME.<extension> into the
# folder; each is made again when its description or the tool changes, and the target,
# part of every build, stands for them all.
function(tav_generated_files target tool sources folder extension comment)
  file(GLOB descriptions CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/${sources}/*.txt)
  set(outputs "")
  foreach(source ${descriptions})
    get_filename_component(name ${source} NAME_WE)
    set(out ${folder}/${name}.${extension})
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${tool} ${out} ${source}
      DEPENDS ${tool} ${source}
      COMMENT "${comment} ${name}"
      VERBATIM)
    list(APPEND outputs ${out})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
