#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses the installed copy only: an
# outside program built with pkg-config, one built with find_package, and the Python
# example. Vantor was registered by the install step in the installation's registry;
# the user's registry is empty.
#   install_test.sh <build dir> <source dir> <python3>
# RUN_PRELOAD: what the programs run with in front (the sanitizer's run time).
set -euo pipefail
build=$1 source=$2 python=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
registry=$(find "$prefix" -path '*/vantor/registry.reg')
grep -q "\"$prefix/.*libvantor.so\"" "$registry"

export VANTOR_REGISTRY=$work/user.reg VANTOR_SYSTEM_REGISTRY=
unset VANTOR_RUNTIME
run() { env ${RUN_PRELOAD:+LD_PRELOAD=$RUN_PRELOAD} "$@"; }
check_movie() {
  [ "$(head -c 3 "$1")" = FWS ] || { echo "no movie in $1"; exit 1; }
}

# pkg-config: the sample movie program, built against the installed headers.
pc_dir=$(dirname "$(find "$prefix" -name vantor.pc)")
flags=$(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs vantor)
g++ -std=c++20 -DSAMPLE_PICTURE="\"$source/tests/fixtures/quadrants.jpg\"" "$source/examples/sample_movie.cpp" \
  $flags -o "$work/sample_movie"
libdir=$(PKG_CONFIG_PATH=$pc_dir pkg-config --variable=libdir vantor)
LD_LIBRARY_PATH=$libdir run "$work/sample_movie" "$work/pkg-config.swf" >/dev/null
check_movie "$work/pkg-config.swf"

# find_package: the imported target carries the include folder and the library.
cmake -S "$source/tests/install/find_package" -B "$work/caller" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/caller" >/dev/null
run "$work/caller/caller" "$work/find_package.swf"
check_movie "$work/find_package.swf"

# Python: the installed package finds the run time beside itself.
site=$(dirname "$(find "$prefix" -type d -name vantor -path '*packages*')")
PYTHONPATH=$site PYTHONDONTWRITEBYTECODE=1 run "$python" "$source/python/examples/sample_movie.py" \
  "$work/python.swf" "$source/tests/fixtures/quadrants.jpg" >/dev/null
check_movie "$work/python.swf"
cmp -s "$work/python.swf" "$work/pkg-config.swf" || { echo "the Python sample differs from the C++ one"; exit 1; }

# pip installs the package from a copy of its source folder (a build leaves files
# behind), offline.
cp -r "$source/python" "$work/package"
PIP_NO_INDEX=1 "$python" -m pip install --quiet --no-build-isolation --target "$work/pip" "$work/package" 2>/dev/null
PYTHONPATH=$work/pip VANTOR_RUNTIME=$libdir/libvantorrt.so PYTHONDONTWRITEBYTECODE=1 run "$python" \
  "$source/python/examples/album.py" "$work/album.swf" "$source/tests/fixtures/quadrants.jpg" >/dev/null
check_movie "$work/album.swf"

# Pictavo, when it is built: its program makes an album with its installed arrows;
# its desktop entry and icon are where desktops look.
if [ -e "$prefix/bin/pictavo" ]; then
  for file in share/applications/pictavo.desktop share/icons/hicolor/scalable/apps/pictavo.svg; do
    [ -e "$prefix/$file" ] || { echo "Pictavo's $file is not installed"; exit 1; }
  done
  run "$prefix/bin/pictavo" --style arrow -o "$work/pictavo.swf" "$source/tests/fixtures/quadrants.jpg" \
    "$source/tests/fixtures/quadrants.jpg" >/dev/null
  check_movie "$work/pictavo.swf"
fi

# The Debian package: dependencies declared, and Vantor registered under its final path.
(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null)
deb=$(ls "$work"/deb/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libffi8 libfreetype6 libfontconfig1 python3; do
  [[ $depends == *"$needed"* ]] || { echo "the package does not depend on $needed: $depends"; exit 1; }
done
# grep reads to the end: quitting at the first match would kill tar with SIGPIPE.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/vantor/registry.reg | grep '@="/usr/lib/libvantor.so"' >/dev/null
echo "installed copy works"
