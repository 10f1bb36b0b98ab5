# Fails when a source of the plain libraries includes a Qt header.
file(GLOB_RECURSE sources ${ROOT}/src/support/* ${ROOT}/src/engine/* ${ROOT}/src/protocol/* ${ROOT}/src/netgame/*)
foreach(f IN LISTS sources)
  file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt)")
  if(hits)
    message(FATAL_ERROR "${f} includes Qt: ${hits}")
  endif()
endforeach()
message(STATUS "support, engine, protocol and network game loop are free of Qt")
