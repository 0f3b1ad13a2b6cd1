.pragma library

// The receive window's display text of a byte string (char codes 0-255):
// printable ASCII, TAB, LF and CR as they are, every other byte as "[HH]".
function render(bytes) {
    var out = ""
    for (var i = 0; i < bytes.length; ++i) {
        var c = bytes.charCodeAt(i)
        if ((c >= 0x20 && c <= 0x7E) || c === 0x09 || c === 0x0A || c === 0x0D)
            out += bytes.charAt(i)
        else
            out += "[" + (c < 16 ? "0" : "") + c.toString(16).toUpperCase() + "]"
    }
    return out
}
