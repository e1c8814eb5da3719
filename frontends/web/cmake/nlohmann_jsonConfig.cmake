# nlohmann_json for the WebAssembly build. Debian's own package config points
# at /usr/include, which em++ must not search (glibc's headers there would
# shadow Emscripten's), so only the nlohmann folder is copied into the build.
set(WORDMOLE_NLOHMANN_INCLUDE "/usr/include" CACHE PATH "Folder holding Debian's nlohmann/json.hpp")
if(NOT EXISTS "${WORDMOLE_NLOHMANN_INCLUDE}/nlohmann/json.hpp")
  set(nlohmann_json_FOUND FALSE)
  set(nlohmann_json_NOT_FOUND_MESSAGE "no nlohmann/json.hpp in ${WORDMOLE_NLOHMANN_INCLUDE} (apt-get install nlohmann-json3-dev)")
  return()
endif()
set(_wordmole_json_include "${CMAKE_BINARY_DIR}/web-include")
file(COPY "${WORDMOLE_NLOHMANN_INCLUDE}/nlohmann" DESTINATION "${_wordmole_json_include}")
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_wordmole_json_include}")
endif()
