# Precompiled headers: the Qt and standard headers that nearly every file of a layer includes,
# compiled once per set and reused (REUSE_FROM) by every target of that set, so the cost does not
# grow with the number of targets (each test is a target of its own).
#
#   CORE          model, platform, cloud, store                            made by corvanta_model
#   WIDGETS       the shell, the features, the application                 made by corvanta_app
#   TEST_CORE     the model tests: CORE and QtTest                          made in tests/
#   TEST_GUI      the platform tests (QtGui without the widgets)             made in tests/
#   TEST_NETWORK  the cloud, store and server tests                         made in tests/
#   TEST_WIDGETS  the shell's and the features' tests                       made in tests/
#
# A precompiled header is valid only for files compiled with the macros it was made with, where
# those macros matter to it: QtTest's headers change with QT_NETWORK_LIB, QT_GUI_LIB and
# QT_WIDGETS_LIB, hence one test set per combination (-Winvalid-pch, an error here, would say so).
#
# Only outside headers go in: a project header here would rebuild every file whenever it changed.
# The headers are forced into every file (-include), so a file that forgets one of them still
# builds; configure with -DCORVANTA_PCH=OFF to check that every file includes what it uses.
# ccache needs its pch sloppiness for these (set on the compiler launcher; scripts/build says why).
option(CORVANTA_PCH "Precompile the Qt and standard headers every layer uses" ON)

set(CORVANTA_PCH_CORE
  <algorithm> <functional> <memory> <optional> <utility>
  <QByteArray> <QDateTime> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QJsonValue> <QList>
  <QObject> <QPointer> <QSet> <QString> <QStringList> <QTimer> <QUuid> <QVariant>)
set(CORVANTA_PCH_WIDGETS ${CORVANTA_PCH_CORE}
  <QAction> <QCheckBox> <QColor> <QComboBox> <QDialog> <QFont> <QFrame> <QHBoxLayout> <QLabel> <QLineEdit>
  <QMenu> <QMessageBox> <QPainter> <QPainterPath> <QPushButton> <QScrollArea> <QToolButton> <QVBoxLayout>
  <QWidget>)
set(_corvanta_pch_test <QSignalSpy> <QTemporaryDir> <QTest>)
set(CORVANTA_PCH_TEST_CORE ${CORVANTA_PCH_CORE} ${_corvanta_pch_test})
set(CORVANTA_PCH_TEST_GUI ${CORVANTA_PCH_CORE} ${_corvanta_pch_test})
set(CORVANTA_PCH_TEST_NETWORK ${CORVANTA_PCH_CORE} ${_corvanta_pch_test})
set(CORVANTA_PCH_TEST_WIDGETS ${CORVANTA_PCH_WIDGETS} ${_corvanta_pch_test})

set(CORVANTA_PCH_OWNER_CORE corvanta_model)
set(CORVANTA_PCH_OWNER_WIDGETS corvanta_app)
set(CORVANTA_PCH_OWNER_TEST_CORE corvanta_pch_test_core)
set(CORVANTA_PCH_OWNER_TEST_GUI corvanta_pch_test_gui)
set(CORVANTA_PCH_OWNER_TEST_NETWORK corvanta_pch_test_network)
set(CORVANTA_PCH_OWNER_TEST_WIDGETS corvanta_pch_test_widgets)

# corvanta_use_precompiled_headers(TARGET SET)
# The target makes the set's header when it is the set's owner, and reuses it otherwise.
function(corvanta_use_precompiled_headers target set)
  if(NOT CORVANTA_PCH)
    return()
  endif()
  if(NOT DEFINED CORVANTA_PCH_OWNER_${set})
    message(FATAL_ERROR "No set of precompiled headers called ${set}")
  endif()
  if(target STREQUAL CORVANTA_PCH_OWNER_${set})
    target_precompile_headers(${target} PRIVATE ${CORVANTA_PCH_${set}})
  else()
    target_precompile_headers(${target} REUSE_FROM ${CORVANTA_PCH_OWNER_${set}})
  endif()
endfunction()

# corvanta_add_precompiled_header_owner(SET LIBS...)
# For a set no library of the project makes: a library of one empty file that makes it, compiled
# with the Qt modules (LIBS) whose macros the set's users define.
function(corvanta_add_precompiled_header_owner set)
  if(NOT CORVANTA_PCH)
    return()
  endif()
  set(target ${CORVANTA_PCH_OWNER_${set}})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Makes the precompiled headers of the set ${set}.\n")
  add_library(${target} STATIC ${source})
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${target} PRIVATE ${ARGN} corvanta_warnings)
  corvanta_use_precompiled_headers(${target} ${set})
endfunction()
