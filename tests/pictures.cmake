# The committed question bitmaps, checked as files: the quiz embeds them as they are,
# so the test reads them from the source tree, never from the drawing program.
add_executable(tst_pictures ${CMAKE_CURRENT_LIST_DIR}/tst_pictures.cpp)
cmake_path(SET quiz_pictures_dir NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/../questions/pictures")
target_compile_definitions(tst_pictures PRIVATE PICTURES_DIR="${quiz_pictures_dir}")
target_link_libraries(tst_pictures PRIVATE Qt6::Gui Qt6::Test)
add_test(NAME tst_pictures COMMAND tst_pictures)
set_tests_properties(tst_pictures PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
