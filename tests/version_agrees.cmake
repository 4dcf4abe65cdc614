# The version is the project's (CMakeLists.txt). The manual pages and the
# metadata are made from it at configuration; the files that cannot be made
# (the About form, whose caption is fixed text, and the Debian changelog,
# which the packaging reads as it stands) must say the same.
#   cmake -DROOT=<project> -DVERSION=<project version> -P version_agrees.cmake
cmake_minimum_required(VERSION 3.25)
set(places
  "ui/unit2.ui|<string>Versione ${VERSION}</string>"
  "debian/changelog|fattorita (${VERSION})")
set(failures "")
foreach(place ${places})
  string(FIND "${place}" "|" bar)
  string(SUBSTRING "${place}" 0 ${bar} file)
  math(EXPR from "${bar} + 1")
  string(SUBSTRING "${place}" ${from} -1 expected)
  file(READ ${ROOT}/${file} text)
  string(FIND "${text}" "${expected}" found)
  if(found EQUAL -1)
    string(APPEND failures "\n  ${file} does not say ${expected}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "the version ${VERSION} is not written alike:${failures}")
endif()
message(STATUS "version ${VERSION} in every file that writes it")
