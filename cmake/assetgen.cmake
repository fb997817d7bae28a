# Lets the tests run the asset generator on manifests of their own.
program_launcher(assetgen_launcher assetgen)
target_compile_definitions(unit_tests PRIVATE ASSETGEN_PATH="${assetgen_launcher}")
add_dependencies(unit_tests assetgen)
