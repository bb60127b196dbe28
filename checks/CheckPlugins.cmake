# Shared by the check plug-in folders: the calling-interface header as a target of its own (the
# scheme library links it to call the plug-ins) and the helpers the plug-ins compile in.
include_guard(GLOBAL)

add_library(QorCheckApi INTERFACE)
target_include_directories(QorCheckApi INTERFACE ${CMAKE_CURRENT_LIST_DIR}/inc)

# qor_add_check_common(<Target> <Name>...): compiles common/<Name>.cpp into the plug-in.
function(qor_add_check_common target)
  set(dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/common)
  foreach(name ${ARGN})
    target_sources(${target} PRIVATE ${dir}/${name}.cpp ${dir}/${name}.h)
  endforeach()
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
