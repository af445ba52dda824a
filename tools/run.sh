#!/usr/bin/env bash
# Builds the program in a Release tree when needed and runs it headless on
# the sample project in data/ for a bounded number of frames
# (KALDER_FRAMES, empty for no limit; unless set, the first run's play
# script's last step and 100 frames more, 1600 without a script;
# KALDER_RELEASE_DIR names another tree; KALDER_JOBS the parallel jobs,
# default every core).
# A bounded run saves the game after its last frame (the save "run") and a
# second run loads that save and plays 400 frames, each run with its play
# script (data/play/), both in a player's data folder of the tree's own
# (run-user, made anew each time); with
# KALDER_SAVE or KALDER_LOAD set, or without a limit, the program runs once.
# Each frame advances the engine's clock by 16 ms (KALDER_FIXED_STEP_MS,
# empty for the wall clock): a headless frame takes well under a
# millisecond, and the game shows its world only once the loading screen has
# stood for two seconds of that clock, so a wall-clock run of 600 frames
# would end before anything is drawn.
# The two runs end with a picture of the last frame: KALDER_SCREENSHOT, or
# last-frame.png in the tree's folder, beside which the program writes the
# camera that drew it (<file.png>.camera); kalder_shotcheck then checks the
# picture with that camera against the scene the loaded run's player faces
# at its end (the sky above the horizon, the well "Sample_Stone" where its
# box projects, the grass below); a picture that fails ends the script with
# exit code 4. Only a fixed step after the sample story is checked: on the
# wall clock the loaded run's frames may end before its loading screen has
# gone.
# The Direct3D stand-in draws every frame in software, on up to eight
# raster threads (KALDER_RASTER_THREADS): with the sun's shadow mask and
# the bloom a frame costs about 65 ms in a Release tree on four free cores
# (the whole story, every frame drawn: 68 ms a frame on a loaded machine,
# 2027-01-02), so the two runs take several minutes. KALDER_RASTER=0 draws
# only the frames a picture is taken of (the last one, the frame before
# each scripted save) and records the others, every draw call issued as
# before: the same pictures in a fraction of the time.
# The game starts at once ("-nomenu"), not at the HUD's main menu.
# Further arguments reach the program's command line.
set -euo pipefail
export KALDER_FIXED_STEP_MS=${KALDER_FIXED_STEP_MS-16}
[ -n "$KALDER_FIXED_STEP_MS" ] || unset KALDER_FIXED_STEP_MS
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
build=${KALDER_RELEASE_DIR:-$root/build/release}
jobs=${KALDER_JOBS:-$(nproc)}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALDER_TESTS=OFF -DKALDER_BENCH=OFF
fi
# The script library too: a tree that places it (a plain one) puts it into
# data/scripts, where the program finds it.
cmake --build "$build" -j"$jobs" --target Kalder Script_Saga kalder_shotcheck
cd "$root/data"
# A tree that does not place its library there (the sanitizer trees: their
# library would not load into a plain program) runs in a run folder of its
# own: the sample project's mount list, its root made absolute, and the
# tree's library in its "scripts".
if ! grep -q '^KALDER_PLACE_SCRIPTS:BOOL=ON$' "$build/CMakeCache.txt"; then
  mkdir -p "$build/run/scripts"
  sed "s|^RootPath=.*|RootPath=$root|" mountlist.ini >"$build/run/mountlist.ini"
  cp -f "$build/bin/libScript_Saga.so" "$build/bin/libscript.so" "$build/run/scripts/"
  cd "$build/run"
fi
# The sample story: the first run plays data/play/village.play to its end
# (the walk to the elder, his talk, the courier's letter, the scholar's
# errand and lesson, the fight in the arena, the shed opened with the
# elder's key and the quick save there; its expectations end the run with
# exit code 3 when the game does not come to them) and saves there; the
# second loads that save and checks that the quests, the infos, the
# inventory, the player's place and the clock came back
# (data/play/village_loaded.play, 400 frames).
# KALDER_PLAY names another script for the first run (empty: none), and a
# walk (KALDER_WALK) plays no story either: its timing is the story's own.
# The second run checks the story only after a first run that played it.
story=$root/data/play/village.play
[ -z "${KALDER_WALK:-}" ] || story=
play=${KALDER_PLAY-$story}
loaded=
[ "$play" != "$root/data/play/village.play" ] || loaded=$root/data/play/village_loaded.play
# A run with a play script ends 100 frames after its last step (the
# highest frame of its steps), so a story that grows is played whole; one
# without ends after 1600 frames (as does one whose script cannot be read:
# the program names what is wrong with it and exits 2).
frames_after()
{
  local last
  [ -n "$1" ] && [ -r "$1" ] || {
    echo 1600
    return 0
  }
  last=$(awk '$1 ~ /^[0-9]+$/ && $1 + 0 > n { n = $1 + 0 } END { print n + 0 }' "$1")
  echo $((last + 100))
}
if [ -n "${KALDER_SAVE:-}" ] || [ -n "${KALDER_LOAD:-}" ]; then
  frames=${KALDER_FRAMES-$(frames_after "${KALDER_PLAY:-}")}
  KALDER_FRAMES=$frames exec "$build/bin/kalder" -nomenu "$@"
fi
frames=${KALDER_FRAMES-$(frames_after "$play")}
[ -n "$frames" ] || KALDER_FRAMES= exec "$build/bin/kalder" -nomenu "$@"
# The two runs play as one player of their own: the player's data folder
# (the saves, the achievements' progress) is the tree's "run-user", made
# anew each time, so a run repeated starts as the first did (the story
# expects the counters of a player who never played before).
export XDG_DATA_HOME=$build/run-user
rm -rf "$XDG_DATA_HOME"
mkdir -p "$XDG_DATA_HOME"
# The play scripts' pictures of named steps (shot) go to KALDER_SHOTS, the
# tree's "shots" folder unless set.
export KALDER_SHOTS=${KALDER_SHOTS:-$build/shots}
mkdir -p "$KALDER_SHOTS"
KALDER_PLAY=$play KALDER_FRAMES=$frames KALDER_SAVE=run "$build/bin/kalder" -nomenu "$@"
shot=${KALDER_SCREENSHOT:-$build/last-frame.png}
rm -f "$shot" "$shot.camera"
KALDER_SCREENSHOT=$shot KALDER_PLAY=$loaded KALDER_FRAMES=400 KALDER_LOAD=run "$build/bin/kalder" -nomenu "$@"
[ -n "${KALDER_FIXED_STEP_MS:-}" ] || exit 0
# The loaded run's player, in the shed at the story's end, turns to the
# well (data/play/village_loaded.play); the well's box of 100 units stands
# at (0, 0, 1500). Another story (KALDER_PLAY, KALDER_WALK) leaves the player
# facing elsewhere: its picture is not checked.
[ -n "$loaded" ] || exit 0
"$build/bin/kalder_shotcheck" "$shot" --camera "$shot.camera" -50 0 1450 50 100 1550 || exit 4
