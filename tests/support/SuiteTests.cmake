# Registers one ctest test per gtest suite of a test program, included by
# ctest through the test directory's TEST_INCLUDE_FILES. A sanitized program
# costs about a second of CPU just to start and exit, so running each test in
# a process of its own cost more than the tests; a suite shares one process.
#
# Set by the including file:
#   TAVRO_SUITES_PROGRAM      the test program
#   TAVRO_SUITES_LAUNCHER     the command the program runs under
#   TAVRO_SUITES_PREFIX       the test names' prefix: <prefix>.<suite>
#   TAVRO_SUITES_PROCESSORS   how many of ctest's jobs a suite counts as
#                             (empty: one)
#   TAVRO_SUITES_COST         the order ctest starts a suite in when no run
#                             has left its time (empty: none given)
#   TAVRO_SUITES_RESOURCES    what each suite holds of ctest's resources
#                             (empty: none)
#   TAVRO_SUITES_TIMEOUT      ctest's limit on one suite, in seconds
#                             (empty: the run's own)
#   TAVRO_SUITES_ENVIRONMENT  NAME=value list the program runs with
#   TAVRO_SUITES_WORKDIR      the tests' working directory
#   TAVRO_SUITES_OUTPUT       where the list of tests is kept between runs
#   TAVRO_SUITES_SETTINGS     the including file, so new settings list again
#
# The program is listed again only when it, these settings or these scripts
# are newer than the kept list.

include("${CMAKE_CURRENT_LIST_DIR}/SuiteListing.cmake")

if(NOT EXISTS "${TAVRO_SUITES_PROGRAM}")
  add_test("${TAVRO_SUITES_PREFIX}_NOT_BUILT" "${TAVRO_SUITES_PREFIX}_NOT_BUILT")
  return()
endif()
if(NOT EXISTS "${TAVRO_SUITES_OUTPUT}"
    OR "${TAVRO_SUITES_PROGRAM}" IS_NEWER_THAN "${TAVRO_SUITES_OUTPUT}"
    OR "${TAVRO_SUITES_SETTINGS}" IS_NEWER_THAN "${TAVRO_SUITES_OUTPUT}"
    OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${TAVRO_SUITES_OUTPUT}"
    OR "${CMAKE_CURRENT_LIST_DIR}/SuiteListing.cmake" IS_NEWER_THAN "${TAVRO_SUITES_OUTPUT}")
  tavro_suites_write()
endif()
include("${TAVRO_SUITES_OUTPUT}")
