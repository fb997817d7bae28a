# Builds for aarch64 Linux on a Debian machine of another architecture: Debian's cross
# compiler, the arm64 multiarch packages of our libraries and the arm64 Java runtime
# (tools/setup installs them with TARGET=aarch64). Programs built here run through qemu-aarch64
# with no -L prefix: the arm64 libc puts the dynamic loader at /lib/ld-linux-aarch64.so.1 and
# the libraries in /usr/lib/aarch64-linux-gnu, where it looks.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-aarch64)

# The arm64 packages' pkg-config files, not the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The arm64 Java runtime's VM (for the desktop programs that start one). Its headers are those
# of the build machine's JDK, the same on every 64-bit Linux.
set(JAVA_JVM_LIBRARY /usr/lib/jvm/java-17-openjdk-arm64/lib/server/libjvm.so CACHE FILEPATH "")
set(JAVA_INCLUDE_PATH /usr/lib/jvm/default-java/include CACHE PATH "")
set(JAVA_INCLUDE_PATH2 /usr/lib/jvm/default-java/include/linux CACHE PATH "")
