# Sources are picked up per folder so that adding a file needs no edit of the build. A file named
# ...Posix.cpp or ...Win32.cpp (a test: ...PosixTest.cpp, ...Win32Test.cpp) holds one platform's side of an interface; this is the one place that
# picks the platform.
if(WIN32)
  set(LUMENOR_OTHER_PLATFORM Posix)
else()
  set(LUMENOR_OTHER_PLATFORM Win32)
endif()
# Folders are named relative to the current source folder, or absolutely.
function(lumenor_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    if(NOT IS_ABSOLUTE ${dir})
      set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    endif()
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  list(FILTER files EXCLUDE REGEX "${LUMENOR_OTHER_PLATFORM}(Test)?\\.cpp$")
  set(${out} ${files} PARENT_SCOPE)
endfunction()
