# Run by cpack -G DEB on the staged tree before it is packed (CPACK_PRE_BUILD_SCRIPTS): Debian
# keeps the commands of games in /usr/games, so the launcher and disksetup move there and the
# desktop entries name the launcher by that path. quiztool, no game, stays in /usr/bin. The
# launcher finds libexec/ and share/ from /usr/games as it does from /usr/bin.
set(usr ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
file(MAKE_DIRECTORY ${usr}/games)
foreach(command quimbaly disksetup)
  file(RENAME ${usr}/bin/${command} ${usr}/games/${command})
endforeach()
file(GLOB entries ${usr}/share/applications/*.desktop)
foreach(entry ${entries})
  file(READ ${entry} text)
  string(REGEX REPLACE "\nExec=quimbaly" "\nExec=${CPACK_PACKAGING_INSTALL_PREFIX}/games/quimbaly"
    text "${text}")
  file(WRITE ${entry} "${text}")
endforeach()

# Strip leaves the compiler's notes in .comment, which nothing at run time reads.
find_program(STRIP strip)
if(STRIP)
  foreach(binary games/disksetup bin/quiztool
                 libexec/quimbaly-trivia/trivia libexec/quimbaly-trivia/catedit)
    if(EXISTS ${usr}/${binary})
      execute_process(COMMAND ${STRIP} --remove-section=.comment ${usr}/${binary}
        COMMAND_ERROR_IS_FATAL ANY)
    endif()
  endforeach()
endif()
