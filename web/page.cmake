# Assembles the page in DIST from the linked program (APP: fattorita.js,
# fattorita.wasm, qtloader.js), the page's own files (SOURCE), the icons a
# Linux build drew (ICONS, its data/icons folder) and the licences (the
# project's, QT_LICENSES, the faces' copyright FACES_COPYRIGHT):
#   cmake -DAPP=... -DSOURCE=... -DICONS=... -DDIST=... -DROOT=... -DQT_LICENSES=... -DFACES_COPYRIGHT=... -P page.cmake
# The service worker keeps exactly these files, under a name made of their
# digest.
cmake_minimum_required(VERSION 3.25)
if(NOT EXISTS "${ICONS}/hicolor/scalable/apps/it.fattorita.fattorita.svg")
  message(FATAL_ERROR "the page needs the icons a Linux build draws: give that build's data/icons folder as FATTORITA_HOST_ICONS")
endif()
file(REMOVE_RECURSE "${DIST}")
file(MAKE_DIRECTORY "${DIST}/icons" "${DIST}/licenses")

file(COPY "${APP}/fattorita.js" "${APP}/fattorita.wasm" "${APP}/qtloader.js" "${SOURCE}/index.html" DESTINATION "${DIST}")
file(COPY_FILE "${ICONS}/hicolor/scalable/apps/it.fattorita.fattorita.svg" "${DIST}/icons/fattorita.svg")
foreach(size 32 256)
  file(COPY_FILE "${ICONS}/hicolor/${size}x${size}/apps/it.fattorita.fattorita.png" "${DIST}/icons/fattorita-${size}.png")
endforeach()
file(COPY_FILE "${ROOT}/LICENSE" "${DIST}/licenses/fattorita-LICENSE.txt")
file(GLOB qt_licences "${QT_LICENSES}/*")
foreach(licence ${qt_licences})
  get_filename_component(name "${licence}" NAME)
  file(COPY_FILE "${licence}" "${DIST}/licenses/qt-${name}")
endforeach()
file(COPY_FILE "${FACES_COPYRIGHT}" "${DIST}/licenses/liberation-fonts-copyright.txt")

file(SIZE "${DIST}/fattorita.wasm" FATTORITA_WASM_SIZE)
configure_file("${SOURCE}/start.js.in" "${DIST}/start.js" @ONLY)
configure_file("${SOURCE}/manifest.webmanifest.in" "${DIST}/manifest.webmanifest" @ONLY)

# What the service worker keeps: the page and every file it loads.
file(GLOB_RECURSE kept RELATIVE "${DIST}" "${DIST}/*")
list(FILTER kept EXCLUDE REGEX "^licenses/")
list(SORT kept)
set(digests "")
set(FATTORITA_PAGE_FILES "'./'")
foreach(file ${kept})
  file(SHA256 "${DIST}/${file}" digest)
  string(APPEND digests "${digest} ${file}\n")
  string(APPEND FATTORITA_PAGE_FILES ", '${file}'")
endforeach()
string(SHA256 all "${digests}")
string(SUBSTRING "${all}" 0 16 FATTORITA_PAGE_DIGEST)
configure_file("${SOURCE}/sw.js.in" "${DIST}/sw.js" @ONLY)
