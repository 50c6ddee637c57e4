/*
 * Supplies the texts that let a laid-out medium start its player: the launcher shell script, a
 * probe program and a qt.conf. The script is a fixed template; mediaLauncherScript copies it and
 * puts the path of the bundled loader, quoted for sh, where the mark stands. The texts lean on
 * each other by name and place: the script runs the file "probe" in the bundle folder and takes
 * its exit status as the answer whether programs can run there. No file is written here and no
 * state is kept, so the functions can be called in any order.
 */
#include "MediaLauncher.h"

#include <string>

namespace autorun::pack {

namespace {

// The raw string needs its SCRIPT delimiter because the text itself contains a parenthesis
// followed by a quote, and it opens with #! at once because the system reads those as the file's
// first two bytes. Starts in place and through the kept loader use exec, as nothing is left to
// clean up. The copying path runs the player in the background and waits, so that the shell can
// remove the copy and pass on the exit status. There .in-use names first the shell, then shell and
// player, so a player that outlives a killed launcher still protects its copy from sweep_stale.
constexpr std::string_view LauncherScript = R"SCRIPT(#!/bin/sh
# Starts the autorun menu of this medium; written by autorun-pack --media. Desktops run it
# as ./autorun where the medium can run programs, and as "sh autorun.sh" where it cannot.
#
# The packed player, the libraries it needs down to the C library and its dynamic loader,
# and Qt's plugins are in .autorun-lib beside this script. The player is always started
# through the bundled loader, which takes every library from the bundle and nothing from
# the machine (no /lib, no /usr/lib, no loader cache), so the medium starts on any Linux of
# the same processor, however old or new its C library; the programs that the menu starts
# run as the machine's own, with nothing of the bundle in their environment. FAT sticks are
# mounted without execute bits: there the bundled loader alone runs from a folder of the
# user's that can run programs, where it is kept for the next start, and it maps the player
# and its libraries from the medium. Only a medium that cannot map code at all (noexec)
# gets the whole bundle copied to a private temporary folder; the copy is removed when the
# player exits, and one that a killed launcher left behind is removed by the next start. Either way the medium's root is the
# current folder, so the menu's relative paths point at the medium, and the temporary
# folder that works is the player's TMPDIR.
#
# AUTORUN_ASSUME_NOEXEC=1 takes the copying path on any medium; it is a testing aid.

# With CDPATH exported, cd would look for a relative folder along it and print where it went.
unset CDPATH
newline='
'

case $0 in
*/*) here=${0%/*} ;;
*) here=. ;;
esac
# "$(...)" drops trailing newlines, and a folder name may end in one ("stick" and "stick"
# with a newline can stand side by side): the "." after the name keeps them.
root=$(cd -P -- "${here:-/}" && pwd -P && echo .) || exit 1
root=${root%??}
bundle=$root/.autorun-lib
player=$bundle/autorun-player
# Relative to the bundle, wherever it is.
loader=@LOADER@

# Only the bundle's own files are run or have their mode set: a link could lead to any file.
for item in "$bundle" "$player" "$bundle/probe" "$bundle/$loader"; do
    if [ -L "$item" ]; then
        echo "autorun: $item is a symbolic link, which autorun-pack never lays out; not started" >&2
        exit 1
    fi
done
if [ ! -f "$player" ]; then
    echo "autorun: $player is missing" >&2
    exit 1
fi
if [ -z "${SDL_SOUNDFONTS:-}" ] && [ -f "$bundle/soundfont/default-GM.sf2" ]; then
    SDL_SOUNDFONTS=$bundle/soundfont/default-GM.sf2
    export SDL_SOUNDFONTS
fi
cd -P -- "$root" || exit 1

can_run() {
    [ -x "$1/probe" ] && "$1/probe" >/dev/null 2>&1
}

usable_base() {
    [ -n "$1" ] && [ "$1" != /.cache ] && [ -d "$1" ] && [ -w "$1" ]
}

if [ "${AUTORUN_ASSUME_NOEXEC:-}" != 1 ]; then
    for base in "${TMPDIR:-/tmp}" "${XDG_RUNTIME_DIR:-}" "${HOME:-}/.cache"; do
        if usable_base "$base"; then
            TMPDIR=$base
            export TMPDIR
            break
        fi
    done
    if can_run "$bundle"; then
        exec "$bundle/$loader" --inhibit-cache "$player" "$@"
    fi
    # No execute bits: the loader runs from the user's own folder autorun-menu-loader in the
    # runtime folder (else ~/.cache), kept there for the next start and replaced when it is
    # not the medium's loader byte for byte; the player and its libraries are mapped from
    # the medium. Only a folder of the user's that is no link is used.
    for base in "${XDG_RUNTIME_DIR:-}" "${HOME:-}/.cache"; do
        if ! usable_base "$base"; then
            continue
        fi
        cache=$base/autorun-menu-loader
        if [ ! -e "$cache" ] && ! mkdir -m 700 -- "$cache" 2>/dev/null; then
            continue
        fi
        if [ -L "$cache" ] || [ ! -d "$cache" ] || [ ! -O "$cache" ]; then
            continue
        fi
        cached=$cache/${loader##*/}
        if [ -L "$cached" ] || ! cmp -s -- "$bundle/$loader" "$cached" 2>/dev/null; then
            fresh=$(mktemp "$cache/new.XXXXXX" 2>/dev/null) || continue
            if ! cp -- "$bundle/$loader" "$fresh" 2>/dev/null || ! chmod 700 "$fresh" || ! mv -f -- "$fresh" "$cached"; then
                rm -f -- "$fresh"
                continue
            fi
        fi
        # --verify maps the player as starting it would, which a noexec mount refuses; the
        # shell answers 126 for a loader that this folder cannot run.
        "$cached" --verify "$player" >/dev/null 2>&1
        case $? in
        0) exec "$cached" --inhibit-cache "$player" "$@" ;;
        126 | 127) continue ;;
        esac
        break
    done
