# LibreOffice Calc through its UNO C++ interface, for the spreadsheet export (src/sheet/spreadsheet).
# The C++ headers of the UNO types the export uses are generated from the office's type
# libraries when the build is configured. Only the export's own sources and its test see the
# UNO headers and their defines; everything that links orvella_sheet gets the UNO libraries.

set(ORVELLA_OFFICE_PROGRAM_DIR /usr/lib/libreoffice/program CACHE PATH "LibreOffice's program folder")
set(ORVELLA_OFFICE_SDK_DIR /usr/lib/libreoffice/sdk CACHE PATH "LibreOffice's SDK folder")

find_program(ORVELLA_CPPUMAKER cppumaker PATHS ${ORVELLA_OFFICE_SDK_DIR}/bin NO_DEFAULT_PATH)
find_path(ORVELLA_UNO_INCLUDE_DIR cppuhelper/bootstrap.hxx PATHS /usr/include/libreoffice NO_DEFAULT_PATH)
set(_orvella_uno_rdbs ${ORVELLA_OFFICE_PROGRAM_DIR}/types.rdb ${ORVELLA_OFFICE_PROGRAM_DIR}/types/offapi.rdb)
foreach(_lib cppuhelpergcc3 cppu sal)
  find_library(ORVELLA_UNO_${_lib} uno_${_lib} PATHS ${ORVELLA_OFFICE_SDK_DIR}/lib NO_DEFAULT_PATH)
  list(APPEND _orvella_uno_libs ${ORVELLA_UNO_${_lib}})
endforeach()
if(NOT ORVELLA_CPPUMAKER OR NOT ORVELLA_UNO_INCLUDE_DIR OR NOT ORVELLA_UNO_cppu
   OR NOT EXISTS ${ORVELLA_OFFICE_PROGRAM_DIR}/types/offapi.rdb)
  message(FATAL_ERROR "LibreOffice's SDK is missing: scripts/deps.sh installs it "
                      "(libreoffice-dev, libreoffice-calc).")
endif()

# The UNO types the export and its test name; their dependencies come along.
set(ORVELLA_UNO_TYPES
  com.sun.star.awt.FontSlant
  com.sun.star.awt.FontWeight
  com.sun.star.awt.Size
  com.sun.star.awt.SystemDependentXWindow
  com.sun.star.awt.XSystemDependentWindowPeer
  com.sun.star.awt.XTopWindow
  com.sun.star.awt.XWindow
  com.sun.star.beans.PropertyValue
  com.sun.star.beans.XPropertySet
  com.sun.star.bridge.UnoUrlResolver
  com.sun.star.connection.NoConnectException
  com.sun.star.container.XEnumeration
  com.sun.star.container.XEnumerationAccess
  com.sun.star.container.XIndexAccess
  com.sun.star.container.XNameAccess
  com.sun.star.container.XNamed
  com.sun.star.document.XActionLockable
  com.sun.star.frame.Desktop
  com.sun.star.frame.XController
  com.sun.star.frame.XDesktop2
  com.sun.star.frame.XFrame
  com.sun.star.frame.XFrames
  com.sun.star.frame.XModel
  com.sun.star.frame.XStorable
  com.sun.star.lang.SystemDependent
  com.sun.star.lang.XComponent
  com.sun.star.lang.XMultiServiceFactory
  com.sun.star.lang.XServiceInfo
  com.sun.star.sheet.XCellRangeAddressable
  com.sun.star.sheet.XCellRangeData
  com.sun.star.sheet.XHeaderFooterContent
  com.sun.star.sheet.XSheetCellCursor
  com.sun.star.sheet.XSpreadsheet
  com.sun.star.sheet.XSpreadsheetDocument
  com.sun.star.sheet.XSpreadsheetView
  com.sun.star.sheet.XSpreadsheets
  com.sun.star.style.XStyleFamiliesSupplier
  com.sun.star.table.BorderLineStyle
  com.sun.star.table.CellContentType
  com.sun.star.table.CellHoriJustify
  com.sun.star.table.CellVertJustify2
  com.sun.star.table.TableBorder2
  com.sun.star.table.XCell
  com.sun.star.table.XCellRange
  com.sun.star.table.XColumnRowRange
  com.sun.star.table.XTableColumns
  com.sun.star.text.XText
  com.sun.star.text.XTextContent
  com.sun.star.text.XTextCursor
  com.sun.star.text.XTextField
  com.sun.star.uno.DeploymentException
  com.sun.star.uno.XComponentContext
  com.sun.star.util.XCloseable
  com.sun.star.util.XMergeable
  com.sun.star.util.XModifiable
  com.sun.star.util.XNumberFormats
  com.sun.star.util.XNumberFormatsSupplier
  com.sun.star.util.NumberFormat
)

