#!/usr/bin/env bash
# Proves the Debian package: builds it with cpack from the already built tree, checks its
# control fields and file list, unpacks it with `dpkg -x` into a temporary root and starts
# the installed programs from there, in a scrubbed environment with a fresh HOME.
#
# Debian's lintian must find neither an error nor a warning in it.
#
# The desktop program never ends by itself, so it is judged from
# the outside: it is started on the offscreen platform with its port 1 mapped (in the
# fresh user's settings) to a simulated line served by the installed zt4610-boxsim. The
# start-up search only begins once the main window has been shown, so a status query in
# the simulator's log proves that the installed program loaded its libraries and its Qt
# plugins, built and showed its window and reached the serial line. It must then still be
# running a second later, and end by the SIGTERM we send, not by a crash of its own.
#
# usage: package_test.sh BUILD_DIR [CPACK]
set -euo pipefail

build=$(cd "$1" && pwd)
cpack=${2:-cpack}
work=$(mktemp -d "${TMPDIR:-/tmp}/zt4610-package.XXXXXX")
pids=()

cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The installed programs see only what a freshly logged-in user would have. Started as
# "${clean[@]}" PROGRAM, so that env execs the program and $! of a background start is
# the program itself, which the signals below must reach.
clean=(env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/run" LANG=C.UTF-8
    QT_QPA_PLATFORM=offscreen)
[ -n "${ASAN_OPTIONS:-}" ] && clean+=("ASAN_OPTIONS=$ASAN_OPTIONS")
[ -n "${UBSAN_OPTIONS:-}" ] && clean+=("UBSAN_OPTIONS=$UBSAN_OPTIONS")

# --- the package --------------------------------------------------------------------
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack could not build the package"; }
debs=("$work"/pkg/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}
echo "package: $(basename "$deb") ($(stat -c %s "$deb") bytes)"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zt4610 ] || fail "package name is '$(field Package)'"
depends=$(field Depends)
echo "Depends: $depends"
for dep in libqt6widgets6 libqt6serialport6 libqt6printsupport6 libxlsxwriter qt6-qpa-plugins \
    qt6-translations-l10n; do
    [[ "$depends" == *"$dep"* ]] || fail "Depends lacks $dep"
done
[[ "$(field Recommends)" == *fonts-wqy-microhei* ]] || fail "no CJK font is recommended"

# Debian's own judgement of the package: no error and no warning.
if command -v lintian >/dev/null; then
    lintian --tag-display-limit 0 "$deb" >"$work/lintian.out" 2>&1 || true
    grep -v '^running with root privileges' "$work/lintian.out" || true
    ! grep -q '^[EW]: ' "$work/lintian.out" || fail "lintian reports errors or warnings"
    echo "lintian: no errors, no warnings"
else
    fail "lintian is not installed (tools/bootstrap.sh installs it)"
fi

# Exactly the shipped files, all under /usr.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files"
for f in /usr/bin/zt4610 /usr/bin/zt4610-tool /usr/bin/zt4610-boxsim /usr/bin/zt4610-demo \
    /usr/share/zt4610/demo_line.sh \
    /usr/share/applications/zt4610.desktop \
    /usr/share/mime/packages/zt4610.xml /usr/share/metainfo/org.zt4610.zt4610.metainfo.xml \
    /usr/share/doc/zt4610/copyright /usr/share/doc/zt4610/changelog.Debian.gz \
    /usr/share/man/man1/zt4610.1.gz /usr/share/man/man1/zt4610-tool.1.gz \
    /usr/share/man/man1/zt4610-boxsim.1.gz /usr/share/man/man1/zt4610-demo.1.gz \
    /usr/share/icons/hicolor/scalable/apps/zt4610.svg \
    /usr/share/icons/hicolor/256x256/apps/zt4610.png \
    /usr/share/doc/zt4610/user_guide.md /usr/share/doc/zt4610/images/curve_window.png; do
    grep -qxF "$f" "$work/files" || fail "the package lacks $f"
done
stray=$(grep -v '^/usr/\|^/$' "$work/files" || true)
[ -z "$stray" ] || fail "files outside /usr: $stray"
programs=$(grep '^/usr/bin/.' "$work/files" | sort | tr '\n' ' ')
[ "$programs" = "/usr/bin/zt4610 /usr/bin/zt4610-boxsim /usr/bin/zt4610-demo /usr/bin/zt4610-tool " ] ||
    fail "unexpected programs in /usr/bin: $programs"

# --- unpacked into a temporary root -------------------------------------------------
root=$work/root
mkdir -p "$root" "$work/home" "$work/run"
chmod 700 "$work/run"
dpkg -x "$deb" "$root"
bin=$root/usr/bin

for p in zt4610 zt4610-tool zt4610-boxsim; do
    [ -x "$bin/$p" ] || fail "$p is not executable"
    missing=$(ldd "$bin/$p" | grep 'not found' || true)
    [ -z "$missing" ] || fail "$p needs libraries that are not there: $missing"
    # A path into the build tree would make the program depend on it.
    ! readelf -d "$bin/$p" | grep -q "R.*PATH.*$build" || fail "$p looks into the build tree"
