# The web content: the web service's address, and the online tests of the web poster, the
# more-games popup and the new-game icon, which play the game against a web service of their
# own on loopback with the desktop Java host reporting the device online.

# --- the web service ------------------------------------------------------------------------
# Scheme and host of the publisher's web service, a setting of the build; the default is a
# placeholder in the form a release uses. A real build sets the cache value (or the
# environment variable of the same name). The runner and the tests may give another at run
# time (runner --web-service URL).
if(DEFINED ENV{WEB_SERVICE_HOST} AND NOT DEFINED CACHE{WEB_SERVICE_HOST})
  set(_web_service_default "$ENV{WEB_SERVICE_HOST}")
else()
  set(_web_service_default "https://webservice.tolbrinex.invalid")
endif()
set(WEB_SERVICE_HOST "${_web_service_default}" CACHE STRING
  "Scheme and host of the web service (https://host[:port], no path)")
# Requested with the documents' paths after it and written into a C string: https only, a
# host name and an optional port, nothing else.
if(NOT WEB_SERVICE_HOST MATCHES "^https://[A-Za-z0-9.-]+(:[0-9]+)?$")
  message(FATAL_ERROR "WEB_SERVICE_HOST must be https://host or https://host:port")
endif()
target_compile_definitions(game PRIVATE WEB_SERVICE_HOST="${WEB_SERVICE_HOST}")

# --- online tests -----------------------------------------------------------------------------
# They live in tests/host/ (the test program with the Java VM) and need the headless game
# session with the asset pack, and the loopback HTTP server of the client's tests.
if(TARGET host_tests)
  find_package(OpenSSL REQUIRED)
  target_sources(host_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/engine/loopback_http_server.cpp)
  target_link_libraries(host_tests PRIVATE driver OpenSSL::SSL OpenSSL::Crypto)
  add_dependencies(host_tests asset_pack)
endif()
