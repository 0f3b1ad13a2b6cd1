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
# Every `import Tarvos` loads and runs all of those scripts; a script or an ES
# module that only a few documents import by path goes into tarvos_qml_modules
# instead.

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
    # views/weight: the weighing work area
    qml/views/weight/ProductDetailList.qml
    qml/views/weight/TicketActionBar.qml
    qml/views/weight/TicketCellField.qml
    qml/views/weight/TicketHeader.qml
    qml/views/weight/TicketPrinter.qml
    qml/views/weight/TicketRow.qml
    qml/views/weight/TicketSwipeRow.qml
    qml/views/weight/TicketTextCell.qml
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
    qml/views/components/MiniSwitch.qml
    qml/views/components/NumericKeypad.qml
    qml/views/components/NumericKeypadPopup.qml
    qml/views/components/KeypadEditSession.qml
    qml/views/components/PopupClosingState.qml
    qml/views/components/NumericTimeField.qml
    qml/views/components/PickerSpinBox.qml
    # views/components: weighing screen parts shared with the stock screen
    qml/views/components/CategoryChip.qml
    qml/views/components/FilledButton.qml
    qml/views/components/ProductCard.qml
    qml/views/components/ProductList.qml
    qml/views/components/SelectedCardLayers.qml
    qml/views/components/WeighAccumulateButtons.qml
    qml/views/components/WeightDisplay.qml
    # pinyin search
    qml/views/components/Pinyin.qml
    # printer and system settings dialogs
    qml/views/printer/PrinterCard.qml
    qml/views/printer/PrinterPanel.qml
    qml/views/printer/PreviewElementBox.qml
    qml/views/printer/TemplateCard.qml
    qml/views/printer/TemplatePanel.qml
    qml/views/printer/TemplatePreviewCanvas.qml
    qml/views/printer/TestPrintButton.qml
    # scale set-up screens
    qml/views/loadcell/components/Calibration.qml
    qml/views/loadcell/components/CalibrationDialog.qml
    qml/views/loadcell/components/CalibrationDialogButton.qml
    qml/views/loadcell/components/CalibrationSteps.qml
    qml/views/loadcell/components/CalibrationWarningDialog.qml
    qml/views/loadcell/components/CalibrationWeightDialog.qml
    qml/views/loadcell/components/ParameterReadback.qml
    qml/views/loadcell/components/ParameterRow.qml
    qml/views/loadcell/components/ScaleParameters.qml
    qml/views/loadcell/components/SerialPort.qml
    qml/views/loadcell/components/SetupButton.qml
    qml/views/loadcell/components/SetupComboBox.qml
    # product management
    qml/views/product/ProductCategoryChip.qml
    qml/views/product/ProductCategoryBar.qml
    qml/views/product/ProductCreateDrawer.qml
    qml/views/product/ProductCreateForm.qml
    qml/views/product/ProductDropdownCell.qml
    qml/views/product/ProductTable.qml
    qml/views/product/ProductTableRow.qml
    # the log viewer
    qml/views/LogFilterBar.qml
    qml/views/LogPresetButton.qml
    qml/views/LogTable.qml
    qml/views/LogTableCells.qml
    qml/views/LogTableRow.qml
    # the stock work area
    qml/views/stock/components/InventoryCard.qml
    qml/views/stock/components/InventoryList.qml
    qml/views/stock/components/InventoryListButton.qml
    qml/views/stock/components/InventoryActionBar.qml
    qml/views/stock/components/InventoryDetailList.qml
    qml/views/stock/components/InventoryDetailRow.qml
    # developer test windows (lumiro-devwindow lists the documents of test/)
    qml/test/AlphabetKeyboardPopupTest.qml
    qml/test/AlphabetKeyboardTest.qml
    qml/test/CustomRectangleTest.qml
    qml/test/IconsTest.qml
    qml/test/NetworkTest.qml
    qml/test/NumericKeypadPopupTest.qml
    qml/test/NumericKeypadTest.qml
    qml/test/PinyinTest.qml
    qml/test/QrCodeItemTest.qml
    qml/test/RouterDualModeTest.qml
    qml/test/RouterTest.qml
    qml/test/SerialPortManagerTest.qml
    qml/test/SettingsStoreTest.qml
    qml/test/UITest.qml
    # developer test windows: their parts
    qml/test/components/EventLogGroup.qml
    qml/test/components/PopupFormRow.qml
    qml/test/components/RoutedTestPage.qml
    qml/test/components/TerminalButton.qml
    qml/test/components/TerminalComboBox.qml
    qml/test/components/TerminalGroup.qml
    qml/test/components/TerminalLabel.qml
)

set(tarvos_qml_singletons
    qml/views/Def.qml
    qml/views/IconsDef.qml
    qml/views/components/Router.qml
    qml/views/components/Pinyin.qml
)

# Scripts and ES modules imported by path only: they have no qmldir entry, so
# `import Tarvos` does not load them; each is loaded when a document that
# imports it is first created.
set(tarvos_qml_modules
    # pinyin-pro with our additions, made at build time (cmake/PinyinProModule.cmake).
    # Only the Pinyin singleton imports it, so evaluating its dictionaries
    # does not delay the first frame.
    ${CMAKE_CURRENT_BINARY_DIR}/qml/js/PinyinPro.mjs
    # rules of the developer test windows only
    qml/test/DashPatternText.js        # the custom rectangle window's dash pattern field
    qml/test/EventLogLine.js           # a line of a test window's event log
    qml/test/SerialTerminalStatus.js   # the serial terminal's status colour
)

set(tarvos_qml_scripts
    protocol/WeighProtocol.js   # the scale protocol, reached as WeighProtocol
    qml/views/components/PopupPlacement.js  # where a keyboard pop-up opens
    qml/views/components/DateTimeRules.js   # calendar and time-field rules
    qml/js/SettingValues.js     # reading stored settings back, reached as SettingValues
    qml/views/ProductSearchPinyin.js   # search texts of product names and their back-fill
    qml/views/printer/LabelPreview.js       # how a template preview is sketched
    # Rules of the weighing screen, shared with the stock screen
    qml/js/KeypadText.js
    qml/js/LabelPayload.js
    qml/js/ProductCatalog.js
    qml/js/ScaleStatusBadge.js
    qml/js/TicketPrinting.js
    qml/js/TwoDecimals.js
    qml/js/WeighingRules.js
    # scale set-up screens
    qml/views/loadcell/components/CalibrationRules.js
    qml/views/loadcell/components/ParameterRules.js
    qml/views/loadcell/components/ScaleLink.js
    # catalogue synchronisation
    qml/js/CatalogueClient.js   # the catalogue service's protocol
    qml/js/DataImport.js        # the catalogue synchronisation
    qml/js/ProductRules.js      # value rules of the product screens and the synchronisation
    qml/views/product/ProductColumns.js     # the product table's columns
    qml/views/LogViewRules.js   # presets, bounds, columns and cells of the log viewer
    qml/views/stock/components/StockCards.js  # what a stock card shows and hands on
    qml/views/stock/components/StockTicket.js # the stock movement ticket's rows, batches and toasts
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
