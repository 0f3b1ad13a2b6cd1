# Test registration shared by every folder under tests/.
#
# Every test runs through tests/run-isolated.sh, which gives the process its own
# temporary HOME and XDG folders, so no test sees settings, databases or caches
# of another test or of the user.

set(LUMIRO_ISOLATE ${PROJECT_SOURCE_DIR}/tests/run-isolated.sh)

# XVFB, in each function below: the test runs on a virtual display (Xvfb,
# 1920x1080) with the xcb platform instead of offscreen, for tests whose
# pictures must show the screen as an operator sees it.

# lumiro_add_qtest(<name> SOURCES ... LABELS ... [LIBS ...] [RESOURCE_LOCK ...]
#                  [ENVIRONMENT ...] [TIMEOUT seconds] [XVFB])
# Builds a QtTest executable against the Tarvos module and registers it.
function(lumiro_add_qtest name)
    cmake_parse_arguments(T "XVFB" "TIMEOUT" "SOURCES;LABELS;LIBS;RESOURCE_LOCK;ENVIRONMENT" ${ARGN})
    qt_add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE
        tarvos_plugin_import tarvos tarvosplugin lumiro_test_fixtures Qt6::Test ${T_LIBS})
    lumiro_xvfb_keyword(xvfb ${T_XVFB})
    lumiro_register_test(${name} ${xvfb} COMMAND $<TARGET_FILE:${name}>
        LABELS ${T_LABELS} RESOURCE_LOCK ${T_RESOURCE_LOCK}
        ENVIRONMENT ${T_ENVIRONMENT} TIMEOUT ${T_TIMEOUT})
endfunction()

# lumiro_add_qml_test(<name> FILE tst_x.qml LABELS ... [RESOURCE_LOCK ...]
#                     [ENVIRONMENT ...] [TIMEOUT seconds] [XVFB])
# Runs one tst_*.qml file through the shared QtQuickTest runner.
function(lumiro_add_qml_test name)
    cmake_parse_arguments(T "XVFB" "FILE;TIMEOUT" "LABELS;RESOURCE_LOCK;ENVIRONMENT" ${ARGN})
    get_filename_component(file ${T_FILE} ABSOLUTE)
    lumiro_xvfb_keyword(xvfb ${T_XVFB})
    lumiro_register_test(${name} ${xvfb} COMMAND $<TARGET_FILE:tst_qml> -input ${file}
        LABELS ${T_LABELS} RESOURCE_LOCK ${T_RESOURCE_LOCK}
        ENVIRONMENT ${T_ENVIRONMENT} TIMEOUT ${T_TIMEOUT})
endfunction()

# lumiro_register_test(<name> COMMAND ... LABELS ... [...] [XVFB]): registration
# of an arbitrary command (a script, a fixture driver) with the same isolation.
function(lumiro_register_test name)
    cmake_parse_arguments(T "XVFB" "TIMEOUT" "COMMAND;LABELS;RESOURCE_LOCK;ENVIRONMENT" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    if(T_XVFB)
        set(T_COMMAND xvfb-run -a -s "-screen 0 1920x1080x24" ${T_COMMAND})
        list(APPEND T_ENVIRONMENT QT_QPA_PLATFORM=xcb)
    endif()
    add_test(NAME ${name} COMMAND ${LUMIRO_ISOLATE} ${T_COMMAND})
    set_tests_properties(${name} PROPERTIES
        LABELS "${T_LABELS}"
        TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LUMIRO_SOURCE_DIR=${PROJECT_SOURCE_DIR};LUMIRO_BINARY_DIR=${PROJECT_BINARY_DIR};${T_ENVIRONMENT}")
    if(T_RESOURCE_LOCK)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${T_RESOURCE_LOCK}")
    endif()
endfunction()

# Sets <var> to XVFB when <enabled> is true, to nothing otherwise: the option
# passed on to lumiro_register_test.
function(lumiro_xvfb_keyword var enabled)
    if(enabled)
        set(${var} XVFB PARENT_SCOPE)
    else()
        set(${var} "" PARENT_SCOPE)
    endif()
endfunction()
