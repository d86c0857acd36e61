# The folder of the current CMakeLists.txt, relative to the repository ("battle/rules").
function(vrx_current_folder out)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# Fails the configuration when a library of a layer lists a library of its own or a higher
# layer (cmake/Layers.cmake) among its DEPS.
function(vrx_check_deps folder)
  vrx_layer_index("${folder}" own)
  if(own EQUAL 0)
    return()
  endif()
  foreach(dep ${ARGN})
    foreach(layer ${VRX_LAYERS})
      string(REPLACE "/" "_" lib ${layer})
      if(dep STREQUAL "vrx_${lib}")
        vrx_layer_index("${layer}" index)
        if(index GREATER_EQUAL own)
          message(FATAL_ERROR "${folder} (layer ${own}) must not link ${dep}: ${layer} is layer ${index}; "
                              "a library links only the layers before it (cmake/Layers.cmake)")
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

# One static library per source folder: every .cpp directly in the folder is part of it,
# so a new file needs no edit here. A folder of headers alone gives an interface library.
# name is the folder with "/" as "_"; DEPS lists only folders of lower layers.
function(vrx_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  vrx_current_folder(folder)
  string(REPLACE "/" "_" expected "${folder}")
  if(NOT name STREQUAL expected)
    message(FATAL_ERROR "the library of ${folder} is named ${expected}, not ${name}")
  endif()
  vrx_check_deps("${folder}" ${A_DEPS})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(vrx_${name} STATIC ${srcs})
    target_include_directories(vrx_${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(vrx_${name} PUBLIC ${A_DEPS})
  else()
    add_library(vrx_${name} INTERFACE)
    target_include_directories(vrx_${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(vrx_${name} INTERFACE ${A_DEPS})
  endif()
  add_dependencies(vrx_${name} vrx_layers)
endfunction()

# The test-support library for tests of a folder: the last entry of VRX_TEST_SUPPORT whose
# layer is not above the folder's. Tests of tools/ and of the run-time libraries count as
# media's; out is empty when no support fits.
function(vrx_test_support_for folder out)
  vrx_layer_index("${folder}" own)
  if(own EQUAL 0)
    vrx_layer_index(media own)
  endif()
  set(best "")
  foreach(entry ${VRX_TEST_SUPPORT})
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 support)
    list(GET pair 1 layer)
    vrx_layer_index("${layer}" index)
    if(index LESS_EQUAL own)
      string(REPLACE "/" "_" lib ${support})
      set(best vrx_test${lib})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# A test program per tests/ sub-folder, every *_test.cpp directly in it; ctest sees each case.
# It links the folder's library, the test support of its layer and, from media up, the format
# writers; nothing else (an include of a higher layer does not link).
function(vrx_test_folder folder)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp)
  if(NOT srcs)
    return()
  endif()
  string(REPLACE "/" "_" tname ${folder})
  vrx_test_support_for("${folder}" support)
  vrx_layer_index("${folder}" own)
  vrx_layer_index(media media)
  set(writers)
  if(own EQUAL 0 OR own GREATER_EQUAL media)
    set(writers vrx_tools)
  endif()
  add_executable(${tname}_tests ${srcs})
  target_link_libraries(${tname}_tests PRIVATE ${support} ${A_DEPS} ${writers} GTest::gtest GTest::gmock)
  add_dependencies(${tname}_tests vrx_layers)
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
  add_dependencies(${target} vrx_layers)
endfunction()
