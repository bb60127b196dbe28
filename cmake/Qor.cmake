# Helpers every library folder uses, so each folder's CMakeLists stays a few lines.
#
# qor_add_library(<Target> <EXPORT_MACRO_PREFIX> [MODULE] PUBLIC_LINKS ... PRIVATE_LINKS ...)
#   Builds <Target> as a shared library (or a dlopen-only module) from every .cpp below Src/
#   (sub-folders by concern included) with inc/ as its public include folder. <PREFIX>_BUILD is defined while the library itself compiles,
#   which its export header turns into default visibility.
# qor_add_tests(<Target> [LINKS ...])
#   One GoogleTest program per library from every .cpp below tests/ (tests/data excluded),
#   registered with CTest; it links the shared test support (testsupport/).

function(qor_add_library target prefix)
  cmake_parse_arguments(ARG "MODULE" "" "PUBLIC_LINKS;PRIVATE_LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Src/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/inc/*.h
                                              ${CMAKE_CURRENT_SOURCE_DIR}/Src/*.h)
  if(ARG_MODULE)
    add_library(${target} MODULE ${sources} ${headers})
    # Plug-ins keep the name they are loaded by: ProbeA.dll becomes libProbeA.so.
  else()
    add_library(${target} SHARED ${sources} ${headers})
    set_property(GLOBAL APPEND PROPERTY QOR_LIBRARIES ${target})
  endif()
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/inc
                                        PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Src)
  target_compile_definitions(${target} PRIVATE ${prefix}_BUILD)
  if(ARG_PUBLIC_LINKS)
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LINKS})
  endif()
  if(ARG_PRIVATE_LINKS)
    target_link_libraries(${target} PRIVATE ${ARG_PRIVATE_LINKS})
  endif()
  # A shared library must not leave symbols for its users to find.
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
endfunction()

function(qor_add_tests target)
  if(NOT QOR_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/tests/data/")
  set(exe ${target}Tests)
  add_executable(${exe} ${sources})
  target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests
                                            ${CMAKE_CURRENT_SOURCE_DIR}/Src)
  target_link_libraries(${exe} PRIVATE ${target} ${ARG_LINKS} QorTestSupport GTest::gmock
                                       GTest::gtest_main)
  target_compile_definitions(${exe} PRIVATE
    QOR_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    QOR_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  # Listing runs just before the tests, so a program that needs a server or a display
  # never has to start at build time.
  gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "${QOR_TEST_ENV}")
endfunction()
