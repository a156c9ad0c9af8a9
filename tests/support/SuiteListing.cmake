# The suites of a gtest program's listing and the ctest lines that run one
# suite per process (tests/support/SuiteTests.cmake); apart so that
# tests/scripts/SuiteListingTest.cmake can try them without ctest.

# A suite counts as skipped only when every test in it skipped and nothing
# followed gtest's list of them: a failure or a sanitizer report after the
# list keeps it failed, since ctest lets a matching skip expression win over
# the exit status.
set(tavro_suites_skip_all
  "\\[  PASSED  \\] 0 tests\\.\n\\[  SKIPPED \\] [0-9]+ tests?, listed below:\n(\\[  SKIPPED \\] [^\n]*\n)+$")

function(tavro_suites_of_listing listing out_var)
  # Suite lines start in the first column and end with a dot, maybe followed
  # by a typed suite's "# TypeParam = ..." comment; test lines are indented.
  # Matched on the whole text: a parameter printed in a test line may hold
  # the semicolons and brackets a CMake list would split on.
  string(REGEX MATCHALL "\n[^ \n#]+\\.[ \n]" found "\n${listing}\n")
  set(suites)
  foreach(line IN LISTS found)
    string(REGEX REPLACE "^\n(.*)\\.[ \n]$" "\\1" suite "${line}")
    list(APPEND suites "${suite}")
  endforeach()
  set(${out_var} "${suites}" PARENT_SCOPE)
endfunction()

function(tavro_suites_write)
  execute_process(
    COMMAND ${TAVRO_SUITES_LAUNCHER} ${TAVRO_SUITES_PROGRAM} --gtest_list_tests
    WORKING_DIRECTORY ${TAVRO_SUITES_WORKDIR}
    TIMEOUT 60
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TAVRO_SUITES_PROGRAM} --gtest_list_tests failed (${status}):\n${listing}${errors}")
  endif()
  tavro_suites_of_listing("${listing}" suites)
  if(NOT suites)
    message(FATAL_ERROR "${TAVRO_SUITES_PROGRAM} listed no test suites:\n${listing}")
  endif()

  set(launcher)
  foreach(word IN LISTS TAVRO_SUITES_LAUNCHER)
    string(APPEND launcher "[==[${word}]==] ")
  endforeach()
  set(processors)
  if(TAVRO_SUITES_PROCESSORS)
    set(processors " PROCESSORS ${TAVRO_SUITES_PROCESSORS}")
  endif()
  if(TAVRO_SUITES_COST)
    string(APPEND processors " COST ${TAVRO_SUITES_COST}")
  endif()
  if(TAVRO_SUITES_RESOURCES)
    string(APPEND processors " RESOURCE_GROUPS [==[${TAVRO_SUITES_RESOURCES}]==]")
  endif()
  if(TAVRO_SUITES_TIMEOUT)
    string(APPEND processors " TIMEOUT ${TAVRO_SUITES_TIMEOUT}")
  endif()
  set(script)
  foreach(suite IN LISTS suites)
    set(name "${TAVRO_SUITES_PREFIX}.${suite}")
    # The filter names the whole suite and its dot, so a suite whose name
    # begins another's runs alone.
    string(APPEND script
      "add_test([==[${name}]==] ${launcher}[==[${TAVRO_SUITES_PROGRAM}]==]"
      " [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${TAVRO_SUITES_WORKDIR}]==]"
      " ENVIRONMENT [==[${TAVRO_SUITES_ENVIRONMENT}]==]${processors} SKIP_REGULAR_EXPRESSION [==[${tavro_suites_skip_all}]==])\n")
  endforeach()
  file(WRITE "${TAVRO_SUITES_OUTPUT}" "${script}")
endfunction()
