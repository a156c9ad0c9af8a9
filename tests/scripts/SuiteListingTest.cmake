# The suites found in a gtest listing, and which suite outputs count as
# skipped: cmake -P tests/scripts/SuiteListingTest.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../support/SuiteListing.cmake)

macro(expect what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(SEND_ERROR "${what}:\n  got      ${actual}\n  expected ${expected}")
  endif()
endmacro()

# A plain suite and one whose name begins another's; a typed suite with its
# type comment; instantiated suites whose parameters print semicolons,
# unbalanced brackets and dots; a disabled suite; gtest_main's own line.
set(listing "Running main() from gtest_main.cc
Pre.
  A
PreFix.
  A
Typed/0.  # TypeParam = int
  Sized
Evens/P.
  Even/0  # GetParam() = \"a;b[\"
  Even/1  # GetParam() = 4.
Odds/P.
  Odd/0  # GetParam() = ]x.
DISABLED_Off.
  A
")
tavro_suites_of_listing("${listing}" suites)
expect("suites" "${suites}" "Pre;PreFix;Typed/0;Evens/P;Odds/P;DISABLED_Off")

set(summary_all_skipped "[  PASSED  ] 0 tests.\n[  SKIPPED ] 2 tests, listed below:\n[  SKIPPED ] S.A\n[  SKIPPED ] S.B\n")
set(cases
  "every test skipped|${summary_all_skipped}|skipped"
  "one test, skipped|[  PASSED  ] 0 tests.\n[  SKIPPED ] 1 test, listed below:\n[  SKIPPED ] S.A\n|skipped"
  "one skipped, one passed|[  PASSED  ] 1 test.\n[  SKIPPED ] 1 test, listed below:\n[  SKIPPED ] S.A\n|run"
  "one skipped, one failed|[  PASSED  ] 0 tests.\n[  SKIPPED ] 1 test, listed below:\n[  SKIPPED ] S.A\n[  FAILED  ] 1 test, listed below:\n[  FAILED  ] S.B\n\n 1 FAILED TEST\n|run"
  "skipped, then a leak report|${summary_all_skipped}==1==ERROR: LeakSanitizer: detected memory leaks\n|run"
  "no test at all|[  PASSED  ] 0 tests.\n|run")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 what)
  list(GET parts 1 output)
  list(GET parts 2 expected)
  if(output MATCHES "${tavro_suites_skip_all}")
    set(outcome skipped)
  else()
    set(outcome run)
  endif()
  expect("${what}" "${outcome}" "${expected}")
endforeach()
