# Test registration shared by every folder under tests/.
#
# Every test runs through tests/run-isolated.sh, which gives the process its own
# temporary HOME and XDG folders, so no test sees settings, databases or caches
# of another test or of the user.

set(LUMIRO_ISOLATE ${CMAKE_SOURCE_DIR}/tests/run-isolated.sh)

# lumiro_add_qtest(<name> SOURCES ... LABELS ... [LIBS ...] [RESOURCE_LOCK ...]
#                  [ENVIRONMENT ...] [TIMEOUT seconds])
# Builds a QtTest executable against the Tarvos module and registers it.
function(lumiro_add_qtest name)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LABELS;LIBS;RESOURCE_LOCK;ENVIRONMENT" ${ARGN})
    qt_add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE
        tarvos_plugin_import tarvos tarvosplugin lumiro_test_fixtures Qt6::Test ${T_LIBS})
    lumiro_register_test(${name} COMMAND $<TARGET_FILE:${name}>
        LABELS ${T_LABELS} RESOURCE_LOCK ${T_RESOURCE_LOCK}
        ENVIRONMENT ${T_ENVIRONMENT} TIMEOUT ${T_TIMEOUT})
endfunction()

# lumiro_add_qml_test(<name> FILE tst_x.qml LABELS ... [ENVIRONMENT ...])
# Runs one tst_*.qml file through the shared QtQuickTest runner.
function(lumiro_add_qml_test name)
    cmake_parse_arguments(T "" "FILE;TIMEOUT" "LABELS;RESOURCE_LOCK;ENVIRONMENT" ${ARGN})
    get_filename_component(file ${T_FILE} ABSOLUTE)
    lumiro_register_test(${name} COMMAND $<TARGET_FILE:tst_qml> -input ${file}
        LABELS ${T_LABELS} RESOURCE_LOCK ${T_RESOURCE_LOCK}
        ENVIRONMENT ${T_ENVIRONMENT} TIMEOUT ${T_TIMEOUT})
endfunction()

# lumiro_register_test(<name> COMMAND ... LABELS ... [...]): registration of an
# arbitrary command (a script, a fixture driver) with the same isolation.
function(lumiro_register_test name)
    cmake_parse_arguments(T "" "TIMEOUT" "COMMAND;LABELS;RESOURCE_LOCK;ENVIRONMENT" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    add_test(NAME ${name} COMMAND ${LUMIRO_ISOLATE} ${T_COMMAND})
    set_tests_properties(${name} PROPERTIES
        LABELS "${T_LABELS}"
        TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LUMIRO_SOURCE_DIR=${CMAKE_SOURCE_DIR};LUMIRO_BINARY_DIR=${CMAKE_BINARY_DIR};${T_ENVIRONMENT}")
    if(T_RESOURCE_LOCK)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${T_RESOURCE_LOCK}")
    endif()
endfunction()
