# The step that makes the module PinyinPro (cmake/MakePinyinProModule.cmake),
# run on altered copies of the installed package: it must stop with a clear
# message when the version is not the pinned one or an edit does not find its
# place exactly once, and make the module from the real package.
#
# -D: SCRIPT (the step), PACKAGE_DIR (the installed package), ADDITIONS
# (|-separated). It works below the test's temporary folder.

cmake_minimum_required(VERSION 3.21)

get_filename_component(cmake_dir "${SCRIPT}" DIRECTORY)
include(${cmake_dir}/PinyinProEdits.cmake)

set(WORK "$ENV{TMPDIR}/pinyinpro_build")
set(failures 0)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(READ "${PACKAGE_DIR}/package.json" real_manifest)
file(READ "${PACKAGE_DIR}/dist/index.mjs" real_library)

function(make_package name manifest library)
    file(MAKE_DIRECTORY "${WORK}/${name}/dist")
    file(WRITE "${WORK}/${name}/package.json" "${manifest}")
    file(WRITE "${WORK}/${name}/dist/index.mjs" "${library}")
    file(COPY "${PACKAGE_DIR}/LICENSE" DESTINATION "${WORK}/${name}")
endfunction()

# run_step(<case> <package> <expected: ok or a text the error must hold>)
function(run_step case package expected)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -DPACKAGE_DIR=${package} -DADDITIONS=${ADDITIONS}
                -DOUTPUT=${WORK}/${case}.mjs -DLICENSE_COPY=${WORK}/${case}.LICENSE -P ${SCRIPT}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(REGEX REPLACE "[ \t\r\n]+" " " err "${err}")
    set(ok TRUE)
    if(expected STREQUAL "ok")
        if(NOT rc EQUAL 0)
            set(ok FALSE)
        endif()
    else()
        string(FIND "${err}" "${expected}" at)
        if(rc EQUAL 0 OR at EQUAL -1)
            set(ok FALSE)
        endif()
    endif()
    if(ok)
        message(STATUS "PASS ${case}")
    else()
        message(STATUS "FAIL ${case}: exit ${rc}, expected \"${expected}\", got: ${err}")
        math(EXPR count "${failures} + 1")
        set(failures ${count} PARENT_SCOPE)
    endif()
endfunction()

# The real package makes a module with our additions and without the eager
# pattern build, and ships the licence.
run_step(real "${PACKAGE_DIR}" ok)
if(EXISTS "${WORK}/real.mjs")
    file(READ "${WORK}/real.mjs" made)
    string(FIND "${made}" "${eager_pattern_build_anchor}" eager)
    string(FIND "${made}" "export { getPatternsNormalBuilder }" builder)
    string(FIND "${made}" "export { createCache, hasPinyinMatch, findMatches }" cache)
    file(SHA256 "${WORK}/real.LICENSE" shipped)
    file(SHA256 "${PACKAGE_DIR}/LICENSE" original)
    if(NOT eager EQUAL -1 OR builder EQUAL -1 OR cache EQUAL -1 OR NOT shipped STREQUAL original)
        message(STATUS "FAIL real: module or licence not as expected")
        math(EXPR failures "${failures} + 1")
    endif()
endif()

run_step(not_installed "${WORK}/nowhere" "run `npm ci`")

string(REPLACE "\"version\": \"${pinned_version}\"" "\"version\": \"3.28.1\"" other_manifest "${real_manifest}")
make_package(other_version "${other_manifest}" "${real_library}")
run_step(other_version "${WORK}/other_version" "the installed pinyin-pro is 3.28.1, but the additions are written against 3.27.0")

foreach(edit IN LISTS edit_names)
    set(anchor "${${edit}_anchor}")
    string(REPLACE "${anchor}" "/* moved */" without "${real_library}")
    make_package(missing_${edit} "${real_manifest}" "${without}")
    run_step(missing_${edit} "${WORK}/missing_${edit}" "edit '${edit}' did not find its place")

    make_package(twice_${edit} "${real_manifest}" "${real_library}\n/*\n${anchor}\n*/\n")
    run_step(twice_${edit} "${WORK}/twice_${edit}" "edit '${edit}' found its place more than once")
endforeach()

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} case(s) failed")
endif()
message(STATUS "all cases passed")
