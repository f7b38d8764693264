# tamberly_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [GUI])
# Builds one GoogleTest program and registers each of its tests with ctest.
# GUI tests get a QApplication on Qt's offscreen platform; the others a QCoreApplication.
function(tamberly_add_test)
  cmake_parse_arguments(T "GUI" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_GUI)
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} testing_gui_main)
  else()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} testing_main)
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TAMBERLY_TEST_SOURCE=${CMAKE_CURRENT_SOURCE_DIR}"
               TIMEOUT 300)
endfunction()
