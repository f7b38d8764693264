# tamberly_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [GUI] [LOCK <resource>] [LABEL <label>])
# Builds one GoogleTest program and registers each of its tests with ctest.
# GUI tests get a QApplication on Qt's offscreen platform; the others a QCoreApplication.
# Tests that share a LOCK never run at the same time as one another (ctest --parallel): for
# tests that depend on something the whole machine shares, such as the list of running programs.
# A LABEL marks tests that need something not every machine gives (`root`: mounting a file
# system), so that they can be left out by hand: ctest -LE root.
function(tamberly_add_test)
  cmake_parse_arguments(T "GUI" "NAME;LOCK;LABEL" "SOURCES;LIBS" ${ARGN})
  set(lock "")
  if(T_LOCK)
    set(lock RESOURCE_LOCK ${T_LOCK})
  endif()
  set(label "")
  if(T_LABEL)
    set(label LABELS ${T_LABEL})
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_GUI)
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} testing_gui_main)
  else()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} testing_main)
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    # One environment entry only: the discovered tests' properties are a flat list of pairs, in
    # which a second entry would be read as a property's name and the rest would shift.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300 ${lock} ${label})
endfunction()
