# kelvarin_resources(target NAME KIND file [NAME KIND file ...])
# Builds the files into the target's resource table (rtl/Resources.h).
# NAME is a resource name, or an integer id when it is all decimal digits;
# KIND is ICON (an ".ico" group) or BITMAP (a ".bmp" file); relative files
# are taken from the calling folder.
function(kelvarin_resources target)
  set(entries "")
  set(files "")
  set(args ${ARGN})
  list(LENGTH args count)
  math(EXPR rest "${count} % 3")
  if(count EQUAL 0 OR NOT rest EQUAL 0)
    message(FATAL_ERROR "kelvarin_resources(${target}): expected NAME KIND file triples")
  endif()
  while(args)
    list(POP_FRONT args name kind file)
    if(NOT kind MATCHES "^(ICON|BITMAP)$")
      message(FATAL_ERROR "kelvarin_resources(${target}): unknown kind ${kind}")
    endif()
    get_filename_component(file "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND entries "${name}|${kind}|${file}")
    list(APPEND files "${file}")
  endwhile()
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp")
  string(REPLACE ";" "@" packed "${entries}")
  add_custom_command(OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${output}" "-DENTRIES=${packed}"
            -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/GenerateResources.cmake"
    DEPENDS ${files} "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/GenerateResources.cmake"
    COMMENT "Resources of ${target}" VERBATIM)
  target_sources(${target} PRIVATE "${output}")
  target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:rtl,INTERFACE_INCLUDE_DIRECTORIES>)
endfunction()
