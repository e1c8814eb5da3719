# Helpers shared by every CMakeLists of the project.

# wordmole_add_library(<folder> [extra sources...]): the static library
# wordmole_<folder> from every .cpp in src/<folder>.
function(wordmole_add_library folder)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
  add_library(wordmole_${folder} STATIC ${sources} ${ARGN})
  target_include_directories(wordmole_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# wordmole_add_folders(<target> <folder>...): every .cpp in each src/<folder>
# added to the library <target>.
function(wordmole_add_folders target)
  foreach(folder ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    target_sources(${target} PRIVATE ${sources})
  endforeach()
endfunction()

# wordmole_add_test(<file.cpp> [libraries...]): a test program per test file,
# named after the file and linked with GoogleTest's main, each of its cases a
# CTest test of its own (`<file>.<Suite>.<Case>`), so a failure names its case.
# The labels the file's cases carry are in wordmole_test_labels_<file>.
include(GoogleTest)
function(wordmole_add_test file)
  get_filename_component(name ${file} NAME_WE)
  add_executable(${name} ${file})
  target_link_libraries(${name} PRIVATE GTest::gtest_main ${ARGN})
  set(properties ENVIRONMENT "WORDMOLE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(DEFINED wordmole_test_labels_${name})
    list(APPEND properties LABELS "${wordmole_test_labels_${name}}")
  endif()
  # Listed when ctest runs, not at build time, so a sanitizer build's start-up
  # is paid by the tests alone.
  gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_MODE PRE_TEST PROPERTIES ${properties})
endfunction()

# wordmole_embed_text(<input> <output.cpp> <function>): a C++ source whose
# function `std::string_view wordmole::<function>()` returns the input's bytes.
function(wordmole_embed_text input output function)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DFUNCTION=${function}
            -P ${PROJECT_SOURCE_DIR}/cmake/embed_text.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/embed_text.cmake
    VERBATIM)
endfunction()

# wordmole_node_tool(<target>): in the web build, a build-time tool built for
# node and run by it (the scene table, the page's pre-render and contract). It
# is compiled at once from its file: this emscripten would try to fetch() a
# path under newer node. Its link finds Debian's acorn through WORDMOLE_NODE_PATH.
function(wordmole_node_tool target)
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
    -sWASM_ASYNC_COMPILATION=0)
  set_target_properties(${target} PROPERTIES
    CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${WORDMOLE_NODE_PATH}"
    SUFFIX .js)
endfunction()
