# The WebAssembly build's nlohmann_json: the host package's headers, copied
# into the browser build's own prefix (scripts/web-deps.sh) so that the host's
# /usr/include never comes into a WebAssembly compile.
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${FROSTLINE_WEB_PREFIX}/include")
endif()
