# What keeps `make test` affordable on a small machine.
#
# ccache: a clone anywhere reuses the cache (paths under the source tree are
# hashed relative to it, the build folder's own path not at all), and the
# precompiled headers stay cacheable (ccache manual, "Precompiled headers").
# Debug information of a cached object may then name another clone's build
# folder; the sources it points at are the same.
find_program(CCACHE_PROGRAM ccache)
find_program(ENV_PROGRAM env)
if(CCACHE_PROGRAM AND ENV_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ENV_PROGRAM}
    CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
    CCACHE_NOHASHDIR=1
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    ${CCACHE_PROGRAM})
endif()

# Every test executable and the program link the whole of every library; gold
# (binutils, beside the default linker) does that in half the time. Not lld:
# an exception thrown at a test's first query aborted in the unwinder there.
find_program(GOLD_PROGRAM ld.gold)
if(GOLD_PROGRAM)
  add_link_options(-fuse-ld=gold)
endif()

# Test and benchmark code: the Qt widgets, QTest and GoogleTest headers parsed
# once per executable, not once per file, and line tables only for their own
# code (the libraries under test keep their full debug information).
function(vendiro_test_build_cost target)
  target_precompile_headers(${target} PRIVATE
    <QApplication> <QCheckBox> <QComboBox> <QDate> <QDialog> <QDir> <QFile>
    <QGridLayout> <QHBoxLayout> <QKeyEvent> <QLabel> <QLineEdit> <QPushButton>
    <QString> <QStringList> <QTableWidget> <QTimer> <QVBoxLayout>
    <functional> <memory> <optional> <string> <vector>
    ${ARGN})
  target_compile_options(${target} PRIVATE -g1 $<$<BOOL:${CCACHE_PROGRAM}>:-fpch-preprocess>)
endfunction()
