import QtQuick
import QtQuick.Controls
import QtTest
import Tarvos
import "WindowDriver.js" as Driver

// The pinyin window: conversion and matching of the typed text, each logged.
Item {
    id: root
    width: 400
    height: 300

    Component {
        id: windowComponent
        PinyinTest {}
    }

    TestCase {
        id: testCase
        name: "PinyinWindow"
        when: windowShown

        property var window: null

        function init() {
            window = createTemporaryObject(windowComponent, root)
            verify(window)
            window.requestActivate()
            tryCompare(window, "active", true)
        }

        function child(name) {
            const item = findChild(window.contentItem, name)
            verify(item, name)
            return item
        }

        function log() {
            return Driver.logLines(findChild(window.contentItem, "logArea").text)
        }

        function test_startingText_convertsAndMatches() {
            compare(child("patternLabel").text, Pinyin.isPatternBuilt ? "规则: 已构建" : "规则: 未构建")
            compare(child("pinyinLabel").text, "拼音: -")
            mouseClick(child("convertButton"))
            compare(child("pinyinLabel").text, "拼音: wǔ cháng dà mǐ")
            mouseClick(child("matchButton"))
            compare(child("matchLabel").text, "匹配: 匹配")
            compare(log(), ["转拼音: wǔ cháng dà mǐ", "匹配 wcdm: 匹配"])
            mouseClick(child("clearLogButton"))
            compare(log(), [])
        }

        function test_emptyText_matchesNothing() {
            Driver.replaceText(testCase, child("inputField"), "")
            compare(window.inputText, "")
            mouseClick(child("convertButton"))
            compare(child("pinyinLabel").text, "拼音: -")
            mouseClick(child("matchButton"))
            compare(child("matchLabel").text, "匹配: 不匹配")
            compare(log(), ["转拼音: ", "匹配 wcdm: 不匹配"])
        }
    }
}
