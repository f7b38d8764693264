# tamberly_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [GUI] [LIVE] [SERVER] [LOCK <resource>] [LABEL <label>])
# Builds one GoogleTest program and registers each of its tests with ctest.
# GUI tests get a QApplication on Qt's offscreen platform; the others a QCoreApplication.
# Each test carries one label: "gui" or "core" (the core tests also run in the sanitizer build of
# .ci/run, target core_tests). LIVE: the program's tests named Live* (their suite, or the prefix
# their instantiation is given) need the private Samba server, and are labelled "gui-samba" or
# "core-samba" instead. A LABEL marks a program whose tests need something not every machine
# gives (`root`: mounting a file system): "core-root". So a machine without root or Samba runs
# `ctest -LE "samba|pg|root"`. SERVER: the program's tests whose names hold "OnServer" (their
# suite, or the name their instantiation is given) need the private PostgreSQL cluster that the
# test pgcluster_start starts for the run, and are labelled "gui-pg" or "core-pg".
# Tests that share a LOCK never run at the same time as one another (ctest --parallel): for
# tests that depend on something the whole machine shares, such as the list of running programs.
function(tamberly_add_test)
  cmake_parse_arguments(T "GUI;LIVE;SERVER" "NAME;LOCK;LABEL" "SOURCES;LIBS" ${ARGN})
  set(lock "")
  if(T_LOCK)
    set(lock RESOURCE_LOCK ${T_LOCK})
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_GUI)
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} testing_gui_main)
    set(label gui)
  else()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} testing_main)
    set(label core)
    set_property(GLOBAL APPEND PROPERTY TAMBERLY_CORE_TESTS ${T_NAME})
  endif()
  if(T_LABEL)
    set(label ${label}-${T_LABEL})
  endif()
  # Each test is discovered once: Live* ones need Samba, *OnServer* ones PostgreSQL.
  set(exclude "")
  if(T_LIVE)
    list(APPEND exclude "Live*")
  endif()
  if(T_SERVER)
    list(APPEND exclude "*OnServer*")
  endif()
  list(JOIN exclude ":" excluded)
  if(excluded)
    tamberly_discover_tests(${T_NAME} "*-${excluded}" ${label} ${lock})
  else()
    tamberly_discover_tests(${T_NAME} "*" ${label} ${lock})
  endif()
  if(T_LIVE)
    tamberly_discover_tests(${T_NAME} "Live*-*OnServer*" ${label}-samba ${lock})
  endif()
  if(T_SERVER)
    tamberly_discover_tests(${T_NAME} "*OnServer*" ${label}-pg FIXTURES_REQUIRED pg_cluster ${lock})
  endif()
endfunction()

function(tamberly_discover_tests target filter label)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    TEST_FILTER ${filter}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    # One environment entry and one label only: the discovered tests' properties are a flat list
    # of pairs, in which a second entry would be read as a property's name and the rest would shift.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${label} TIMEOUT 300 ${ARGN})
endfunction()
