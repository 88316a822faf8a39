# The program's layers, bottom to top. A file's layer is its top folder under src/
# (src/<layer>/<area>/...), and each layer is a library that links only the layers below it.
#
#   base     run-wide values, the error type, the modal seam's interface, the error report,
#            the workstation's stored settings
#   values   the pure value rules under everything that computes: catty/tael text and the
#            number format writer (the SQLite engine's own functions compute with them)
#   data     connection, query helpers, step runner, dialect, schema, engine functions
#   domain   lookups, periods, document numbers, document rules, permissions, passwords and
#            the first administrator, the edit boxes' character filter, the print model and
#            the documents' layouts and print data; the index headers of the modules whose
#            functions live in several files (domain/modules)
#   sheet    the spreadsheet export (the office's UNO interface)
#   print    the renderer and the preview of the print model
#   uikit    grid, cell editors, edit-box behaviour, pickers, the window kinds, the error dialog
#   windows  the work windows and the commands they start, the reports
#   shell    the main window, start-up and the window catalog
#
# Each layer sees only its own headers and those of the layers it links. Every file of a layer
# is reached through the layer's own folder of links (build/layers/<layer>/<layer>/<area>/...),
# and the layer's sources are compiled through those links too, so that a quoted include looks
# beside the link, never beside the file in src/: neither a same-folder include nor "../"
# reaches another layer's folder, and src/ itself is on no include path. An include that
# reaches up does not compile (tests/scripts/layer-probes.cmake shows it for every folder).
# A file under src/ whose top folder is no layer stops the configure step.

set(ORVELLA_LAYERS base values data domain sheet print uikit windows shell)

# Each layer: the layer below it (all lower layers come along), and what it needs of its own.
set(ORVELLA_LAYER_base_LINKS Qt6::Core)
set(ORVELLA_LAYER_values_LINKS orvella_base)
set(ORVELLA_LAYER_data_LINKS orvella_values Qt6::Sql Qt6::Network PkgConfig::SQLITE3)
set(ORVELLA_LAYER_domain_LINKS orvella_data PkgConfig::SODIUM)
set(ORVELLA_LAYER_sheet_LINKS orvella_base)
set(ORVELLA_LAYER_print_LINKS orvella_domain Qt6::Gui Qt6::Widgets Qt6::PrintSupport)
set(ORVELLA_LAYER_uikit_LINKS orvella_print orvella_sheet Qt6::Widgets)
set(ORVELLA_LAYER_windows_LINKS orvella_uikit)
set(ORVELLA_LAYER_shell_LINKS orvella_windows)

file(GLOB_RECURSE _orvella_all CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src
     ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
list(REMOVE_ITEM _orvella_all main.cpp)

# The links are made afresh at every configure, so that a moved file leaves none behind.
set(ORVELLA_LAYER_TREE ${CMAKE_BINARY_DIR}/layers)
file(REMOVE_RECURSE ${ORVELLA_LAYER_TREE})

foreach(layer IN LISTS ORVELLA_LAYERS)
  set(_sources "")
  set(_paths "")
  foreach(file IN LISTS _orvella_all)
    if(file MATCHES "^${layer}/")
      list(APPEND _sources ${file})
      get_filename_component(_dir ${ORVELLA_LAYER_TREE}/${layer}/${file} DIRECTORY)
      file(MAKE_DIRECTORY ${_dir})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${file} ${ORVELLA_LAYER_TREE}/${layer}/${file} SYMBOLIC)
      list(APPEND _paths ${ORVELLA_LAYER_TREE}/${layer}/${file})
    endif()
  endforeach()
  if(_sources)
    list(REMOVE_ITEM _orvella_all ${_sources})
  endif()
  file(MAKE_DIRECTORY ${ORVELLA_LAYER_TREE}/${layer})

  add_library(orvella_${layer} STATIC ${_paths})
  target_include_directories(orvella_${layer} PUBLIC ${ORVELLA_LAYER_TREE}/${layer})
  target_link_libraries(orvella_${layer} PUBLIC ${ORVELLA_LAYER_${layer}_LINKS})
  target_compile_options(orvella_${layer} PRIVATE -Wall -Wextra)
  set(ORVELLA_LAYER_${layer}_SOURCES ${_sources})
endforeach()

if(_orvella_all)
  list(JOIN _orvella_all "\n  " _unclaimed)
  message(FATAL_ERROR "Files under src/ outside every layer's folder (src/<layer>/..., "
                      "cmake/Layers.cmake):\n  ${_unclaimed}")
endif()

# The paths the build compiles these sources through (their links), for what sets properties
# on single sources: each item of the list named by <var>, a path under src/, is replaced.
function(orvella_layer_paths var)
  set(_out "")
  foreach(path IN LISTS ${var})
    file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR}/src ${path})
    string(REGEX MATCH "^[^/]+" _layer "${_rel}")
    list(APPEND _out ${ORVELLA_LAYER_TREE}/${_layer}/${_rel})
  endforeach()
  set(${var} ${_out} PARENT_SCOPE)
endfunction()

# What every layer shares: the version, and the engines' schemas inside the program.
target_compile_definitions(orvella_base PUBLIC
  ORVELLA_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  ORVELLA_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  ORVELLA_VERSION_PATCH=${PROJECT_VERSION_PATCH})
qt_add_resources(orvella_data "schemas" PREFIX "/" BASE ${CMAKE_SOURCE_DIR} FILES ${ORVELLA_SCHEMAS})
