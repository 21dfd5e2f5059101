# scripts/setup.sh: sourced by ./run, ./test, bench/run and fuzz/monkey. Installs what is
# missing on Debian 12 and configures the build folders. The last line of PACKAGES serves the
# install test (scripts/install-test): the MIME database, the validators of the desktop entry
# and of the AppStream metadata, and gio, which tells the MIME type of a file.
PACKAGES="build-essential cmake ninja-build qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev
  libdeflate-dev libassimp-dev lib3mf-dev admesh libgl1-mesa-dri
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core clang xvfb
  shared-mime-info desktop-file-utils appstream libglib2.0-bin"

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

# The project's options of a build folder unless its caller says otherwise: the program and the
# tests, no benchmarks (bench/run builds those in its own folder), no sanitizers.
PROJECT_OPTIONS=(-DTRESSALOR_APP=ON -DTRESSALOR_TESTS=ON -DTRESSALOR_BENCH=OFF
  -DTRESSALOR_SANITIZE=OFF -DTRESSALOR_TSAN=OFF)

# configure_build <folder> [-D options...]: configures the folder once, with the caller's options
# after the defaults (the last value of a name wins, as with cmake). A folder configured before
# with other project options (TRESSALOR_*), by an older script for instance, gets them set again,
# so that each folder builds what its script expects; other settings of an existing folder stay.
configure_build() {
    local dir="$1"; shift
    local options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "${PROJECT_OPTIONS[@]}" "$@")
    local generator=()
    command -v ninja >/dev/null && generator=(-G Ninja)
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S "$ROOT" -B "$dir" "${generator[@]}" "${options[@]}" || return 1
        return 0
    fi
    local -A want=()
    local option name stale=()
    for option in "${options[@]}"; do
        case "$option" in
            -DTRESSALOR_*=*)
                name=${option#-D}
                name=${name%%=*}
                want[${name%%:*}]=${option#*=} ;;
        esac
    done
    for name in "${!want[@]}"; do
        grep -qx "$name:[A-Z]*=${want[$name]}" "$dir/CMakeCache.txt" ||
            stale+=("-D$name=${want[$name]}")
    done
    if [ ${#stale[@]} -gt 0 ]; then
        echo "Reconfiguration de $dir : ${stale[*]}"
        cmake -S "$ROOT" -B "$dir" "${stale[@]}" >/dev/null || return 1
    fi
}

# The sanitized build of the tests: the same sources with AddressSanitizer and
# UndefinedBehaviorSanitizer, without the Qt program and the benchmarks. Built with clang when
# there is one: it compiles the sanitized tests in half the time, and the fuzz targets
# (libFuzzer) are built there too, on the same core.
configure_sanitized_build() {
    local compiler=()
    command -v clang++ >/dev/null && compiler=(-DCMAKE_CXX_COMPILER=clang++ -DTRESSALOR_FUZZ=ON)
    configure_build "$1" "${compiler[@]}" -DTRESSALOR_SANITIZE=ON -DTRESSALOR_APP=OFF \
        -DTRESSALOR_BENCH=OFF
}

# The ThreadSanitizer build of the threaded code's tests (tressalor_tsan_tests): clang, without
# the Qt program and the benchmarks.
configure_tsan_build() {
    configure_build "$1" -DCMAKE_CXX_COMPILER=clang++ -DTRESSALOR_TSAN=ON -DTRESSALOR_APP=OFF \
        -DTRESSALOR_BENCH=OFF
}
