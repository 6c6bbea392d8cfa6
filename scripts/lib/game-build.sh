# Sourced by the scripts that start the built game as a child process
# (hostile saves, the soak, the kill runs): offscreen drivers for it, and
# one build step.
#
#   build_game PRESET TARGET...   builds TARGETs of PRESET, then sets
#                                 $game and $savetool to its binaries

build_game() {
    local preset="$1"
    shift
    export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j"$(nproc)" --target "$@"
    game="build/$preset/app/payload-siege"
    savetool="build/$preset/tools/savetool/savetool"
}
