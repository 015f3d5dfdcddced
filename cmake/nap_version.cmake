# Works out this build's version and writes it where the build reads it (run as a script,
# cmake -P, on every build, so that a new commit shows without configuring again):
#   NAP_VERSION_DIR/nap_version.h    NAP_VERSION and its numbers, for the C++ sources and the
#                                    Windows version resource
#   NAP_VERSION_DIR/nap_version.txt  the version alone, for CPack's package names
# The files are rewritten only when the version changes, so nothing recompiles otherwise.
#
# The version is the project's (NAP_BASE_VERSION, e.g. 0.1.0), exactly that when built from
# a clean checkout at the tag vBASE or from outside a checkout (a source tarball), and
# otherwise BASE+gitN.gHASH: N commits since the last v* tag (or since the first commit),
# HASH the commit, ".dirty" when tracked files differ from it. Debian orders these after
# BASE and by N, so each commit's package upgrades the one before.
cmake_minimum_required(VERSION 3.25)

# Runs git in the source folder; out is empty when git fails or is missing.
function(nap_git out)
  set(${out} "" PARENT_SCOPE)
  if(NOT GIT_EXECUTABLE)
    return()
  endif()
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${NAP_SOURCE_DIR} ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_QUIET
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(status EQUAL 0)
    set(${out} "${text}" PARENT_SCOPE)
  endif()
endfunction()

# BASE+gitN.gHASH[.dirty], or BASE alone at its own clean tag; empty outside a checkout of
# this very source folder (a tarball unpacked inside some other repository is no checkout).
function(nap_describe out)
  set(${out} "" PARENT_SCOPE)
  find_program(GIT_EXECUTABLE git)
  nap_git(top rev-parse --show-toplevel)
  if(top STREQUAL "")
    return()
  endif()
  file(REAL_PATH "${top}" top)
  file(REAL_PATH "${NAP_SOURCE_DIR}" source)
  if(NOT top STREQUAL source)
    return()
  endif()
  nap_git(hash rev-parse --short=7 HEAD)
  if(hash STREQUAL "")
    return()
  endif()
  nap_git(dirty describe --always --dirty)
  nap_git(tag describe --tags --abbrev=0 --match "v[0-9]*")
  if(tag STREQUAL "")
    nap_git(count rev-list --count HEAD)
  else()
    nap_git(count rev-list --count ${tag}..HEAD)
  endif()
  set(version "${NAP_BASE_VERSION}+git${count}.g${hash}")
  if(dirty MATCHES "-dirty$")
    string(APPEND version ".dirty")
  elseif(tag STREQUAL "v${NAP_BASE_VERSION}" AND count STREQUAL "0")
    set(version "${NAP_BASE_VERSION}")
  endif()
  set(${out} "${version}" PARENT_SCOPE)
endfunction()

nap_describe(NAP_VERSION)
set(NAP_VERSION_BUILD 0)
if(NAP_VERSION STREQUAL "")
  set(NAP_VERSION "${NAP_BASE_VERSION}")
elseif(NAP_VERSION MATCHES "\\+git([0-9]+)\\.")
  # The fourth field of a Windows file version holds 16 bits.
  math(EXPR NAP_VERSION_BUILD "${CMAKE_MATCH_1} % 65536")
endif()
string(REGEX MATCH "^([0-9]+)\\.([0-9]+)\\.([0-9]+)" base "${NAP_BASE_VERSION}")
set(NAP_VERSION_MAJOR ${CMAKE_MATCH_1})
set(NAP_VERSION_MINOR ${CMAKE_MATCH_2})
set(NAP_VERSION_PATCH ${CMAKE_MATCH_3})

file(CONFIGURE OUTPUT ${NAP_VERSION_DIR}/nap_version.h @ONLY CONTENT [[
// Written by cmake/nap_version.cmake at build time; do not edit.
#pragma once
#define NAP_VERSION "@NAP_VERSION@"
#define NAP_VERSION_MAJOR @NAP_VERSION_MAJOR@
#define NAP_VERSION_MINOR @NAP_VERSION_MINOR@
#define NAP_VERSION_PATCH @NAP_VERSION_PATCH@
#define NAP_VERSION_BUILD @NAP_VERSION_BUILD@
]])
file(CONFIGURE OUTPUT ${NAP_VERSION_DIR}/nap_version.txt @ONLY CONTENT "@NAP_VERSION@\n")
