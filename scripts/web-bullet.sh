#!/usr/bin/env bash
# Builds Bullet for the browser from Debian's source package, once: the result is kept in
# ${XDG_CACHE_HOME:-$HOME/.cache}/skythrow/bullet-web-<version> and later runs reuse it. Prints the
# install prefix on stdout. The source comes through a private apt sources list (a deb-src entry
# for the machine's own suite), so the machine's apt configuration is never touched.
# Only the three libraries the game links are built: LinearMath, BulletCollision, BulletDynamics.
#   scripts/web-bullet.sh           build it unless it is there; print the prefix
#   scripts/web-bullet.sh --where   only print where it is (or would be)
set -euo pipefail

version=$(dpkg-query -W -f='${Version}' libbullet-dev 2>/dev/null || true)
if [ -z "$version" ]; then
    echo "web-bullet: libbullet-dev is not installed (scripts/deps.sh installs it)" >&2
    exit 1
fi
cache=${XDG_CACHE_HOME:-$HOME/.cache}/skythrow
prefix=$cache/bullet-web-${version//[^A-Za-z0-9.+-]/_}
if [ "${1:-}" = --where ] || [ -f "$prefix/done" ]; then
    echo "$prefix"
    exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
mkdir -p "$work/lists/partial"
echo "deb-src http://deb.debian.org/debian $suite main" >"$work/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
          -o "Dir::State::Lists=$work/lists" -o Debug::NoLocking=1)
echo "web-bullet: fetching the source of bullet $version" >&2
if ! { apt-get "${apt_opts[@]}" update -qq && \
       (cd "$work" && apt-get "${apt_opts[@]}" source --download-only -qq "bullet=$version"); } >"$work/log" 2>&1; then
    cat "$work/log" >&2
    echo "web-bullet: could not fetch Debian's bullet source package (see above)" >&2
    exit 1
fi
(cd "$work" && dpkg-source -x --no-check ./bullet_*.dsc src >/dev/null)

echo "web-bullet: building it for the browser (a few minutes, once)" >&2
jobs=${SKY_JOBS:-3}
emcmake cmake -S "$work/src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DINSTALL_LIBS=ON \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
for target in LinearMath BulletCollision BulletDynamics; do
    cmake --build "$work/build" --target "$target" -j "$jobs" >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
done
mkdir -p "$prefix/lib" "$prefix/include"
find "$work/build" -name 'libLinearMath.a' -o -name 'libBulletCollision.a' -o -name 'libBulletDynamics.a' |
    xargs -I{} cp {} "$prefix/lib/"
(cd "$work/src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/" \;)
touch "$prefix/done"
echo "$prefix"
