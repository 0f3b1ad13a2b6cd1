# Makes the module PinyinPro from the installed pinyin-pro package and our
# additions (run with cmake -P). The library's own source never enters the
# repository: this script reads the package that `npm ci` installed, checks
# that it is the version the additions were written against and that every
# place it edits occurs exactly once, and stops with a clear message otherwise.
#
# Variables (-D):
#   PACKAGE_DIR  the installed package (node_modules/pinyin-pro)
#   ADDITIONS    our additions, |-separated, appended in this order
#   OUTPUT       the module to write
#   LICENSE_COPY where the library's licence is copied (optional)

cmake_minimum_required(VERSION 3.21)

include(${CMAKE_CURRENT_LIST_DIR}/PinyinProEdits.cmake)

# fail(<text>...): stops with the texts joined (each may hold a semicolon).
function(fail)
    set(text "")
    math(EXPR last "${ARGC} - 1")
    foreach(i RANGE ${last})
        string(APPEND text "${ARGV${i}}")
    endforeach()
    message(FATAL_ERROR "PinyinPro: ${text}")
endfunction()

foreach(var PACKAGE_DIR ADDITIONS OUTPUT)
    if(NOT DEFINED ${var})
        fail("${var} is not set")
    endif()
endforeach()

set(manifest "${PACKAGE_DIR}/package.json")
set(library "${PACKAGE_DIR}/dist/index.mjs")
if(NOT EXISTS "${manifest}" OR NOT EXISTS "${library}")
    fail("pinyin-pro ${pinned_version} is not installed in ${PACKAGE_DIR}; "
         "run `npm ci` in the source folder (scripts/setup.sh does).")
endif()

file(READ "${manifest}" manifest_text)
string(JSON installed_version ERROR_VARIABLE json_error GET "${manifest_text}" version)
if(json_error)
    fail("cannot read the version of ${manifest}: ${json_error}")
endif()
if(NOT installed_version STREQUAL pinned_version)
    fail("the installed pinyin-pro is ${installed_version}, but the additions are written "
         "against ${pinned_version}; run `npm ci` to install the pinned version, or port "
         "the additions in src/qml/js/PinyinPro to the new one.")
endif()

file(READ "${library}" source)
string(REPLACE "|" ";" ADDITIONS "${ADDITIONS}")

foreach(edit IN LISTS edit_names)
    set(anchor "${${edit}_anchor}")
    string(FIND "${source}" "${anchor}" first)
    string(FIND "${source}" "${anchor}" last REVERSE)
    if(first EQUAL -1)
        fail("edit '${edit}' did not find its place in ${library} (`${anchor}`); "
             "the additions do not fit this copy of pinyin-pro ${installed_version}.")
    endif()
    if(NOT first EQUAL last)
        fail("edit '${edit}' found its place more than once in ${library} (`${anchor}`); "
             "the additions do not fit this copy of pinyin-pro ${installed_version}.")
    endif()
    string(REPLACE "${anchor}" "${${edit}_replacement}" source "${source}")
endforeach()

string(APPEND source "\n// ---- Lumiro additions (src/qml/js/PinyinPro) ----\n")
foreach(addition IN LISTS ADDITIONS)
    if(NOT EXISTS "${addition}")
        fail("addition ${addition} is missing")
    endif()
    file(READ "${addition}" addition_text)
    get_filename_component(addition_name "${addition}" NAME)
    string(APPEND source "\n// ---- ${addition_name} ----\n${addition_text}")
endforeach()

file(WRITE "${OUTPUT}" "${source}")

if(DEFINED LICENSE_COPY AND NOT LICENSE_COPY STREQUAL "")
    if(NOT EXISTS "${PACKAGE_DIR}/LICENSE")
        fail("${PACKAGE_DIR}/LICENSE is missing: the library's licence must ship with the program.")
    endif()
    configure_file("${PACKAGE_DIR}/LICENSE" "${LICENSE_COPY}" COPYONLY)
endif()
