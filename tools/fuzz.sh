#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer in build/fuzz and fuzzes each loader for SECONDS
# (default 60), a few targets at a time, on a corpus seeded from the shipped files. The inputs that
# once broke a loader (tests/fuzz/crashes/TARGET/) are run first. A new crash is left in
# build/fuzz/crashes/TARGET/: mend the loader and keep the input in tests/fuzz/crashes/TARGET/.
#   bash tools/fuzz.sh [SECONDS] [TARGET...]      (tools/dev.sh fuzz installs clang first)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

seconds=${1:-60}
[ $# -gt 0 ] && shift
dir=build/fuzz
cores=$(nproc)
jobs=$((cores < 6 ? cores : 6))

mapfile -t lines < <(grep '^[a-z]' tests/fuzz/seeds.txt)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for line in "${lines[@]}"; do
        targets+=("${line%% *}")
    done
fi

# libpng, which decodes the images, is built here from Debian's source of the installed version with
# the same instrumentation, so that fuzzing the png target sees into it (the system's copy is opaque to
# libFuzzer and the sanitizers). Without Debian's source lists the system's copy is used.
png=$root/$dir/libpng
if [ ! -f "$png/done" ] && [ ! -f "$png/unavailable" ]; then
    mkdir -p "$png/src"
    version=$(dpkg-query -W -f='${source:Version}' libpng-dev)
    # The installed version's, or else the newest Debian has of it (a security update's source may be
    # missing from the source lists).
    if (cd "$png/src" && { apt-get source -q --only-source "libpng1.6=$version" ||
        apt-get source -q --only-source libpng1.6; } >"$png/fetch.log" 2>&1); then
        source_dir=$(find "$png/src" -maxdepth 1 -mindepth 1 -type d -name 'libpng*' | head -1)
        flags="-O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer"
        CC=clang cmake -S "$source_dir" -B "$png/build" -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_C_FLAGS="$flags" \
            -DCMAKE_INSTALL_PREFIX="$png" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
            -DCMAKE_POSITION_INDEPENDENT_CODE=ON >"$png/build.log" 2>&1
        cmake --build "$png/build" -j "$jobs" >>"$png/build.log" 2>&1
        cmake --install "$png/build" >>"$png/build.log" 2>&1
        touch "$png/done"
    else
        echo "fuzz: no source of libpng1.6 $version (see $png/fetch.log): the png target fuzzes the system's libpng"
        touch "$png/unavailable"
    fi
fi
png_option=()
[ -f "$png/done" ] && png_option=(-DEF_FUZZ_LIBPNG="$png")
if [ ! -f "$dir/build.ninja" ] ||
    { [ -f "$png/done" ] && ! grep -q "^EF_FUZZ_LIBPNG:PATH=$png\$" "$dir/CMakeCache.txt"; }; then
    CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS="-O1 -g" \
        -DEF_FUZZ=ON -DEF_BUILD_TESTS=OFF -DEF_BUILD_BENCH=OFF "${png_option[@]}" >/dev/null
fi
cmake --build "$dir" -j "$jobs" --target fuzz_targets

seeds_of() {
    local line
    for line in "${lines[@]}"; do
        if [ "${line%% *}" = "$1" ]; then
            echo "${line#* }"
        fi
    done
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$dir/logs"
failed=0
for t in "${targets[@]}"; do
    bin="$dir/tests/fuzz/fuzz_$t"
    if [ ! -x "$bin" ]; then
        echo "fuzz: no target $t" >&2
        exit 2
    fi
    mkdir -p "$dir/corpus/$t" "$dir/crashes/$t"
    # shellcheck disable=SC2046 # the globs are meant to expand
    cp $(seeds_of "$t") "$dir/corpus/$t/"
    if compgen -G "tests/fuzz/crashes/$t/*" >/dev/null; then
        if ! "$bin" tests/fuzz/crashes/"$t"/* >"$dir/logs/$t-kept.log" 2>&1; then
            echo "fuzz: $t: a kept crash input fails again (see $dir/logs/$t-kept.log)"
            failed=1
        fi
    fi
done
[ $failed -eq 0 ] || exit 1

run() {
    local t=$1
    "$dir/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$dir/crashes/$t/" "$dir/corpus/$t" >"$dir/logs/$t.log" 2>&1
}

declare -A pids
for t in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || true
    done
    run "$t" &
    pids[$t]=$!
done
for t in "${targets[@]}"; do
    status=0
    wait "${pids[$t]}" || status=$?
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/logs/$t.log" | grep -o '[0-9]*$' || echo 0)
    if [ $status -eq 0 ]; then
        echo "fuzz: $t: $runs runs in ${seconds}s, no failure"
    else
        echo "fuzz: $t: FAILED after $runs runs; the input is in $dir/crashes/$t/ and the report in $dir/logs/$t.log"
        grep -m 3 -E 'ERROR|runtime error|fuzz:' "$dir/logs/$t.log" || true
        failed=1
    fi
done
exit $failed
