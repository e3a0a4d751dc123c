# Compiler, linker and cache settings shared by every target.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Test CACHE STRING "Build type (Test, Debug, Release)" FORCE)
endif()
# The test build: no optimisation and no debug info, which is what makes it fast to compile.
set(CMAKE_CXX_FLAGS_TEST "-O0 -g0" CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_TEST "" CACHE STRING "" FORCE)
set(CMAKE_SHARED_LINKER_FLAGS_TEST "" CACHE STRING "" FORCE)
set(CMAKE_MODULE_LINKER_FLAGS_TEST "" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)

# Which back end the build talks to: production (shipped), development or local.
set(QUENBY_ENVIRONMENT "production" CACHE STRING "Service environment: production, development or local")
set_property(CACHE QUENBY_ENVIRONMENT PROPERTY STRINGS production development local)
if(NOT QUENBY_ENVIRONMENT MATCHES "^(production|development|local)$")
  message(FATAL_ERROR "QUENBY_ENVIRONMENT must be production, development or local")
endif()

# The build number shown next to the version ("v0.1.0 (1)"); the release process sets it.
set(QUENBY_BUILD_NUMBER "1" CACHE STRING "Build number of this build")

option(QUENBY_UNITY "Unity builds for the library and the tests" ON)
set(QUENBY_UNITY_BATCH 16 CACHE STRING "Sources per unity batch of a test executable or test kit")
set(QUENBY_LIBRARY_UNITY_BATCH 32 CACHE STRING "Sources per unity batch of the three libraries")
# Precompiled headers of system headers only (the standard library, Qt, QCoro): most of a small
# test's compile time is parsing them. On by default in the Test build; see quenby_speed_up().
if(CMAKE_BUILD_TYPE STREQUAL "Test")
  set(_pch_default ON)
else()
  set(_pch_default OFF)
endif()
option(QUENBY_PCH "Precompiled system headers, one per kind of target" ${_pch_default})
option(QUENBY_CCACHE "Use ccache when it is installed" ON)
option(QUENBY_LLD "Link with lld when it is installed" ON)

if(QUENBY_CCACHE)
  find_program(QUENBY_CCACHE_PROGRAM ccache)
  if(QUENBY_CCACHE_PROGRAM)
    # A clean clone in another folder must hit the cache: hash paths relative to the source root.
    set(_launcher ${CMAKE_COMMAND} -E env
        CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
        CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${QUENBY_CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
    if(QUENBY_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # Lets ccache see which precompiled header an object used when it has to preprocess.
      add_compile_options(-fpch-preprocess)
    endif()
  endif()
endif()

if(QUENBY_LLD)
  find_program(QUENBY_LLD_PROGRAM ld.lld)
  if(QUENBY_LLD_PROGRAM)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Designated initializers leave the members they do not name at their defaults on purpose.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers)
# __FILE__ (test macros, log contexts) relative to the source root, so that the same code compiled in
# another folder gives the same output and hits the compiler cache.
add_compile_options(-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/= -fmacro-prefix-map=${CMAKE_BINARY_DIR}/=)
set(CMAKE_AUTOGEN_PARALLEL 2)
# moc needs none of a target's dependencies built: without this, a library's moc waits for the
# libraries below it to link, which leaves cores idle on a small machine.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)

# The precompiled headers. Only headers outside the source tree go in, named with angle brackets, so the
# generated header has no absolute path in it and a clone in another folder hashes the same: ccache then
# restores the same header from the cache, and every object that uses it hits too. Four kinds, because
# a precompiled header is only used with the same macros it was made with: the core (no QtWidgets),
# the widget libraries and programs, and each of those with Qt Test for the tests.
set(QUENBY_PCH_core
  <algorithm> <cmath> <exception> <functional> <limits> <memory> <optional> <stdexcept> <utility>
  <vector>
  <QByteArray> <QColor> <QCoreApplication> <QDateTime> <QDebug> <QEvent> <QFile> <QHash> <QImage>
  <QJsonArray> <QJsonDocument> <QJsonObject> <QJsonValue> <QList> <QMap> <QNetworkReply> <QObject>
  <QPainter> <QPainterPath> <QPointer> <QRegularExpression> <QString> <QStringList> <QTimer> <QUrl>
  <QVariant>
  <QCoroTask>)
set(QUENBY_PCH_widgets ${QUENBY_PCH_core}
  <QApplication> <QHBoxLayout> <QKeyEvent> <QLabel> <QLineEdit> <QMouseEvent> <QScrollArea>
  <QVBoxLayout> <QWidget>)
set(QUENBY_PCH_core_test ${QUENBY_PCH_core} <QSignalSpy> <QTemporaryDir> <QTest>)
set(QUENBY_PCH_widgets_test ${QUENBY_PCH_widgets} <QSignalSpy> <QTemporaryDir> <QTest>)

# Applies the moc, unity and precompiled-header settings to a target. kind is core, widgets, core_test or
# widgets_test (which Qt modules the target compiles against); the first target of a kind builds its
# header and the others reuse it.
function(quenby_speed_up target kind)
  get_target_property(_automoc ${target} AUTOMOC)
  if(_automoc AND TARGET Qt6::moc)
    get_property(_moc GLOBAL PROPERTY QUENBY_MOC)
    if(NOT _moc)
      get_target_property(QUENBY_REAL_MOC Qt6::moc IMPORTED_LOCATION)
      set(_moc ${CMAKE_BINARY_DIR}/moc_without_system_headers)
      configure_file(${CMAKE_SOURCE_DIR}/cmake/moc_without_system_headers.in ${_moc} @ONLY
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
      set_property(GLOBAL PROPERTY QUENBY_MOC ${_moc})
    endif()
    set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${_moc})
  endif()
  if(QUENBY_UNITY)
    get_target_property(_type ${target} TYPE)
    set(_batch ${QUENBY_UNITY_BATCH})
    if(_type STREQUAL "SHARED_LIBRARY")
      set(_batch ${QUENBY_LIBRARY_UNITY_BATCH})
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${_batch})
  endif()
  if(QUENBY_PCH)
    if(NOT DEFINED QUENBY_PCH_${kind})
      message(FATAL_ERROR "quenby_speed_up: unknown kind ${kind}")
    endif()
    get_property(_owner GLOBAL PROPERTY QUENBY_PCH_OWNER_${kind})
    if(NOT _owner)
      target_precompile_headers(${target} PRIVATE ${QUENBY_PCH_${kind}})
      set_property(GLOBAL PROPERTY QUENBY_PCH_OWNER_${kind} ${target})
    else()
      target_precompile_headers(${target} REUSE_FROM ${_owner})
    endif()
    # A program's moc file is empty or nearly so: loading the header would cost more than it saves.
    get_target_property(_type ${target} TYPE)
    if(_type STREQUAL "EXECUTABLE")
      get_target_property(_bin ${target} BINARY_DIR)
      set_source_files_properties(${_bin}/${target}_autogen/mocs_compilation.cpp
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endif()
endfunction()
