# Which folder may include which: every `#include "folder/..."` of the
# program's sources is checked against the rule, and a forbidden one fails.
#   cmake -DROOT=<project> -P include_rule.cmake
#
#   system <- numtheory <- evaluation <- ui -> platform, ui -> widgets, and
#   evaluation -> system (its second thread);
#   app uses ui and platform; the checker (cli) uses evaluation and system;
#   the screenshot tool (tools/screenshots) uses ui and platform, the icon
#   drawer (tools/icons) nothing of ours. system, the calls that differ
#   between the systems, uses nothing.
cmake_minimum_required(VERSION 3.25)
set(allowed_system system)
set(allowed_numtheory numtheory system)
set(allowed_evaluation evaluation numtheory system)
set(allowed_widgets widgets)
set(allowed_platform platform)
set(allowed_ui ui platform widgets evaluation)
set(allowed_app app ui platform)
set(allowed_cli cli evaluation system)
set(allowed_tools/screenshots ui platform)
set(allowed_tools/icons)

set(checked 0)
set(failures "")
foreach(folder system numtheory evaluation widgets platform ui app cli tools/icons tools/screenshots)
  file(GLOB sources RELATIVE ${ROOT} ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h)
  foreach(source ${sources})
    set(rule ${folder})
    file(STRINGS ${ROOT}/${source} includes REGEX "^#include \"[a-z_]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" used "${line}")
      math(EXPR checked "${checked} + 1")
      if(NOT used IN_LIST allowed_${rule})
        string(APPEND failures "\n  ${source}: ${line} (${rule} may use: ${allowed_${rule}})")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "includes against the rule:${failures}")
endif()
message(STATUS "${checked} includes follow the rule")
