# One static library per source folder: every .cpp directly in the folder is part of it,
# so a new file needs no edit here.
function(vrx_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(vrx_${name} STATIC ${srcs})
  target_include_directories(vrx_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(vrx_${name} PUBLIC ${A_DEPS})
endfunction()

# A test program per tests/ sub-folder, every *_test.cpp in it; ctest sees each case.
function(vrx_test_folder folder)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp)
  if(NOT srcs)
    return()
  endif()
  string(REPLACE "/" "_" tname ${folder})
  add_executable(${tname}_tests ${srcs})
  target_link_libraries(${tname}_tests PRIVATE vrx_testsupport ${A_DEPS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${tname}_tests
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
    DISCOVERY_TIMEOUT 60)
endfunction()

# A library the game loads at run time from its own folder (build/bin/lib<OUTPUT>.so). It links
# none of the game's static libraries, whose state it would otherwise hold a second copy of.
function(vrx_shared_library target)
  cmake_parse_arguments(A "" "OUTPUT" "SOURCES;DEPS" ${ARGN})
  add_library(${target} SHARED ${A_SOURCES})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${A_OUTPUT}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${A_DEPS})
endfunction()
