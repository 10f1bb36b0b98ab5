# The support library, the engine and the peer protocol are plain C++: they must never link or
# include Qt, so a whole game runs headless. marvolt_check_plain() fails the
# configure step when a target's link interface names Qt; the test
# "no_qt_in_plain_libraries" catches a Qt include in their sources.
function(marvolt_check_plain target)
  get_target_property(libs ${target} LINK_LIBRARIES)
  if(libs)
    foreach(lib IN LISTS libs)
      if(lib MATCHES "Qt")
        message(FATAL_ERROR "${target} is plain C++ and must not link ${lib}")
      endif()
    endforeach()
  endif()
endfunction()
