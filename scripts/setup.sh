#!/usr/bin/env bash
# Installs what Lumiro needs on Debian 12 (only what is missing) and builds it
# into build/. Safe to run again: a second run installs nothing and rebuilds
# only what changed.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

mapfile -t packages < <(grep -vE '^\s*(#|$)' "$top/scripts/packages.txt")
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)
if ((${#missing[@]})); then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    # sudo drops the caller's environment: pass the front end through env.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# JavaScript dependencies, pinned by package-lock.json.
if [ -f "$top/package.json" ]; then
    if [ ! -d "$top/node_modules" ] || [ "$top/package-lock.json" -nt "$top/node_modules/.package-lock.json" ]; then
        (cd "$top" && npm ci --no-audit --no-fund --loglevel=error)
    fi
fi

# The automoc step under Ninja can miss Q_OBJECT headers added since the last
# build (link errors on staticMetaObject): when the set of files changed, the
# build folder starts afresh.
stamp="$top/build/.lumiro-files"
files=""
if git -C "$top" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files=$(git -C "$top" ls-files --cached --others --exclude-standard | sort | sha1sum)
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" != "$files" ]; then
        rm -rf "$top/build"
    fi
fi

cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build"
[ -z "$files" ] || echo "$files" >"$stamp"
