.pragma library

// One line of a test window's event log: "[hh:mm:ss] text" and a line break,
// the time of day on a 24-hour clock.
function now(date) {
    const at = date === undefined ? new Date() : date
    const two = value => (value < 10 ? "0" : "") + value
    return two(at.getHours()) + ":" + two(at.getMinutes()) + ":" + two(at.getSeconds())
}

function line(text, date) {
    return "[" + now(date) + "] " + text + "\n"
}
