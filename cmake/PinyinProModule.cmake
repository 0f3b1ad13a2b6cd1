# The script module PinyinPro: pinyin-pro as `npm ci` installed it, with our
# additions (src/qml/js/PinyinPro), made at build time by
# MakePinyinProModule.cmake. Nothing of the library is kept in the repository.

set(LUMIRO_PINYINPRO_PACKAGE ${PROJECT_SOURCE_DIR}/node_modules/pinyin-pro)
set(LUMIRO_PINYINPRO_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/MakePinyinProModule.cmake)
set(LUMIRO_PINYINPRO_ADDITIONS
    ${PROJECT_SOURCE_DIR}/src/qml/js/PinyinPro/PatternsBuilder.js
    ${PROJECT_SOURCE_DIR}/src/qml/js/PinyinPro/ReadingMemo.js
    ${PROJECT_SOURCE_DIR}/src/qml/js/PinyinPro/PinyinCache.js
    ${PROJECT_SOURCE_DIR}/src/qml/js/PinyinPro/DefaultMatcher.js)
# The additions as one command-line value (the step splits it again).
string(REPLACE ";" "|" LUMIRO_PINYINPRO_ADDITIONS_ARG "${LUMIRO_PINYINPRO_ADDITIONS}")

# lumiro_make_pinyinpro_module(OUTPUT <module> LICENSE <copy>)
# Adds the rule that writes <module> and copies the library's licence to <copy>.
function(lumiro_make_pinyinpro_module)
    cmake_parse_arguments(M "" "OUTPUT;LICENSE" "" ${ARGN})
    set(package ${LUMIRO_PINYINPRO_PACKAGE})
    set(command ${CMAKE_COMMAND}
        -DPACKAGE_DIR=${package}
        -DADDITIONS=${LUMIRO_PINYINPRO_ADDITIONS_ARG}
        -DOUTPUT=${M_OUTPUT}
        -DLICENSE_COPY=${M_LICENSE}
        -P ${LUMIRO_PINYINPRO_SCRIPT})
    # Made once while configuring as well: the QML module copies its scripts
    # into the build tree then, and a missing or unfitting package stops here
    # with the step's own message.
    if(NOT EXISTS ${M_OUTPUT})
        execute_process(COMMAND ${command} RESULT_VARIABLE result ERROR_VARIABLE error)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "${error}")
        endif()
    endif()
    add_custom_command(
        OUTPUT ${M_OUTPUT} ${M_LICENSE}
        COMMAND ${command}
        DEPENDS ${LUMIRO_PINYINPRO_SCRIPT} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/PinyinProEdits.cmake
                ${LUMIRO_PINYINPRO_ADDITIONS}
                ${package}/package.json ${package}/dist/index.mjs ${package}/LICENSE
        COMMENT "Making the PinyinPro module from pinyin-pro and our additions"
        VERBATIM)
endfunction()