fi

copy=
player_pid=
remove_copy() {
    if [ -n "$copy" ]; then
        rm -rf -- "$copy"
        copy=
    fi
}
# Set before anything is copied, so that a signal during the copy leaves nothing behind;
# once the player runs, the signal is passed on and the copy goes when the player has gone.
on_signal() {
    if [ -n "$player_pid" ]; then
        kill -TERM "$player_pid" 2>/dev/null
        return
    fi
    remove_copy
    exit "$1"
}
trap 'on_signal 129' HUP
trap 'on_signal 130' INT
trap 'on_signal 143' TERM

# A process that has ended but whose parent has not yet collected it (a killed launcher's
# player, until the system reaps it) still answers kill -0.
is_alive() {
    kill -0 "$1" 2>/dev/null || return 1
    stat=
    read -r stat <"/proc/$1/stat" 2>/dev/null || return 0
    state=${stat##*) }
    [ "${state%% *}" != Z ]
}

# Each copy names the processes that use it in its file .in-use. A copy of this user's whose
# processes have all gone was left by a launcher that was killed: it is removed. Nothing else
# is touched: not another user's folder, not a link, not a folder of another name.
sweep_stale() {
    for old in "$1"/autorun-menu.??????; do
        if [ -L "$old" ] || [ ! -d "$old" ] || [ ! -O "$old" ] || [ -L "$old/.in-use" ] || [ ! -f "$old/.in-use" ]; then
            continue
        fi
        first='' second='' known='' alive=''
        read -r first second <"$old/.in-use" 2>/dev/null
        for pid in $first $second; do
            case $pid in
            *[!0-9]*) continue ;;
            esac
            known=1
            if is_alive "$pid"; then
                alive=1
            fi
        done
        if [ -n "$known" ] && [ -z "$alive" ]; then
            rm -rf -- "$old"
        fi
    done
}

# Copies the loader, which must run from a folder that can run programs, and asks it whether
# it can map the player where it lies: 0 yes, 1 no (the medium cannot map code, or with
# AUTORUN_ASSUME_NOEXEC=1), 2 the folder cannot run it or take it. A failure keeps the first
# line of the reason only, for the one message below.
copy_loader() {
    copied_loader=$copy/${loader##*/}
    if ! failure=$(cp -- "$bundle/$loader" "$copied_loader" 2>&1) || ! chmod 700 "$copied_loader"; then
        reason=${failure:-"$base cannot take a copy"}
        reason=${reason%%"$newline"*}
        return 2
    fi
    # --verify maps the player as starting it would, which a noexec mount refuses; the shell
    # answers 126 for a loader that this folder cannot run.
    "$copied_loader" --verify "$player" >/dev/null 2>&1
    case $? in
    0) [ "${AUTORUN_ASSUME_NOEXEC:-}" = 1 ] && return 1 || return 0 ;;
    126 | 127)
        reason="$base cannot run programs"
        return 2
        ;;
    esac
    return 1
}

