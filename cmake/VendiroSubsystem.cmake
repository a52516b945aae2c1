# Libraries of the program's own code, and the subsystems built on them.
#
# vendiro_library(<target> SOURCES ... [DEPENDS ...]) builds <target>_archive
# from the sources and makes <target> the name everyone links: it links the
# archive whole. Query modules register their statement lists from static
# objects that nothing else may reference (store/NamedStatement.h); from a
# plain archive the linker would drop such an object and its registration.
#
# vendiro_subsystem(<name> [DEPENDS ...] [WINDOWS <function>]) makes a
# subsystem of the folders src/<name>/ and tests/<name>/: the library
# vendiro_<name> of every source in src/<name>/ (on vendiro_foundation and the
# DEPENDS libraries), its windows registered at start by <function>
# (default register<Name>Windows(), defined in the folder), and, through
# vendiro_subsystem_tests(), the test executable tests_<name> of every source in
# tests/<name>/, run by CTest as the test <name>.

function(vendiro_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPENDS")
  add_library(${target}_archive STATIC ${arg_SOURCES})
  target_link_libraries(${target}_archive PUBLIC ${arg_DEPENDS})
  add_library(${target} INTERFACE)
  target_link_libraries(${target} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}_archive>")
endfunction()

function(vendiro_subsystem name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "WINDOWS" "DEPENDS")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp ${CMAKE_SOURCE_DIR}/src/${name}/*.h)
  if(NOT sources)
    message(FATAL_ERROR "The subsystem ${name} has no sources in src/${name}/")
  endif()
  vendiro_library(vendiro_${name} SOURCES ${sources} DEPENDS vendiro_foundation ${arg_DEPENDS})
  if(NOT arg_WINDOWS)
    string(SUBSTRING ${name} 0 1 first)
    string(TOUPPER ${first} first)
    string(SUBSTRING ${name} 1 -1 rest)
    set(arg_WINDOWS register${first}${rest}Windows)
  endif()
  set_property(GLOBAL APPEND PROPERTY VENDIRO_SUBSYSTEMS ${name})
  set_property(GLOBAL APPEND PROPERTY VENDIRO_SUBSYSTEM_WINDOWS ${arg_WINDOWS})
endfunction()

# After the last subsystem: vendiro_subsystems links every subsystem and
# defines registerSubsystemWindows() (app/SubsystemWindows.h), which calls
# each subsystem's window registration in the order they were declared.
function(vendiro_subsystems_done)
  get_property(names GLOBAL PROPERTY VENDIRO_SUBSYSTEMS)
  get_property(windows GLOBAL PROPERTY VENDIRO_SUBSYSTEM_WINDOWS)
  set(declarations "")
  set(calls "")
  foreach(fn IN LISTS windows)
    string(APPEND declarations "void ${fn}();\n")
    string(APPEND calls "    ${fn}();\n")
  endforeach()
  set(generated ${CMAKE_BINARY_DIR}/generated/SubsystemWindows.cpp)
  file(CONFIGURE OUTPUT ${generated} CONTENT
    "// Made by vendiro_subsystems_done() (cmake/VendiroSubsystem.cmake).\n#include \"app/SubsystemWindows.h\"\n\n${declarations}\nvoid registerSubsystemWindows()\n{\n${calls}}\n")
  set(libraries "")
  foreach(name IN LISTS names)
    list(APPEND libraries vendiro_${name})
  endforeach()
  add_library(vendiro_subsystems STATIC ${generated} ${CMAKE_SOURCE_DIR}/src/app/SubsystemWindows.h)
  target_link_libraries(vendiro_subsystems PUBLIC ${libraries})
endfunction()

# One executable per test folder; each runs as one CTest test so a process
# builds the template databases once and copies them per test.
# NO_TEST builds the executable only, for a folder that adds its own tests.
function(vendiro_test_folder folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_TEST" "" "")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(sources)
    set(target tests_${folder})
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE vendiro_test_support)
    vendiro_test_build_cost(${target} <QTest> <gtest/gtest.h>)
    if(arg_NO_TEST)
      return()
    endif()
    # Golden files are found beside __FILE__, which ccache may leave relative to the build folder.
    add_test(NAME ${folder} COMMAND ${target} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${folder} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VENDIRO_BUILD_DIR=${CMAKE_BINARY_DIR}")
  endif()
endfunction()

# The test folder of every subsystem, in the order they were declared.
function(vendiro_subsystem_tests)
  get_property(names GLOBAL PROPERTY VENDIRO_SUBSYSTEMS)
  foreach(name IN LISTS names)
    vendiro_test_folder(${name})
  endforeach()
endfunction()
