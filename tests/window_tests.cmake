# How a test that shows windows runs, and the tools that show them (the
# screenshots): included by the project's CMakeLists.txt before the tools and
# the tests, which both use it.

# Test programs and tools run on the offscreen platform; a static Qt (the
# Windows one) links only its default platform into a program unless told.
function(fattorita_use_offscreen target)
  get_target_property(qt_type Qt6::Core TYPE)
  if(qt_type STREQUAL STATIC_LIBRARY)
    qt_import_plugins(${target} INCLUDE Qt6::QOffscreenIntegrationPlugin)
  endif()
endfunction()

# A test that shows windows: a UTF-8 locale, Qt's platform when one is
# given, the rest of its environment, and a time-out (120 s unless given);
# on Windows (under Wine) 600 s, and the display to itself, since two
# programs' windows on one X server take the activation from each other,
# and a Qt program beside another one may not end there.
#   fattorita_window_test(NAME [PLATFORM p] [TIMEOUT s] [ENVIRONMENT VAR=value...] [LABELS l...]
#     COMMAND command...)
function(fattorita_window_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PLATFORM;TIMEOUT" "ENVIRONMENT;LABELS;COMMAND")
  add_test(NAME ${name} COMMAND ${arg_COMMAND})
  set(environment LC_ALL=C.UTF-8 ${arg_ENVIRONMENT})
  if(arg_PLATFORM)
    list(PREPEND environment QT_QPA_PLATFORM=${arg_PLATFORM})
  endif()
  set(timeout 120)
  if(arg_TIMEOUT)
    set(timeout ${arg_TIMEOUT})
  endif()
  if(WIN32)
    set(timeout 600)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK display)
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${timeout})
  if(arg_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${arg_LABELS}")
  endif()
endfunction()
