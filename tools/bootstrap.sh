#!/usr/bin/env bash
# Installs the Debian packages the project needs. Safe to run again: apt-get skips what is
# already there. Uses sudo when not run as root.
#
#   tools/bootstrap.sh          everything: building, running, the tests, the fuzzers,
#                               the package and its checks (tools/test.sh)
#   tools/bootstrap.sh --demo   only what building and running the program need
#                               (tools/demo.sh)
set -euo pipefail

# Building the three programs and their manual pages, and what the program needs at run
# time: Qt's platform plugins to draw its window, Qt's Chinese translations for the
# standard dialogs, a CJK font. Qt Linguist builds the program's own translations.
build_and_run=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libqt6serialport6 qt6-svg-dev
  qt6-l10n-tools qt6-translations-l10n qt6-qpa-plugins
  libgl1-mesa-dev libxkbcommon-dev
  libxlsxwriter-dev libminizip-dev
  help2man
  fonts-wqy-microhei
)
# The tests, benchmarks, fuzzers, screenshots, the package's checks and the code checks.
tests=(
  git
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev
  socat xvfb xauth xdotool imagemagick
  desktop-file-utils appstream shared-mime-info lintian file
  unzip
  locales
  python3
)

case "${1:-}" in
  "") packages=("${build_and_run[@]}" "${tests[@]}") ;;
  --demo) packages=("${build_and_run[@]}") ;;
  *)
    echo "usage: tools/bootstrap.sh [--demo]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
