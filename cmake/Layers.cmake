# The program's layers, bottom to top. Each layer is a library that links only the layers
# below it, and each sees only its own headers and those of the layers below: the headers are
# reached through a per-layer folder of links (build/layers/<layer>/core/database/modConn.h and
# so on), and src/ itself is on no include path. An include that reaches up does not compile.
#
#   base     run-wide values, the error type, the modal seam's interface, the error report
#   values   the pure value rules under everything that computes: catty/tael text and the
#            number format writer (the SQLite engine's own functions compute with them)
#   data     connection, query helpers, step runner, dialect, schema, engine functions
#   domain   lookups, periods, document numbers, document rules, permissions, passwords and
#            the first administrator, the edit boxes' character filter, the print model
#            and the customer documents' layouts and print data; the index headers of the
#            modules whose functions live in several files (core/modules)
#   sheet    the spreadsheet export (the office's UNO interface)
#   print    the renderer and the preview of the print model
#   uikit    grid, cell editors, edit-box behaviour, pickers, the window kinds, the error dialog
#   windows  the work windows and the commands they start, the reports
#   shell    the main window, start-up and the window catalog
#
# A file belongs to the first layer (bottom up) one of whose patterns (relative to src/; "*"
# within a folder, "**" into subfolders) it matches; a new file in a folder listed here needs no edit. A file that no layer claims stops
# the configure step, so that nothing lands outside the layers unseen.

set(ORVELLA_LAYERS base values data domain sheet print uikit windows shell)

set(ORVELLA_LAYER_base_FILES
  core/shell/RunState.*
  core/database/DbError.h
  core/platform/ModalSeam.*
  core/errors/ErrorReport.*
  core/settings/WorkstationSettings.*)
set(ORVELLA_LAYER_values_FILES
  core/lookups/CattyTael.*
  core/lookups/NumberFormat.*)
set(ORVELLA_LAYER_data_FILES
  core/database/*)
set(ORVELLA_LAYER_domain_FILES
  core/modules/*
  core/lookups/*
  core/calculator/UnitQtyCalculation.*
  core/input/CharacterFilter.*
  core/security/Passwords.*
  core/security/Permissions.*
  core/security/FirstAdministrator.*
  core/print/ReportLayout.*
  masterdata/*/[A-Z]*
  documents/*/print/de*
  documents/*/print/drp*
  documents/*/[A-Z]*)
set(ORVELLA_LAYER_sheet_FILES
  core/spreadsheet/*)
set(ORVELLA_LAYER_print_FILES
  core/print/*)
set(ORVELLA_LAYER_uikit_FILES
  core/platform/*
  core/input/*
  core/pickers/*
  core/errors/*)
set(ORVELLA_LAYER_windows_FILES
  core/calculator/*
  core/security/*
  core/settings/*
  documents/**
  masterdata/**
  reports/**)
set(ORVELLA_LAYER_shell_FILES
  core/shell/*)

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

# The links are made afresh at every configure, so that a moved header leaves none behind.
set(ORVELLA_LAYER_INCLUDES ${CMAKE_BINARY_DIR}/layers)
file(REMOVE_RECURSE ${ORVELLA_LAYER_INCLUDES})

foreach(layer IN LISTS ORVELLA_LAYERS)
  set(_sources "")
  foreach(pattern IN LISTS ORVELLA_LAYER_${layer}_FILES)
    # A glob pattern of the path relative to src/: "*" within one folder, "**" into subfolders.
    string(REPLACE "." "\\." _re "${pattern}")
    string(REPLACE "**" "@ANY@" _re "${_re}")
    string(REPLACE "*" "[^/]*" _re "${_re}")
    string(REPLACE "@ANY@" ".*" _re "${_re}")
    foreach(file IN LISTS _orvella_all)
      if(file MATCHES "^${_re}$")
        list(APPEND _sources ${file})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES _sources)
  list(REMOVE_ITEM _orvella_all ${_sources})

  set(_paths "")
  foreach(file IN LISTS _sources)
    list(APPEND _paths ${CMAKE_SOURCE_DIR}/src/${file})
    if(file MATCHES "\\.h$")
      get_filename_component(_dir ${ORVELLA_LAYER_INCLUDES}/${layer}/${file} DIRECTORY)
      file(MAKE_DIRECTORY ${_dir})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${file} ${ORVELLA_LAYER_INCLUDES}/${layer}/${file} SYMBOLIC)
    endif()
  endforeach()
  file(MAKE_DIRECTORY ${ORVELLA_LAYER_INCLUDES}/${layer})

  add_library(orvella_${layer} STATIC ${_paths})
  target_include_directories(orvella_${layer} PUBLIC ${ORVELLA_LAYER_INCLUDES}/${layer})
  target_link_libraries(orvella_${layer} PUBLIC ${ORVELLA_LAYER_${layer}_LINKS})
  target_compile_options(orvella_${layer} PRIVATE -Wall -Wextra)
  set(ORVELLA_LAYER_${layer}_SOURCES ${_sources})
endforeach()

if(_orvella_all)
  list(JOIN _orvella_all "\n  " _unclaimed)
  message(FATAL_ERROR "Files under src/ that no layer claims (cmake/Layers.cmake):\n  ${_unclaimed}")
endif()

# What every layer shares: the version, and the engines' schemas inside the program.
target_compile_definitions(orvella_base PUBLIC
  ORVELLA_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  ORVELLA_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  ORVELLA_VERSION_PATCH=${PROJECT_VERSION_PATCH})
qt_add_resources(orvella_data "schemas" PREFIX "/" BASE ${CMAKE_SOURCE_DIR} FILES ${ORVELLA_SCHEMAS})
