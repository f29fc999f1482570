# Precompiled headers: the Qt and standard headers that nearly every file of a layer includes,
# compiled once per set and reused by every target whose compile flags match (REUSE_FROM), so the
# cost does not grow with the number of targets (each test is a target of its own).
#
#   core     the layers below the shell (model, platform, cloud, store) and their tests;
#            compiled with corvanta_model
#   widgets  the shell, the features and their tests; compiled with corvanta_app
#
# Only outside headers go in: a project header here would rebuild every file whenever it changed.
# The headers are forced into every file (-include), so a file that forgets one of them still
# builds; configure with -DCORVANTA_PCH=OFF to check that every file includes what it uses.
# ccache caches files built with these headers only with its pch sloppiness (CMakeLists.txt sets
# it on the compiler launcher; scripts/build says why).
option(CORVANTA_PCH "Precompile the Qt and standard headers every layer uses" ON)

set(CORVANTA_PCH_CORE
  <algorithm> <functional> <memory> <optional> <utility>
  <QByteArray> <QDateTime> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QJsonValue> <QList>
  <QObject> <QPointer> <QSet> <QString> <QStringList> <QTimer> <QUuid> <QVariant>)
set(CORVANTA_PCH_WIDGETS ${CORVANTA_PCH_CORE}
  <QAction> <QCheckBox> <QColor> <QComboBox> <QDialog> <QFont> <QFrame> <QHBoxLayout> <QLabel> <QLineEdit>
  <QMenu> <QMessageBox> <QPainter> <QPainterPath> <QPushButton> <QScrollArea> <QToolButton> <QVBoxLayout>
  <QWidget>)

# corvanta_use_precompiled_headers(TARGET CORE|WIDGETS)
function(corvanta_use_precompiled_headers target set)
  if(NOT CORVANTA_PCH)
    return()
  endif()
  if(set STREQUAL "CORE")
    set(owner corvanta_model)
    set(headers ${CORVANTA_PCH_CORE})
  elseif(set STREQUAL "WIDGETS")
    set(owner corvanta_app)
    set(headers ${CORVANTA_PCH_WIDGETS})
  else()
    message(FATAL_ERROR "corvanta_use_precompiled_headers: no header set ${set}")
  endif()
  if(target STREQUAL owner)
    target_precompile_headers(${target} PRIVATE ${headers})
  else()
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endif()
endfunction()
