# Fails the build unless every file in PICTURES (a ;-list) is a PNG with a
# picture in it: the store pages must never get an empty or cut screenshot,
# whatever the program that made them said.
#   cmake -DPICTURES="a.png;b.png" -P check_pictures.cmake
foreach(_picture IN LISTS PICTURES)
  if(NOT EXISTS "${_picture}")
    message(FATAL_ERROR "${_picture} was not made")
  endif()
  file(SIZE "${_picture}" _size)
  # The signature, a header chunk, a data chunk and the end chunk.
  if(_size LESS 57)
    message(FATAL_ERROR "${_picture} is ${_size} bytes: too short for a picture")
  endif()
  file(READ "${_picture}" _head LIMIT 8 HEX)
  math(EXPR _end "${_size} - 8")
  file(READ "${_picture}" _tail OFFSET ${_end} HEX)
  if(NOT _head STREQUAL "89504e470d0a1a0a" OR NOT _tail STREQUAL "49454e44ae426082")
    message(FATAL_ERROR "${_picture} is not a whole PNG")
  endif()
endforeach()
