# The library a device loads, and the asset generator, link no Java VM and are built for the
# target machine: a device has no VM library, and its VM is the one that loads our library.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(device_elf_machine AArch64)
else()
  set(device_elf_machine X86-64)
endif()
add_test(NAME DeviceLibrary.LinksNoJavaVm
  COMMAND ${CMAKE_SOURCE_DIR}/tools/check-no-java-vm ${device_elf_machine}
    $<TARGET_FILE:game_native> $<TARGET_FILE:assetgen>)
