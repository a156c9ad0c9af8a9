# Packs one project skeleton into its archive, run by the build:
#   cmake -DSOURCE=<skeleton folder> -DSTAGE=<work folder> -DOUTPUT=<zip>
#         -DCONTENTS=<admin assets> [-DJQUERY=<jquery.min.js>]
#         [-DMCS=<mcs> -DFRAMEWORK=<C# source folder>]
#         -P PackSkeleton.cmake
# The folder is copied to the work folder with the admin assets (shared by
# both skeletons) as admin/contents, jQuery goes in as the admin
# pages' jquery.js, the C# framework is compiled into bin/QVServers.dll,
# and the work folder's entries are zipped with a fixed time stamp.
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(COPY ${SOURCE}/ DESTINATION ${STAGE})
file(COPY ${CONTENTS}/ DESTINATION ${STAGE}/admin/contents)
if(JQUERY)
  file(COPY_FILE ${JQUERY} ${STAGE}/admin/contents/scripts/jquery.js)
endif()
if(MCS)
  file(GLOB framework_sources ${FRAMEWORK}/*.cs)
  list(SORT framework_sources)
  file(MAKE_DIRECTORY ${STAGE}/bin)
  execute_process(
    COMMAND ${MCS} -nologo -target:library -warnaserror+ -r:System.dll -r:System.Data.dll -r:System.Web.dll
            -r:System.Configuration.dll -out:${STAGE}/bin/QVServers.dll ${framework_sources}
    RESULT_VARIABLE compiled OUTPUT_VARIABLE compiler_output ERROR_VARIABLE compiler_output)
  if(NOT compiled EQUAL 0)
    message(FATAL_ERROR "The site framework did not compile:\n${compiler_output}")
  endif()
endif()
file(GLOB entries RELATIVE ${STAGE} ${STAGE}/* ${STAGE}/.*)
list(SORT entries)
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUTPUT} --format=zip "--mtime=2020-01-01 00:00:00 UTC" ${entries}
                WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE packed)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "Could not pack ${OUTPUT}")
endif()
