# The end-to-end tests play the omelet as the runner's default demo does, with its player.
target_sources(unit_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools/runner/omelet_demo.cpp)
