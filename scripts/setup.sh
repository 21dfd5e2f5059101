# scripts/setup.sh: sourced by ./run and ./test. Installs what is missing on Debian 12 and
# configures the build folder.
PACKAGES="build-essential cmake ninja-build qt6-base-dev qt6-translations-l10n libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core clang"

missing_packages() {
    local missing=""
    for p in $PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing="$missing $p"
    done
    echo "$missing"
}

install_missing() {
    local missing
    missing=$(missing_packages)
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" = 0 ]; then
        echo "Installation de :$missing"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -q && apt-get install -y -q $missing || return 1
    elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
        export DEBIAN_FRONTEND=noninteractive
        sudo -E apt-get update -q && sudo -E apt-get install -y -q $missing || return 1
    else
        echo "Paquets manquants :$missing" >&2
        echo "Installez-les avec : sudo apt-get install$missing" >&2
        return 1
    fi
}

configure_build() {
    local dir="$1"; shift
    local generator=()
    command -v ninja >/dev/null && generator=(-G Ninja)
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S "$ROOT" -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" || return 1
    fi
}

# The sanitized build of the tests: the same sources with AddressSanitizer and
# UndefinedBehaviorSanitizer, without the Qt program and the benchmarks. Built with clang when
# there is one (as the fuzz targets are): it compiles the sanitized tests in half the time.
configure_sanitized_build() {
    local compiler=()
    command -v clang++ >/dev/null && compiler=(-DCMAKE_CXX_COMPILER=clang++)
    configure_build "$1" "${compiler[@]}" -DTRESSALOR_SANITIZE=ON -DTRESSALOR_APP=OFF \
        -DTRESSALOR_BENCH=OFF
}
