import QtQml

// Records the signals of `target` named in `signalNames`, in emission order,
// as "name" or "name:argument,argument". It lets go of the target when it is
// destroyed: the target may outlive it and go on emitting.
QtObject {
    id: recorder

    property QtObject target
    property var signalNames: []
    property var entries: []
    property var _connections: []

    function clear() {
        entries = []
    }

    Component.onCompleted: {
        for (const name of signalNames) {
            const record = function () {
                const args = Array.prototype.slice.call(arguments)
                recorder.entries.push(args.length ? name + ":" + args.join(",") : name)
            }
            target[name].connect(record)
            _connections.push({ name: name, record: record })
        }
    }

    Component.onDestruction: {
        if (!target)
            return
        for (const connection of _connections)
            target[connection.name].disconnect(connection.record)
    }
}
