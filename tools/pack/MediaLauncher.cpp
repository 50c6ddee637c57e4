#include "MediaLauncher.h"

namespace autorun::pack {

std::string_view mediaLauncherScript()
{
    return R"SCRIPT(#!/bin/sh
# Starts the autorun menu of this medium; written by autorun-pack --media. Desktops run it
# as ./autorun where the medium can run programs, and as "sh autorun.sh" where it cannot.
#
# The packed player, the libraries it needs and Qt's plugins are in .autorun-lib beside
# this script; the player finds them through its own run path and qt.conf, so nothing of
# the bundle leaks into the programs that the menu starts. A medium that cannot run
# programs (FAT and exFAT sticks are mounted without execute bits, or noexec) gets the
# bundle copied to a private temporary folder, run from there and removed when the player
# exits. Either way the medium's root is the current folder, so the menu's relative paths
# point at the medium.
#
# AUTORUN_ASSUME_NOEXEC=1 takes the copying path on any medium; it is a testing aid.

root=$(cd -P -- "$(dirname -- "$0")" && pwd -P) || exit 1
bundle=$root/.autorun-lib
if [ ! -f "$bundle/autorun-player" ]; then
    echo "autorun: $bundle/autorun-player is missing" >&2
    exit 1
fi
if [ -z "${SDL_SOUNDFONTS:-}" ] && [ -f "$bundle/soundfont/default-GM.sf2" ]; then
    SDL_SOUNDFONTS=$bundle/soundfont/default-GM.sf2
    export SDL_SOUNDFONTS
fi
cd "$root" || exit 1

can_run() {
    [ -x "$1/probe" ] && "$1/probe" >/dev/null 2>&1
}

if [ "${AUTORUN_ASSUME_NOEXEC:-}" != 1 ] && can_run "$bundle"; then
    exec "$bundle/autorun-player" "$@"
fi

# /tmp itself is noexec on some systems: take the first folder that can run the probe.
copy=
for base in "${TMPDIR:-/tmp}" "${XDG_RUNTIME_DIR:-}" "${HOME:-}/.cache"; do
    if [ -z "$base" ] || [ ! -d "$base" ] || [ "$base" = /.cache ]; then
        continue
    fi
    copy=$(mktemp -d "$base/autorun-menu.XXXXXX" 2>/dev/null) || { copy=; continue; }
    chmod 700 "$copy"
    if cp "$bundle/probe" "$copy/probe" 2>/dev/null && chmod 700 "$copy/probe" && can_run "$copy"; then
        break
    fi
    rm -rf "$copy"
    copy=
done
if [ -z "$copy" ]; then
    echo "autorun: this medium cannot run programs and no temporary folder can either" >&2
    exit 1
fi

# The soundfont is only read: it stays on the medium.
for item in "$bundle"/* "$bundle"/.[!.]*; do
    [ -e "$item" ] || continue
    [ "$item" = "$bundle/soundfont" ] && continue
    if ! cp -R -- "$item" "$copy/"; then
        rm -rf "$copy"
        echo "autorun: cannot copy the player to $copy" >&2
        exit 1
    fi
done
chmod 700 "$copy/autorun-player"

"$copy/autorun-player" "$@" &
player=$!
trap 'kill -TERM "$player" 2>/dev/null' HUP INT TERM
wait "$player"
status=$?
# A signal ends the wait early; wait again until the player is gone.
while kill -0 "$player" 2>/dev/null; do
    wait "$player"
    status=$?
done
rm -rf "$copy"
exit "$status"
)SCRIPT";
}

std::string_view mediaProbeScript()
{
    return "#!/bin/sh\nexit 0\n";
}

std::string_view mediaQtConf()
{
    return "[Paths]\nPrefix=.\nPlugins=plugins\n";
}

}