set(ORVELLA_UNO_HEADERS ${CMAKE_BINARY_DIR}/uno-headers)
set(_orvella_uno_stamp ${ORVELLA_UNO_HEADERS}/types.stamp)
set(_orvella_uno_want "${ORVELLA_UNO_TYPES}")
foreach(_rdb IN LISTS _orvella_uno_rdbs)
  file(TIMESTAMP ${_rdb} _t)
  string(APPEND _orvella_uno_want ";${_rdb}@${_t}")
endforeach()
set(_orvella_uno_have "")
if(EXISTS ${_orvella_uno_stamp})
  file(READ ${_orvella_uno_stamp} _orvella_uno_have)
endif()
if(NOT _orvella_uno_have STREQUAL _orvella_uno_want)
  file(REMOVE_RECURSE ${ORVELLA_UNO_HEADERS})
  file(MAKE_DIRECTORY ${ORVELLA_UNO_HEADERS})
  list(TRANSFORM ORVELLA_UNO_TYPES PREPEND "-T" OUTPUT_VARIABLE _orvella_uno_targs)
  execute_process(
    COMMAND ${ORVELLA_CPPUMAKER} -Gc -O${ORVELLA_UNO_HEADERS} ${_orvella_uno_targs} ${_orvella_uno_rdbs}
    RESULT_VARIABLE _rc ERROR_VARIABLE _err OUTPUT_VARIABLE _out)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "cppumaker failed: ${_out}${_err}")
  endif()
  file(WRITE ${_orvella_uno_stamp} "${_orvella_uno_want}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_orvella_uno_rdbs})

# Compiling against UNO: the office's headers, the generated ones, and the platform defines.
add_library(orvella_uno INTERFACE)
target_include_directories(orvella_uno SYSTEM INTERFACE ${ORVELLA_UNO_INCLUDE_DIR} ${ORVELLA_UNO_HEADERS})
target_compile_definitions(orvella_uno INTERFACE LINUX UNX CPPU_ENV=gcc3
  ORVELLA_OFFICE_PROGRAM_DIR="${ORVELLA_OFFICE_PROGRAM_DIR}")

file(GLOB _orvella_uno_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/sheet/spreadsheet/*.cpp)
# The sources are compiled through their links in the layer's tree.
orvella_layer_paths(_orvella_uno_sources)
set_source_files_properties(${_orvella_uno_sources} PROPERTIES
  COMPILE_DEFINITIONS "LINUX;UNX;CPPU_ENV=gcc3;ORVELLA_OFFICE_PROGRAM_DIR=\"${ORVELLA_OFFICE_PROGRAM_DIR}\""
  COMPILE_OPTIONS "-isystem;${ORVELLA_UNO_INCLUDE_DIR};-isystem;${ORVELLA_UNO_HEADERS}")

# The UNO runtime lives in the office's program folder, and its libraries find each other
# there only when they are loaded from there.
target_link_libraries(orvella_sheet PUBLIC ${_orvella_uno_libs})
target_link_options(orvella_sheet PUBLIC
  "LINKER:-rpath-link,${ORVELLA_OFFICE_PROGRAM_DIR}" "LINKER:-rpath,${ORVELLA_OFFICE_PROGRAM_DIR}")

# The export's tests read the workbooks back through UNO themselves.
function(_orvella_uno_for_tests)
  foreach(_test IN ITEMS tst_modVBA_Excel tst_GridExport tst_GridExportDesktop tst_frmBF_ProductPriceList tst_ReportExport)
    if(TARGET ${_test})
      target_link_libraries(${_test} PRIVATE orvella_uno)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL _orvella_uno_for_tests)
