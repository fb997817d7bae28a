# Lets the tests run the asset generator on manifests of their own.
target_compile_definitions(unit_tests PRIVATE ASSETGEN_PATH="$<TARGET_FILE:assetgen>")
add_dependencies(unit_tests assetgen)
