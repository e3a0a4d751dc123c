# Compiler, linker and cache settings shared by every target.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Test CACHE STRING "Build type (Test, Debug, Release)" FORCE)
endif()
# The test build: no optimisation and no debug info, which is what makes it fast to compile.
set(CMAKE_CXX_FLAGS_TEST "-O0 -g0" CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_TEST "" CACHE STRING "" FORCE)
set(CMAKE_SHARED_LINKER_FLAGS_TEST "" CACHE STRING "" FORCE)
set(CMAKE_MODULE_LINKER_FLAGS_TEST "" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)

# Which back end the build talks to: production (shipped), development or local.
set(QUENBY_ENVIRONMENT "production" CACHE STRING "Service environment: production, development or local")
set_property(CACHE QUENBY_ENVIRONMENT PROPERTY STRINGS production development local)
if(NOT QUENBY_ENVIRONMENT MATCHES "^(production|development|local)$")
  message(FATAL_ERROR "QUENBY_ENVIRONMENT must be production, development or local")
endif()

# The build number shown next to the version ("v0.1.0 (1)"); the release process sets it.
set(QUENBY_BUILD_NUMBER "1" CACHE STRING "Build number of this build")

option(QUENBY_UNITY "Unity builds for the library and the tests" ON)
set(QUENBY_UNITY_BATCH 16 CACHE STRING "Sources per unity batch")
# Off by default: a precompiled header embeds absolute paths, so with it a clone in another folder gets
# no ccache hits at all; with it off, a fresh clone compiles almost nothing. Turn it on for a cold
# cache on few cores, where it saves about a quarter of the compile time.
option(QUENBY_PCH "One shared precompiled header" OFF)
option(QUENBY_CCACHE "Use ccache when it is installed" ON)
option(QUENBY_LLD "Link with lld when it is installed" ON)

if(QUENBY_CCACHE)
  find_program(QUENBY_CCACHE_PROGRAM ccache)
  if(QUENBY_CCACHE_PROGRAM)
    # A clean clone in another folder must hit the cache: hash paths relative to the source root.
    set(_launcher ${CMAKE_COMMAND} -E env
        CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
        CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${QUENBY_CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
  endif()
endif()

if(QUENBY_LLD)
  find_program(QUENBY_LLD_PROGRAM ld.lld)
  if(QUENBY_LLD_PROGRAM)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

add_compile_options(-Wall -Wextra)
# __FILE__ (test macros, log contexts) relative to the source root, so that the same code compiled in
# another folder gives the same output and hits the compiler cache.
add_compile_options(-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/= -fmacro-prefix-map=${CMAKE_BINARY_DIR}/=)
set(CMAKE_AUTOGEN_PARALLEL 2)

# Applies the unity and precompiled-header settings to a target.
# The first target given QUENBY_PCH_OWNER builds the header; the others reuse it.
function(quenby_speed_up target)
  if(QUENBY_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QUENBY_UNITY_BATCH})
  endif()
  if(QUENBY_PCH)
    get_property(_owner GLOBAL PROPERTY QUENBY_PCH_OWNER)
    if(NOT _owner)
      target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/app/common_pch.h)
      set_property(GLOBAL PROPERTY QUENBY_PCH_OWNER ${target})
    else()
      target_precompile_headers(${target} REUSE_FROM ${_owner})
    endif()
  endif()
endfunction()
