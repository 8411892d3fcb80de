# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (the posix-threads variant, so that
# std::thread and std::mutex work). Run the results under Wine:
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DLUMENOR_GUI=OFF
# With the window, Qt's own toolchain file comes first and loads this one (scripts/test-windows.sh):
#   -DCMAKE_TOOLCHAIN_FILE=QT/lib/cmake/Qt6/qt.toolchain.cmake -DQT_CHAINLOAD_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Which programs link the compiler's run-time statically is the project's choice (CMakeLists.txt).
find_program(LUMENOR_WINE NAMES wine64 wine)
if(LUMENOR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${LUMENOR_WINE})
endif()
