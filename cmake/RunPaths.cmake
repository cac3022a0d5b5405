# tk_run_paths(target KEY value [KEY value ...])
# Hands folders and files of the build to a test or bench executable at run time:
# each KEY becomes a macro yielding its value (tests/support/run_paths.h), and the
# values are written beside the executable. Compile lines then hold no absolute
# path of the clone, so ccache hits from a clone in another folder. Values may be
# generator expressions ($<TARGET_FILE:...>).
function(tk_run_paths target)
  get_target_property(_known ${target} TK_RUN_PATHS_KNOWN)
  if(NOT _known)
    set_target_properties(${target} PROPERTIES TK_RUN_PATHS_KNOWN ON)
    target_compile_options(${target} PRIVATE -include tests/support/run_paths.h)
    target_include_directories(${target} PRIVATE ${TK_ROOT})
    target_link_libraries(${target} PRIVATE tk_run_paths)
    # Written once every value is known: callers add keys after creating the target.
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _tk_write_run_paths [[${target}]])")
  endif()
  set(_args ${ARGN})
  list(LENGTH _args _n)
  while(_n GREATER 1)
    list(POP_FRONT _args _key _value)
    set_property(TARGET ${target} APPEND PROPERTY TK_RUN_PATHS "${_key}=${_value}")
    target_compile_definitions(${target} PRIVATE "${_key}=tkRunPath(\"${_key}\")")
    list(LENGTH _args _n)
  endwhile()
endfunction()

function(_tk_write_run_paths target)
  get_target_property(_lines ${target} TK_RUN_PATHS)
  list(JOIN _lines "\n" _content)
  file(GENERATE OUTPUT "$<TARGET_FILE:${target}>.paths" CONTENT "${_content}\n" TARGET ${target})
endfunction()
