# Compiler settings shared by every target.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

# Results must be the same on every machine: no fused multiply-add contraction,
# no fast-math reassociation.
add_compile_options(-Wall -Wextra -Wno-unused-parameter -ffp-contract=off -fno-fast-math)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")

# Sanitizer builds (scripts/sanitize.sh builds and runs them, each in its own build
# folder, with the run-time options the suite needs). Undefined behaviour ends the
# test that meets it instead of printing a line nobody reads.
option(TK_SANITIZE "Build with AddressSanitizer and UBSan" OFF)
option(TK_SANITIZE_THREAD "Build with ThreadSanitizer" OFF)
if(TK_SANITIZE AND TK_SANITIZE_THREAD)
  message(FATAL_ERROR "TK_SANITIZE and TK_SANITIZE_THREAD exclude each other: use two build folders")
endif()
if(TK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TK_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# ccache with a base dir and without the working dir in the hash, so a clone of the
# tree in another folder reuses the cache. Precompiled headers need the sloppiness.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT TK_NO_CCACHE)
  set(_ccache ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${_ccache})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_ccache})
endif()

# Linking with the gold or mold linker is not needed at this size; keep the default.
