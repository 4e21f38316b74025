#!/usr/bin/env bash
# Installs the built tree into a temporary prefix and uses it the way players and game makers
# do: the installed game runs headless as a user who cannot write the game folder (its
# screenshots and log must land in that user's XDG folders), the example game builds against
# the installed engine package and takes a screenshot, and the Debian package's file list and
# dependencies are checked after unpacking it with dpkg -x. Desktop entry, AppStream metadata
# and package are checked with their validators when those are installed.
#
#   install_test.sh <build dir> <source dir> <C++ compiler> [sanitize]
# SKYREND_GAME_DIR and SKYREND_LAUNCHER_DIR name the folders under the prefix (as configured).
set -euo pipefail

build=$1
source=$2
compiler=$3
sanitize=${4:-}
game_dir=${SKYREND_GAME_DIR:-lib/games/skyrend}
launcher_dir=${SKYREND_LAUNCHER_DIR:-games}

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
check() {  # check <description> <command>...
    local what=$1
    shift
    "$@" || fail "$what"
}

work=$(mktemp -d "${TMPDIR:-/tmp}/vantor-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
prefix=$work/prefix
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

echo "== install into $prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
    cat "$work/install.log"
    exit 1
}
game=$prefix/$game_dir

echo "== layout"
check "the launcher leads to the game folder" \
    test "$(readlink -f "$prefix/$launcher_dir/skyrend")" = "$(readlink -f "$game/Skyrend")"
for file in Skyrend vantor.cfg Skyrend.assetproject gfx/sprites.tga gfx/skyfont.tga \
    sfx/hit.wav gfxmain.so gfxbasic.so ctlmain.so ctldemo.so sfxmain.so tunemain.so \
    tunestream.so; do
    check "game folder holds $file" test -f "$game/$file"
done
for size in 16 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/skyrend.png
    check "icon ${size}x${size}" test "$(identify -format '%m %wx%h' "$icon" 2>&1)" = \
        "PNG ${size}x${size}"
done
check "icon keeps its transparent corner" \
    test "$(convert "$prefix/share/icons/hicolor/32x32/apps/skyrend.png" -format '%[fx:p{0,0}.a]' info:)" = 0
