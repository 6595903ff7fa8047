# One static library per layer of src/. A layer's include root holds links to its own
# folder and to the layers below it only, so `#include "game/..."` from the engine does
# not build.
set(COACHWAY_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)

function(coachway_layer_includes target self)
  set(root ${COACHWAY_LAYER_ROOT}/${self})
  file(MAKE_DIRECTORY ${root})
  foreach(layer ${self} ${ARGN})
    if(EXISTS ${CMAKE_SOURCE_DIR}/src/${layer} AND NOT EXISTS ${root}/${layer})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${layer} ${root}/${layer} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

function(coachway_layer name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp)
  if(NOT sources)
    set(stub ${CMAKE_BINARY_DIR}/layers/${name}_empty.cpp)
    file(WRITE ${stub} "// ${name} has no sources yet\n")
    set(sources ${stub})
  endif()
  add_library(coachway_${name} STATIC ${sources})
  coachway_layer_includes(coachway_${name} ${name} ${ARGN})
  foreach(dep ${ARGN})
    target_link_libraries(coachway_${name} PUBLIC coachway_${dep})
  endforeach()
endfunction()
