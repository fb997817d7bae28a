# The HTTP client's tests run a TLS server of their own on loopback, with certificates they
# make with OpenSSL.
find_package(OpenSSL REQUIRED)
target_link_libraries(unit_tests PRIVATE OpenSSL::SSL OpenSSL::Crypto)
