# Adds BASE/NAME for each NAME that exists and has a CMakeLists.txt, in the given order.
function(autorun_add_folders base)
  foreach(name IN LISTS ARGN)
    if(EXISTS ${CMAKE_SOURCE_DIR}/${base}/${name}/CMakeLists.txt)
      add_subdirectory(${base}/${name})
    endif()
  endforeach()
endfunction()

# Adds every sub-folder of BASE that has a CMakeLists.txt, alphabetically.
function(autorun_add_all_folders base)
  file(GLOB children RELATIVE ${CMAKE_SOURCE_DIR}/${base} ${CMAKE_SOURCE_DIR}/${base}/*)
  list(SORT children)
  foreach(name IN LISTS children)
    if(EXISTS ${CMAKE_SOURCE_DIR}/${base}/${name}/CMakeLists.txt)
      add_subdirectory(${base}/${name})
    endif()
  endforeach()
endfunction()

# A static library made of every .cpp in the calling folder.
#   autorun_library(NAME LINKS lib...)
function(autorun_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# A GoogleTest program made of every .cpp in the calling folder, registered with ctest.
#   autorun_test(NAME [QT] LINKS lib...)   QT: the program makes one QApplication for its tests
function(autorun_test name)
  cmake_parse_arguments(ARG "QT;SERIAL" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(properties)
  if(ARG_SERIAL)
    set(properties PROPERTIES RUN_SERIAL TRUE)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  # The environment comes from a static initializer linked into the program (setting it
  # through ctest's ENVIRONMENT property keeps only the first variable of a discovered test).
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} autorun_test_support autorun_test_environment
    GTest::gtest GTest::gmock GTest::gtest_main)
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE autorun_test_support_qt)
  endif()
  target_compile_definitions(${name} PRIVATE
    AUTORUN_TEST_BUILD_BIN="${CMAKE_BINARY_DIR}/bin" AUTORUN_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  if(CMAKE_CROSSCOMPILING)
    # One ctest entry per program: listing the cases would start Wine once per case.
    add_test(NAME ${name} COMMAND ${name})
    if(ARG_SERIAL)
      set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
    endif()
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 ${properties})
  endif()
endfunction()

# A benchmark program made of every .cpp in the calling folder, run by scripts/bench.
#   autorun_bench(NAME LINKS lib...)
function(autorun_bench name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
endfunction()

# Turns on AUTOMOC for every target that links a Qt library itself, in this folder and all
# below it; the toolkit-free libraries and tests then never run moc. Called once, deferred
# to the end of the top folder, so it sees targets made by hand as well as by the helpers.
function(autorun_moc_qt_targets)
  set(folders ${CMAKE_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(children DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${children})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
        continue()
      endif()
      get_target_property(links ${target} LINK_LIBRARIES)
      if(links MATCHES "(^|;)Qt6::")
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
      endif()
    endforeach()
  endwhile()
endfunction()

# Sources that use std::regex. Under AddressSanitizer GCC 12 warns falsely inside the
# std::function that the regex compiler moves (-Wmaybe-uninitialized, GCC bug 105616).
function(autorun_std_regex_sources)
  if(AUTORUN_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -Wno-maybe-uninitialized)
  endif()
endfunction()
