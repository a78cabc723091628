# Packs the site as a release archive: run as
#   cmake -DSITE=<site folder> -DOUT=<folder> -DNAME=<archive name> -DGZIP=<gzip> -P release.cmake
# OUT/NAME.zip holds the folder NAME: the site as it is, and beside each file a host may send
# compressed its gzip copy (file.gz), for hosts that serve those in place of the file.
cmake_minimum_required(VERSION 3.25)
set(stage ${OUT}/release)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage})
file(COPY ${SITE}/ DESTINATION ${stage}/${NAME})
file(GLOB_RECURSE compressible ${stage}/${NAME}/*.html ${stage}/${NAME}/*.js
  ${stage}/${NAME}/*.css ${stage}/${NAME}/*.json ${stage}/${NAME}/*.webmanifest
  ${stage}/${NAME}/*.wasm ${stage}/${NAME}/*.bin)
foreach(file ${compressible})
  # -n: no name or time inside, so the same site packs to the same bytes.
  execute_process(COMMAND ${GZIP} -9 -n -k -f ${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot compress ${file}")
  endif()
endforeach()
file(GLOB old ${OUT}/quimbaly-trivia-web-*.zip)
if(old)
  file(REMOVE ${old})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT}/${NAME}.zip --format=zip
    "--mtime=2000-01-01 00:00:00 UTC" ${NAME}
  WORKING_DIRECTORY ${stage} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot write ${OUT}/${NAME}.zip")
endif()
file(REMOVE_RECURSE ${stage})
