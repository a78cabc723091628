# Lists the includes of host headers in the folders above platform/: run as
#   cmake -DROOT=<source root> -DFOLDERS=<folder;folder...> -P check_includes.cmake
# Above platform/ code includes the C++ standard library and the project's own headers
# ("toolkit/graphics.h"), nothing else: no SDL, curses or POSIX headers. Which project headers a
# folder may include is the build's business (each target sees only what it links).
#
# For a tool, two more lists: -DALLOWED=<folder;...> the project folders its includes may name
# (any other, such as a program's, is listed), and -DLIBRARY_HEADERS=<header;...> the headers
# of the outside libraries it links, which are no host services.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT OR NOT FOLDERS)
  message(FATAL_ERROR "usage: cmake -DROOT=dir -DFOLDERS=a;b -P check_includes.cmake")
endif()

set(standard_headers
  algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv
  chrono cinttypes climits clocale cmath compare complex concepts condition_variable coroutine
  csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
  deque exception execution expected filesystem format forward_list fstream functional future
  initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map
  memory memory_resource mutex new numbers numeric optional ostream print queue random ranges
  ratio regex scoped_allocator semaphore set shared_mutex source_location span spanstream
  sstream stack stacktrace stdexcept stop_token streambuf string string_view syncstream
  system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set utility
  valarray variant vector version)
set(project_folder_pattern "^(platform|toolkit|content|game|editor|setup|tools|tests)/")

set(found 0)
foreach(folder ${FOLDERS})
  if(NOT IS_DIRECTORY ${ROOT}/${folder})
    message(FATAL_ERROR "${ROOT}/${folder} is not a folder")
  endif()
  file(GLOB_RECURSE files RELATIVE ${ROOT}
    ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.hpp ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.cc
    ${ROOT}/${folder}/*.inc)
  list(SORT files)
  foreach(file ${files})
    file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
        message(NOTICE "${file}: cannot read the include line: ${line}")
        math(EXPR found "${found} + 1")
        continue()
      endif()
      set(name ${CMAKE_MATCH_2})
      if(CMAKE_MATCH_1 STREQUAL "<")
        if(name IN_LIST standard_headers OR name IN_LIST LIBRARY_HEADERS)
          continue()
        endif()
        message(NOTICE "${file}: <${name}>")
      else()
        if(name MATCHES "${project_folder_pattern}")
          if(NOT ALLOWED)
            continue()
          endif()
          set(allowed_folder FALSE)
          foreach(folder_allowed ${ALLOWED})
            string(FIND "${name}" "${folder_allowed}/" at)
            if(at EQUAL 0)
              set(allowed_folder TRUE)
            endif()
          endforeach()
          if(allowed_folder)
            continue()
          endif()
          message(NOTICE "${file}: \"${name}\" lies outside ${ALLOWED}")
        else()
          message(NOTICE "${file}: \"${name}\"")
        endif()
      endif()
      math(EXPR found "${found} + 1")
    endforeach()
  endforeach()
endforeach()

if(found GREATER 0)
  if(ALLOWED)
    message(FATAL_ERROR "${found} include(s) that are neither the C++ standard library, the "
      "libraries named nor headers of ${ALLOWED}: host services go through platform/, and a tool "
      "uses no program's code.")
  endif()
  message(FATAL_ERROR "${found} include(s) above platform/ that are neither the C++ standard "
    "library nor the project's own headers: host services go through platform/.")
endif()
