# Run by CTest before the tests: registers one test per GoogleTest suite of a test program.
# A process per suite rather than per test: with sanitizers, starting a program and its leak
# check at exit cost about a second, which per test was most of the suite's run time.
#
# qor_suite_tests(<program> <name> <working dir> <locked filter> <environment>)
#   Tests matching <locked filter> (a gtest filter, may be empty) run under the resource lock
#   qor_scheme_tables; a suite whose tests are all locked runs locked as a whole, a suite split
#   by the filter runs its locked tests one by one.

function(_qor_list_suites program workdir filter out_suites out_tests)
  set(args --gtest_list_tests)
  if(filter)
    list(APPEND args "--gtest_filter=${filter}")
  endif()
  execute_process(COMMAND "${program}" ${args} WORKING_DIRECTORY "${workdir}"
                  OUTPUT_VARIABLE listing RESULT_VARIABLE rc TIMEOUT 60)
  if(NOT rc EQUAL 0)
    set(${out_suites} "" PARENT_SCOPE)
    set(${out_tests} "LIST_FAILED" PARENT_SCOPE)
    return()
  endif()
  # Suite lines start in the first column and end with a dot (a comment may follow); test lines
  # are indented under them.
  set(suites)
  set(tests)
  set(suite)
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
      set(suite ${CMAKE_MATCH_1})
      list(APPEND suites ${suite})
    elseif(line MATCHES "^  ([A-Za-z0-9_/]+)")
      list(APPEND tests "${suite}.${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out_suites} ${suites} PARENT_SCOPE)
  set(${out_tests} ${tests} PARENT_SCOPE)
endfunction()

function(qor_suite_tests program name workdir locked env)
  if(NOT EXISTS "${program}")
    add_test("${name}_NOT_BUILT" "${program}")
    return()
  endif()
  if(locked)
    _qor_list_suites("${program}" "${workdir}" "-${locked}" free_suites free_tests)
    _qor_list_suites("${program}" "${workdir}" "${locked}" locked_suites locked_tests)
  else()
    _qor_list_suites("${program}" "${workdir}" "" free_suites free_tests)
    set(locked_suites)
    set(locked_tests)
  endif()
  if(free_tests STREQUAL "LIST_FAILED" OR locked_tests STREQUAL "LIST_FAILED")
    # Shows the program's own complaint as a failing test.
    add_test("${name}_LIST_FAILED" "${program}" --gtest_list_tests)
    return()
  endif()
  foreach(suite IN LISTS free_suites)
    set(filter "${suite}.*")
    if(locked)
      set(filter "${suite}.*-${locked}")
    endif()
    add_test("${suite}" "${program}" "--gtest_filter=${filter}")
    set_tests_properties("${suite}" PROPERTIES WORKING_DIRECTORY "${workdir}"
                         ENVIRONMENT "${env}")
  endforeach()
  foreach(suite IN LISTS locked_suites)
    # CTest reads this file under old policies: no IN_LIST here.
    list(FIND free_suites "${suite}" split)
    if(split GREATER -1)
      foreach(test IN LISTS locked_tests)
        if(test MATCHES "^${suite}\\.")
          add_test("${test}" "${program}" "--gtest_filter=${test}")
          set_tests_properties("${test}" PROPERTIES WORKING_DIRECTORY "${workdir}"
                               ENVIRONMENT "${env}" RESOURCE_LOCK qor_scheme_tables)
        endif()
      endforeach()
    else()
      add_test("${suite}" "${program}" "--gtest_filter=${suite}.*")
      set_tests_properties("${suite}" PROPERTIES WORKING_DIRECTORY "${workdir}"
                           ENVIRONMENT "${env}" RESOURCE_LOCK qor_scheme_tables)
    endif()
  endforeach()
endfunction()
