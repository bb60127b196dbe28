# Helpers every library folder uses, so each folder's CMakeLists stays a few lines.
#
# qor_add_library(<Target> <EXPORT_MACRO_PREFIX> [MODULE] [LAYERS ...] PUBLIC_LINKS ...
#                 PRIVATE_LINKS ...)
#   Builds <Target> as a shared library (or a dlopen-only module) from every .cpp below Src/
#   with inc/ as its public include folder. <PREFIX>_BUILD is defined while the library itself
#   compiles, which its export header turns into default visibility.
#   LAYERS names the sub-folders of Src/ by concern, lowest first: every source must sit in one of
#   them, and the test <Target>Layering fails when a file includes a header of a later folder.
#   Public headers may sit in inc/ or in inc/<layer>/ beside the layer that defines them; every
#   such folder is a public include folder too, so users name the header alone.
#   With PROGRAM <main.cpp> (a path below Src/) it builds the program <Target> from that file
#   instead, over a static library <Target>Core of the other sources, which its tests link.
# qor_library_sources(<out> <folder> [LAYERS ...])
#   The sources qor_add_library builds for the library in <folder>, or only those of the named
#   layers; the fuzz targets compile the code they exercise from this list.
# qor_add_tests(<Target> [LINKS ...])
#   One GoogleTest program per library from every .cpp below tests/ (tests/data excluded),
#   registered with CTest as one test per suite; it links the shared test support (testsupport/).
# qor_precompile_headers(<Target> [QT] [TESTS])
#   Compiles the outside headers most of <Target>'s files parse (cmake/pch) once for the target:
#   the standard ones, with QT those of the Qt modules it links, with TESTS also GoogleTest and
#   Qt Test. qor_add_library gives every library of fifteen files or more the standard ones (a
#   widget library names QT after it), qor_add_tests every test program of five or more TESTS.
#   -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them, to check a file's own includes.
# qor_unity_build(<Target>)
#   Compiles <Target>'s files in batches of QOR_UNITY_BATCH_SIZE (eight), each batch as one file:
#   most of a file's time goes to the headers, templates and fixtures it shares with the others,
#   which a batch compiles once. qor_add_library gives it every library of fifteen files or more,
#   qor_add_tests every test program. A file's own names must not clash with another file's of the
#   same target; batch size 0 compiles a whole target as one file, which shows every clash. A file
#   that needs a macro before any header is read stays alone (SKIP_UNITY_BUILD_INCLUSION).
#   -DQOR_UNITY_BUILD=OFF compiles each file alone (with -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON, to
#   check a file's own includes).

