# The Java host bridge: the host's build settings, the native entry points, the desktop Java
# host (host/) and the tests that run both directions over a real Java VM.

# --- advertising identifiers ------------------------------------------------------------------
# Settings of the build, sent to the host when it is ready for its advertising set-up. The
# defaults are placeholders in the networks' formats; a real build sets the cache values or
# the environment variables of the same names. Values are never printed.
function(host_identifier_setting name default pattern description)
  if(DEFINED ENV{${name}} AND NOT DEFINED CACHE{${name}})
    set(default "$ENV{${name}}")
  endif()
  set(${name} "${default}" CACHE STRING "${description}")
  if(NOT "${${name}}" MATCHES "${pattern}")
    message(FATAL_ERROR "${name} is not in the form the advertising network uses")
  endif()
endfunction()

string(REPEAT "[0-9]" 16 _host_publisher)
string(REPEAT "[0-9]" 10 _host_number)
string(REPEAT "[0-9a-fA-F]" 24 _host_hex24)
string(REPEAT "[0-9a-fA-F]" 40 _host_hex40)
host_identifier_setting(ADMOB_APP_ID "ca-app-pub-0000000000000000~0000000000"
  "^ca-app-pub-${_host_publisher}~${_host_number}$" "AdMob application identifier")
host_identifier_setting(ADMOB_AD_UNIT_ID_1 "ca-app-pub-0000000000000000/0000000001"
  "^ca-app-pub-${_host_publisher}/${_host_number}$" "First AdMob ad-unit identifier")
host_identifier_setting(ADMOB_AD_UNIT_ID_2 "ca-app-pub-0000000000000000/0000000002"
  "^ca-app-pub-${_host_publisher}/${_host_number}$" "Second AdMob ad-unit identifier")
host_identifier_setting(ADMOB_AD_UNIT_ID_3 "ca-app-pub-0000000000000000/0000000003"
  "^ca-app-pub-${_host_publisher}/${_host_number}$" "Third AdMob ad-unit identifier")
host_identifier_setting(CHARTBOOST_APP_ID "000000000000000000000000"
  "^${_host_hex24}$" "Chartboost application identifier (24 hexadecimal digits)")
host_identifier_setting(CHARTBOOST_APP_SIGNATURE "0000000000000000000000000000000000000000"
  "^${_host_hex40}$" "Chartboost application signature (40 hexadecimal digits)")

set(host_identifier_definitions
  ADMOB_APP_ID="${ADMOB_APP_ID}"
  ADMOB_AD_UNIT_ID_1="${ADMOB_AD_UNIT_ID_1}"
  ADMOB_AD_UNIT_ID_2="${ADMOB_AD_UNIT_ID_2}"
  ADMOB_AD_UNIT_ID_3="${ADMOB_AD_UNIT_ID_3}"
  CHARTBOOST_APP_ID="${CHARTBOOST_APP_ID}"
  CHARTBOOST_APP_SIGNATURE="${CHARTBOOST_APP_SIGNATURE}")
target_compile_definitions(game PRIVATE ${host_identifier_definitions})

# --- native entry points ------------------------------------------------------------------------
# The standard JNI form of a class path: '_' becomes "_1", then '/' becomes '_'.
function(host_jni_mangle out class_path)
  if(NOT class_path MATCHES "^[A-Za-z_][A-Za-z0-9_]*(/[A-Za-z_][A-Za-z0-9_]*)*$")
    message(FATAL_ERROR "'${class_path}' is not a JNI class path of ASCII letters, digits and '_'")
  endif()
  string(REPLACE "_" "_1" mangled "${class_path}")
  string(REPLACE "/" "_" mangled "${mangled}")
  set(${out} "${mangled}" PARENT_SCOPE)
endfunction()

host_jni_mangle(app_activity_jni_mangled "${APP_ACTIVITY_CLASS_NAME}")
target_compile_definitions(game_native PRIVATE APP_ACTIVITY_JNI_MANGLED=${app_activity_jni_mangled})

