# The icon font font/icons.ttf is made at build time from the Material Icons
# font of Debian's fonts-material-design-icons-iconfont: make_icon_font.py
# (python3-fonttools) places the glyphs the screens show at their code points.
# Included by qmlfiles.cmake, so the rule belongs to the module's folder.

# Debian's interpreter first: fontTools is installed for it.
find_program(LUMIRO_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT LUMIRO_PYTHON3)
    find_program(LUMIRO_PYTHON3 NAMES python3 REQUIRED)
endif()

set(LUMIRO_ICON_SOURCE_FONT
    /usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf
    CACHE FILEPATH "Icon font whose glyphs make font/icons.ttf")
if(NOT EXISTS ${LUMIRO_ICON_SOURCE_FONT})
    message(FATAL_ERROR "${LUMIRO_ICON_SOURCE_FONT} is missing: install the packages of scripts/packages.txt")
endif()

set(tarvos_icon_font ${CMAKE_CURRENT_BINARY_DIR}/qml/font/icons.ttf)
add_custom_command(
    OUTPUT ${tarvos_icon_font}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/qml/font
    COMMAND ${LUMIRO_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/qml/font/make_icon_font.py
            ${LUMIRO_ICON_SOURCE_FONT} ${tarvos_icon_font}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/qml/font/make_icon_font.py ${LUMIRO_ICON_SOURCE_FONT}
    COMMENT "Making the icon font font/icons.ttf"
    VERBATIM)
set_source_files_properties(${tarvos_icon_font} PROPERTIES
    GENERATED TRUE
    QT_RESOURCE_ALIAS font/icons.ttf)
list(APPEND tarvos_qml_generated_resources ${tarvos_icon_font})
