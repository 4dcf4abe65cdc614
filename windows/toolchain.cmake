# Cross-building for Windows 10 and 11 on x86-64 with Debian's MinGW-w64
# (its POSIX thread model, which has std::thread):
#   cmake -DCMAKE_TOOLCHAIN_FILE=windows/toolchain.cmake -DCMAKE_PREFIX_PATH="QT;GTEST" ...
# with Qt and GoogleTest built for Windows (scripts/windows-qt makes both) and
# Debian's own Qt of the same version as the host tools (moc, uic, rcc).
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
# The prefixes given are searched as they are, not below the MinGW root.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CMAKE_PREFIX_PATH)
foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
  list(APPEND CMAKE_FIND_ROOT_PATH ${prefix})
endforeach()
set(ENV{PKG_CONFIG_LIBDIR} /usr/x86_64-w64-mingw32/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Each program one .exe, with nothing to install beside it, and no link
# time in it: the same sources give the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")

# What runs at build and test time (the icon drawer, the tests) runs under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)

# Debian's host Qt, unless told otherwise.
if(NOT QT_HOST_PATH)
  set(QT_HOST_PATH /usr CACHE PATH "")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
endif()