done

desktop=$root/usr/share/applications/zt4610.desktop
for line in 'Type=Application' 'Name=ZT4610静态应变测量系统' 'Exec=zt4610 %f' 'Icon=zt4610' \
    'Terminal=false' 'MimeType=application/x-zt4610-test;'; do
    grep -qxF "$line" "$desktop" || fail "the desktop entry lacks '$line'"
done
grep -qx 'Categories=.*Science;.*Engineering;.*' "$desktop" ||
    fail "the desktop entry is not in Science/Engineering"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the entry"
fi
png=$root/usr/share/icons/hicolor/256x256/apps/zt4610.png
file "$png" | grep -q 'PNG image data, 256 x 256' || fail "the icon is not a 256 px PNG: $(file "$png")"

# --- the command-line tool ----------------------------------------------------------
"${clean[@]}" "$bin/zt4610-tool" --help >"$work/tool.out" 2>&1 ||
    { cat "$work/tool.out" >&2; fail "zt4610-tool --help failed"; }
grep -q '^Usage: zt4610-tool' "$work/tool.out" || fail "zt4610-tool --help printed no usage"
grep -q '^  check ' "$work/tool.out" || fail "zt4610-tool --help lists no commands"
echo "zt4610-tool --help: ok"

# --help and --version of every program, without a display.
for p in zt4610 zt4610-tool zt4610-demo; do
    env -i PATH=/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 "$bin/$p" --version >"$work/version.out" 2>&1 ||
        fail "$p --version failed: $(cat "$work/version.out")"
    grep -qx "$p $(field Version | sed 's/-[^-]*$//')" "$work/version.out" ||
        fail "$p --version says: $(head -n 1 "$work/version.out")"
    env -i PATH=/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 "$bin/$p" --help >"$work/help.out" 2>&1 ||
        fail "$p --help failed: $(cat "$work/help.out")"
done
# The changelog names the version the package has.
zcat "$root/usr/share/doc/zt4610/changelog.Debian.gz" | head -n 1 | grep -qF "($(field Version))" ||
    fail "the changelog's first entry is not version $(field Version)"
echo "--help and --version: ok"

# A test file is known by the marker in its header, whatever its name; and by its name.
mime=$work/mime
mkdir -p "$mime/packages"
cp "$root/usr/share/mime/packages/zt4610.xml" "$mime/packages/"
XDG_DATA_DIRS=$work update-mime-database "$mime" 2>"$work/mime.err" && [ ! -s "$work/mime.err" ] ||
    fail "update-mime-database refuses the MIME type: $(cat "$work/mime.err")"
grep -q 'application/x-zt4610-test:\*\.TST' "$mime/globs2" || fail "no glob *.TST for test files"
grep -q 'application/x-zt4610-test:\*\.tst' "$mime/globs2" || fail "no glob *.tst for test files"
grep -aq 'application/x-zt4610-test' "$mime/magic" || fail "no magic for test files"
echo "MIME type: ok"

if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$root/usr/share/metainfo/org.zt4610.zt4610.metainfo.xml" ||
        fail "appstreamcli refuses the metainfo"
fi

# --- the desktop program on a simulated line ----------------------------------------
log=$work/boxsim.log
"${clean[@]}" "$bin/zt4610-boxsim" --box 0 --log "$log" >"$work/boxsim.out" 2>"$work/boxsim.err" &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$work/boxsim.out" ] && break
    sleep 0.1
done
device=$(head -n 1 "$work/boxsim.out")
[ -c "$device" ] || { cat "$work/boxsim.err" >&2; fail "zt4610-boxsim served no terminal"; }

mkdir -p "$work/home/.config/zt4610"
printf '[Ports]\nCOM1=%s\n' "$device" >"$work/home/.config/zt4610/ZT4610应变测量系统.ini"

"${clean[@]}" "$bin/zt4610" >"$work/app.out" 2>&1 &
app=$!
pids+=("$app")
searched=0
for _ in $(seq 300); do
    kill -0 "$app" 2>/dev/null || break
    if grep -q 'box 0 status query.*answered' "$log" 2>/dev/null; then
        searched=1
        break
    fi
    sleep 0.1
done
if [ $searched -ne 1 ]; then
    cat "$work/app.out" >&2
    kill -0 "$app" 2>/dev/null && fail "zt4610 did not search the line within 30 s"
    wait "$app" && status=0 || status=$?
    fail "zt4610 ended by itself (status $status) before it searched the line"
fi
sleep 1
kill -0 "$app" 2>/dev/null || { cat "$work/app.out" >&2; fail "zt4610 ended after the search"; }
[ "$(readlink "/proc/$app/exe")" = "$bin/zt4610" ] || fail "process $app is not the unpacked zt4610"
kill -TERM "$app"
wait "$app" && status=0 || status=$?
[ "$status" -eq 143 ] || { cat "$work/app.out" >&2; fail "zt4610 ended with status $status"; }
[ -d "$work/home/.local/share/zt4610" ] || fail "zt4610 made no data folder in the fresh HOME"
echo "zt4610: showed its window and searched the simulated line; ended by SIGTERM"
echo "PASS"
