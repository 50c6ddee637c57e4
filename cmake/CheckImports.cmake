cmake_minimum_required(VERSION 3.25)
# Fails when the Windows program EXE imports a DLL that a bare Windows does not have: the
# player must start from a disc on a machine where nothing was installed.
#   cmake -DOBJDUMP=x86_64-w64-mingw32-objdump -DEXE=autorun.exe -P CheckImports.cmake
set(system_dlls
  advapi32 comctl32 comdlg32 gdi32 gdiplus imm32 kernel32 msftedit msimg32 msvcrt ntdll ole32 oleacc
  oleaut32 riched20 riched32 shell32 shlwapi user32 uxtheme version windowscodecs winmm)

execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${EXE} failed (${status})")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${dump}")
if(NOT lines)
  message(FATAL_ERROR "${EXE} lists no imported DLL: not a Windows program?")
endif()
set(outside "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "DLL Name: *" "" dll "${line}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" name)
  string(REGEX REPLACE "\\.dll$" "" name "${name}")
  message(STATUS "imports ${dll}")
  if(NOT name IN_LIST system_dlls)
    list(APPEND outside ${dll})
  endif()
endforeach()
if(outside)
  message(FATAL_ERROR "${EXE} needs DLLs that Windows does not bring: ${outside}")
endif()
file(SIZE ${EXE} size)
message(STATUS "${EXE}: ${size} bytes")