# The same entry points for executables that carry them (tests, the desktop runner): link this
# object library and export the executable's symbols (ENABLE_EXPORTS), so the JVM finds them.
file(GLOB host_native_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/native/*.cpp)
add_library(game_native_builtin OBJECT ${host_native_sources} ${CMAKE_SOURCE_DIR}/app/native/static/jni_onload_static.cpp)
project_target(game_native_builtin)
target_link_libraries(game_native_builtin PUBLIC game_whole)
target_compile_definitions(game_native_builtin PRIVATE APP_ACTIVITY_JNI_MANGLED=${app_activity_jni_mangled})

# --- the desktop Java host ------------------------------------------------------------------
# javac and jar from the JDK whose jni.h and libjvm the engine uses.
get_filename_component(_host_jdk "${JAVA_INCLUDE_PATH}" DIRECTORY)
set(JAVA_HOME "${_host_jdk}")
find_package(Java REQUIRED COMPONENTS Runtime Development)
unset(JAVA_HOME)

# Writes the Java source of class path `class_path` from a template under host/templates.
function(host_generate_class out_var template class_path source_root)
  string(REPLACE "/" "." qualified "${class_path}")
  string(REGEX REPLACE "^(.*)\\.[^.]+$" "\\1" package "${qualified}")
  string(REGEX REPLACE "^.*\\." "" HOST_CLASS "${qualified}")
  if(package STREQUAL qualified)
    set(HOST_PACKAGE_DECLARATION "")
  else()
    set(HOST_PACKAGE_DECLARATION "package ${package};")
  endif()
  set(file "${source_root}/${class_path}.java")
  configure_file(${CMAKE_SOURCE_DIR}/host/templates/${template} ${file} @ONLY)
  set(${out_var} ${${out_var}} ${file} PARENT_SCOPE)
endfunction()

# Compiles Java sources into an archive. Entries are stored uncompressed: a VM that reads
# compressed entries keeps zip buffers that it never frees at its end, which the leak checker
# of sanitizer builds would report.
function(host_add_jar target jar_file)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SOURCES;CLASS_PATH;DEPENDS")
  set(classes ${CMAKE_BINARY_DIR}/host/classes/${target})
  set(javac_options -encoding UTF-8 -Xlint:all)
  if(WARNINGS_AS_ERRORS)
    list(APPEND javac_options -Werror)
  endif()
  if(arg_CLASS_PATH)
    list(JOIN arg_CLASS_PATH ":" class_path)
    list(APPEND javac_options -classpath ${class_path})
  endif()
  add_custom_command(OUTPUT ${jar_file}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${classes}
    COMMAND ${Java_JAVAC_EXECUTABLE} ${javac_options} -d ${classes} ${arg_SOURCES}
    COMMAND ${Java_JAR_EXECUTABLE} --create --no-compress --file ${jar_file} -C ${classes} .
    DEPENDS ${arg_SOURCES} ${arg_DEPENDS}
    COMMENT "Building the Java archive ${target}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${jar_file})
endfunction()

set(host_java_root ${CMAKE_BINARY_DIR}/host/java)
set(DESKTOP_HOST_JAR ${CMAKE_BINARY_DIR}/host/desktop_host.jar)
set(DESKTOP_HOST_VARIANTS_JAR ${CMAKE_BINARY_DIR}/host/desktop_host_variants.jar)

set(desktop_host_sources)
host_generate_class(desktop_host_sources Activity.java.in "${APP_ACTIVITY_CLASS_NAME}" ${host_java_root}/main)
host_generate_class(desktop_host_sources Connectivity.java.in "${INTERNET_CLASS_NAME}" ${host_java_root}/main)
file(GLOB_RECURSE host_fixed_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/java/*.java)
host_add_jar(desktop_host ${DESKTOP_HOST_JAR} SOURCES ${desktop_host_sources} ${host_fixed_sources})

# Hosts that differ from the real one, for the tests: a stripped activity, and an activity
# whose class path needs escaping in the JNI names.
set(host_variant_activity "desktop_host/variant_pkg/App_Activity")
set(desktop_host_variant_sources)
host_generate_class(desktop_host_variant_sources Activity.java.in "${host_variant_activity}" ${host_java_root}/variants)
file(GLOB_RECURSE host_variant_fixed_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/variants/*.java)
host_add_jar(desktop_host_variants ${DESKTOP_HOST_VARIANTS_JAR}
  SOURCES ${desktop_host_variant_sources} ${host_variant_fixed_sources}
  CLASS_PATH ${DESKTOP_HOST_JAR} DEPENDS ${DESKTOP_HOST_JAR})

host_jni_mangle(host_variant_jni_mangled "${host_variant_activity}")
add_library(host_variant_natives OBJECT ${CMAKE_SOURCE_DIR}/app/native/activity_natives.cpp)
project_target(host_variant_natives)
target_link_libraries(host_variant_natives PUBLIC game_whole)
target_compile_definitions(host_variant_natives PRIVATE APP_ACTIVITY_JNI_MANGLED=${host_variant_jni_mangled})

# --- tests over a real Java VM ------------------------------------------------------------------
file(GLOB host_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/host/*.cpp)
add_executable(host_tests ${host_test_sources})
project_target(host_tests)
target_compile_options(host_tests PRIVATE -Wno-shadow=local -Wno-shadow=compatible-local)
set_target_properties(host_tests PROPERTIES ENABLE_EXPORTS ON)
target_include_directories(host_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(host_tests PRIVATE game_native_builtin host_variant_natives game_whole java_vm GTest::gtest GTest::gtest_main)
target_compile_definitions(host_tests PRIVATE ${host_identifier_definitions}
  DESKTOP_HOST_JAR="${DESKTOP_HOST_JAR}" DESKTOP_HOST_VARIANTS_JAR="${DESKTOP_HOST_VARIANTS_JAR}"
  HOST_VARIANT_ACTIVITY="${host_variant_activity}")
add_dependencies(host_tests desktop_host desktop_host_variants)
gtest_discover_tests(host_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT ${test_timeout})
# A process hosting the VM under AddressSanitizer: the VM handles SIGSEGV itself, and its own
# allocations are not leaks of ours. PROPERTIES above cannot carry a two-entry ENVIRONMENT
# list, so a script that ctest runs after the discovered tests exist sets it.
set(host_tests_environment_script ${CMAKE_BINARY_DIR}/host_tests_environment.cmake)
file(WRITE ${host_tests_environment_script}
  "if(host_tests_TESTS)\n"
  "  set_tests_properties(\${host_tests_TESTS} PROPERTIES ENVIRONMENT\n"
  "    [==[ASAN_OPTIONS=handle_segv=0;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/lsan.supp]==])\n"
  "endif()\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${host_tests_environment_script})

# --- the device's road: a Java process loads the shared library ----------------------------------
# The desktop host drives libgame_native.so through the engine's Java entry points
# (host/java/engine/NativeEngine.java), as a device's activity does; one test per scenario of
# tests/host/java/DeviceRoadTest.java, each in a Java process of its own.
set(DEVICE_ROAD_TESTS_JAR ${CMAKE_BINARY_DIR}/host/device_road_tests.jar)
file(GLOB device_road_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/host/java/*.java)
host_add_jar(device_road_tests ${DEVICE_ROAD_TESTS_JAR} SOURCES ${device_road_test_sources}
  CLASS_PATH ${DESKTOP_HOST_JAR} DEPENDS ${DESKTOP_HOST_JAR})
# The VM handles SIGSEGV itself. The leak checker cannot stop the threads of a VM that the
# java launcher runs (its tracer crashes at exit), so it is off in these processes; the leaks
# of our code are checked where our executables host the VM (host_tests, the runner).
set(device_road_environment "ASAN_OPTIONS=handle_segv=0:detect_leaks=0:abort_on_error=1")
if(SANITIZE)
  # The sanitizer runtime must come first in a process that the java launcher starts.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
    OUTPUT_VARIABLE _host_asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  list(APPEND device_road_environment "LD_PRELOAD=${_host_asan_runtime}")
endif()
# A cross build's library loads into the target's Java runtime, which runs through the emulator.
if(CMAKE_CROSSCOMPILING)
  get_filename_component(_host_target_jre "${JAVA_JVM_LIBRARY}/../../.." ABSOLUTE)
  # The devices the tests start go through the emulator too, forked without the runtime's
  # spawn helper (a target program the build machine cannot run itself).
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " _host_emulator)
  set(device_road_java ${CMAKE_CROSSCOMPILING_EMULATOR} ${_host_target_jre}/bin/java
    -Djdk.lang.Process.launchMechanism=FORK "-Ddevice.road.launcher=${_host_emulator}")
else()
  set(device_road_java ${Java_JAVA_EXECUTABLE})
endif()
foreach(scenario TitleDishSelectionAndOmeletStep1 QuitWithAnInterstitialLetsTheHostCloseTheApp
    QuitWithoutAnInterstitialEndsTheGame ScriptLinesChooseTheHostsAnswers
    ScriptsThatCannotPlayAreRefusedBeforeTheGameStarts ASizeOrFolderNoDeviceGivesStartsNothing)
  add_test(NAME DeviceRoad.${scenario}
    COMMAND ${device_road_java} -Xcheck:jni -Djava.library.path=$<TARGET_FILE_DIR:game_native>
      -cp ${DESKTOP_HOST_JAR}:${DEVICE_ROAD_TESTS_JAR} DeviceRoadTest ${scenario}
      ${APP_ACTIVITY_CLASS_NAME} ${ASSET_PACK_DIR})
  set_tests_properties(DeviceRoad.${scenario} PROPERTIES TIMEOUT ${test_timeout} ENVIRONMENT "${device_road_environment}")
endforeach()

# --- the runner plays against the desktop Java host ------------------------------------------
target_link_libraries(runner PRIVATE game_native_builtin)
set_target_properties(runner PROPERTIES ENABLE_EXPORTS ON)
target_compile_definitions(runner PRIVATE DESKTOP_HOST_JAR="${DESKTOP_HOST_JAR}")
add_dependencies(runner desktop_host)