set(QOR_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

function(qor_precompile_headers target)
  cmake_parse_arguments(ARG "QT;TESTS" "" "" ${ARGN})
  # GCC takes a precompiled header only where every command-line macro matches, and the test
  # programs each define their own data folders, so every target compiles its own.
  if(ARG_TESTS)
    set(header QorTestPch.h)
  elseif(ARG_QT)
    set(header QorQtPch.h)
  else()
    set(header QorPch.h)
  endif()
  # A second call (a library naming QT after qor_add_library gave it the standard headers) replaces
  # the first.
  set_property(TARGET ${target} PROPERTY PRECOMPILE_HEADERS ${QOR_CMAKE_DIR}/pch/${header})
endfunction()

function(qor_library_sources out folder)
  cmake_parse_arguments(ARG "" "" "LAYERS" ${ARGN})
  set(src ${CMAKE_SOURCE_DIR}/${folder}/Src)
  if(ARG_LAYERS)
    set(sources)
    foreach(layer ${ARG_LAYERS})
      if(NOT IS_DIRECTORY ${src}/${layer})
        message(FATAL_ERROR "${folder}: no layer folder Src/${layer}")
      endif()
      file(GLOB_RECURSE layer_sources CONFIGURE_DEPENDS ${src}/${layer}/*.cpp)
      list(APPEND sources ${layer_sources})
    endforeach()
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${src}/*.cpp)
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(qor_add_library target prefix)
  cmake_parse_arguments(ARG "MODULE" "PROGRAM" "LAYERS;PUBLIC_LINKS;PRIVATE_LINKS" ${ARGN})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  qor_library_sources(sources ${folder})
  if(ARG_PROGRAM)
    set(main ${CMAKE_CURRENT_SOURCE_DIR}/Src/${ARG_PROGRAM})
    list(REMOVE_ITEM sources ${main})
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/inc/*.h
                                              ${CMAKE_CURRENT_SOURCE_DIR}/Src/*.h)
  set(private_includes ${CMAKE_CURRENT_SOURCE_DIR}/Src)
  set(public_includes ${CMAKE_CURRENT_SOURCE_DIR}/inc)
  file(GLOB inc_entries LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/inc/*)
  foreach(entry ${inc_entries})
    if(IS_DIRECTORY ${entry} AND NOT ARG_LAYERS)
      message(FATAL_ERROR "${target}: inc/ has folders but the library names no LAYERS")
    endif()
  endforeach()
  if(ARG_LAYERS)
    # A file outside every layer would have no place in the order.
    foreach(file ${sources} ${headers})
      file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${file})
      if(rel MATCHES "^(Src|inc)/[^/]+/")
        string(REGEX REPLACE "^(Src|inc)/([^/]+)/.*" "\\2" layer ${rel})
        if(NOT layer IN_LIST ARG_LAYERS)
          message(FATAL_ERROR "${target}: ${rel} lies in no layer of ${ARG_LAYERS}")
        endif()
      elseif(rel MATCHES "^Src/")
        message(FATAL_ERROR "${target}: ${rel} lies in no layer of ${ARG_LAYERS}")
      endif()
    endforeach()
    foreach(layer ${ARG_LAYERS})
      if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/inc/${layer})
        list(APPEND public_includes ${CMAKE_CURRENT_SOURCE_DIR}/inc/${layer})
      endif()
    endforeach()
    # A private header is named by itself or by its folder ("element/ElementRecord.h").
    set(private_includes ${CMAKE_CURRENT_SOURCE_DIR}/Src)
    foreach(layer ${ARG_LAYERS})
      list(APPEND private_includes ${CMAKE_CURRENT_SOURCE_DIR}/Src/${layer})
    endforeach()
    set_property(DIRECTORY PROPERTY QOR_PRIVATE_INCLUDES ${private_includes})
    if(QOR_BUILD_TESTS)
      string(REPLACE ";" "," layer_arg "${ARG_LAYERS}")
      add_test(NAME ${target}Layering
               COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_SOURCE_DIR}
                       "-DLAYERS=${layer_arg}" -P ${QOR_CMAKE_DIR}/QorCheckLayers.cmake)
    endif()
  else()
    set_property(DIRECTORY PROPERTY QOR_PRIVATE_INCLUDES ${private_includes})
  endif()
  if(ARG_PROGRAM)
    # The program's code lives in a static library, so its tests run it without its main.
    set(program ${target})
    set(target ${target}Core)
    add_library(${target} STATIC ${sources} ${headers})
    add_executable(${program} ${main})
    target_include_directories(${program} PRIVATE ${private_includes})
    target_link_libraries(${program} PRIVATE ${target})
    set_property(DIRECTORY PROPERTY QOR_TESTED_TARGET ${target})
  elseif(ARG_MODULE)
    add_library(${target} MODULE ${sources} ${headers})
    # Plug-ins keep the name they are loaded by: ProbeA.dll becomes libProbeA.so.
  else()
    add_library(${target} SHARED ${sources} ${headers})
    set_property(GLOBAL APPEND PROPERTY QOR_LIBRARIES ${target})
  endif()
  target_include_directories(${target} PUBLIC ${public_includes} PRIVATE ${private_includes})
  target_compile_definitions(${target} PRIVATE ${prefix}_BUILD)
  if(ARG_PUBLIC_LINKS)
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LINKS})
  endif()
  if(ARG_PRIVATE_LINKS)
    target_link_libraries(${target} PRIVATE ${ARG_PRIVATE_LINKS})
  endif()
  # Below fifteen files the precompiled header costs more than it saves.
  list(LENGTH sources count)
  if(count GREATER_EQUAL 15)
    qor_precompile_headers(${target})
    qor_unity_build(${target})
  endif()
  # A shared library must not leave symbols for its users to find.
  if(NOT ARG_PROGRAM)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

function(qor_add_tests target)
  if(NOT QOR_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SCHEME_TABLES" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/tests/data/")
  set(exe ${target}Tests)
  add_executable(${exe} ${sources})
  # Test helpers of a library sit beside the tests that use them, in any sub-folder.
  set(test_includes ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  file(GLOB test_dirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/tests/*)
  foreach(dir ${test_dirs})
    if(IS_DIRECTORY ${dir} AND NOT dir MATCHES "/tests/data$")
      list(APPEND test_includes ${dir})
    endif()
  endforeach()
  get_property(private_includes DIRECTORY PROPERTY QOR_PRIVATE_INCLUDES)
  if(NOT private_includes)
    set(private_includes ${CMAKE_CURRENT_SOURCE_DIR}/Src)
  endif()
  target_include_directories(${exe} PRIVATE ${test_includes} ${private_includes})
  get_property(tested DIRECTORY PROPERTY QOR_TESTED_TARGET)
  if(NOT tested)
    set(tested ${target})
  endif()
  target_link_libraries(${exe} PRIVATE ${tested} ${ARG_LINKS} QorTestSupport GTest::gmock
                                       GTest::gtest_main)
  target_compile_definitions(${exe} PRIVATE
    QOR_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    QOR_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  # Below five files the header costs more than it saves.
  list(LENGTH sources count)
  if(count GREATER_EQUAL 5)
    qor_precompile_headers(${exe} TESTS)
  endif()
  qor_unity_build(${exe})
  qor_register_suites(${exe} "${ARG_SCHEME_TABLES}")
endfunction()

function(qor_unity_build target)
  if(QOR_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                                               UNITY_BUILD_BATCH_SIZE ${QOR_UNITY_BATCH_SIZE})
  endif()
endfunction()

# Registers the test program <exe> with CTest, one test per suite. Listing runs just before the
# tests (QorSuiteTests.cmake), so a program that needs a server or a display never has to start at
# build time. <scheme_tables> is a gtest filter of the tests that read whole scheme tables of the
# test server or write rows others read that way: across all test programs they run one at a
# time, under the resource lock qor_scheme_tables. The other tests of the program run freely.
function(qor_register_suites exe scheme_tables)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
       "include(\"${QOR_CMAKE_DIR}/QorSuiteTests.cmake\")
qor_suite_tests(\"$<TARGET_FILE:${exe}>\" \"${exe}\" \"${CMAKE_CURRENT_BINARY_DIR}\"
                \"${scheme_tables}\" \"${QOR_TEST_ENV}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
