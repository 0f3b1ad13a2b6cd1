#!/usr/bin/env bash
# Sets Lumiro up (scripts/setup.sh) and starts it. Without a display the window
# opens on a virtual one (Xvfb).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/setup.sh"

app="$top/build/bin/lumiro"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$app" "$@"
fi
echo "No display found: starting Lumiro on a virtual display (Xvfb)."
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$app" "$@"
