# Lays out the page's static files: run as
#   cmake -DPAGE=<web/page> -DDISK=<native build>/disk -DSITE=<site folder> -DWEB=<web>
#         -DVERSION=<project version> -DNODE=<node> -P site.cmake
# The program disk's shipped files go to SITE/disk, one by one for anyone to look at, and for the
# page all in one download: disk/files.json names them with their sizes, in the order in which
# disk/files.bin holds them end to end. A `datadisk` there is a developer's choice, not shipped.
cmake_minimum_required(VERSION 3.25)
file(GLOB page_files ${PAGE}/*)
file(COPY ${page_files} DESTINATION ${SITE})
file(REMOVE_RECURSE ${SITE}/disk)
file(MAKE_DIRECTORY ${SITE}/disk)
file(GLOB disk_files LIST_DIRECTORIES false RELATIVE ${DISK} ${DISK}/*)
list(SORT disk_files)
set(entries "")
set(paths "")
foreach(name ${disk_files})
  if(name STREQUAL "datadisk" OR IS_DIRECTORY ${DISK}/${name})
    continue()
  endif()
  file(COPY ${DISK}/${name} DESTINATION ${SITE}/disk)
  file(SIZE ${DISK}/${name} size)
  list(APPEND entries "{\"name\": \"${name}\", \"size\": ${size}}")
  list(APPEND paths ${DISK}/${name})
endforeach()
list(JOIN entries ",\n " joined)
file(WRITE ${SITE}/disk/files.json "[${joined}]\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${paths}
  OUTPUT_FILE ${SITE}/disk/files.bin RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot write ${SITE}/disk/files.bin")
endif()

# The app icons, from the game's own art.
file(MAKE_DIRECTORY ${SITE}/icons)
execute_process(COMMAND ${NODE} ${WEB}/icons.mjs ${WEB}/../assets/art/host.txt ${SITE}/icons
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot draw the icons in ${SITE}/icons")
endif()

# The service worker keeps these for playing with no network. Its cache is named by the version
# and by the files' contents, so any change publishes a new worker that replaces them.
set(kept ./ page.js page.css quimbaly.js quimbaly.wasm disk/files.json disk/files.bin
  manifest.webmanifest icons/icon-192.png icons/icon-512.png)
set(hashes "")
set(KEPT "")
foreach(name ${kept})
  set(file ${SITE}/${name})
  if(name STREQUAL "./")
    set(file ${SITE}/index.html)
  endif()
  file(SHA256 ${file} hash)
  string(APPEND hashes ${hash})
  list(APPEND KEPT "'${name}'")
endforeach()
string(SHA256 FINGERPRINT "${hashes}")
string(SUBSTRING ${FINGERPRINT} 0 16 FINGERPRINT)
list(JOIN KEPT ", " KEPT)
configure_file(${WEB}/sw.js.in ${SITE}/sw.js @ONLY)
