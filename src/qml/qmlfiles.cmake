# The QML documents and scripts of the module Tarvos, by folder.
#
# This file is included by src/CMakeLists.txt (not added as a sub-folder) so
# that the ahead-of-time compile rule of every document and script belongs to
# the folder of the module's own target: CMake attaches generated rules only to
# targets of the folder that declares them. Paths are relative to src/; in the
# resource tree and the qmldir the leading "qml/" is dropped, so documents keep
# their folders (qrc:/qt/qml/Tarvos/views/components/Header.qml) and relative
# loads between them resolve as written.
#
# A new document is one line in tarvos_qml_documents; a QML singleton (with
# `pragma Singleton`) also goes into tarvos_qml_singletons; a `.pragma library`
# script goes into tarvos_qml_scripts and is reached by its file's base name.

set(tarvos_qml_documents
    qml/Main.qml
    # application shell
    qml/views/Home.qml
    qml/views/Debug.qml
    qml/views/Def.qml
    qml/views/IconsDef.qml
    qml/views/Logs.qml
    qml/views/PrinterConfig.qml
    qml/views/SystemConfig.qml
    qml/views/loadcell/ScaleSensorConfig.qml
    qml/views/product/ProductManage.qml
    qml/views/stock/Stock.qml
    qml/views/weight/Weight.qml
    # application shell: components
    qml/views/components/Router.qml
    qml/views/components/Header.qml
    qml/views/components/HeaderMenu.qml
    qml/views/components/MenuHighlight.qml
    qml/views/components/MenuIconButton.qml
    qml/views/components/MenuTextButton.qml
    qml/views/components/SubMenuItem.qml
    qml/views/components/Footer.qml
    qml/views/components/StatusIndicator.qml
    # common widgets
    qml/views/components/AlphabetKeyboard.qml
    qml/views/components/AlphabetKeyboardPopup.qml
    qml/views/components/AnchoredPopup.qml
    qml/views/components/ConfirmDialog.qml
    qml/views/components/DateTimePicker.qml
    qml/views/components/DateTimePickerPopup.qml
    qml/views/components/DayCell.qml
    qml/views/components/IconFont.qml
    qml/views/components/KeyButton.qml
    qml/views/components/Message.qml
    qml/views/components/NumericKeypad.qml
    qml/views/components/NumericKeypadPopup.qml
    qml/views/components/NumericTimeField.qml
    qml/views/components/PickerSpinBox.qml
    # pinyin search
    qml/views/components/Pinyin.qml
    # product management
    qml/views/product/CategoryChip.qml
    qml/views/product/FilledButton.qml
    qml/views/product/ProductCategoryBar.qml
    qml/views/product/ProductCreateDrawer.qml
    qml/views/product/ProductCreateForm.qml
    qml/views/product/ProductDropdownCell.qml
    qml/views/product/ProductTable.qml
    qml/views/product/ProductTableRow.qml
)

set(tarvos_qml_singletons
    qml/views/Def.qml
    qml/views/IconsDef.qml
    qml/views/components/Router.qml
    qml/views/components/Pinyin.qml
)

set(tarvos_qml_scripts
    protocol/WeighProtocol.js   # the scale protocol, reached as WeighProtocol
    qml/views/components/PopupPlacement.js  # where a keyboard pop-up opens
    qml/views/components/DateTimeRules.js   # calendar and time-field rules
    qml/js/SettingValues.js     # reading stored settings back, reached as SettingValues
    qml/views/ProductSearchPinyin.js   # search texts of product names and their back-fill
    # pinyin-pro with our additions, made at build time (cmake/PinyinProModule.cmake)
    ${CMAKE_CURRENT_BINARY_DIR}/qml/js/PinyinPro.mjs
    # catalogue synchronisation
    qml/js/CatalogueClient.js   # the catalogue service's protocol
    qml/js/DataImport.js        # the catalogue synchronisation
    qml/js/ProductRules.js      # value rules of the product screens and the synchronisation
    qml/views/product/ProductColumns.js     # the product table's columns
)

# Resources that are not documents (fonts, pictures), same path rule.
set(tarvos_qml_resources
    qml/image/btn_close_normal.png
    qml/image/btn_close_hovered.png
    qml/image/btn_close_pushed.png
    qml/image/btn_debug.png
)

# Resources made at build time, each with its place in the resource tree set
# where it is made (QT_RESOURCE_ALIAS).
set(tarvos_qml_generated_resources)
include(qml/font/iconfont.cmake)
include(qml/js/cataloguedefaults.cmake)
