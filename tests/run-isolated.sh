#!/bin/sh
# Runs one test command with its own temporary HOME and XDG folders, removed
# afterwards. Keeps LUMIRO_KEEP_TEST_HOME=1 for a look after a failure.
root=$(mktemp -d "${TMPDIR:-/tmp}/lumiro-test.XXXXXX") || exit 1
mkdir -p "$root/home" "$root/config" "$root/data" "$root/cache" "$root/runtime" "$root/tmp"
chmod 700 "$root/runtime"
export HOME="$root/home"
export XDG_CONFIG_HOME="$root/config"
export XDG_DATA_HOME="$root/data"
export XDG_CACHE_HOME="$root/cache"
export XDG_RUNTIME_DIR="$root/runtime"
export TMPDIR="$root/tmp"
export LUMIRO_TEST_ROOT="$root"
"$@"
rc=$?
if [ "${LUMIRO_KEEP_TEST_HOME:-0}" = 1 ]; then
    echo "test folders kept in $root" >&2
else
    rm -rf "$root"
fi
exit $rc
