import QtQml

// Records the signals of `target` named in `signalNames`, in emission order,
// as "name" or "name:argument,argument".
QtObject {
    property QtObject target
    property var signalNames: []
    property var entries: []

    function clear() {
        entries = []
    }

    Component.onCompleted: {
        for (const name of signalNames) {
            target[name].connect(function () {
                const args = Array.prototype.slice.call(arguments)
                entries.push(args.length ? name + ":" + args.join(",") : name)
            })
        }
    }
}
