# Build helpers shared by every library, program, tool and benchmark.
#
# A library layer is every .cpp of one folder (no list to keep by hand), so adding a
# module is adding its two files.

# quarn_library(<target> DIR <folder> [QT] [DEPS <targets>...])
#   Sources: <folder>/*.cpp. QT turns on moc and links Qt Widgets; a core layer never says QT.
function(quarn_library target)
  cmake_parse_arguments(ARG "QT" "DIR" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${ARG_DIR}/*.h)
  if(NOT sources)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} Threads::Threads)
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_link_libraries(${target} PUBLIC Qt6::Widgets)
    # moc does not notice a header added to an existing build by the glob: when the list of
    # headers changes, drop the moc timestamp so that it runs again.
    string(REPLACE ";" "\n" header_list "${headers}")
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_headers.txt)
    set(old_list "")
    if(EXISTS ${list_file})
      file(READ ${list_file} old_list)
    endif()
    if(NOT old_list STREQUAL "${header_list}")
      file(WRITE ${list_file} "${header_list}")
      file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
  endif()
endfunction()

# One GoogleTest binary of every .cpp in DIR, linked to LIB and DEPS, with the test data and build
# folders compiled in and its tests handed to CTest (offscreen Qt, C.UTF-8, LABELS if given).
# Makes no target when DIR holds no .cpp.
function(_quarn_gtest_binary name)
  cmake_parse_arguments(ARG "AUTOMOC" "DIR;LIB;LABELS" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUARN_TEST_OUTPUT_DIRECTORY})
  if(ARG_AUTOMOC)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIB} ${ARG_DEPS})
  target_compile_definitions(${name} PRIVATE
    QUARN_TESTDATA_DIR="${QUARN_TESTDATA_DIR}"
    QUARN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QUARN_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  set(test_properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
  if(ARG_LABELS)
    list(PREPEND test_properties LABELS ${ARG_LABELS})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${test_properties})
endfunction()

# quarn_tests(<name> DIR <folder> [UI] [DEPS <targets>...])
#   One test binary of every .cpp in <folder>, run through CTest. Every test gets a fresh HOME,
#   XDG folders and temp folder; UI tests run Qt offscreen.
function(quarn_tests name)
  if(NOT QUARN_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "UI" "DIR" "DEPS" ${ARGN})
  if(ARG_UI)
    _quarn_gtest_binary(${name} DIR ${ARG_DIR} LIB quarn_testing_ui AUTOMOC DEPS ${ARG_DEPS})
  else()
    _quarn_gtest_binary(${name} DIR ${ARG_DIR} LIB quarn_testing DEPS ${ARG_DEPS})
  endif()
endfunction()

# quarn_damaged_copies_tests(<test binary> <test> <reader>...)
#   The sanitizer build's runs over 10,000 damaged copies of each reader's files: one CTest test
#   CorruptedFiles.TenThousandDamagedCopies.<reader> per reader, running <test>/<reader>.
function(quarn_damaged_copies_tests binary test)
  if(NOT (QUARN_BUILD_TESTS AND QUARN_SANITIZE AND TARGET ${binary}))
    return()
  endif()
  foreach(reader ${ARGN})
    add_test(NAME CorruptedFiles.TenThousandDamagedCopies.${reader}
             COMMAND ${binary} --gtest_filter=${test}/${reader})
    set_tests_properties(CorruptedFiles.TenThousandDamagedCopies.${reader} PROPERTIES
      ENVIRONMENT "QUARN_FUZZ_COPIES=10000;LC_ALL=C.UTF-8")
  endforeach()
endfunction()

# quarn_screens(<name> DIR <folder> [DEPS <targets>...])
#   One binary of every .cpp in <folder> that renders windows with fixture data offscreen and
#   saves PNGs in build/screens/ (platform/testing/Screens.h). Its tests carry the CTest label
#   "screens": ./test.sh leaves them out; `cmake --build build --target screens` runs them.
function(quarn_screens name)
  if(NOT QUARN_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  _quarn_gtest_binary(${name} DIR ${ARG_DIR} LIB quarn_testing_ui AUTOMOC LABELS screens
                      DEPS ${ARG_DEPS})
  if(TARGET ${name})
    add_dependencies(screens ${name})
  endif()
endfunction()

# quarn_program(<target> SOURCES <files>... [DEPS <targets>...])
function(quarn_program target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
endfunction()

# Adds every listed folder that has a CMakeLists.txt.
function(quarn_add_optional_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# Adds every child folder of <parent> that has a CMakeLists.txt, in name order.
function(quarn_add_child_subdirectories parent)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${parent}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
