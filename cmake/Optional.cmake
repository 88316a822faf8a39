# Optional parts of the build that bring their own dependencies are included from here.
file(GLOB ORVELLA_EXTRA_CMAKE CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/parts/*.cmake)
foreach(part IN LISTS ORVELLA_EXTRA_CMAKE)
  include(${part})
endforeach()
