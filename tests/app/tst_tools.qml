import QtQuick
import QtTest
import Tarvos

TestCase {
    name: "ToolsFromQml"

    function test_platformFacts() {
        verify(Tools.isLinux())
        verify(!Tools.isWin())
        verify(!Tools.isMacos())
        compare(Tools.windowBuildNumber(), -1)
        verify(!Tools.isWindows11OrGreater())
        compare(Tools.getWallpaperFilePath(), "")
    }

    function test_argumentsConvertFromJavaScript() {
        const faded = Tools.withOpacity("#ff0000", 0.5)
        compare(Math.round(faded.a * 255), 128)
        compare(Tools.withOpacity("#ff0000", 2).a, 1)
        compare(Tools.toLocalPath("file:///data/a.png"), "/data/a.png")
        compare(Tools.md5(""), "d41d8cd98f00b204e9800998ecf8427e")
        compare(Tools.fromBase64(Tools.toBase64("称重")), "称重")
        verify(!Tools.removeDir(""))
        verify(!Tools.mkpath("  "))
    }
}
