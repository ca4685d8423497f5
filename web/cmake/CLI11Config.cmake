# The WebAssembly build's CLI11, as nlohmann_jsonConfig.cmake beside it.
if(NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  set_target_properties(CLI11::CLI11 PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${FROSTLINE_WEB_PREFIX}/include")
endif()
