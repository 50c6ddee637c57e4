# The Windows player inside the Linux build: where Debian's mingw-w64 is installed, the same
# sources are cross-built in <build>/windows-player and the player lands beside
# autorun-pack as bin/autorun.exe (autorun-pack --windows takes it from there), together
# with the bare Win32 window that the Windows bench measures it against.
# AUTORUN_WINDOWS_PLAYER_EXE is then its path; empty otherwise.
option(AUTORUN_WINDOWS_PLAYER "Cross-build the Windows player into bin/ when mingw-w64 is installed" ON)
set(AUTORUN_WINDOWS_PLAYER_EXE "")
find_program(AUTORUN_MINGW_CXX x86_64-w64-mingw32-g++-posix)
if(NOT AUTORUN_WINDOWS_PLAYER OR NOT AUTORUN_MINGW_CXX OR CMAKE_CROSSCOMPILING OR AUTORUN_SANITIZE)
  return()
endif()

include(ExternalProject)
set(windows_bin ${CMAKE_BINARY_DIR}/windows-player/bin)
set(launcher "")
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
ExternalProject_Add(autorun_windows_player
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/windows-player
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
    -DAUTORUN_PORTABLE_ONLY=ON -DCMAKE_BUILD_TYPE=Release ${launcher}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target autorun autorun-bare-window
  # The sources are this tree's: the inner build decides what is out of date.
  BUILD_ALWAYS ON
  INSTALL_COMMAND ${CMAKE_COMMAND} -E copy_if_different ${windows_bin}/autorun.exe ${windows_bin}/autorun-bare-window.exe
    ${CMAKE_BINARY_DIR}/bin/
  BUILD_BYPRODUCTS ${CMAKE_BINARY_DIR}/bin/autorun.exe ${CMAKE_BINARY_DIR}/bin/autorun-bare-window.exe
  USES_TERMINAL_BUILD ON)
set(AUTORUN_WINDOWS_PLAYER_EXE ${CMAKE_BINARY_DIR}/bin/autorun.exe)
