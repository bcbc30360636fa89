# Sourced by the whole-program figures' scripts: configures $build with the benchmarks, as
# `scripts/linvex.sh bench` does, and builds the program (both executables) and linvex_bench,
# niced, so that a figure is taken of what the sources say now.
build_for_bench() {
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLINVEX_BUILD_BENCH=ON \
        ${LINVEX_CMAKE_ARGS:-} >/dev/null
  nice -n 15 cmake --build "$build" -j 3 --target linvex linvex_bench >/dev/null
}
