# The catalogue service that "同步数据" reads is named by each deployment at
# build time (js/CatalogueDefaults.js is made from it; included by
# qmlfiles.cmake), for example
#   cmake -DLUMIRO_CATALOGUE_BASE_URL=https://catalogue.example.com:8001/v1 ...
# The default names no real host (".invalid" never resolves), so a build that
# forgets to set it fails visibly instead of talking to a stranger's server.
set(LUMIRO_CATALOGUE_BASE_URL "https://catalogue.invalid:8001/v1" CACHE STRING
    "Base URL of the remote catalogue service (https, with its path prefix)")
if(NOT LUMIRO_CATALOGUE_BASE_URL MATCHES "^https://[^\"\\\\ ]+$")
    message(FATAL_ERROR "LUMIRO_CATALOGUE_BASE_URL must be an https URL without quotes, "
                        "backslashes or spaces: '${LUMIRO_CATALOGUE_BASE_URL}'")
endif()

set(catalogue_defaults_js ${CMAKE_CURRENT_BINARY_DIR}/qml/js/CatalogueDefaults.js)
configure_file(${CMAKE_CURRENT_LIST_DIR}/CatalogueDefaults.js.in ${catalogue_defaults_js} @ONLY)
set_source_files_properties(${catalogue_defaults_js} PROPERTIES
    GENERATED TRUE
    QT_RESOURCE_ALIAS js/CatalogueDefaults.js)
list(APPEND tarvos_qml_generated_resources ${catalogue_defaults_js})
