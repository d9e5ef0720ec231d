#!/usr/bin/env bash
# The installed copy, used from outside only.
# 1. Installed into a temporary prefix: an outside program built with pkg-config and
#    run through a symbolic link to the library folder, one built with find_package,
#    the Python package, pip in a fresh virtual environment offline, and Pictavo.
#    Vantor was registered by the install step in the prefix's registry; the user's
#    registry is empty.
# 2. The Debian packages, made from a release build (the test's own build when it is
#    not sanitized, else one made beside it): lintian finds no error or warning; as
#    root they are installed, used by a plain user with no setting at all, and purged,
#    which leaves nothing behind. Pictavo's album is served by its installed Preview.
#   install_test.sh <build dir> <source dir> <python3> <version> <sanitized: 1 or 0>
# RUN_PRELOAD: what the programs run with in front (the sanitizer's run time).
set -euo pipefail
build=$1 source=$2 python=$3 version=$4 sanitized=$5
work=$(mktemp -d)
packages=(pictavo python3-vantor libvantor-dev vantor libvantorrt1 libvantorsys1)
installed=""
cleanup() {
  [ -z "$installed" ] || dpkg --purge "${packages[@]}" >/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$*"; exit 1; }
check_movie() {
  [ "$(head -c 3 "$1")" = FWS ] || fail "no movie in $1"
}
same() {
  [ "$1" = "$2" ] || fail "$3: '$1', not '$2'"
}
# The album's page beside it names its player, copied from the installed one.
check_page() {
  local album=$1 player=$2 folder
  folder=$(dirname "$album")
  grep -q 'src="pictavo-player/ruffle.js"' "${album%.swf}.html" || fail "no page beside $album"
  for file in "$player"/*; do
    cmp -s "$file" "$folder/pictavo-player/$(basename "$file")" || fail "the player's $(basename "$file") was not copied"
  done
}
fetch() {
  python3 -c 'import sys, urllib.request; sys.stdout.buffer.write(urllib.request.urlopen(sys.argv[1]).read())' "$1"
}

versions='import importlib.metadata, vantor; print(importlib.metadata.version("vantor"), vantor.__version__)'

# 1. A prefix.
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
pc_dir=$(dirname "$(find "$prefix" -name vantor.pc)")
libdir=$(realpath "$(PKG_CONFIG_PATH=$pc_dir pkg-config --variable=libdir vantor)")
grep -q "\"$libdir/vantor/libvantor.so\"" "$prefix/var/lib/vantor/registry.reg"

(
export VANTOR_REGISTRY=$work/user.reg VANTOR_SYSTEM_REGISTRY=
unset VANTOR_RUNTIME
run() { env ${RUN_PRELOAD:+LD_PRELOAD=$RUN_PRELOAD} "$@"; }

# pkg-config: the sample movie program, built against the installed headers, finds
# the run time through a link to the library folder; the registry is still the
# installation's.
export PKG_CONFIG_PATH=$pc_dir
same "$(pkg-config --modversion vantor)" "$version" "pkg-config's version"
g++ -std=c++20 -DSAMPLE_PICTURE="\"$source/tests/fixtures/quadrants.jpg\"" "$source/examples/sample_movie.cpp" \
  $(pkg-config --cflags --libs vantor) -o "$work/sample_movie"
ln -s "$libdir" "$work/linked-lib"
LD_LIBRARY_PATH=$work/linked-lib run "$work/sample_movie" "$work/pkg-config.swf" >/dev/null
check_movie "$work/pkg-config.swf"

# find_package: the imported target carries the include folder and the library.
grep -q "PACKAGE_VERSION \"$version\"" "$libdir/cmake/Vantor/VantorConfigVersion.cmake" ||
  fail "the CMake package's version is not $version"
cmake -S "$source/tests/install/find_package" -B "$work/caller" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/caller" >/dev/null
run "$work/caller/caller" "$work/find_package.swf"
check_movie "$work/find_package.swf"

# Python: the installed package finds the run time beside itself.
site=$(dirname "$(find "$prefix" -type d -name vantor -path '*packages*')")
export PYTHONDONTWRITEBYTECODE=1
PYTHONPATH=$site run "$python" "$source/python/examples/sample_movie.py" \
  "$work/python.swf" "$source/tests/fixtures/quadrants.jpg" >/dev/null
check_movie "$work/python.swf"
cmp -s "$work/python.swf" "$work/pkg-config.swf" || fail "the Python sample differs from the C++ one"
same "$(PYTHONPATH=$site run "$python" -c "$versions")" "$version $version" "the Python package's versions"

# pip installs the package into a fresh virtual environment offline, from a copy of its
# source folder.
cp -r "$source/python" "$work/package"
"$python" -m venv "$work/venv"
PIP_NO_INDEX=1 "$work/venv/bin/pip" install --quiet "$work/package"
same "$(run "$work/venv/bin/python" -c "$versions")" "$version $version" "the pip package's versions"
VANTOR_RUNTIME=$libdir/libvantorrt.so.1 run "$work/venv/bin/python" \
  "$source/python/examples/album.py" "$work/album.swf" "$source/tests/fixtures/quadrants.jpg" >/dev/null
check_movie "$work/album.swf"

# Pictavo, when it is built: its program makes an album with its installed arrows;
# its desktop entry and icon are where desktops look.
if [ -e "$prefix/bin/pictavo" ]; then
  for file in share/applications/pictavo.desktop share/icons/hicolor/scalable/apps/pictavo.svg; do
    [ -e "$prefix/$file" ] || fail "Pictavo's $file is not installed"
  done
  same "$(run "$prefix/bin/pictavo" --version)" "pictavo $version" "Pictavo's version"
  run "$prefix/bin/pictavo" --style arrow -o "$work/pictavo.swf" "$source/tests/fixtures/quadrants.jpg" \
    "$source/tests/fixtures/quadrants.jpg" >/dev/null
  check_movie "$work/pictavo.swf"
  for file in ruffle.js LICENSE_MIT LICENSE_APACHE; do
    [ -e "$prefix/share/pictavo/player/$file" ] || fail "the player's $file is not installed"
  done
  if ls "$prefix"/share/pictavo/player | grep -q '\.map$'; then fail "the player's source maps are installed"; fi
  check_page "$work/pictavo.swf" "$prefix/share/pictavo/player"
  # The window and preview programs find their libraries from their own folder.
  for program in window preview; do
    path="$prefix/libexec/pictavo/pictavo-$program"
    [ -x "$path" ] || fail "Pictavo's $program program is not installed"
    if ldd "$path" | grep -q "not found"; then fail "Pictavo's $program program misses a library: $(ldd "$path" | grep "not found")"; fi
  done
fi
)

# 2. The Debian packages.
release=$build
if [ "$sanitized" = 1 ]; then
  # A sanitized build's packages would depend on the sanitizers' libraries.
  release=$build/release-for-packages
  launcher=$(sed -n 's/^CMAKE_CXX_COMPILER_LAUNCHER:[A-Z]*=//p' "$build/CMakeCache.txt")
  cmake -S "$source" -B "$release" -DCMAKE_BUILD_TYPE=Release -DVANTOR_TESTS=OFF -DVANTOR_BENCHMARKS=OFF \
    ${launcher:+-DCMAKE_CXX_COMPILER_LAUNCHER=$launcher} >/dev/null
  cmake --build "$release" -j"$(nproc)" >/dev/null
fi
(cd "$release" && cpack -G DEB -B "$work/deb" >/dev/null)
debs=("$work"/deb/*.deb)
for package in "${packages[@]}"; do
  deb=$(ls "$work"/deb/"${package}"_*.deb) || fail "no package $package"
  same "$(dpkg-deb -f "$deb" Version)" "$version" "the version of $package"
done
dpkg-deb -f "$work"/deb/libvantorsys1_*.deb Depends | grep -q libfontconfig1 || fail "libvantorsys1 does not depend on libfontconfig1"
dpkg-deb -f "$work"/deb/pictavo_*.deb Depends | grep -q "vantor (= $version)" || fail "pictavo does not depend on vantor"
if dpkg-deb -f "$work"/deb/python3-vantor_*.deb Depends | grep -q -i qt; then fail "python3-vantor pulls in Qt"; fi
if grep -q registry <<<"$(dpkg-deb -c "$work"/deb/vantor_*.deb)"; then fail "the vantor package ships a registry"; fi
# Listed once: grep -q ending a pipe early would kill dpkg-deb, which pipefail reports.
pictavo_files=$(dpkg-deb -c "$work"/deb/pictavo_*.deb)
for file in ruffle.js LICENSE_MIT LICENSE_APACHE; do
  grep -q "/usr/share/pictavo/player/$file$" <<<"$pictavo_files" || fail "pictavo does not carry the player's $file"
done
lintian --fail-on error,warning "${debs[@]}"

if [ "$(id -u)" != 0 ]; then
  echo "installed copy works; the Debian packages were not installed (that needs root)"
  exit 0
fi
for package in "${packages[@]}"; do
  if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q installed; then
    fail "$package is installed on this machine: the test installs and purges its own"
  fi
done
installed=yes
dpkg -i "${debs[@]}" >/dev/null
grep -q "@=\"/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/vantor/libvantor.so\"" /var/lib/vantor/registry.reg

# A plain user with no setting at all, in a folder of its own.
user=$work/user
mkdir -p "$user/home"
cp -r "$source/examples/sample_movie.cpp" "$source/tests/install/find_package" "$source/python/examples/sample_movie.py" \
  "$source/tests/fixtures/quadrants.jpg" "$user/"
chmod 755 "$work"
chown -R nobody "$user"
as_user() { (cd "$user" && runuser -u nobody -- env -i PATH=/usr/bin:/bin HOME="$user/home" "$@"); }
as_user sh -c 'g++ -std=c++20 -DSAMPLE_PICTURE="\"quadrants.jpg\"" sample_movie.cpp $(pkg-config --cflags --libs vantor) -o sample_movie'
as_user ./sample_movie pkg-config.swf >/dev/null
check_movie "$user/pkg-config.swf"
as_user sh -c 'cmake -S find_package -B caller >/dev/null && cmake --build caller >/dev/null && caller/caller find_package.swf'
check_movie "$user/find_package.swf"
as_user python3 -B sample_movie.py python.swf quadrants.jpg >/dev/null
cmp -s "$user/python.swf" "$user/pkg-config.swf" || fail "the installed Python sample differs from the C++ one"
same "$(as_user python3 -B -c "$versions")" "$version $version" "the installed Python package's versions"
same "$(as_user pictavo --version)" "pictavo $version" "the installed Pictavo's version"
as_user pictavo --style arrow -o pictavo.swf quadrants.jpg quadrants.jpg >/dev/null
check_movie "$user/pictavo.swf"
check_page "$user/pictavo.swf" /usr/share/pictavo/player
# The installed Preview serves the page and the player (no browser here: it says so
# and serves on), until SIGTERM.
(cd "$user" && exec runuser -u nobody -- env -i PATH=/usr/bin:/bin HOME="$user/home" pictavo --preview pictavo.swf) \
  >"$work/preview.out" 2>"$work/preview.err" &
runner=$!
address=""
for _ in $(seq 100); do
  address=$(grep -o 'http://127\.0\.0\.1:[0-9]*/[^ ]*' "$work/preview.out" || true)
  [ -n "$address" ] && break
  sleep 0.1
done
[ -n "$address" ] || fail "the installed Preview printed no address: $(cat "$work/preview.err")"
fetch "$address" | grep -q 'src="pictavo-player/ruffle.js"' || fail "the installed Preview does not serve the page"
fetch "${address%/*}/pictavo-player/ruffle.js" | cmp -s - /usr/share/pictavo/player/ruffle.js ||
  fail "the installed Preview does not serve the player"
kill -TERM "$(ps -o pid= --ppid "$runner")"
wait "$runner" || fail "the installed Preview did not end cleanly on SIGTERM"
dpkg --verify "${packages[@]}" || fail "the installed packages changed"

# Purging leaves nothing of the packages behind.
files=$(for deb in "${debs[@]}"; do dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./\(.*[^/]\)$|/\1|p'; done)
installed=""
dpkg --purge "${packages[@]}" >/dev/null
[ ! -e /var/lib/vantor ] || fail "purging left /var/lib/vantor behind"
for file in $files; do
  [ ! -e "$file" ] && [ ! -L "$file" ] || fail "purging left $file behind"
done
echo "installed copy works"