# Copies the bundle but the soundfont, which is only read and stays on the medium.
copy_bundle() {
    for item in "$bundle"/* "$bundle"/.[!.]*; do
        if [ ! -e "$item" ] && [ ! -L "$item" ]; then
            continue
        fi
        if [ "$item" = "$bundle/soundfont" ] || [ "$item" = "$bundle/probe" ]; then
            continue
        fi
        if ! failure=$(cp -R -- "$item" "$copy/" 2>&1); then
            reason=${failure%%"$newline"*}
            return 1
        fi
    done
}

# /tmp itself is noexec on some systems, and a folder may be full: take the first that works.
reason=
start=
copied_loader=
for base in "${TMPDIR:-/tmp}" "${XDG_RUNTIME_DIR:-}" "${HOME:-}/.cache"; do
    if ! usable_base "$base"; then
        continue
    fi
    sweep_stale "$base"
    copy=$(mktemp -d "$base/autorun-menu.XXXXXX" 2>/dev/null) || {
        copy=
        continue
    }
    # mktemp -d makes the folder its owner's alone.
    echo "$$" >"$copy/.in-use"
    copy_loader
    case $? in
    0)
        start=$player
        break
        ;;
    1)
        if copy_bundle; then
            start=$copy/autorun-player
            break
        fi
        ;;
    esac
    remove_copy
done
if [ -z "$copy" ]; then
    echo "autorun: this medium cannot run programs and no temporary folder can take a copy${reason:+ ($reason)}" >&2
    exit 1
fi
TMPDIR=$base
export TMPDIR

"$copied_loader" --inhibit-cache "$start" "$@" &
player_pid=$!
echo "$$ $player_pid" >"$copy/.in-use"
wait "$player_pid"
status=$?
# A signal ends the wait early; wait again until the player is gone.
while kill -0 "$player_pid" 2>/dev/null; do
    wait "$player_pid"
    status=$?
done
remove_copy
exit "$status"
)SCRIPT";

// Must be spelled exactly as in the script's "loader=" line, the one place where it occurs. It
// stands there without quotes because shellQuoted brings its own; quotes around it in the template
// would end up beside those and undo the quoting.
constexpr std::string_view LoaderMark = "@LOADER@";

// A word that sh takes as it stands, whatever bytes it holds.
std::string shellQuoted(std::string_view text)
{
    // Starting with the opening quote means that an empty text still gives '' in the script, which
    // sh reads as one empty word and not as nothing.
    std::string quoted = "'";
    // Between single quotes sh takes dollar signs, backslashes, blanks and newlines literally;
    // only the single quote itself ends the word. It is therefore written as four characters that
    // close the quoting, add an escaped quote and open the quoting again: it's becomes 'it'\''s'.
    // Both arms build a std::string so that the conditional has one type.
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    // Closes the quote opened above; without it sh would read the following script lines as part
    // of the word.
    return quoted + "'";
}

}

// Returns the complete script as a new string, so the template stays unchanged and calls for
// different loaders do not affect each other. The path has to be relative to the bundle folder,
// because the script puts "$bundle/" in front of it for its link check, for the start and for
// copying.
std::string mediaLauncherScript(std::string_view loader)
{
    // The template is a view of constant text, so the replacement needs a copy of its own.
    std::string script(LauncherScript);
    // With lib/ld-linux-x86-64.so.2 the line becomes loader='lib/ld-linux-x86-64.so.2'. Only the
    // first occurrence is replaced and the inserted text is not searched again. If the mark were
    // ever dropped from the template, find would return npos and replace would throw
    // std::out_of_range, so no script without a loader path would be returned.
    script.replace(script.find(LoaderMark), LoaderMark.size(), shellQuoted(loader));
    return script;
}

// The view refers to a string literal, which lives as long as the program, so callers may keep it.
std::string_view mediaProbeScript()
{
    // can_run first tests the execute bit and then runs this with its output discarded, so the
    // exit status is the whole answer: 0 when the system starts it, another value when the mount
    // refuses. It must do nothing else, since it runs at each start that is not told to assume
    // noexec. copy_bundle leaves it out, as the copied loader's --verify does the testing there.
    return "#!/bin/sh\nexit 0\n";
}

std::string_view mediaQtConf()
{
    // Both paths are relative, so the text holds no mount point and stays the same for every
    // medium. Plugins is taken under Prefix. When the script copies the bundle, qt.conf and the
    // plugins folder are copied side by side, which keeps their relation.
    return "[Paths]\nPrefix=.\nPlugins=plugins\n";
}

}
