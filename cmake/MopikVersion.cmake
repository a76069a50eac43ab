# The project's version in the forms the trainer uses.
# mopik_version_parts(<prefix>): <prefix>_MAJOR, _MINOR, _RELEASE and _BUILD,
#   a missing part being 0.
# mopik_version_text(<out>): the text form "%d.%02d.%02d.%02d" (2.0.0.2 gives
#   2.00.00.02), the same as the trainer reads from its executable.
function(mopik_version_parts prefix)
  set(names MAJOR MINOR RELEASE BUILD)
  set(values "${PROJECT_VERSION_MAJOR}" "${PROJECT_VERSION_MINOR}" "${PROJECT_VERSION_PATCH}"
             "${PROJECT_VERSION_TWEAK}")
  foreach(i RANGE 3)
    list(GET names ${i} name)
    list(GET values ${i} value)
    if(value STREQUAL "")
      set(value 0)
    endif()
    set(${prefix}_${name} ${value} PARENT_SCOPE)
  endforeach()
endfunction()

# mopik_format_version(<out> <major> <minor> <release> <build>): the text form
#   of the four parts.
function(mopik_format_version out major)
  set(text ${major})
  foreach(part ${ARGN})
    if(part LESS 10)
      set(part "0${part}")
    endif()
    string(APPEND text ".${part}")
  endforeach()
  set(${out} ${text} PARENT_SCOPE)
endfunction()

function(mopik_version_text out)
  mopik_version_parts(v)
  mopik_format_version(text ${v_MAJOR} ${v_MINOR} ${v_RELEASE} ${v_BUILD})
  set(${out} ${text} PARENT_SCOPE)
endfunction()

# mopik_demo_offered_version(<out>): the version the demo server offers, one
#   build number above the project's.
function(mopik_demo_offered_version out)
  mopik_version_parts(v)
  math(EXPR v_BUILD "${v_BUILD} + 1")
  mopik_format_version(text ${v_MAJOR} ${v_MINOR} ${v_RELEASE} ${v_BUILD})
  set(${out} ${text} PARENT_SCOPE)
endfunction()