desktop=$(ls "$prefix"/share/applications/*.desktop)
metainfo=$(ls "$prefix"/share/metainfo/*.metainfo.xml)
check "man page" gzip -t "$prefix/share/man/man6/skyrend.6.gz"
if command -v desktop-file-validate >/dev/null; then
    check "desktop-file-validate" desktop-file-validate "$desktop"
else
    echo "(desktop-file-validate not installed: skipped)"
fi
if command -v appstreamcli >/dev/null; then
    check "appstreamcli validate" appstreamcli validate --no-net --pedantic "$metainfo"
else
    echo "(appstreamcli not installed: skipped)"
fi

echo "== engine headers"
include=$prefix/include/vantor
check "public headers installed" test -f "$include/app/XFrameApp2d.h"
check "plug-in internals stay private" test ! -e "$include/plugins/common"
# Every header a public header includes must be installed too.
while IFS= read -r header; do
    dir=$(dirname "$header")
    while IFS= read -r included; do
        [ -f "$include/$included" ] || [ -f "$dir/$included" ] ||
            fail "${header#"$include"/} includes $included, which is not installed"
    done < <(sed -n 's/^[ \t]*#[ \t]*include[ \t]*"\([^"]*\)".*/\1/p' "$header")
done < <(find "$include" -name '*.h')

echo "== the installed game, as a user who cannot write its folder"
home=$work/home
mkdir -p "$home"
as_player=()
if [ "$(id -u)" -eq 0 ]; then
    # root writes anywhere: play as nobody instead.
    chown 65534:65534 "$home"
    as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
else
    chmod -R a-w "$game"
fi
player_env=(env HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
            LSAN_OPTIONS="${LSAN_OPTIONS:-}" ASAN_OPTIONS="${ASAN_OPTIONS:-}")
before=$(cd "$game" && find . | sort)
help=$("${as_player[@]}" "${player_env[@]}" "$prefix/$launcher_dir/skyrend" --help)
check "--help names the player's folder for log and screenshots" \
    grep -qF "log.txt and screenshots: $home/data/skyrend/" <<<"$help"
check "--help names the game folder" grep -qF "$game/" <<<"$help"
out=$("${as_player[@]}" "${player_env[@]}" "$prefix/$launcher_dir/skyrend" --demo --seed 5 --fixed-clock \
    --frames 40 --shot-at 40 --shot-prefix installed 2>&1) || fail "installed game run: $out"
check "screenshot reported in the player's folder" \
    grep -qF "Screenshot $home/data/skyrend/installed40.tga" <<<"$out"
check "screenshot written" convert -auto-orient "$home/data/skyrend/installed40.tga" \
    "$build/tests/install-game.png"
check "the game folder is unchanged" test "$(cd "$game" && find . | sort)" = "$before"
[ "$(id -u)" -eq 0 ] || chmod -R u+w "$game"

echo "== the example against the installed engine"
hello=$work/hello
example_flags=()
if [ -n "$sanitize" ]; then
    example_flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
if ! cmake -S "$source/examples/hello" -B "$hello" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_COMPILER="$compiler" "${example_flags[@]}" >"$work/hello-configure.log" 2>&1 ||
    ! cmake --build "$hello" -j 2 >"$work/hello-build.log" 2>&1; then
    cat "$work"/hello-*.log
    fail "the example does not build against the installed engine"
else
    check "the example compiles against installed headers only" \
        test -z "$(grep -F -- "-I$source" "$hello/CMakeFiles/hello.dir/flags.make")"
    # In the sanitizer build the example is checked for memory errors but not for leaks: its
    # leak check runs LSan's tracer over Mesa's threads, which crashed the tracer once under load,
    # and the engine's own leak checks are the other tests'.
    example_env=()
    if [ -n "$sanitize" ]; then
        example_env=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
    fi
    out=$("${example_env[@]}" "$hello/game/hello" --frames 10 2>&1) || fail "example run: $out"
    shot=$hello/game/hello.tga
    check "example screenshot" test -s "$shot"
    if [ -s "$shot" ]; then
        # Kept beside the test log for people to look at.
        shot=$build/tests/install-hello.png
        convert -auto-orient "$hello/game/hello.tga" "$shot"
        # The ship's white body at the centre, the yellow text line near the top.
        pixel=$(convert "$shot" -format '%[fx:int(255*p{319,240}.r)] %[fx:int(255*p{319,240}.g)] %[fx:int(255*p{319,240}.b)]' info:)
        read -r r g b <<<"$pixel"
        check "ship drawn at the centre (got $pixel)" test "$r" -gt 200 -a "$g" -gt 200 -a "$b" -gt 200
        yellow=$(convert "$shot" -crop 640x24+0+96 +repage -fuzz 20% -fill black +opaque yellow \
            -fill white -opaque yellow -format '%[fx:int(mean*w*h)]' info:)
        check "text line drawn ($yellow yellow pixels)" test "$yellow" -gt 50
    fi
fi

echo "== the Debian package"
(cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log"
    fail "cpack"
}
deb=$(ls "$work"/deb/skyrend_*_amd64.deb 2>/dev/null | head -1)
if [ -z "$deb" ]; then
    fail "no skyrend_<version>_amd64.deb"
else
    depends=$(dpkg-deb -f "$deb" Depends)
    for package in libsdl2-2.0-0 libsdl2-mixer-2.0-0; do
        check "depends on $package ($depends)" grep -q "$package" <<<"$depends"
    done
    root=$work/root
    dpkg -x "$deb" "$root"
    files=$(cd "$root" && find . -type f -o -type l | sort)
    for file in "usr/$launcher_dir/skyrend" "usr/$game_dir/Skyrend" "usr/$game_dir/gfxmain.so" \
        "usr/$game_dir/vantor.cfg" "usr/$game_dir/Skyrend.assetproject" \
        "usr/$game_dir/gfx/sprites.tga" "usr/$game_dir/sfx/hit.wav" \
        usr/share/icons/hicolor/48x48/apps/skyrend.png usr/share/man/man6/skyrend.6.gz \
        usr/share/doc/skyrend/copyright; do
        check "package holds $file" grep -qx "./$file" <<<"$files"
    done
    check "package holds the desktop entry and metainfo" \
        test -n "$(grep -E '^./usr/share/(applications|metainfo)/' <<<"$files")"
    check "package holds no engine files" \
        test -z "$(grep -E '^./usr/(include|lib/cmake|lib/vantor|lib/x86_64-linux-gnu)' <<<"$files")"
    check "package has no maintainer scripts" \
        test -z "$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'inst|rm')"
    check "launcher still leads to the game in the package" \
        test "$(readlink -f "$root/usr/$launcher_dir/skyrend")" = "$(readlink -f "$root/usr/$game_dir/Skyrend")"
    if command -v lintian >/dev/null && [ -z "$sanitize" ]; then
        lintian --tag-display-limit 0 "$deb" 2>/dev/null | grep -E '^[EW]:' >"$work/lintian.log" || true
        check "lintian: $(cat "$work/lintian.log")" test ! -s "$work/lintian.log"
    else
        echo "(lintian not installed or sanitizer build: skipped)"
    fi
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "All install checks passed."
