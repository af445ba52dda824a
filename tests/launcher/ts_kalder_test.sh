#!/usr/bin/env bash
# The program as a whole, headless on the sample project, one subject of it
# per call: CTest runs each subject as a test of its own (tests/CMakeLists.txt
# registers them), beside the others and the unit tests, each in a work,
# home and runtime folder of its own. The runs are started with "-nomenu"
# (the game at once) but for those that test the command line, which show
# the HUD's main menu and start no game: bounded runs (and the ground a
# scene trace finds below the player's start), a short run that draws
# every frame, the module list of
# -dbglvl=high, a run without audio, a run that SIGTERM ends, a second
# instance, a window size no display offers, a folder without a mount list,
# the packed data's mount list an empty command line reads first, a missing
# configuration and a frame count that is no number; headless saves (two
# runs of the same frames and step save the same bytes but for the creation
# time, also when they play past the loading screen), a load of that save,
# and the save names and steps it refuses; the script library, which a run
# folder's "scripts" gives the program; the sample story and its load, the
# play script's steps and expectations, an option set on a menu page and
# kept across a restart, an item used from the quick bar with its key, and
# the pictures the runs take; the stories of their own (data/play/<story>.play,
# the subject "playstory" with the story's name), each played twice, its
# pictures checked and, for some, its save loaded; a save made while the
# player lies in bed, loaded with him lying there. Each
# case prints what it saw on failure. The picture of a run's last frame
# (KALDER_SCREENSHOT) shows the sample world as the camera that drew it
# (written beside the picture) saw it, and the save's thumbnail shows the
# same scene. A play script's spray of the fountain adds the particles'
# draw to the last frame.
# Arguments: the subject (and, for a table dealt to shards, the shard's
# number from 1 and the shards' count), the program, the sample project's
# folder, the script library, the picture check (kalder_shotcheck), and the
# folder the story's runs leave their saves and pictures in for the subjects
# that read them (CTest's fixture "KalderStory": the subject "story" sets it
# up, "storyloaded" and "storypictures" read it). The subject "firststart"
# runs before all others (the fixture "KalderData"). KALDER_TEST_SCRIPT_REPORTS
# names the folder the runs that play a script write their script reports
# into (below).
set -u
subject=$1
shift
shard=1 shards=1
case "$subject" in
expectations | badplay)
  shard=$1 shards=$2
  shift 2
  ;;
playstory)
  play_story=$1
  shift
  ;;
esac
program=$1
data=$2
scripts=$3
shotcheck=$4
story=$5
# The HUD loads every window document of the sample's library: the summary
# counts them.
windows=$(find "$data/raw/panelkit/windows" -maxdepth 1 -name '*.xwnd' | wc -l)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_DATA_HOME=$work/home/local XDG_CONFIG_HOME=$work/home/config
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
# A sanitizer's report ends a program of the sanitizer tree with exit code
# 1, the code some cases here expect of a run that refuses its input (a
# missing save, a slider the page does not have, a picture that shows
# text), often after the run printed the reason a case looks for: every
# program the subject starts writes its reports to a file of the subject's
# instead of its error output, and any such file fails the subject, whatever
# its case saw. Programs built without the sanitizers ignore the setting.
mkdir -p "$work/sanitizer"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}log_path=$work/sanitizer/report"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}log_path=$work/sanitizer/report"
# The test trees draw a frame in software several times slower than a
# Release tree: the runs here draw only the frames a picture is taken of
# (the last one, the frame before a save), as tools/run.sh runs such a tree.
export KALDER_RASTER=${KALDER_RASTER-0}
# The scripts each run that plays a script called (KALDER_SCRIPT_REPORT):
# with KALDER_TEST_SCRIPT_REPORTS naming a folder (CTest's program tests
# share one, which the coverage test reads after them all), every such run
# of this subject writes its report there, a file of its own, in place of
# the reports this subject's last call left; the program the cases start is
# then a wrapper that names the file and runs the program in its place.
if [ -n "${KALDER_TEST_SCRIPT_REPORTS:-}" ]; then
  reports=$KALDER_TEST_SCRIPT_REPORTS
  # One tag a test: a start removes the reports its tag left before, so
  # two tests of one subject (the shards, the stories) must not share one.
  report_tag=$subject
  [ "$shards" -eq 1 ] || report_tag=$subject.${shard}of$shards
  [ "$subject" != playstory ] || report_tag=$subject.$play_story
  mkdir -p "$reports" && rm -f "$reports/$report_tag".*.report
  cat >"$work/kalder" <<EOF_WRAPPER
#!/usr/bin/env bash
if [ -n "\${KALDER_PLAY:-}" ] && [ -z "\${KALDER_SCRIPT_REPORT:-}" ]; then
  export KALDER_SCRIPT_REPORT=\$(mktemp "$reports/$report_tag.XXXXXX.report")
fi
exec "$program" "\$@"
EOF_WRAPPER
  chmod +x "$work/kalder"
  program=$work/kalder
fi
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
# in_shard <row>: whether the table's row (from 1) is this shard's; counts
# the rows dealt to it, so that a shard given none fails instead of passing.
dealt=0
in_shard()
{
  [ $((($1 - 1) % shards + 1)) -eq "$shard" ] || return 1
  dealt=$((dealt + 1))
}
# Waits (up to 60 s) until a program started in the background holds the
# single-instance lock: by then its signal handlers are in place, whatever
# the machine's load. The lock is looked up in /proc/locks, never taken: a
# probe that took it would make the program see another instance.
wait_running()
{
  local lock="$XDG_RUNTIME_DIR/TesselMutex.lock" i inode
  for i in $(seq 1200); do
    if [ -e "$lock" ]; then
      inode=$(stat -c %i "$lock")
      grep -q ":$inode " /proc/locks && return 0
    fi
    sleep 0.05
  done
  fail "the program in the background did not start within 60 s"
}
# The runs that play the game do so with the script library, whatever the
# data folder holds (a build that places the library there, or none): a run
# folder of their own with the sample project's mount list and the library
# in its "scripts".
game_folder()
{
  mkdir -p "$work/game/scripts" && cd "$work/game"
  sed "s|^RootPath=.*|RootPath=$(cd "$data/.." && pwd)|" "$data/mountlist.ini" >mountlist.ini
  cp "$scripts" "$(dirname "$scripts")/libscript.so" scripts/
}
# The thumbnail (256 x 128 A8R8G8B8, its rows after the image's "K4IMG"
# and 48 header bytes) shows the scene the camera (the file the program
# wrote beside its picture of the same frame) saw: more than one colour,
# the bottom row grass (green above red and blue; three quarters of it, as
# a character may stand there); the top row the open sky's blue (blue the
# largest channel, three quarters of it) where the horizon is in the
# view, mostly grass (three quarters) where the camera
# looks down so far that the ground fills it (between the two, near the
# picture's top edge, the top row is not checked). Answers what is wrong,
# nothing when the thumbnail shows the scene.
thumbnail_shows_scene()
{
  local save=$1 camera=$2 at top
  at=$(grep -abo K4IMG "$save" 2>/dev/null | head -1 | cut -d: -f1)
  [ -n "$at" ] || {
    echo "the save has no thumbnail"
    return 0
  }
  # sky: the horizon lies well inside the view; ground: the view's top
  # edge looks down at the ground; empty: neither.
  top=$(awk '$1 == "eye" { ey = $3; ex = $2; ez = $4 } $1 == "target" { dx = $2 - ex; dy = $3 - ey; dz = $4 - ez }
    $1 == "fov" { fov = $2 }
    END { if (!fov) exit 1; down = atan2(-dy, sqrt(dx * dx + dz * dz)) * 180 / 3.14159265;
          if (down < fov / 2 - 3) print "sky"; else if (down > fov / 2 + 3) print "ground" }' "$camera") || {
    echo "no camera of its frame"
    return 0
  }
  row() { od -An -tu1 -v -j $((at + 53 + $1 * 1024)) -N 1024 "$save" | tr -s ' ' '\n' | grep -v '^$'; }
  [ "$(od -An -tx4 -v -j $((at + 53)) -N $((256 * 128 * 4)) "$save" | tr -s ' ' '\n' | grep -v '^$' | sort -u | head -2 | wc -l)" -eq 2 ] ||
    echo "it is one colour"
  case $top in
  sky) row 0 | paste - - - - | awk '$1 > $2 && $1 > $3 { b++ } END { exit !(b >= 192) }' || echo "its top row is not the sky's blue" ;;
  ground) row 0 | paste - - - - | awk '$2 > $1 && $2 > $3 { g++ } END { exit !(g >= 192) }' || echo "its top row is not the ground's grass" ;;
  esac
  row 127 | paste - - - - | awk '$2 > $1 && $2 > $3 { g++ } END { exit !(g >= 192) }' || echo "its bottom row is not grass"
}
u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }
# The offsets at which two saves named "run" differ, but for the creation
# time; one line each.
save_differences()
{
  local time_at=$((24 + 4 + 2 + 3 + 2 + 5)) # header, info size, "run", "World"
  [ "$(stat -c %s "$1")" = "$(stat -c %s "$2")" ] || echo "the sizes differ"
  cmp -l "$1" "$2" | while read -r at _ _; do
    [ "$at" -gt "$time_at" ] && [ "$at" -le $((time_at + 8)) ] || echo "byte $at"
  done
}

# The first start on the sample project, before every other subject (CTest's
# fixture "KalderData"): it compiles the files every program on the volume
# shares (the libraries of documents, the string tables) into the project's
# compiled folder, as a player's first start does. The other subjects then
# read them as a player's later starts do; many first starts at once each
# compile them. The sky's absorption images come with the sample (its
# generator writes them): the game reads them and writes none.
subject_firststart()
{
  game_folder
  touch "$work/before"
  out=$(KALDER_FRAMES=100 KALDER_FIXED_STEP_MS=25 "$program" -nomenu 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "the first start: exit code $rc: $(grep 'kalder:' "$work/err")"
  local file
  for file in library/compiled_windows.bin library/compiled_achievements.bin library/compiled_infos.bin \
    loc/names.bin; do
    [ -s "$data/compiled/$file" ] || fail "the first start left no compiled $file"
  done
  for file in Sample_Clouds1_Absorption._ximg Sample_Clouds2_Absorption._ximg; do
    [ -s "$data/common/images/$file" ] || fail "the sample has no $file"
  done
  file=$(find "$data" -name '*_Absorption*' -newer "$work/before" | head -1)
  [ -z "$file" ] || fail "the first start wrote an absorption image: $file"
}

subject_bounded()
{
  game_folder
  out=$(KALDER_FRAMES=5 "$program" -nomenu 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "bounded run exit code $rc: $(cat "$work/err")"
  echo "$out" | grep -Eq '^kalder: 5 frames, mean frame time [0-9.]+ ms, [0-9]+ modules initialised, [0-9]+ draw calls in the last frame, world World(, player at \([^)]*\))?(, infos told [0-9]+, quests [0-9]+ succeeded, [0-9]+ running(, [0-9]+ [a-z]+)*, player items [0-9]+(, level [0-9]+, fights [0-9]+ won)?)?(, day [0-9]+ [0-9][0-9]:[0-9][0-9])?, hud '"$windows"' windows, page (Loading|Game\+Loading|Game)$' ||
    fail "bounded run summary: '$out'"
  # The sample project's start world loads.
  grep -q "does not load" "$work/err" && fail "the sample project's start world does not load: $(cat "$work/err")"
  # The user's achievement progress file is made at the first start.
  [ -s "$XDG_DATA_HOME/Kalder/achievements.bin" ] || fail "the first run made no achievement progress file"
  # The sample scene's areas are drawn every frame once the new game's load
  # has ended and the loading screen has stood for two seconds of the engine's
  # clock (nothing is drawn before). Fixed steps make that frame 84 however
  # fast the frames run and however late the machine's reads end.
  out=$(KALDER_FRAMES=200 KALDER_FIXED_STEP_MS=25 "$program" -nomenu 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "longer bounded run exit code $rc: $(cat "$work/err")"
  echo "$out" | grep -Eq ', [1-9][0-9]* draw calls in the last frame, ' || fail "bounded run drew nothing: '$out'"
}

subject_everyframe()
{
  game_folder
  # A short run that draws every frame (KALDER_RASTER=1, as the program
  # does unless told otherwise): 30 frames of 100 ms at 640 x 480, the
  # loading screen's and then the sample scene's (a drawn frame costs
  # seconds under the sanitizers, so the run is short and small): its last
  # frame is the same bytes as the same run's that drew only that frame
  # (and on two threads), and shows the scene (more than the few colours of
  # the cleared or loading frame).
  rm -f "$work/every.png" "$work/pictured.png"
  out=$(KALDER_RASTER=1 KALDER_FRAMES=30 KALDER_FIXED_STEP_MS=100 KALDER_SCREENSHOT=$work/every.png "$program" -nomenu -res=640x480 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "the run that draws every frame: exit code $rc: $(grep 'kalder:' "$work/err")"
  echo "$out" | grep -Eq '^kalder: 30 frames, .*, [1-9][0-9]* draw calls in the last frame, ' ||
    fail "the run that draws every frame: '$out'"
  out=$(KALDER_RASTER=0 KALDER_RASTER_THREADS=2 KALDER_FRAMES=30 KALDER_FIXED_STEP_MS=100 KALDER_SCREENSHOT=$work/pictured.png "$program" -nomenu -res=640x480 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "the run that draws its last frame only: exit code $rc: $(grep 'kalder:' "$work/err")"
  cmp -s "$work/every.png" "$work/pictured.png" ||
    fail "the last frame drawn after every frame differs from the same frame drawn alone"
  "$shotcheck" "$work/every.png" --region 0 0 640 480 --colours 200 >"$work/check" 2>&1 ||
    fail "the last frame of the run that draws every frame: $(cat "$work/check")"
}

subject_picture()
{
  game_folder
  # The picture of the last frame, and the save's thumbnail taken after it,
  # once the opening scene (until about frame 420 of 25 ms) has given the
  # player the game camera: it stands behind him and above, looking down at
  # the ground ahead of him, and he faces the well, whose box of 100 units
  # stands at (0, 0, 1500). The program writes the camera that drew the
  # frame beside the picture; the check computes from it where the box
  # projects and finds the stone's pixels there, the sky above the horizon
  # where the horizon is in the picture (drawn, not the black the frame is
  # cleared to, and the open sky's blue in its upper half), and the grass
  # below.
  rm -f "$work/shot.png" "$work/shot.png.camera"
  out=$(XDG_DATA_HOME=$work/shot KALDER_FRAMES=460 KALDER_FIXED_STEP_MS=25 KALDER_SCREENSHOT=$work/shot.png KALDER_SAVE=shot "$program" -nomenu 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "picture run exit code $rc: $(cat "$work/err")"
  grep -Eq '^fov [0-9.]+$' "$work/shot.png.camera" 2>/dev/null || fail "the picture run wrote no camera beside its picture"
  "$shotcheck" "$work/shot.png" --camera "$work/shot.png.camera" -50 0 1450 50 100 1550 >"$work/check" 2>&1 ||
    fail "the last frame's picture: $(cat "$work/check")"
  # Its checks fail on a picture of another scene: here the box 200 units to
  # the side, where the grass is; and a camera file without its field of
  # view is refused.
  "$shotcheck" "$work/shot.png" --camera "$work/shot.png.camera" 150 0 1450 250 100 1550 >"$work/check" 2>&1 &&
    fail "the picture check passed a box where none stands: $(cat "$work/check")"
  grep -v '^fov' "$work/shot.png.camera" >"$work/nofov.camera"
  "$shotcheck" "$work/shot.png" --camera "$work/nofov.camera" -50 0 1450 50 100 1550 >"$work/check" 2>&1
  [ $? -eq 2 ] || fail "the picture check took a camera without its field of view: $(cat "$work/check")"
  problem=$(thumbnail_shows_scene "$work/shot/Kalder/Save/shot.save" "$work/shot.png.camera")
  [ -z "$problem" ] || fail "the picture run's thumbnail: $problem"
}

subject_probe()
{
  game_folder
  # Once the world stands, the scene query of the running game: a nearest-hit
  # trace with the exact test straight down from above the player's start
  # meets the sample's ground; the summary line stays as it is.
  out=$(KALDER_FRAMES=200 KALDER_FIXED_STEP_MS=25 KALDER_PROBE_GROUND=1 "$program" -nomenu 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "probing run exit code $rc: $(cat "$work/err")"
  echo "$out" | grep -qx 'kalder: below the player: Sample_Ground' || fail "no ground below the player's start: '$out'"
  echo "$out" | grep -Eq '^kalder: 200 frames, mean frame time [0-9.]+ ms, [0-9]+ modules initialised, [0-9]+ draw calls in the last frame, world World, player at \([^)]*\)(, infos told [0-9]+, quests [0-9]+ succeeded, [0-9]+ running(, [0-9]+ [a-z]+)*, player items [0-9]+(, level [0-9]+, fights [0-9]+ won)?)?(, day [0-9]+ [0-9][0-9]:[0-9][0-9])?, hud '"$windows"' windows, page Game$' ||
    fail "probing run summary: '$out'"
  # The new game's start items reach the "Game" page's game log as loot
  # lines, printed on a line of its own after the summary.
  echo "$out" | grep -Eqx 'kalder: game log [1-9][0-9]* lines' || fail "the game page's log took no line: '$out'"
  # Each line the log still shows follows, as the player reads it: every
  # item the new game gives has its name, none stands as "N/A" before its
  # text key.
  lines=$(echo "$out" | grep '^kalder: game log line: ')
  [ -n "$lines" ] || fail "the game page's log shows no line: '$out'"
  if echo "$lines" | grep -q 'N/A'; then fail "a game log line without its name: '$lines'"; fi
  # The registry value names the save folder.
  grep -qx "SAVEGAME_DIR=$XDG_DATA_HOME/Kalder/Save/\?" "$XDG_CONFIG_HOME/Kalder/registry.ini" ||
    fail "registry value: '$(cat "$XDG_CONFIG_HOME/Kalder/registry.ini" 2>&1)'"

}

subject_modules()
{
  game_folder
  out=$(KALDER_FRAMES=2 "$program" -nomenu -dbglvl=high 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "-dbglvl=high exit code $rc: $(cat "$work/err")"
  for module in 'eCProfilerAdmin, level 20' 'eCGfxAdmin, level 20' 'eCResourceModule2, level 22' \
    'eCParticleModule, level 30' 'eCRenderSystemAdmin, level 30' 'eCGuiModule2, level 30' 'eCSceneAdmin, level 35' 'gCFocusModule2, level 40' 'gCHudModule2, level 40' 'gCMusicModule2, level 40' \
    'gCTutorialAdmin, level 40' 'gCAchievementAdmin, level 40'; do
    echo "$out" | grep -q "^kalder: module $module$" || fail "-dbglvl=high does not list $module: '$out'"
  done
  listed=$(echo "$out" | grep -c '^kalder: module ')
  echo "$out" | grep -Eq "^kalder: 2 frames, .*, $listed modules initialised, " || fail "-dbglvl=high lists $listed modules: '$out'"

}

subject_noaudio()
{
  game_folder
  # Without audio the game runs without music: 100 frames end as a run with
  # audio does, and report no fault that run does not report too.
  out=$(KALDER_FRAMES=100 KALDER_FIXED_STEP_MS=25 "$program" -nomenu 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "run with audio exit code $rc: $(cat "$work/err")"
  grep '^\[error\] Module:' "$work/err" | sort -u >"$work/faults.audio"
  out=$(KALDER_FRAMES=100 KALDER_FIXED_STEP_MS=25 "$program" -nomenu -noaudio 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "-noaudio exit code $rc: $(cat "$work/err")"
  echo "$out" | grep -Eq '^kalder: 100 frames, ' || fail "-noaudio summary: '$out'"
  grep '^\[error\] Module:' "$work/err" | sort -u >"$work/faults.noaudio"
  cmp -s "$work/faults.audio" "$work/faults.noaudio" ||
    fail "-noaudio reports other faults: $(diff "$work/faults.audio" "$work/faults.noaudio")"

}

subject_signals()
{
  game_folder
  "$program" >"$work/out" 2>"$work/err" &
  pid=$!
  wait_running
  kill -TERM $pid
  wait $pid; rc=$?
  [ $rc -eq 0 ] || fail "SIGTERM run exit code $rc: $(cat "$work/err")"
  grep -Eq '^kalder: [0-9]+ frames' "$work/out" || fail "SIGTERM run summary: '$(cat "$work/out")'"

  "$program" >"$work/out" 2>"$work/err" &
  pid=$!
  wait_running
  KALDER_FRAMES=1 "$program" >"$work/out2" 2>"$work/err2"; rc=$?
  [ $rc -eq 255 ] || fail "second instance exit code $rc (expected 255)"
  grep -q "another instance" "$work/err2" || fail "second instance reason: '$(cat "$work/err2")'"
  kill -INT $pid
  wait $pid; rc=$?
  [ $rc -eq 0 ] || fail "SIGINT run exit code $rc"

}

subject_commandline()
{
  game_folder
  # A size no display offers is bad configuration: the nearest offered mode
  # is taken with a fault report, and the program runs.
  KALDER_FRAMES=1 "$program" -nomenu -res=1000x700 >"$work/out" 2>"$work/err"; rc=$?
  [ $rc -eq 0 ] || fail "a size no display offers: exit code $rc"
  grep -q "no display offers the configured window 1000 x 700 .*taking the nearest mode 1024 x 768" "$work/err" ||
    fail "a size no display offers, report: '$(head -c 600 "$work/err")'"
  grep -q "^kalder: 1 frames" "$work/out" || fail "a size no display offers printed no summary: '$(cat "$work/out")'"

  cd "$work"
  mkdir -p nolist && cd nolist
  KALDER_FRAMES=1 "$program" >"$work/out" 2>"$work/err"; rc=$?
  [ $rc -ne 0 ] || fail "no mount list exit code 0"
  grep -q "^kalder: no mount list (mountlist_packed.ini, mountlist.ini or ini/mountlist.ini) in $work/nolist; run it in the project's data folder, as tools/run.sh does$" "$work/err" ||
    fail "no mount list reason: '$(cat "$work/err")'"
  [ ! -s "$work/out" ] || fail "no mount list printed a summary"
  KALDER_FRAMES=1 "$program" -mnt=other.ini >"$work/out" 2>"$work/err"; rc=$?
  [ $rc -ne 0 ] || fail "no mount list named other.ini exit code 0"
  grep -q "^kalder: no mount list (other.ini, mountlist.ini or ini/mountlist.ini) in $work/nolist" "$work/err" ||
    fail "no mount list named other.ini, reason: '$(cat "$work/err")'"

  # An empty command line reads the packed data's mount list before
  # mountlist.ini; a command line of its own does not.
  cd "$work"
  mkdir -p packed && cd packed
  sed "s|^RootPath=.*|RootPath=$(cd "$data/.." && pwd)|" "$data/mountlist.ini" >mountlist_packed.ini
  printf '[Root]\nRootPath=%s/nowhere\nNoWatch=true\nNoPacked=true\n' "$work" >mountlist.ini
  out=$(KALDER_FRAMES=1 "$program" 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "empty command line with mountlist_packed.ini: exit code $rc: $(cat "$work/err")"
  # Without "-nomenu" the HUD's main menu stands over the start world and no
  # game starts: no player, no game world.
  echo "$out" | grep -Eq ', world K4_Startup, .*, hud '"$windows"' windows, page Menu_Main$' ||
    fail "empty command line with mountlist_packed.ini: '$out' $(cat "$work/err")"
  echo "$out" | grep -q 'player at' && fail "the main menu started a game: '$out'"
  out=$(KALDER_FRAMES=1 "$program" -nomenu -worldfile=world 2>"$work/err"); rc=$?
  echo "$out" | grep -q ', world World' && fail "a command line of its own read mountlist_packed.ini: '$out'"

  cd "$work"
  mkdir -p empty/bin/ini && cd empty/bin
  printf '[Root]\nRootPath=..\nNoWatch=true\nNoPacked=true\n[Physical]\nini=bin/ini\n' >mountlist.ini
  KALDER_FRAMES=1 "$program" >"$work/out" 2>"$work/err"; rc=$?
  [ $rc -ne 0 ] || fail "missing ConfigDefault.xml exit code 0"
  grep -q "ConfigDefault.xml" "$work/err" || fail "missing ConfigDefault.xml reason: '$(cat "$work/err")'"
  [ ! -s "$work/out" ] || fail "missing ConfigDefault.xml printed a summary"

  cd "$data"
  KALDER_FRAMES=abc "$program" >"$work/out" 2>"$work/err"; rc=$?
  [ $rc -ne 0 ] || fail "KALDER_FRAMES=abc exit code 0"
  grep -q "KALDER_FRAMES" "$work/err" || fail "KALDER_FRAMES=abc reason: '$(cat "$work/err")'"
}

subject_saves()
{
  game_folder
  # Headless saves: two runs of the same frames and step, each in a home of its
  # own, write the same bytes but for the info block's creation time (the
  # eight bytes after the save's name and its world's name). A second in, the
  # loading page still stands in front of the game page (the HUD keeps it
  # there until the loading screen has stood its time).
  for run in 1 2; do
    mkdir -p "$work/run$run"
    out=$(XDG_DATA_HOME=$work/run$run KALDER_FRAMES=40 KALDER_FIXED_STEP_MS=25 KALDER_SAVE=run "$program" -nomenu 2>"$work/err"); rc=$?
    [ $rc -eq 0 ] || fail "save run $run exit code $rc: $(cat "$work/err")"
    echo "$out" | grep -Eq '^kalder: 40 frames, .*, world World(, player at \([^)]*\))?(, infos told [0-9]+, quests [0-9]+ succeeded, [0-9]+ running(, [0-9]+ [a-z]+)*, player items [0-9]+(, level [0-9]+, fights [0-9]+ won)?)?(, day [0-9]+ [0-9][0-9]:[0-9][0-9])?, saved run \([1-9][0-9]* bytes\), hud '"$windows"' windows, page Game\+Loading$' || fail "save run $run summary: '$out'"
    # The interaction frame and the story commands are the library's: no
    # routine that picks an interaction meets an unknown name.
    for name in ZS_Interact ZS_Interact_PreInteract ZS_Interact_Interact CanInteract_Player \
      CanInteract_Player_AlreadyUsed PreInteract_Player_Goto Interact_Player_WaitForExit OnPlayerInteract_Cancel \
      OnPlayerInteract_StandUp CanInteract_Player_Forge PreInteract_Player_Forge Interact_Player_Forge \
      CanInteract_Player_Anvil PreInteract_Player_Anvil Interact_Player_Anvil CanInteract_Player_CoolWeapon \
      PreInteract_Player_CoolWeapon Interact_Player_CoolWeapon CanInteract_Player_GrindStone \
      PreInteract_Player_GrindStone Interact_Player_GrindStone SetSkillsToLevel JumpPlayerTime \
      PreInteract_NPC Interact_NPC_SawLog; do
      ! grep -q "is not registered: $name !" "$work/err" || fail "save run $run misses the script $name"
    done
  done
  first=$work/run1/Kalder/Save/run.save
  second=$work/run2/Kalder/Save/run.save
  if [ -s "$first" ] && [ -s "$second" ]; then
    save_differences "$first" "$second" >"$work/diff"
    [ ! -s "$work/diff" ] || fail "the two saves differ outside the creation time: $(head -5 "$work/diff" | tr '\n' ' ')"
    # The world block (after the info block and the preload chunks) is there.
    at=$((28 + $(u32 "$first" 24)))
    count=$(u32 "$first" $at); at=$((at + 4))
    for _ in $(seq 1 "$count"); do at=$((at + 24 + $(u32 "$first" $((at + 20))))); done
    [ "$(u32 "$first" $at)" -gt 0 ] || fail "the save has an empty world block"
    # The weather module's save chunk (its GUID, 20 bytes with the valid
    # flag, then the size): the day time (day 1 19:57, 1.83 days) and the
    # valley climate's transition form (three floats and the two state
    # names). Its GUID also heads the module's empty preload chunk.
    weather=
    for found in $(od -An -tx1 -v "$first" | tr -d ' \n' | grep -ob '73f9e35f84a4f140aaeac769a2b544ed01' | cut -d: -f1); do
      [ $((found % 2)) -eq 0 ] || continue
      [ "$(u32 "$first" $((found / 2 + 20)))" -gt 0 ] && weather=$((found / 2 + 24))
    done
    if [ -n "$weather" ]; then
      size=$(u32 "$first" $((weather - 4)))
      [ "$size" -ge 20 ] || fail "the weather chunk holds $size bytes, not the day time and the valley's transition"
      days=$(od -An -tf4 -j "$weather" -N4 "$first" | tr -d ' ')
      awk -v d="$days" 'BEGIN { exit !(d > 1.82 && d < 1.84) }' || fail "the weather chunk's day time is $days"
    else
      fail "the save holds no weather chunk"
    fi
    # The characters live their daily routine, and the save keeps their
    # tasks: by day the villagers' routine points are their bookstands
    # (ZS_Study); the elder and the courier, who have no routine point,
    # loiter (ZS_HangAround). The player's routine names none of these
    # states, so they are the characters' own.
    tasks=$(grep -ao 'ZS_[A-Za-z_]*' "$first" | sort -u | tr '\n' ' ')
    for task in ZS_Study ZS_HangAround; do
      echo " $tasks" | grep -q " $task " || fail "the save names no character in $task: '$tasks'"
    done
    echo " $tasks" | grep -q " ZS_Smalltalk_" && fail "a smalltalk before the evening: '$tasks'"
  else
    fail "the save runs wrote no save"
  fi
  # The save loads instead of a new game and can be saved again. The
  # loaded player is in the processing range from the first frames, as a
  # new game's is, and the game page stands behind the loading page, as in
  # the save runs above.
  out=$(XDG_DATA_HOME=$work/run1 KALDER_FRAMES=5 KALDER_FIXED_STEP_MS=25 KALDER_LOAD=run KALDER_SAVE=again "$program" -nomenu 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "load run exit code $rc: $(cat "$work/err")"
  echo "$out" | grep -Eq '^kalder: 5 frames, .*, world World(, player at \([^)]*\))?(, infos told [0-9]+, quests [0-9]+ succeeded, [0-9]+ running(, [0-9]+ [a-z]+)*, player items [0-9]+(, level [0-9]+, fights [0-9]+ won)?)?(, day [0-9]+ [0-9][0-9]:[0-9][0-9])?, saved again \([1-9][0-9]* bytes\), hud '"$windows"' windows, page Game\+Loading$' || fail "load run summary: '$out'"
  # A save that is not there, a name the saves refuse and a step that is no
  # number end the program with a reason.
  out=$(XDG_DATA_HOME=$work/run1 KALDER_FRAMES=5 KALDER_LOAD=nosuchsave "$program" -nomenu 2>"$work/err"); rc=$?
  [ $rc -eq 1 ] || fail "missing save exit code $rc"
  grep -q 'the save "nosuchsave" does not load' "$work/err" || fail "missing save reason: '$(cat "$work/err")'"
  for bad in 'KALDER_SAVE=a/b' 'KALDER_LOAD=a:b' 'KALDER_FIXED_STEP_MS=abc' 'KALDER_FIXED_STEP_MS=0'; do
    env "$bad" KALDER_FRAMES=1 "$program" >"$work/out" 2>"$work/err"; rc=$?
    [ $rc -eq 2 ] || fail "$bad exit code $rc"
    grep -q "${bad%%=*}" "$work/err" || fail "$bad reason: '$(cat "$work/err")'"
  done

}

subject_walking()
{
  game_folder
  # Two runs that play past the loading screen, the player walking, end in the
  # same frame of the same world: the loading ends in the same frame however
  # long the machine takes to read the data (a loaded machine reads late), so
  # the game starts and the walk begins in the same frame, and the player ends
  # at the same place, in the summary and in the save.
  for run in 1 2; do
    mkdir -p "$work/walk$run"
    out=$(XDG_DATA_HOME=$work/walk$run KALDER_FRAMES=200 KALDER_FIXED_STEP_MS=25 KALDER_WALK=150 KALDER_SAVE=run "$program" -nomenu 2>"$work/err"); rc=$?
    [ $rc -eq 0 ] || fail "walking run $run exit code $rc: $(cat "$work/err")"
    echo "$out" | grep -Eq ', [1-9][0-9]* draw calls in the last frame, world World, player at \(0\.0/0\.0/[1-9][0-9.]*\), .*, saved run ' ||
      fail "walking run $run summary: '$out'"
    # The new game puts the player at (0/0/300).
    echo "$out" | grep -q 'player at (0\.0/0\.0/300\.0)' && fail "walking run $run: the player did not walk: '$out'"
    echo "$out" | sed 's/mean frame time [0-9.]* ms//' >"$work/walk$run/summary"
  done
  cmp -s "$work/walk1/summary" "$work/walk2/summary" ||
    fail "two walking runs end apart: '$(cat "$work/walk1/summary")' and '$(cat "$work/walk2/summary")'"
  if [ -s "$work/walk1/Kalder/Save/run.save" ] && [ -s "$work/walk2/Kalder/Save/run.save" ]; then
    save_differences "$work/walk1/Kalder/Save/run.save" "$work/walk2/Kalder/Save/run.save" >"$work/diff"
    [ ! -s "$work/diff" ] || fail "the saves of two walking runs differ: $(head -5 "$work/diff" | tr '\n' ' ')"
  else
    fail "the walking runs wrote no save"
  fi
}

subject_camera()
{
  game_folder
  # The camera follows the walking player: behind him and above, within the
  # camera type's distances (and the camera is really found there: a range it
  # cannot be in fails with where it is).
  printf '0 press Forward\n150 release Forward\n190 expect camera behind 100 800\n' >"$work/camera.play"
  out=$(XDG_DATA_HOME=$work/camera KALDER_FRAMES=200 KALDER_FIXED_STEP_MS=25 KALDER_PLAY=$work/camera.play "$program" -nomenu 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "the camera did not follow the player: $(grep 'kalder:' "$work/err")"
  printf '0 press Forward\n150 release Forward\n190 expect camera behind 0 1\n' >"$work/camera.play"
  out=$(XDG_DATA_HOME=$work/camera KALDER_FRAMES=200 KALDER_FIXED_STEP_MS=25 KALDER_PLAY=$work/camera.play "$program" -nomenu 2>"$work/err"); rc=$?
  [ $rc -eq 3 ] || fail "a camera expectation it cannot meet: exit code $rc"
  grep -Eq '^kalder: play script line 3: frame 190: expected camera behind the player, above him, 0\.0 to 1\.0 away, found \([-0-9.]+/[0-9.]+/[-0-9.]+\), [0-9.]+ away$' "$work/err" ||
    fail "a failed camera expectation's line: '$(grep 'kalder:' "$work/err")'"
}

subject_audiopage()
{
  game_folder
  # The audio options page: the master slider moved to 50 sets the master
  # group to half and keeps 127 in the options layer; a page the HUD does not
  # hold, or a slider it does not have, ends the run with exit code 1.
  printf '0 wait\n5 slide Menu_Audio 1 50\n6 expect option options:/Engine/Audio/Volume/Master 127\n' >"$work/audio.play"
  out=$(XDG_DATA_HOME=$work/audio KALDER_FRAMES=10 KALDER_FIXED_STEP_MS=25 KALDER_PLAY=$work/audio.play "$program" -nomenu 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "the master slider of the audio page: $(grep 'kalder:' "$work/err")"
  echo "$out" | grep -q 'page Game+Menu_Audio' || fail "the audio page did not open: '$out'"
  for bad in 'Menu_Nothing 1|no HUD page "Menu_Nothing"' 'Menu_Audio 9|no slider 9 on the page "Menu_Audio"'; do
    printf '0 wait\n5 slide %s 50\n' "${bad%%|*}" >"$work/audio.play"
    XDG_DATA_HOME=$work/audio KALDER_FRAMES=10 KALDER_FIXED_STEP_MS=25 KALDER_PLAY=$work/audio.play "$program" -nomenu >/dev/null 2>"$work/err"; rc=$?
    [ $rc -eq 1 ] || fail "slide ${bad%%|*}: exit code $rc"
    grep -qF "${bad#*|}" "$work/err" || fail "slide ${bad%%|*}: '$(grep 'kalder:' "$work/err")'"
  done
}

subject_shotstep()
{
  game_folder
  # A play script's picture of a frame: written as <name>.png into the
  # folder KALDER_SHOTS names, the frame as drawn (a PNG of the window's size
  # holding the world: a frame left undrawn is one colour, which compresses to
  # a few kilobytes), the one frame of the run drawn; without a folder the
  # run says so and goes on, and draws no frame for it.
  mkdir -p "$work/shots"
  printf '0 wait\n120 shot ground-1\n' >"$work/shot.play"
  out=$(XDG_DATA_HOME=$work/shot KALDER_FRAMES=125 KALDER_FIXED_STEP_MS=25 KALDER_SHOTS=$work/shots KALDER_PLAY=$work/shot.play "$program" -nomenu 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "a play script's picture: exit code $rc: $(grep 'kalder:' "$work/err")"
  [ "$(head -c 8 "$work/shots/ground-1.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "the picture ground-1.png is no PNG"
  [ "$(od -An -tu1 -j16 -N8 "$work/shots/ground-1.png" | tr -s ' ' | sed 's/^ //')" = "0 0 4 0 0 0 3 0" ] || fail "the picture ground-1.png is not 1024 x 768"
  [ "$(stat -c %s "$work/shots/ground-1.png")" -gt 40000 ] || fail "the picture ground-1.png shows an undrawn frame"
  [ "$(ls "$work/shots")" = ground-1.png ] || fail "the pictures written: $(ls "$work/shots")"
  echo "$out" | grep -Eqx 'kalder: 1 of [0-9]+ presented frames drawn in software' ||
    fail "a play script's picture drew other frames than its own: '$out'"
  # The frame of a picture that goes nowhere is not drawn.
  out=$(XDG_DATA_HOME=$work/shot KALDER_FRAMES=125 KALDER_FIXED_STEP_MS=25 KALDER_PLAY=$work/shot.play "$program" -nomenu 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "a picture without a folder: exit code $rc"
  grep -qF 'kalder: no folder for the picture "ground-1" (KALDER_SHOTS)' "$work/err" || fail "a picture without a folder: '$(grep 'kalder:' "$work/err")'"
  echo "$out" | grep -Eqx 'kalder: 0 of [0-9]+ presented frames drawn in software' ||
    fail "a picture without a folder drew its frame: '$out'"
}

subject_pages()
{
  game_folder
  # A HUD page over the world: the audio menu the play script opens draws its
  # labels where its document places them (the HUD's text colour in the
  # label "Master" at 132,144: the 800 x 600 page stands centred on the 1024 x 768 screen) on its backdrop (the rectangle differs from the
  # frame before the page opened), and no text where the document places
  # none; the frame before the page shows none there either. Without
  # "-nomenu" the main menu shows its title at 132,104 the same way.
  mkdir -p "$work/pages"
  printf '0 wait\n100 shot world\n101 page Menu_Audio\n120 shot audio\n' >"$work/page.play"
  out=$(XDG_DATA_HOME=$work/page KALDER_FRAMES=122 KALDER_FIXED_STEP_MS=25 KALDER_SHOTS=$work/pages KALDER_PLAY=$work/page.play "$program" -nomenu 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "the audio menu's picture: exit code $rc: $(grep 'kalder:' "$work/err")"
  echo "$out" | grep -q ', page Game+Menu_Audio$' || fail "the audio menu's picture: '$out'"
  "$shotcheck" "$work/pages/audio.png" --region 132 144 100 20 --ink e3aa00 20 --differs "$work/pages/world.png" >"$work/check" 2>&1 ||
    fail "the audio menu's label: $(cat "$work/check")"
  for bad in "audio.png 132 384 100 20" "world.png 132 144 100 20"; do
    read -r picture x y w h <<<"$bad"
    "$shotcheck" "$work/pages/$picture" --region "$x" "$y" "$w" "$h" --ink e3aa00 20 >"$work/check" 2>&1; rc=$?
    [ $rc -eq 1 ] || fail "text found in $bad: exit code $rc: $(cat "$work/check")"
  done
  printf '0 wait\n100 shot menu\n' >"$work/menu.play"
  out=$(XDG_DATA_HOME=$work/page KALDER_FRAMES=102 KALDER_FIXED_STEP_MS=25 KALDER_SHOTS=$work/pages KALDER_PLAY=$work/menu.play "$program" 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "the main menu's picture: exit code $rc: $(grep 'kalder:' "$work/err")"
  "$shotcheck" "$work/pages/menu.png" --region 132 104 200 20 --ink e3aa00 20 --colours 3 >"$work/check" 2>&1 ||
    fail "the main menu's title: $(cat "$work/check")"
  # The main menu's question ("MOD_ACTIONACCEPT") while it waits for the
  # answer: drawn over the menu, its caption (at 382,299), its text (at
  # 382,329) and its two buttons (at 392,424 and 532,424) in the HUD's text
  # colour; the menu alone has no text there.
  printf '5 click Menu_Main New game\n7 shot ask\n8 click MOD_ACTIONACCEPT 4\n' >"$work/ask.play"
  out=$(XDG_DATA_HOME=$work/page KALDER_FRAMES=30 KALDER_FIXED_STEP_MS=16 KALDER_SHOTS=$work/pages KALDER_PLAY=$work/ask.play "$program" 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "the main menu's question: exit code $rc: $(grep 'kalder:' "$work/err")"
  for shown in "ask.png 374 296 150 20 0" "ask.png 374 326 150 20 0" "ask.png 392 424 100 24 0" "ask.png 532 424 100 24 0" \
    "menu.png 374 296 150 20 1" "menu.png 374 326 150 20 1" "menu.png 392 424 100 24 1"; do
    read -r picture x y w h expected <<<"$shown"
    "$shotcheck" "$work/pages/$picture" --region "$x" "$y" "$w" "$h" --ink e3aa00 20 >"$work/check" 2>&1; rc=$?
    [ $rc -eq "$expected" ] || fail "the main menu's question, $picture at $x,$y: exit code $rc: $(cat "$work/check")"
  done
  # The key-capture dialog ("MOD_ACTIONKEY"), opened by a double click on a
  # key of the input page's list (the second action's first key): its
  # question, naming the key it replaces and the key that cancels, stands in
  # its box (at 382,299) in the HUD's text colour, where the page alone draws
  # no text, and nothing is written at the top left of the screen, where a
  # caption bar would stand; Escape ends it and leaves the page in front.
  printf '5 page Menu_Input
  10 shot keys
  11 activate Menu_Input 1 2 2
  13 shot key
  14 tap Escape
  ' >"$work/key.play"
  out=$(XDG_DATA_HOME=$work/page KALDER_FRAMES=30 KALDER_FIXED_STEP_MS=16 KALDER_SHOTS=$work/pages KALDER_PLAY=$work/key.play "$program" 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "the key-capture dialog: exit code $rc: $(grep 'kalder:' "$work/err")"
  echo "$out" | grep -q ', page Menu_Input$' || fail "the key-capture dialog's run: '$out'"
  for shown in "key.png 382 296 250 50 0" "keys.png 382 296 250 50 1" "key.png 0 0 250 40 1" "keys.png 0 0 250 40 1"; do
    read -r picture x y w h expected <<<"$shown"
    "$shotcheck" "$work/pages/$picture" --region "$x" "$y" "$w" "$h" --ink e3aa00 20 >"$work/check" 2>&1; rc=$?
    [ $rc -eq "$expected" ] || fail "the key-capture dialog, $picture at $x,$y: exit code $rc: $(cat "$work/check")"
  done
}

subject_fist()
{
  game_folder
  # The player strikes with his fists once the opening scene has given him
  # the keys: the weapon key puts him in his melee state, which holds his
  # fists; the primary action starts his melee attack, which is still
  # running ten frames later, has ended by frame 505 with the engine's
  # clock back at its own speed, and has carried him 30 units forward.
  printf '432 tap WeaponMode\n450 expect task PC_Hero PS_Melee\n460 press PrimaryAction\n462 release PrimaryAction\n470 expect move PC_Hero Human_Attack\n480 expect move PC_Hero Human_Attack\n505 expect move PC_Hero none\n505 expect timescale 1\n' >"$work/attack.play"
  out=$(XDG_DATA_HOME=$work/attack KALDER_FRAMES=510 KALDER_FIXED_STEP_MS=25 KALDER_PLAY=$work/attack.play "$program" -nomenu 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "the fist attack: exit code $rc: $(grep 'kalder:' "$work/err")"
  echo "$out" | grep -q 'player at (0\.0/0\.0/330\.0)' || fail "the fist attack did not carry the player forward: '$out'"
}

subject_fight()
{
  game_folder
  # A fight: a sparring partner spawned 80 units ahead of the player stands
  # there, a fighter whose combat component runs no move. The player's fist
  # hits him and its damage script makes him stumble back for half a second
  # (20 frames), his body playing the stumble's motion (the walker's nod,
  # which no motion of his played before the hit), and the stumble ends;
  # the player's attack has ended by then
  # with the clock at its own speed. A second press inside the blow's combo
  # window makes the combo switch chain the second blow. The parade key
  # held plays the parade while it is down, and it ends after the release.
  # Hurt, the partner fights back: his fight AI strikes with his fists, and
  # his blow makes the player play the overlay stumble for its 0.3 s (12
  # frames), an overlay: the player keeps his melee state. Each fist's
  # blow takes its 5 and the striker's strength of 100 from the one it
  # hits, and neither gains any back.
  while IFS='|' read -r name frames text; do
    printf "432 tap WeaponMode\n450 spawn Sample_Sparring 80\n452 expect move Sample_Sparring none\n452 expect entity Sample_Sparring present\n$text" >"$work/fight.play"
    XDG_DATA_HOME=$work/fight KALDER_FRAMES=$frames KALDER_FIXED_STEP_MS=25 KALDER_PLAY=$work/fight.play "$program" -nomenu >/dev/null 2>"$work/err"; rc=$?
    [ $rc -eq 0 ] || fail "the fight ($name): exit code $rc: $(grep 'kalder:' "$work/err")"
  done <<'EOF_CASES'
the partner stumbles and strikes back|545|460 press PrimaryAction\n462 release PrimaryAction\n470 expect move PC_Hero Human_Attack\n480 expect health Sample_Sparring 1000\n480 expect move Sample_Sparring none\n480 expect motion Sample_Sparring none\n482 expect move Sample_Sparring Human_StumbleBack\n490 expect motion Sample_Sparring Sample_Walker_Nod\n499 expect move Sample_Sparring Human_StumbleBack\n499 expect health Sample_Sparring 895\n502 expect move Sample_Sparring none\n505 expect move PC_Hero none\n505 expect timescale 1\n510 expect move Sample_Sparring Human_Attack\n526 expect move PC_Hero none\n527 expect move PC_Hero Human_StumbleOverlay\n538 expect move PC_Hero Human_StumbleOverlay\n538 expect task PC_Hero PS_Melee\n538 expect health PC_Hero 895\n540 expect move PC_Hero none\n540 expect health Sample_Sparring 895\n
the held parade key|530|460 press SecondaryAction\n465 expect move PC_Hero Human_Parade\n478 expect move PC_Hero Human_Parade\n480 release SecondaryAction\n495 expect move PC_Hero none\n495 expect timescale 1\n
the combo's second blow|530|460 press PrimaryAction\n462 release PrimaryAction\n470 expect move PC_Hero Human_Attack\n476 press PrimaryAction\n478 release PrimaryAction\n486 expect move PC_Hero Human_Attack\n490 expect move PC_Hero Human_Attack2\n
EOF_CASES
}

subject_bow()
{
  game_folder
  # The hero's bow: his ranged quick slot puts him in his bow state, which
  # takes the bow into his left hand and reloads (the reload move puts an
  # arrow on the string). The primary key held aims (the aim move); its
  # release looses the shot: the arrow flies from where he stands, frame by
  # frame by the velocity the shot gave it (above 20 m/s, braked a little by
  # the air), comes to rest a few metres on and stays there, the hero carries
  # one arrow less and reloads the next.
  printf '432 tap QuickUse2\n434 expect task PC_Hero PS_Bow\n440 expect move PC_Hero Human_Reload\n470 expect move PC_Hero none\n480 press PrimaryAction\n483 expect move PC_Hero Human_Aim\n519 expect move PC_Hero Human_Aim\n519 expect projectiles PC_Hero 0 0\n519 expect item It_Arrow 10\n520 release PrimaryAction\n523 expect move PC_Hero Human_Shoot\n535 expect projectiles PC_Hero 1 0\n536 expect flight PC_Hero 20\n537 expect flight PC_Hero 20\n545 expect move PC_Hero Human_Reload\n560 expect projectiles PC_Hero 0 1\n560 expect item It_Arrow 9\n580 expect move PC_Hero none\n640 expect projectiles PC_Hero 0 1\n640 expect task PC_Hero PS_Bow\n640 expect item It_Bow 1\n' >"$work/bow.play"
  XDG_DATA_HOME=$work/bow KALDER_FRAMES=645 KALDER_FIXED_STEP_MS=25 KALDER_PLAY=$work/bow.play "$program" -nomenu >/dev/null 2>"$work/err"; rc=$?
  [ $rc -eq 0 ] || fail "the bow shot: exit code $rc: $(grep 'kalder:' "$work/err")"
}

subject_arena()
{
  game_folder
  # The arena's fight: the console's goto takes the player to the arena's
  # marker 30 m west of the start, and the arena's skeleton spawned in front
  # of him attacks him at once (the music fades over to the fight track).
  # His sword put in his melee quick slot and drawn, he parries its first
  # blows; his first blow it parries itself, the next makes it stumble and
  # takes 120 of its 300 hit points (the sword's 20 and his strength), and a
  # power attack (the key held through the blow's power raise) takes twice
  # that and kills it: a monster dies (its rag doll), the player's side has
  # won one fight and the music fades back to the explore track. It was his
  # first monster: the achievement of the first kill is achieved and its
  # counter counts one. His sword put away, he uses the body the focus finds:
  # he takes its bone (and its gold), and the game is saved.
  printf '700 expect music Music_Menue_Explore\n700 expect fights 0\n700 console goto Sample_Arena_Start\n702 expect position -3000 0 300 5\n702 spawn Sample_Skeleton 80\n704 expect health Sample_Skeleton 300\n704 equip It_Sword\n710 tap WeaponMode\n712 press SecondaryAction\n735 expect move PC_Hero Human_Parade\n740 release SecondaryAction\n760 press PrimaryAction\n762 release PrimaryAction\n770 expect move PC_Hero Human_SwordAttack\n785 expect move Sample_Skeleton Human_Parade\n800 expect music Music_Menue_Fight\n800 press PrimaryAction\n802 release PrimaryAction\n815 expect move Sample_Skeleton Human_Stumble\n840 expect health Sample_Skeleton 180\n870 press PrimaryAction\n885 expect move PC_Hero Human_SwordAttack\n890 release PrimaryAction\n910 expect health Sample_Skeleton 180\n930 expect health Sample_Skeleton 0\n930 expect task Sample_Skeleton ZS_RagDollDead\n930 expect fights 1\n990 expect music Music_Menue_Explore\n990 expect achievement FirstKill done\n990 expect achievement PROPERTY_MONSTERS_KILLED 1\n1000 tap WeaponMode\n1060 expect task PC_Hero PS_Normal\n1060 expect focus interact Sample_Skeleton\n1061 press PrimaryAction\n1063 release PrimaryAction\n1200 expect item It_Bone 1\n1200 save run\n' >"$work/arena.play"
  # Two runs save the same bytes but for the creation time: the skeleton the
  # script spawned is saved under an identifier made from its step. They
  # play side by side (its CTest entry reserves two processors), each in a
  # runtime folder of its own.
  arena_pids=()
  for run in arena arena2; do
    mkdir -p "$work/$run-runtime"
    XDG_RUNTIME_DIR=$work/$run-runtime XDG_DATA_HOME=$work/$run KALDER_FRAMES=1205 KALDER_FIXED_STEP_MS=16 KALDER_PLAY=$work/arena.play "$program" -nomenu >/dev/null 2>"$work/$run.err" &
    arena_pids+=($!)
  done
  for run in arena arena2; do
    wait "${arena_pids[0]}"; rc=$?
    arena_pids=("${arena_pids[@]:1}")
    [ $rc -eq 0 ] || fail "the arena's fight ($run): exit code $rc: $(grep 'kalder:' "$work/$run.err")"
  done
  save_differences "$work/arena/Kalder/Save/run.save" "$work/arena2/Kalder/Save/run.save" >"$work/diff"
  [ ! -s "$work/diff" ] || fail "the arena's two saves differ outside the creation time: $(head -5 "$work/diff" | tr '\n' ' ')"
  # The save made after the fight loads with the fight won (the body is
  # saved with its record of it), the bone in the player's inventory, and the
  # achievement still achieved (the user's progress file, beside the saves).
  printf '280 expect fights 1\n280 expect task Sample_Skeleton ZS_RagDollDead\n280 expect item It_Bone 1\n280 expect achievement FirstKill done\n280 expect achievement PROPERTY_MONSTERS_KILLED 1\n' >"$work/arena_loaded.play"
  out=$(XDG_DATA_HOME=$work/arena KALDER_FRAMES=300 KALDER_FIXED_STEP_MS=16 KALDER_PLAY=$work/arena_loaded.play KALDER_LOAD=run "$program" -nomenu 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "the arena's save loaded: exit code $rc: $(grep 'kalder:' "$work/err")"
  echo "$out" | grep -q ', fights 1 won, ' || fail "the arena's save loaded: '$out'"
}

subject_pond()
{
  game_folder
  # The pond behind the start: the player walking backward into its shallow
  # water splashes (the small splash of the water: one effect more, its sound
  # playing), and its ring on the surface starts (the ring emitter is made
  # when he wades in), giving birth to rings at five a second around him;
  # walking out on the far side splashes once more.
  printf '440 press Backward\n470 expect entity Sample_WaterRing absent\n470 expect effects 2 1\n505 expect effects 3 2\n510 expect entity Sample_WaterRing present\n540 expect particles Sample_WaterRing 3\n580 expect effects 4 2\n' >"$work/pond.play"
  XDG_DATA_HOME=$work/pond KALDER_FRAMES=585 KALDER_FIXED_STEP_MS=25 KALDER_PLAY=$work/pond.play "$program" -nomenu >/dev/null 2>"$work/err"; rc=$?
  [ $rc -eq 0 ] || fail "the pond: exit code $rc: $(grep 'kalder:' "$work/err")"
}

subject_autosave()
{
  game_folder
  # The autosave zone west of the start: the player stepping left into it
  # (from frame 440, a metre every ten frames; his body's edge reaches it
  # about frame 462, at x -210) sets off its touch script, which saves the
  # game as "AutoSave" in his save folder at the end of that frame, once.
  # A run that ends before he reaches it has no such save; the save loads
  # with him where he entered, and loading it inside the zone saves nothing
  # again (the zone's counter came back with it).
  printf '440 press Left\n' >"$work/autosave.play"
  for frames in 455 500; do
    XDG_DATA_HOME=$work/autosave$frames KALDER_FRAMES=$frames KALDER_FIXED_STEP_MS=25 KALDER_PLAY=$work/autosave.play "$program" -nomenu >/dev/null 2>"$work/err"; rc=$?
    [ $rc -eq 0 ] || fail "the autosave zone, $frames frames: exit code $rc: $(grep 'kalder:' "$work/err")"
  done
  autosave=$work/autosave500/Kalder/Save/AutoSave.save
  [ ! -e "$work/autosave455/Kalder/Save/AutoSave.save" ] || fail "the autosave zone saved before the player reached it"
  if [ -s "$autosave" ]; then
    cp "$autosave" "$work/autosave.before"
    printf '5 expect position -220 0 300 30\n' >"$work/autoloaded.play"
    XDG_DATA_HOME=$work/autosave500 KALDER_FRAMES=60 KALDER_FIXED_STEP_MS=25 KALDER_PLAY=$work/autoloaded.play KALDER_LOAD=AutoSave "$program" -nomenu >/dev/null 2>"$work/err"; rc=$?
    [ $rc -eq 0 ] || fail "the autosave does not load where the player entered the zone: exit code $rc: $(grep 'kalder:' "$work/err")"
    cmp -s "$autosave" "$work/autosave.before" || fail "loading the autosave inside its zone saved again"
  else
    fail "walking into the autosave zone wrote no AutoSave.save"
  fi
}

# A save made while the player lies in bed (data/play/bedsave.play: the
# bed's dialogue open, he sleeps in the bed's state) loads with him lying
# there, his routine running on: data/play/bedsave_loaded.play finds the
# state, the lying body and the dialogue, and its choice ends the night and
# gets him up. Each run stops at its script's last step; neither pictures
# a frame but for the save's thumbnail.
subject_bedsave()
{
  game_folder
  local frames
  frames=$(awk '$1 ~ /^[0-9]+$/ && $1 + 0 > n { n = $1 + 0 } END { print n + 1 }' "$data/play/bedsave.play")
  XDG_DATA_HOME=$work/bed KALDER_FRAMES=$frames KALDER_FIXED_STEP_MS=16 KALDER_PLAY=$data/play/bedsave.play "$program" -nomenu >/dev/null 2>"$work/err"; rc=$?
  [ $rc -eq 0 ] || fail "bedsave.play exit code $rc: $(grep 'kalder:' "$work/err")"
  if [ -s "$work/bed/Kalder/Save/lying.save" ]; then
    frames=$(awk '$1 ~ /^[0-9]+$/ && $1 + 0 > n { n = $1 + 0 } END { print n + 1 }' "$data/play/bedsave_loaded.play")
    XDG_DATA_HOME=$work/bed KALDER_FRAMES=$frames KALDER_FIXED_STEP_MS=16 KALDER_PLAY=$data/play/bedsave_loaded.play KALDER_LOAD=lying "$program" -nomenu >/dev/null 2>"$work/err"; rc=$?
    [ $rc -eq 0 ] || fail "the save made in bed, loaded: exit code $rc: $(grep 'kalder:' "$work/err")"
  else
    fail "bedsave.play wrote no save"
  fi
}

subject_spray()
{
  game_folder
  # The fountain's spray is drawn in the alpha pass: a run whose play script
  # triggers its emitter draws one call more in its last frame than the same
  # run without it; a spray of an entity without an emitter ends the run with
  # exit code 1 and its reason.
  printf '150 wait\n' >"$work/still.play"
  printf '150 spray Sample_Fountain\n' >"$work/spray.play"
  still=$(XDG_DATA_HOME=$work/still KALDER_FRAMES=200 KALDER_FIXED_STEP_MS=25 KALDER_PLAY=$work/still.play "$program" -nomenu 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "the run without spray: exit code $rc: $(grep 'kalder:' "$work/err")"
  spray=$(XDG_DATA_HOME=$work/spray KALDER_FRAMES=200 KALDER_FIXED_STEP_MS=25 KALDER_PLAY=$work/spray.play "$program" -nomenu 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "the run with spray: exit code $rc: $(grep 'kalder:' "$work/err")"
  draws_still=$(echo "$still" | sed -n 's/.*, \([0-9]*\) draw calls in the last frame,.*/\1/p')
  draws_spray=$(echo "$spray" | sed -n 's/.*, \([0-9]*\) draw calls in the last frame,.*/\1/p')
  [ -n "$draws_still" ] && [ "$draws_spray" = "$((draws_still + 1))" ] ||
    fail "the spray's draw: '$still' and '$spray'"
  printf '150 spray Sample_Stone\n' >"$work/nospray.play"
  out=$(XDG_DATA_HOME=$work/nospray KALDER_FRAMES=200 KALDER_FIXED_STEP_MS=25 KALDER_PLAY=$work/nospray.play "$program" -nomenu 2>"$work/err"); rc=$?
  [ $rc -eq 1 ] || fail "a spray without an emitter: exit code $rc"
  grep -q '^kalder: play script line 1: frame 150: no particle emitter on an entity "Sample_Stone"$' "$work/err" ||
    fail "a spray without an emitter's reason: '$(grep 'kalder:' "$work/err")'"
}

subject_debugkeys()
{
  game_folder
  # The debug keys the sample's configuration binds, pressed by their
  # scripts' names: F7 switches the trees' drawing off and F6 the
  # vegetation's, so the last frame draws fewer calls than the same run
  # without the key; pressed twice, each draws again as before.
  draws_of() {
    printf '%b' "$2" >"$work/$1.play"
    out=$(XDG_DATA_HOME=$work/$1 KALDER_FRAMES=160 KALDER_FIXED_STEP_MS=16 KALDER_PLAY=$work/$1.play "$program" -nomenu 2>"$work/err"); rc=$?
    [ $rc -eq 0 ] || fail "the $1 run: exit code $rc: $(grep 'kalder:' "$work/err")"
    echo "$out" | sed -n 's/.*, \([0-9]*\) draw calls in the last frame,.*/\1/p'
  }
  still=$(draws_of still '150 wait\n')
  [ -n "$still" ] || fail "the run without keys drew no calls"
  for key in OnDebugToggleSpeedTree OnDebugToggleVegetation; do
    off=$(draws_of "$key" "150 tap $key\n")
    [ -n "$off" ] && [ "$off" -lt "$still" ] || fail "$key: $off draw calls, $still without it"
    again=$(draws_of "$key-twice" "150 tap $key\n152 tap $key\n")
    [ "$again" = "$still" ] || fail "$key pressed twice: $again draw calls, $still without it"
  done
  # A debug script the configuration binds to no key is a bad line.
  printf '150 tap OnDebugToggleStatistics\n' >"$work/unbound.play"
  XDG_DATA_HOME=$work/unbound KALDER_FRAMES=160 KALDER_PLAY=$work/unbound.play "$program" -nomenu >/dev/null 2>"$work/err"; rc=$?
  [ $rc -eq 2 ] || fail "an unbound debug script: exit code $rc"
  grep -q "^kalder: KALDER_PLAY=$work/unbound.play: line 1: the debug script \"OnDebugToggleStatistics\" is bound to no key of its own\$" "$work/err" ||
    fail "an unbound debug script's reason: '$(grep 'kalder:' "$work/err")'"
}

subject_loadlist()
{
  game_folder
  # The load page opened after a save: its save-game list shows one row, the
  # save's name, with the save's thumbnail as a 128 x 128 icon.
  printf '100 save probe\n101 expect loadlist 1 probe\n' >"$work/loadlist.play"
  out=$(XDG_DATA_HOME=$work/loadlist KALDER_FRAMES=110 KALDER_FIXED_STEP_MS=25 KALDER_PLAY=$work/loadlist.play "$program" -nomenu 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "the load page after a save: exit code $rc: $(grep 'kalder:' "$work/err")"
  echo "$out" | grep -q ', page Game+Menu_Load$' || fail "the load page after a save is not open: '$out'"
}

subject_scriptlibrary()
{
  # The script library: the program lists its run folder's "scripts" at
  # start-up, loads the library and finds every script the game calls. Without
  # the library the same run reports the scripts it misses: the player's tick
  # every frame; the game's init and start scripts only once its first
  # prefetch has ended, which a loaded machine may not reach in five frames
  # (the library's own tests show those two registered).
  mkdir -p "$work/scripted/scripts" && cd "$work/scripted"
  sed "s|^RootPath=.*|RootPath=$(cd "$data/.." && pwd)|" "$data/mountlist.ini" >mountlist.ini
  KALDER_FRAMES=5 "$program" -nomenu >"$work/out" 2>"$work/err"; rc=$?
  [ $rc -eq 0 ] || fail "run without the script library: exit code $rc: $(cat "$work/err")"
  grep -q "Script is not registered: OnPlayerTick !" "$work/err" ||
    fail "a run without the script library does not miss OnPlayerTick: '$(head -c 1500 "$work/err")'"
  # The library needs the scripting library's stand-in beside it.
  cp "$scripts" "$(dirname "$scripts")/libscript.so" scripts/
  KALDER_FRAMES=5 "$program" -nomenu >"$work/out" 2>"$work/err"; rc=$?
  [ $rc -eq 0 ] || fail "run with the script library: exit code $rc: $(cat "$work/err")"
  grep -q "^kalder: 5 frames" "$work/out" || fail "run with the script library printed no summary: '$(cat "$work/out")'"
  grep -Eq "is not registered|Could not load script module|registration record" "$work/err" &&
    fail "run with the script library: '$(grep -E "is not registered|Could not load script module|registration record" "$work/err" | head -5)'"

}

subject_story()
{
  game_folder
  # The story's runs leave their saves, pictures and output in the fixture's
  # folder, made anew, for the subjects that read them.
  rm -rf "$story"
  mkdir -p "$story"
  # The whole story, as tools/run.sh plays it: village.play to 100 frames
  # after its last step (the letter, the scholar's errand and lesson, the
  # fight in the arena, the shed opened with the elder's key and the quick
  # save there), its outcome in the summary's words (five infos told, two
  # quests solved, the player's items, his level, the fight won, the clock);
  # two runs save the same bytes but for the creation time, and their
  # pictures of the last frame and of the named steps are the same bytes.
  story_frames=$(awk '$1 ~ /^[0-9]+$/ && $1 + 0 > n { n = $1 + 0 } END { print n + 100 }' "$data/play/village.play")
  # The two runs play at the same time (each in a home and a runtime folder
  # of its own, so neither sees the other as a second instance): under the
  # sanitizers one takes minutes, and their outcome must not depend on the
  # machine's load anyway.
  story_pids=()
  for run in 1 2; do
    mkdir -p "$story/story$run" "$story/story$run-shots"
    mkdir -p "$story/story$run-runtime"
    XDG_RUNTIME_DIR=$story/story$run-runtime XDG_DATA_HOME=$story/story$run KALDER_FRAMES=$story_frames KALDER_FIXED_STEP_MS=16 KALDER_PLAY=$data/play/village.play KALDER_SAVE=run KALDER_SHOTS=$story/story$run-shots KALDER_SCREENSHOT=$story/story$run.png "$program" -nomenu >"$story/story$run.out" 2>"$story/story$run.err" &
    story_pids+=($!)
  done
  for run in 1 2; do
    wait "${story_pids[$((run - 1))]}"; rc=$?
    [ $rc -eq 0 ] || fail "village.play run $run exit code $rc: $(grep 'kalder:' "$story/story$run.err")"
    out=$(cat "$story/story$run.out")
    echo "$out" | grep -Eq "^kalder: $story_frames frames, .*, infos told 5, quests 2 succeeded, 1 running, 1 open, player items 59, level 1, fights 1 won, day 2 08:0[0-9], saved run " ||
      fail "village.play run $run summary: '$out'"
  done
  if [ -s "$story/story1/Kalder/Save/run.save" ] && [ -s "$story/story2/Kalder/Save/run.save" ]; then
    save_differences "$story/story1/Kalder/Save/run.save" "$story/story2/Kalder/Save/run.save" >"$work/diff"
    [ ! -s "$work/diff" ] || fail "the saves of two story runs differ: $(head -5 "$work/diff" | tr '\n' ' ')"
    cmp -s "$story/story1.png" "$story/story2.png" || fail "the pictures of two story runs differ"
    # So are the pictures it takes at its named steps.
    for shot in "$story/story1-shots/"*.png; do
      cmp -s "$shot" "$story/story2-shots/${shot##*/}" || fail "the story's picture ${shot##*/} differs between two runs"
    done
    [ "$(ls "$story/story1-shots")" = "$(ls "$story/story2-shots")" ] ||
      fail "the story's runs took other pictures: $(ls "$story/story1-shots" | tr '\n' ' ') and $(ls "$story/story2-shots" | tr '\n' ' ')"
    # The last frame is drawn for the save's thumbnail and the picture, whose
    # camera tells what the thumbnail shows.
    problem=$(thumbnail_shows_scene "$story/story1/Kalder/Save/run.save" "$story/story1.png.camera")
    [ -z "$problem" ] || fail "the story's thumbnail: $problem"
    # After 20:00 the villagers' routine led them from their books to their
    # smalltalk points (village.play expects their tasks); the night in bed
    # turned the clock to the next morning, and their routine took them back
    # to their books: the save keeps the day's task and no smalltalk.
    tasks=$(grep -ao 'ZS_[A-Za-z_]*' "$story/story1/Kalder/Save/run.save" | sort -u | tr '\n' ' ')
    echo " $tasks" | grep -q " ZS_Study " || fail "the story's save names no villager at his books: '$tasks'"
    echo " $tasks" | grep -q " ZS_Smalltalk" && fail "the story's save still names the evening's smalltalk: '$tasks'"
    # The elder's effect (village.play expects it started, running and ended)
    # spawned the key's template twice; a spawnee is temporary and never
    # saved, so the save names the template once, as it names every template
    # the session loaded.
    for run in 1 2; do
      for item in It_Sample_ShedKey It_Sword It_Sample_Letter; do
        count=$(grep -ao "$item" "$story/story$run/Kalder/Save/run.save" | wc -l)
        [ "$count" -eq 1 ] || fail "the story's save $run names $item $count times"
      done
    done
  else
    fail "the story runs wrote no save"
  fi
}

# play_story <story> <runs>: plays data/play/<story>.play from a new game to
# 100 frames after its last step, that many runs side by side (each in a
# home and a runtime folder of its own), each saving "run" after its last
# frame with its named steps' pictures in $work/<story><run>-shots; a run
# that fails (a failed expectation: exit code 3) is named with the line.
play_story()
{
  local name=$1 runs=$2 frames run rc pids=()
  frames=$(awk '$1 ~ /^[0-9]+$/ && $1 + 0 > n { n = $1 + 0 } END { print n + 100 }' "$data/play/$name.play")
  for run in $(seq "$runs"); do
    mkdir -p "$work/$name$run" "$work/$name$run-shots" "$work/$name$run-runtime"
    XDG_RUNTIME_DIR=$work/$name$run-runtime XDG_DATA_HOME=$work/$name$run KALDER_FRAMES=$frames KALDER_FIXED_STEP_MS=16 KALDER_PLAY=$data/play/$name.play KALDER_SAVE=run KALDER_SHOTS=$work/$name$run-shots "$program" -nomenu >"$work/$name$run.out" 2>"$work/$name$run.err" &
    pids+=($!)
  done
  for run in $(seq "$runs"); do
    wait "${pids[$((run - 1))]}"; rc=$?
    [ $rc -eq 0 ] || fail "$name.play run $run exit code $rc: $(grep 'kalder:' "$work/$name$run.err")"
  done
}

# The magic story (data/play/magic.play): the mage's lesson gives the
# player the fire ball and the frost ball and his frost magic; the frost
# ball freezes the sparring partner for its time, the fire ball burns him
# and makes him stumble. Two runs save the same bytes but for the creation
# time and take the same pictures; the picture "mage" shows the lesson's
# choices on the "Dialog" page (the HUD's text colour in the list's rows).
subject_magic()
{
  game_folder
  play_story magic 2
  if [ -s "$work/magic1/Kalder/Save/run.save" ] && [ -s "$work/magic2/Kalder/Save/run.save" ]; then
    save_differences "$work/magic1/Kalder/Save/run.save" "$work/magic2/Kalder/Save/run.save" >"$work/diff"
    [ ! -s "$work/diff" ] || fail "the saves of two magic runs differ: $(head -5 "$work/diff" | tr '\n' ' ')"
  else
    fail "the magic runs wrote no save"
  fi
  [ -n "$(ls "$work/magic1-shots")" ] && [ "$(ls "$work/magic1-shots")" = "$(ls "$work/magic2-shots")" ] ||
    fail "the magic runs took other pictures: $(ls "$work/magic1-shots" | tr '\n' ' ') and $(ls "$work/magic2-shots" | tr '\n' ' ')"
  local shot
  for shot in "$work/magic1-shots/"*.png; do
    cmp -s "$shot" "$work/magic2-shots/${shot##*/}" || fail "the magic story's picture ${shot##*/} differs between two runs"
  done
  "$shotcheck" "$work/magic1-shots/mage.png" --region 212 588 600 30 --ink e3aa00 20 >"$work/check" 2>&1 ||
    fail "the magic story's picture mage.png: $(cat "$work/check")"
}

subject_storyloaded()
{
  game_folder
  mkdir -p "$work/play"
  # The second run of tools/run.sh: the story's save loads, village_loaded.play
  # finds its end state again, and the player, turned to the well, sees it in
  # the last frame's picture.
  cp -r "$story/story1/Kalder" "$work/play/"
  rm -f "$work/loaded.png" "$work/loaded.png.camera"
  out=$(XDG_DATA_HOME=$work/play KALDER_FRAMES=400 KALDER_FIXED_STEP_MS=16 KALDER_PLAY=$data/play/village_loaded.play KALDER_LOAD=run KALDER_SCREENSHOT=$work/loaded.png "$program" -nomenu 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "village_loaded.play exit code $rc: $(grep 'kalder:' "$work/err")"
  "$shotcheck" "$work/loaded.png" --camera "$work/loaded.png.camera" -50 0 1450 50 100 1550 >"$work/check" 2>&1 ||
    fail "the loaded story's last frame: $(cat "$work/check")"
}

subject_failedexpectation()
{
  game_folder
  mkdir -p "$work/play"
  printf '# a comment\n\n100 expect quest Player_LookForSurvivers running\n' >"$work/fail.play"
  out=$(XDG_DATA_HOME=$work/play KALDER_FRAMES=300 KALDER_FIXED_STEP_MS=16 KALDER_PLAY=$work/fail.play KALDER_SAVE=failed "$program" -nomenu 2>"$work/err"); rc=$?
  [ $rc -eq 3 ] || fail "a failed expectation: exit code $rc"
  grep -q '^kalder: play script line 3: frame 100: expected quest Player_LookForSurvivers running, found open$' "$work/err" ||
    fail "a failed expectation's line: '$(grep 'kalder:' "$work/err")'"
  echo "$out" | grep -q '^kalder: 101 frames' || fail "a failed expectation did not end the run at once: '$out'"
  [ ! -e "$work/play/Kalder/Save/failed.save" ] || fail "a run whose expectation failed saved the game"
  # Asked to go on (KALDER_PLAY_GO_ON), the run plays past each failed
  # expectation, printing it with its line, and the expectations between
  # still hold; a step that fails (a choice with no dialogue open) ends it
  # at once with its own exit code, and nothing is saved.
  printf '%s\n' '100 expect quest Player_LookForSurvivers running' '150 expect quest Player_LookForSurvivers open' \
    '200 expect quest Player_LookForSurvivers success' '250 choose 1' '260 expect quest Player_LookForSurvivers won' \
    >"$work/goon.play"
  out=$(XDG_DATA_HOME=$work/play KALDER_PLAY_GO_ON=1 KALDER_FRAMES=300 KALDER_FIXED_STEP_MS=16 KALDER_PLAY=$work/goon.play KALDER_SAVE=failed "$program" -nomenu 2>"$work/err"); rc=$?
  [ $rc -eq 1 ] || fail "a run going on past its expectations, ended by a step: exit code $rc"
  [ "$(grep '^kalder: play script line' "$work/err")" = "kalder: play script line 1: frame 100: expected quest Player_LookForSurvivers running, found open
kalder: play script line 3: frame 200: expected quest Player_LookForSurvivers success, found open
kalder: play script line 4: frame 250: no open dialogue page" ] || fail "a run going on past its expectations: '$(grep 'kalder:' "$work/err")'"
  echo "$out" | grep -q '^kalder: 251 frames' || fail "a failed step did not end a run going on past its expectations: '$out'"
  [ ! -e "$work/play/Kalder/Save/failed.save" ] || fail "a run going on past its failed expectations saved the game"
}

subject_expectations()
{
  game_folder
  # A character's task: the villager studies by day, and a character the
  # world does not hold fails at its frame (the world loads after frame 0).
  # By frame 200 the brazier's ambient effect is the one effect running, the
  # lamp's crackle has been started and has ended, the lever has been thrown
  # on, and by frame 250 the lit lamp has faded to half its alpha. The sky
  # dome drew its strip of 1,534 primitives in the last frame, the sun's
  # cascade one pass for each of its four splits with the frame's shadow mask
  # handed to the materials, the clear weather holds no rain, and the frames
  # are drawn through the "Bloom" image effect. The game start has stocked the
  # trader's trade stacks with his 20 arrows; the elder's key lies in a stack
  # of his own, which no trade counts.
  # The far trees' billboard mesh is drawn in one draw of its render context.
  # The chest holds its five items in three stacks and no written view shows a
  # document; a book is used only from the open inventory page, and only by a
  # player who carries it.
  # The table is dealt to the shards row by row. The cases of one
  # expectation line change nothing in the world: a shard checks all of its
  # own in one start that goes on past each failed expectation
  # (KALDER_PLAY_GO_ON), their lines in the order of their frames, and each
  # case's failure must be printed with its line in that script and its
  # words, the start ending with 3. The cases that take a step (a page, a
  # choice, a use, the weather, a spawn) or expect after another line start
  # on their own, as does a load list's expectation (it opens its page). A
  # shard runs two starts at a time (its CTest entry reserves two
  # processors), each in a home and a runtime folder of its own (a run
  # started beside another would see a second instance); their outcomes are
  # read in the table's order.
  case_jobs=2
  cases=0
  row=0
  local shared_cases=() own_cases=() entry
  while IFS='|' read -r text reason; do
    row=$((row + 1))
    in_shard $row || continue
    if [[ "$text" =~ ^[0-9]+\ expect\  ]] && [[ "$text" != *'\n'* ]] && [[ "$text" != *' expect loadlist '* ]]; then
      shared_cases+=("$text|$reason")
    else
      own_cases+=("$text|$reason")
    fi
  done <<'EOF_CASES'
200 expect task Sample_Villager_A ZS_Study\n200 expect task Sample_Villager_A ZS_HangAround|line 2: frame 200: expected task Sample_Villager_A ZS_HangAround, found ZS_Study
200 expect task Sample_Nobody ZS_Study|line 1: frame 200: expected task Sample_Nobody ZS_Study, found no character of that name with a routine
200 expect aistate Sample_Nobody ZS_Study|line 1: frame 200: expected aistate Sample_Nobody ZS_Study, found no character of that name with a routine
200 expect effects 0 0|line 1: frame 200: expected effects 0 0, found 2 1
250 expect alpha Sample_LeverLamp 1|line 1: frame 250: expected alpha Sample_LeverLamp 1, found 0.5
200 expect alpha Sample_Nobody 1|line 1: frame 200: expected alpha Sample_Nobody 1, found no entity of that name
200 expect state Sample_Lever Off|line 1: frame 200: expected state Sample_Lever Off, found On
200 expect state Sample_Villager_A On|line 1: frame 200: expected state Sample_Villager_A On, found no entity of that name with a state graph
200 expect weather 2 1|line 1: frame 200: expected weather 2 1 at the clock's day time, found 3 1
200 expect weather 3 1 0|line 1: frame 200: expected weather 3 1 0 at the clock's day time, found 3 1 1
200 expect entity Sample_KeySparkle present|line 1: frame 200: expected entity Sample_KeySparkle present, found absent
200 expect entity Sample_Lever absent|line 1: frame 200: expected entity Sample_Lever absent, found present
200 expect particles Sample_Lever 0|line 1: frame 200: expected particles Sample_Lever holding 0 particles, found no entity of that name with particles
200 expect decals Sample_Lever 0|line 1: frame 200: expected decals Sample_Lever holding 0 decals, drawn, found no entity of that name with decals
200 expect sky 1|line 1: frame 200: expected sky dome drawing 1 primitives in the last frame, found 1534
200 expect shadows 3|line 1: frame 200: expected shadows of 3 cascade passes and 1 of 1 masks in the last frame, found 4 passes and 1 of 1 masks
200 expect rain 1|line 1: frame 200: expected rain of at least 1 live particles, found 0
200 expect imageeffect none|line 1: frame 200: expected imageeffect none, found Bloom
200 expect farbillboards 0|line 1: frame 200: expected farbillboards 0 far-tree billboard draws in the last frame, found 1 draws
200 expect imageeffect Sepia|line 1: frame 200: expected imageeffect Sepia drawing the last frame, found Bloom
200 expect projectiles Sample_Lever 1 0|line 1: frame 200: expected projectiles Sample_Lever shot 1 0, found 0 0
200 expect flight PC_Hero 0|line 1: frame 200: expected flight PC_Hero's projectile moving by its velocity of at least 0 m/s over the frame, found 0 projectiles of his in flight
200 expect trade Leto It_Arrow 19|line 1: frame 200: expected trade Leto offers It_Arrow 19, found 20
200 expect trade Sample_Elder It_Sample_ShedKey 1|line 1: frame 200: expected trade Sample_Elder offers It_Sample_ShedKey 1, found 0
200 expect trade Sample_Nobody It_Arrow 0|line 1: frame 200: expected trade Sample_Nobody offers It_Arrow 0, found no character of that name with an inventory
200 expect position 0 0 0 1 Sample_Stone|line 1: frame 200: expected position Sample_Stone (0.0/0.0/0.0) within 1.0, found (0.0/0.0/1500.0)
200 expect position 0 0 0 1 Sample_Nobody|line 1: frame 200: expected position Sample_Nobody (0.0/0.0/0.0) within 1.0, found no entity of that name in the world
200 expect frozen PC_Hero yes|line 1: frame 200: expected frozen PC_Hero yes, found not frozen
200 expect frozen Sample_Villager_A yes|line 1: frame 200: expected frozen Sample_Villager_A yes, found not frozen, without an animation
200 expect frozen Sample_Nobody no|line 1: frame 200: expected frozen Sample_Nobody no, found no entity of that name
200 expect party PC_Hero none|line 1: frame 200: expected party PC_Hero none, found PC_Hero
200 expect party Sample_Villager_A PC_Hero|line 1: frame 200: expected party Sample_Villager_A PC_Hero, found no party component
200 expect members PC_Hero 1|line 1: frame 200: expected members PC_Hero 1, found 0
200 expect smalltalk Sample_Villager_A Sample_Villager_B|line 1: frame 200: expected smalltalk Sample_Villager_A Sample_Villager_B, found Sample_Villager_A ZS_Study at none, Sample_Villager_B ZS_Study at none
200 expect smalltalk Sample_Villager_A Sample_Nobody|line 1: frame 200: expected smalltalk Sample_Villager_A Sample_Nobody, found Sample_Villager_A ZS_Study at none, Sample_Nobody: no character of that name with a routine
200 expect using PC_Hero Sample_YardBench|line 1: frame 200: expected using PC_Hero Sample_YardBench, found none
200 expect using Sample_Nobody none|line 1: frame 200: expected using Sample_Nobody none, found no entity of that name with an interaction component
5 weather Sample_Snow|line 1: no weather state "Sample_Snow"
0 spawn Sample_Sparring 80|line 1: frame 0: no player to spawn "Sample_Sparring" in front of
200 expect cheat god on|line 1: frame 200: expected cheat god on, found off
200 expect paused yes|line 1: frame 200: expected paused yes, found no
200 expect credits 0 0|line 1: frame 200: expected credits offset at least 0, 0 queued, found no credits roll shown
5 page Menu_Nowhere|line 1: no HUD page "Menu_Nowhere"
200 expect listrows Inventory 0|line 1: frame 200: expected listrows Inventory showing 0 rows in its inventory list, found the page not open
200 expect listrows Game 0|line 1: frame 200: expected listrows Game showing 0 rows in its inventory list, found no inventory list on the page
170 page Inventory\n172 expect listrows Inventory 3|line 2: frame 172: expected listrows Inventory showing 3 rows in its inventory list, found 5 rows
200 expect skill Combat_Sword 5|line 1: frame 200: expected skill Combat_Sword 5, found 1
150 spawn Sample_SkeletonCaster 2500\n200 expect skill Atrib_MP 20 Sample_SkeletonCaster|line 2: frame 200: expected skill Atrib_MP 20 of Sample_SkeletonCaster, found 40
200 expect door Sample_TrapHatch open|line 1: frame 200: expected door Sample_TrapHatch open, found closed
200 expect door Sample_Stone closed|line 1: frame 200: expected door Sample_Stone closed, found no entity of that name with a door
200 expect skill Atrib_MP 20 Sample_Nobody|line 1: frame 200: expected skill Atrib_MP 20 of Sample_Nobody, found no character of that name with skills
200 expect questlog Sample_BringTheLetter 1|line 1: frame 200: expected questlog Sample_BringTheLetter of 1 lines, found 0 lines
200 expect dialog 2|line 1: frame 200: expected dialog page open with 2 rows, found the dialogue page closed
200 choose 1|line 1: frame 200: no open dialogue page
200 expect music Music_Menue_Fight|line 1: frame 200: expected music playing Music_Menue_Fight, found Music_Menue_Explore (situation 0.00, asked 0.00)
200 expect health PC_Hero 1|line 1: frame 200: expected health PC_Hero 1, found 1000
200 expect health Sample_Nobody 1|line 1: frame 200: expected health Sample_Nobody 1, found no character of that name with skills
200 expect fights 1|line 1: frame 200: expected fights 1 won, found 0
200 expect chapter 2|line 1: frame 200: expected chapter 2, found 1
200 expect variable Sample_NoSuchVariable 0|line 1: frame 200: expected variable Sample_NoSuchVariable 0, found absent
200 expect saved AutoSave 0|line 1: frame 200: expected saved AutoSave 0 seconds played, found absent
200 expect subtitle Sample_Scholar|line 1: frame 200: expected subtitle Sample_Scholar shown on the talk page, found the talk page closed
200 equip It_Sample_Letter|line 1: frame 200: the player carries no "It_Sample_Letter" to equip
200 quickslot It_Sample_Letter 3|line 1: frame 200: the player carries no "It_Sample_Letter" to put on the quick bar
200 quickslot It_Gold 4|line 1: frame 200: the game did not put "It_Gold" on quick slot 4
200 expect equipped It_Sword yes|line 1: frame 200: expected equipped It_Sword yes, found no
200 expect held It_Sword right|line 1: frame 200: expected held It_Sword right, found no
200 expect status PC_Hero Sprinting|line 1: frame 200: expected status PC_Hero Sprinting, found none
200 expect status Sample_Nobody Frozen|line 1: frame 200: expected status Sample_Nobody Frozen, found no character of that name
200 expect tutorial quicksave|line 1: frame 200: expected tutorial quicksave running, found none of its 5 events
200 expect achievement Hidden done|line 1: frame 200: expected achievement Hidden done, found not achieved
200 expect achievement PROPERTY_WOLVES_KILLED 1|line 1: frame 200: expected achievement PROPERTY_WOLVES_KILLED 1, found 0
200 expect achievement PROPERTY_DISTANCE_WALKED 0|line 1: frame 200: expected achievement PROPERTY_DISTANCE_WALKED 0, found no such counter of whole numbers
200 expect inventory Sample_Chest 4|line 1: frame 200: expected inventory Sample_Chest holding 4 items, found 5 in 3 stacks
200 expect inventory Sample_Nobody 0|line 1: frame 200: expected inventory Sample_Nobody holding 0 items, found no entity of that name with an inventory
200 expect written It_Sample_Book|line 1: frame 200: expected written It_Sample_Book shown, found none
200 use It_Sample_Book|line 1: frame 200: the Inventory page is not open
170 page Inventory\n200 use It_Sample_Book|line 2: frame 200: the player carries no "It_Sample_Book" to use
200 expect light sky 1 1 1 0.1|line 1: frame 200: expected light sky 1.000 1.000 1.000 within 0.100, found 0.252 0.312 0.448
200 expect page Trade open|line 1: frame 200: expected page Trade open, found closed
200 expect page Game closed|line 1: frame 200: expected page Game closed, found open
200 expect page Nowhere open|line 1: frame 200: expected page Nowhere open, found no HUD page of that name
200 expect trader Leto|line 1: frame 200: expected trader trading with Leto, found nobody
200 expect lock Sample_LockedChest unlocked|line 1: frame 200: expected lock Sample_LockedChest unlocked, found locked
200 expect lock Sample_Stone locked|line 1: frame 200: expected lock Sample_Stone locked, found no entity of that name with a lock
200 expect lockpick Sample_LockedChest|line 1: frame 200: expected lockpick Sample_LockedChest shown, found none
200 expect motion PC_Hero Sample_Walker_Nod|line 1: frame 200: expected motion PC_Hero Sample_Walker_Nod, found none
200 expect motion Sample_Nobody none|line 1: frame 200: expected motion Sample_Nobody none, found no entity of that name with an animation component
200 pick Trade 1 1|line 1: frame 200: the HUD page "Trade" is not open
200 drop Trade 3 1 Trade 1|line 1: frame 200: the HUD page "Trade" is not open
EOF_CASES
  # The shared start first: it plays to the frame limit.
  local shared=$work/shared line=0
  mkdir -p "$shared/home" "$shared/runtime"
  : >"$shared/fail.play"
  : >"$shared/lines"
  if [ ${#shared_cases[@]} -gt 0 ]; then
    while IFS='|' read -r text reason; do
      line=$((line + 1))
      printf '%s\n' "$text" >>"$shared/fail.play"
      printf '%s|%s|%s\n' "$line" "$text" "$reason" >>"$shared/lines"
    done < <(printf '%s\n' "${shared_cases[@]}" | sort -s -n -k1,1)
    (
      XDG_RUNTIME_DIR=$shared/runtime XDG_DATA_HOME=$shared/home KALDER_PLAY_GO_ON=1 KALDER_FRAMES=300 KALDER_FIXED_STEP_MS=16 KALDER_PLAY=$shared/fail.play "$program" -nomenu </dev/null >"$shared/out" 2>"$shared/err"
      echo $? >"$shared/rc"
    ) &
  fi
  for entry in "${own_cases[@]}"; do
    cases=$((cases + 1))
    dir=$work/case$cases
    mkdir -p "$dir/home" "$dir/runtime"
    printf '%s\n%s\n' "${entry%%|*}" "${entry#*|}" >"$dir/case"
    printf "${entry%%|*}" >"$dir/fail.play"
    while [ "$(jobs -rp | wc -l)" -ge "$case_jobs" ]; do wait -n; done
    (
      XDG_RUNTIME_DIR=$dir/runtime XDG_DATA_HOME=$dir/home KALDER_FRAMES=300 KALDER_FIXED_STEP_MS=16 KALDER_PLAY=$dir/fail.play "$program" -nomenu </dev/null >"$dir/out" 2>"$dir/err"
      echo $? >"$dir/rc"
    ) &
  done
  wait
  if [ "$line" -gt 0 ]; then
    rc=$(cat "$shared/rc" 2>/dev/null || echo none)
    [ "$rc" = 3 ] || fail "the start of $line failed expectations: exit code $rc: $(grep 'kalder:' "$shared/err" | head -5)"
    while IFS='|' read -r at text reason; do
      # The case's own words, at its line of the shared script.
      grep -qxF "kalder: play script line $at: ${reason#line 1: }" "$shared/err" ||
        fail "a failed expectation '$text' (line $at of the shared start): '$(grep "^kalder: play script line $at:" "$shared/err")'"
    done <"$shared/lines"
    [ "$(grep -c '^kalder: play script line ' "$shared/err")" -eq "$line" ] ||
      fail "the start of $line failed expectations printed other failures: '$(grep '^kalder: play script line ' "$shared/err")'"
    grep -qxF "kalder: play script: $line failed expectations gone past" "$shared/err" ||
      fail "the start of $line failed expectations: '$(grep 'kalder: play script:' "$shared/err")'"
    grep -q '^kalder: 300 frames' "$shared/out" || fail "the start of $line failed expectations did not play on: '$(cat "$shared/out")'"
  fi
  for ((i = 1; i <= cases; i++)); do
    dir=$work/case$i
    { read -r text; read -r reason; } <"$dir/case"
    rc=$(cat "$dir/rc" 2>/dev/null || echo none)
    # A failed expectation exits with 3; a weather state the module does not
    # hold, or a spawn before the world has given the player, with 1.
    want=3
    case "$text" in *' expect '*) ;; *) want=1 ;; esac
    [ "$rc" = $want ] || fail "a failed task expectation '$text': exit code $rc"
    grep -q "^kalder: play script $reason\$" "$dir/err" || fail "a failed task expectation '$text': '$(grep 'kalder:' "$dir/err")'"
  done
}

# The one-line cases of a shard share their starts: going on
# (KALDER_PLAY_GO_ON=1), a refused script names every bad line, the lines
# of bad form before the game is created, those whose names the created
# game does not hold after. The first start takes them all, case n on line
# n, and refuses those of bad form; the next the cases it did not name, and
# so on. Each case's own words must be printed at its line, and no line
# that is no case's; every start ends with exit code 2 and plays nothing.
# A case of more lines starts alone, without going on.
subject_badplay()
{
  game_folder
  mkdir -p "$work/play"
  row=0
  local -a texts=() reasons=()
  while IFS='|' read -r text reason; do
    row=$((row + 1))
    in_shard $row || continue
    case $text in
      *'\n'*)
        printf "$text" >"$work/bad.play"
        out=$(XDG_DATA_HOME=$work/play KALDER_FRAMES=50 KALDER_PLAY=$work/bad.play "$program" -nomenu 2>"$work/err"); rc=$?
        [ $rc -eq 2 ] || fail "bad play script '$text': exit code $rc"
        grep -q "^kalder: KALDER_PLAY=$work/bad.play: $reason" "$work/err" || fail "bad play script '$text': '$(grep 'kalder:' "$work/err")'"
        [ -z "$out" ] || fail "bad play script '$text' ran: '$out'"
        ;;
      *)
        texts+=("$text")
        reasons+=("${reason#line 1: }")
        ;;
    esac
  done <<'EOF_CASES'
1 press Forward\n2 jump|line 2: unknown action "jump"
1 console|line 1: console takes the words of a console line
1 page|line 1: page takes the name of a HUD page
1 expect cheat god maybe|line 1: expect cheat takes god or invisible and on or off
1 expect paused maybe|line 1: expect paused takes yes or no: the session and its clock stand still
1 expect frozen Sample_Villager_A maybe|line 1: expect frozen takes an entity and yes or no
1 expect frozen Sample_Villager_A|line 1: expect frozen takes an entity and yes or no
1 expect party PC_Hero|line 1: expect party takes a character and the leader of its party (none: in no party)
1 expect smalltalk Sample_Villager_A|line 1: expect smalltalk takes two characters in one smalltalk: one leads it, the other is his partner, each the other's target
1 expect attitudelock Sample_Steward|line 1: expect attitudelock takes a character and the attitude it is held at (none: not held)
1 expect damagetype Sample_Steward normal x|line 1: expect damagetype takes a character and how the hits on it count: normal, monster or immortal
1 expect ailock Sample_Steward|line 1: expect ailock takes a character and yes or no: its AI's result held
1 expect routine|line 1: expect routine takes a character and the name of its routine (none: no routine)
1 expect members PC_Hero none|line 1: expect members takes a character and the members of its party besides the leader
1 expect using PC_Hero|line 1: expect using takes a character and the entity whose use he is in (none: no use)
1 expect credits many 0|line 1: expect credits takes the least offset of the roll and the tracks still queued
1 shot ../etc/passwd|line 1: a picture's name is up to 64 letters, digits, '_' and '-'
1 shot|line 1: shot takes the name of the picture
1 slide Menu_Audio first 50|line 1: slide takes a slider number from 1 and a position from -32768 to 32767
1 slide Menu_Audio 1 40000|line 1: slide takes a slider number from 1 and a position from -32768 to 32767
1 expect option options:/Engine/Audio/Volume/Master|line 1: expect option takes a configuration key and its text
1 expect listrows Inventory many|line 1: expect listrows takes a HUD page and the rows of its inventory list
1 expect listrows Inventory|line 1: expect listrows takes a HUD page and the rows of its inventory list
1 expect tutorial|line 1: expect tutorial takes the name of the running tutorial event, or none
1 press Sideways|line 1: no action "Sideways"
5 wait\n4 wait|line 2: frame 4 runs backwards (line 1 is at frame 5)
x wait|line 1: "x" is no frame number
1 expect quest NoSuchQuest open|line 1: no quest "NoSuchQuest"
1 expect item It_NoSuchThing 1|line 1: no item template "It_NoSuchThing"
1 expect info NoSuchInfo told|line 1: no info "NoSuchInfo"
1 expect quest Sample_BringTheLetter done|line 1: "done" is no quest status
1 expect clock 0 25:00|line 1: "25:00" is no time of day
1 save a/b|line 1: "a/b" is no save name
1 turn 0|line 1: turn by "0"
1 expect experience lots|line 1: expect experience takes the points
1 expect task Sample_Villager_A ZS_NoSuchState|line 1: no AI state "ZS_NoSuchState"
1 expect task Sample_Villager_A|line 1: expect task takes a character and the AI state of its task
1 expect aistate Sample_Villager_A ZS_NoSuchState|line 1: no AI state "ZS_NoSuchState"
1 expect aistate Sample_Villager_A|line 1: expect aistate takes a character and the AI state its task runs now
1 expect projectiles PC_Hero 1|line 1: expect projectiles takes a shooter, the projectiles he shot in flight and those at rest
1 expect flight PC_Hero|line 1: expect flight takes a shooter and the least speed of his projectile in flight (metres a second, not below 0)
1 expect flight PC_Hero -1|line 1: expect flight takes a shooter and the least speed of his projectile in flight (metres a second, not below 0)
1 expect effects 1|line 1: expect effects takes the effects started and those running
1 expect effects 1 -1|line 1: expect effects takes the effects started and those running
1 expect state Sample_Lever|line 1: expect state takes an entity and the name of its state graph's state
1 expect alpha Sample_LeverLamp|line 1: expect alpha takes an entity and its render alpha
1 expect alpha Sample_LeverLamp half|line 1: "half" is no number
1 expect weather 3|line 1: expect weather takes the weather states, the weather environments and the zones
1 expect weather 3 1 +1|line 1: expect weather takes the weather states, the weather environments and the zones
1 expect camera ahead 100 800|line 1: expect camera takes behind, the nearest and the farthest distance
1 expect camera behind 100 far|line 1: "far" is no number
1 expect focus|line 1: expect focus takes the name of the focus mode (none: no mode) and, if asked, of the focus entity (nobody: none)
1 expect focus default Sample_Courier now|line 1: expect focus takes the name of the focus mode (none: no mode) and, if asked, of the focus entity (nobody: none)
1 expect entity Sample_Lever here|line 1: expect entity takes an entity and present or absent
1 expect particles Sample_FountainSpray many|line 1: expect particles takes an entity and the particles it holds
1 expect decals Sample_Scorch many|line 1: expect decals takes an entity and the decals it holds
1 expect trade Leto It_Arrow|line 1: expect trade takes a character, an item template and a count
1 expect trade Leto It_Arrow many|line 1: "many" is no item count
1 expect trade Leto It_NoSuchThing 1|line 1: no item template "It_NoSuchThing"
1 expect sky|line 1: expect sky takes the primitives the dome drew
1 expect rain many|line 1: expect rain takes the fewest live particles
1 expect imageeffect|line 1: expect imageeffect takes the name of the image effect the frames are drawn through (none: no effect)
1 expect trees 4|line 1: expect trees takes the tree instances drawn and the wind uploads of the last frame
1 expect trees 4 -1|line 1: expect trees takes the tree instances drawn and the wind uploads of the last frame
1 expect billboards many|line 1: expect billboards takes the batches the queued billboards were drawn in
1 expect farbillboards|line 1: expect farbillboards takes the far trees' billboard draws of the last frame
1 expect farbillboards -1|line 1: expect farbillboards takes the far trees' billboard draws of the last frame
1 expect fights 1 2|line 1: expect fights takes the fights the player has won
1 expect health PC_Hero +5|line 1: expect health takes a character and its hit points
1 expect motion PC_Hero|line 1: expect motion takes an entity and the name of the motion its body plays (none: no motion)
1 expect lockpick|line 1: expect lockpick takes the entity whose lock the picking display shows, or none
1 expect sleep PC_Hero|line 1: expect what? (quest, item, trade,
1 weather|line 1: weather takes the name of a weather state
1 spawn Sample_Nobody 80|line 1: no template "Sample_Nobody"
1 spawn Sample_Sparring|line 1: spawn takes a template name and a distance
1 spawn Sample_Sparring near|line 1: spawn at "near": not a distance from 0 to 100000
1 spawn Sample_Sparring -5|line 1: spawn at "-5": not a distance from 0 to 100000
1 click Menu_Main|line 1: click takes a page (or a dialog) and its control's text or number
1 choose 0|line 1: choose takes the number of a row of the dialogue's choice list, from 1
1 choose 1 2|line 1: choose takes the number of a row of the dialogue's choice list, from 1
1 expect skill Swimming 1|line 1: expect skill takes a skill's name (Combat_Sword, Stat_STR ...), its value and, for another character than the player, his name
1 expect door Sample_TrapHatch ajar|line 1: expect door takes an entity and open or closed
1 expect skill Atrib_MP 20 Sample_Mage extra|line 1: expect skill takes a skill's name (Combat_Sword, Stat_STR ...), its value and, for another character than the player, his name
1 expect questlog NoSuchQuest 1|line 1: no quest "NoSuchQuest"
1 expect dialog some|line 1: expect dialog takes the rows of the dialogue's choice list, or none
1 expect music|line 1: expect music takes the sound of the track that plays (none: no music)
1 expect musicvolume 1001|line 1: expect musicvolume takes the music's volume in per cent
1 expect musicvolume loud|line 1: expect musicvolume takes the music's volume in per cent
1 expect health PC_Hero lots|line 1: expect health takes a character and its hit points
1 expect fights -1|line 1: expect fights takes the fights the player has won
1 expect chapter two|line 1: expect chapter takes the story's chapter
1 expect chapter 1 2|line 1: expect chapter takes the story's chapter
1 expect variable ReadyForAutosave yes|line 1: expect variable takes a game variable and its value or absent
1 expect variable ReadyForAutosave|line 1: expect variable takes a game variable and its value or absent
1 expect saved AutoSave -1|line 1: expect saved takes a save game's name and the seconds of play it records or absent
1 expect saved a/b absent|line 1: "a/b" is no save game's name
1 expect subtitle|line 1: expect subtitle takes the text key of the line shown or its speaker, or none
1 expect subtitle Sample_Scholar INFO_Sample_Scholar_Errand|line 1: expect subtitle takes the text key of the line shown or its speaker, or none
1 expect gamelog|line 1: expect gamelog takes the text key of a line the game log holds
1 expect overlay OverlayBlackScreen|line 1: expect overlay takes the name of the overlay drawn over the frame and its blend in per cent (none 0: no overlay)
1 expect overlay OverlayBlackScreen 101|line 1: expect overlay takes the name of the overlay drawn over the frame and its blend in per cent (none 0: no overlay)
1 expect memory Sample_Wrestler|line 1: expect memory takes a character and the outcome of his last fight against the player: none, lost, won, cancel or running
1 equip|line 1: equip takes an item template
1 equip It_NoSuchThing|line 1: no item template "It_NoSuchThing"
1 quickslot It_Sword 1|line 1: quickslot takes an item template and a slot of the quick bar, from 2 to 9
1 quickslot It_Sword|line 1: quickslot takes an item template and a slot of the quick bar, from 2 to 9
1 quickslot It_NoSuchThing 3|line 1: no item template "It_NoSuchThing"
1 expect equipped It_NoSuchThing yes|line 1: no item template "It_NoSuchThing"
1 expect held It_Sword both|line 1: expect held takes an item template and the hand that holds it: left, right or no
1 expect held It_NoSuchThing left|line 1: no item template "It_NoSuchThing"
1 expect achievement FirstKill|line 1: expect achievement takes an achievement and done, or a counter and its count
1 expect achievement FirstKill -1|line 1: expect achievement takes an achievement and done, or a counter and its count
1 expect achievement NoSuchAchievement done|line 1: no achievement "NoSuchAchievement"
1 expect achievement NoSuchCounter 0|line 1: no achievement counter "NoSuchCounter"
1 use|line 1: use takes an item template
1 use It_NoSuchThing|line 1: no item template "It_NoSuchThing"
1 expect inventory Sample_Chest|line 1: expect inventory takes an entity and the items its inventory holds
1 expect inventory Sample_Chest -1|line 1: expect inventory takes an entity and the items its inventory holds
1 expect written|line 1: expect written takes the item template whose document is shown, or none
1 expect written It_NoSuchThing|line 1: no item template "It_NoSuchThing"
1 expect light moon 1 1 1 0|line 1: expect light takes sun, ambient or sky, its red, green and blue and the tolerance of each (none below 0)
1 expect light sky 1 1 1 -0.5|line 1: expect light takes sun, ambient or sky, its red, green and blue and the tolerance of each (none below 0)
1 expect light sky 1 1 1|line 1: expect light takes sun, ambient or sky, its red, green and blue and the tolerance of each (none below 0)
1 pick Trade 1|line 1: pick takes a HUD page, the number of its inventory list and of the list's row, from 1
1 pick Trade 0 1|line 1: pick takes a HUD page, the number of its inventory list and of the list's row, from 1
1 pick Trade 1 +2|line 1: pick takes a HUD page, the number of its inventory list and of the list's row, from 1
1 drop Trade 3 1 Trade|line 1: drop takes a HUD page, the number of its inventory list and of the list's row, then the HUD page and the number of the inventory list it is dropped on, from 1
1 drop Trade 0 1 Trade 1|line 1: drop takes a HUD page, the number of its inventory list and of the list's row, then the HUD page and the number of the inventory list it is dropped on, from 1
1 drop Trade 3 +1 Trade 1|line 1: drop takes a HUD page, the number of its inventory list and of the list's row, then the HUD page and the number of the inventory list it is dropped on, from 1
1 drop Trade 3 1 Trade 1 2|line 1: drop takes a HUD page, the number of its inventory list and of the list's row, then the HUD page and the number of the inventory list it is dropped on, from 1
1 activate Menu_Input 1 2|line 1: activate takes a HUD page, the number of its list and the row and column of the list's cell, from 1
1 activate Menu_Input 1 0 2|line 1: activate takes a HUD page, the number of its list and the row and column of the list's cell, from 1
1 expect page Trade shown|line 1: expect page takes a HUD page and open or closed
1 expect trader|line 1: expect trader takes the character the player trades with, or nobody
1 expect lock Sample_LockedChest open|line 1: expect lock takes an entity and locked or unlocked
1 expect lockpick|line 1: expect lockpick takes the entity whose lock the picking display shows, or none
1 expect motion PC_Hero|line 1: expect motion takes an entity and the name of the motion its body plays (none: no motion)
EOF_CASES
  # The cases not yet named, by their index in the shard's lists.
  local -a left=("${!texts[@]}") next
  local start=0 line named prefix
  while [ ${#left[@]} -gt 0 ]; do
    start=$((start + 1))
    : >"$work/bad.play"
    for i in "${left[@]}"; do printf '%s\n' "${texts[$i]}" >>"$work/bad.play"; done
    out=$(XDG_DATA_HOME=$work/play KALDER_FRAMES=50 KALDER_PLAY_GO_ON=1 KALDER_PLAY=$work/bad.play "$program" -nomenu 2>"$work/err"); rc=$?
    [ $rc -eq 2 ] || fail "bad play scripts, start $start: exit code $rc"
    [ -z "$out" ] || fail "bad play scripts, start $start ran: '$out'"
    prefix="kalder: KALDER_PLAY=$work/bad.play: line"
    next=()
    named=0
    line=0
    for i in "${left[@]}"; do
      line=$((line + 1))
      if WANT="$prefix $line: ${reasons[$i]}" awk 'index($0, ENVIRON["WANT"]) == 1 { f = 1 } END { exit !f }' "$work/err"; then
        named=$((named + 1))
      else
        next+=("$i")
      fi
    done
    # Every line the start printed is a case's own.
    [ "$(grep -c '^kalder:' "$work/err")" -eq $named ] ||
      fail "bad play scripts, start $start: other lines: '$(grep 'kalder:' "$work/err")'"
    if [ $named -eq 0 ]; then
      for i in "${next[@]}"; do fail "bad play script '${texts[$i]}': not refused with '${reasons[$i]}'"; done
      break
    fi
    left=("${next[@]}")
  done
}

subject_rain()
{
  game_folder
  mkdir -p "$work/play"
  # The sky: the world's dome is drawn every frame, one strip of 1,534
  # primitives. Rain: the valley's climate begins again from the sample's rain
  # state, and within five seconds its drops fall around the camera.
  printf '300 weather Sample_Rain\n598 expect sky 1534\n599 expect rain 100\n' >"$work/rain.play"
  out=$(XDG_DATA_HOME=$work/play KALDER_FRAMES=600 KALDER_FIXED_STEP_MS=16 KALDER_PLAY=$work/rain.play "$program" -nomenu 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "the rain run: exit code $rc: $(grep 'kalder:' "$work/err")"
  echo "$out" | grep -q '^kalder: 600 frames' || fail "the rain run's summary: '$out'"
}

# sun_options <folder> <elements>: a user options file in <folder> (a run's
# own XDG_DATA_HOME) that sets <elements> under the engine's render options.
sun_options()
{
  mkdir -p "$1/Kalder"
  printf '<?xml version="1.0" encoding="ISO-8859-1"?>\n<options>\n  <Engine>\n    <Render>\n      %s\n    </Render>\n  </Engine>\n</options>\n' "$2" >"$1/Kalder/ConfigUser.xml"
}

subject_sunshadows()
{
  game_folder
  # The sun's shadow passes show in the picture: two short runs to 13:00 of
  # the next day, each picturing only its last frame (the opening scene's
  # camera looking down at the village's posts, the sun high). With the
  # sun's shadow maps the ground at the feet of the two posts on the left
  # and of the post in the middle, where they shade it, is darker than with
  # the shadow quality's terrain and detail shadows off (no split pass then:
  # the mask stays white); the open ground in front is lit alike in both.
  local run name options
  for run in lit:'' unshaded:'<Shadows><High EnableTerrainShadows="false" EnableDetailShadows="false"/></Shadows>'; do
    name=${run%%:*} options=${run#*:}
    rm -rf "$work/$name"
    [ -z "$options" ] || sun_options "$work/$name" "$options"
    printf '90 console time 13 00\n' >"$work/$name.play"
    [ "$name" = lit ] && printf '99 expect shadows 4\n' >>"$work/$name.play"
    out=$(XDG_DATA_HOME=$work/$name KALDER_FRAMES=100 KALDER_FIXED_STEP_MS=25 KALDER_PLAY=$work/$name.play \
      KALDER_SCREENSHOT=$work/$name.png "$program" -nomenu 2>"$work/err"); rc=$?
    [ $rc -eq 0 ] || fail "the $name run: exit code $rc: $(grep 'kalder:' "$work/err")"
    echo "$out" | grep -q '^kalder: 100 frames' || fail "the $name run's summary: '$out'"
  done
  local shaded
  for shaded in "130 170 25 20" "240 165 20 20" "535 105 20 15"; do
    # shellcheck disable=SC2086
    "$shotcheck" "$work/lit.png" --region $shaded --darker-than "$work/unshaded.png" >"$work/check" 2>&1 ||
      fail "the ground in the shadow at $shaded: $(cat "$work/check")"
  done
  "$shotcheck" "$work/lit.png" --region 400 450 200 200 --darker-than "$work/unshaded.png" >"$work/check" 2>&1
  [ $? -eq 1 ] || fail "the open ground is darker with the sun's shadows: $(cat "$work/check")"
}

subject_bloom()
{
  game_folder
  # The bloom shows in the picture: two short runs of 100 ms frames, each
  # picturing only its last frame (the game camera behind the player,
  # looking over the village at the evening sky), one with the default
  # effect and its bloom, one with the options' effect without it ("HDRI":
  # the same scene filter, its depth and the shadow mask, and no bright
  # pass, blur or glow added; both draw the sun's four split passes). The
  # sky's bright band above the horizon is brighter with the bloom; the
  # darker sky above it, the dark post in front and the evening's grass keep
  # their light, as their colours lie below the bright pass's threshold.
  local run
  for run in bloomed unbloomed; do
    rm -rf "${work:?}/$run"
    [ "$run" = bloomed ] || sun_options "$work/$run" '<PostProcessing DefaultEffect="HDRI"/>'
    printf '109 expect shadows 4\n' >"$work/$run.play"
    out=$(XDG_DATA_HOME=$work/$run KALDER_FRAMES=110 KALDER_FIXED_STEP_MS=100 KALDER_PLAY=$work/$run.play \
      KALDER_SCREENSHOT=$work/$run.png "$program" -nomenu 2>"$work/err"); rc=$?
    [ $rc -eq 0 ] || fail "the $run run: exit code $rc: $(grep 'kalder:' "$work/err")"
    echo "$out" | grep -q '^kalder: 110 frames' || fail "the $run run's summary: '$out'"
  done
  "$shotcheck" "$work/unbloomed.png" --region 0 205 1024 50 --darker-than "$work/bloomed.png" >"$work/check" 2>&1 ||
    fail "the sky's bright band is not brighter with the bloom: $(cat "$work/check")"
  local dark
  for dark in "0 0 1024 80" "490 545 45 100" "0 400 1024 100"; do
    # shellcheck disable=SC2086
    "$shotcheck" "$work/unbloomed.png" --region $dark --darker-than "$work/bloomed.png" >"$work/check" 2>&1
    [ $? -eq 1 ] || fail "the region at $dark glows with the bloom: $(cat "$work/check")"
  done
}

subject_keptoptions()
{
  game_folder
  # An option set on a menu page is there after a restart: the master slider
  # of the audio page, moved to 50 once the game is there, keeps 127 in the
  # options layer, and leaving the page with Escape (back to the main menu)
  # writes the layer to the user's options file; the next start reads it
  # back.
  printf '170 slide Menu_Audio 1 50\n172 tap Escape\n175 expect page Menu_Audio closed\n175 expect page Menu_Main open\n' >"$work/set.play"
  XDG_DATA_HOME=$work/kept KALDER_FRAMES=176 KALDER_FIXED_STEP_MS=20 KALDER_PLAY=$work/set.play "$program" -nomenu >/dev/null 2>"$work/err"; rc=$?
  [ $rc -eq 0 ] || fail "the audio page left with its option set: exit code $rc: $(grep 'kalder:' "$work/err")"
  user=$(find "$work/kept" -name '*User.xml' | head -1)
  if [ -z "$user" ]; then
    fail "leaving the audio page wrote no user options file under $work/kept"
  else
    grep -q 'Master="127"' "$user" || fail "the user options file holds no master volume of 127: '$(cat "$user")'"
    [ -z "$(find "$(dirname "$user")" -name '*.new')" ] || fail "a temporary was left beside the user options file"
  fi
  printf '5 expect option options:/Engine/Audio/Volume/Master 127\n' >"$work/kept.play"
  XDG_DATA_HOME=$work/kept KALDER_FRAMES=8 KALDER_FIXED_STEP_MS=25 KALDER_PLAY=$work/kept.play "$program" -nomenu >/dev/null 2>"$work/err"; rc=$?
  [ $rc -eq 0 ] || fail "the option after a restart: exit code $rc: $(grep 'kalder:' "$work/err")"
}

subject_quickslot()
{
  game_folder
  # A quick slot used with its key: the hero's sword, put on the quick bar's
  # slot 3 once the game start has handed him his control, is drawn by the
  # key "QuickUse4" as the melee slot draws it, through the sword's quick
  # use: the sword is equipped in his inventory and he is in his melee state.
  printf '640 expect equipped It_Sword no\n640 quickslot It_Sword 3\n642 tap QuickUse4\n660 expect equipped It_Sword yes\n660 expect task PC_Hero PS_Melee\n' >"$work/quick.play"
  XDG_DATA_HOME=$work/quick KALDER_FRAMES=662 KALDER_FIXED_STEP_MS=20 KALDER_PLAY=$work/quick.play "$program" -nomenu >/dev/null 2>"$work/err"; rc=$?
  [ $rc -eq 0 ] || fail "the quick slot's key: exit code $rc: $(grep 'kalder:' "$work/err")"
}

subject_console()
{
  game_folder
  # The console: lines typed into its input line run the script library's
  # commands. "time 13 30" moves the world's clock on to 13:18 of the next day
  # (a minute counts a hundredth of an hour), "god" switches the cheat on.
  printf '150 console time 13 30\n150 console god\n152 expect cheat god on\n152 expect clock 2 13:18 2\n' >"$work/console.play"
  out=$(XDG_DATA_HOME=$work/console KALDER_FRAMES=160 KALDER_FIXED_STEP_MS=20 KALDER_PLAY=$work/console.play "$program" -nomenu 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "the console run: exit code $rc: $(grep 'kalder:' "$work/err")"
  echo "$out" | grep -q ', day 2 13:18, ' || fail "the console run's clock: '$out'"
}

subject_credits()
{
  game_folder
  # The credits page rolls the sample credits: opened once the world is there,
  # its first track plays at once and the second is queued; 300 frames of
  # 20 ms later the text has scrolled at 35 pixels a second and the second
  # track has started.
  printf '170 page Menu_Credits\n172 expect credits 0 1\n469 expect credits 200 0\n' >"$work/credits.play"
  out=$(XDG_DATA_HOME=$work/credits KALDER_FRAMES=470 KALDER_FIXED_STEP_MS=20 KALDER_PLAY=$work/credits.play "$program" -nomenu 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "the credits run: exit code $rc: $(grep 'kalder:' "$work/err")"
  echo "$out" | grep -q ', page Game+Menu_Credits$' || fail "the credits run's pages: '$out'"
}

subject_mainmenu()
{
  game_folder
  # The main menu without "-nomenu": its "New game" button, clicked as a
  # player clicks it, asks its confirmation ("MOD_ACTIONACCEPT"); its "yes"
  # (the third window) posts a new game through the front end, whose start
  # loads the game world, gives the player and leaves the game page alone in
  # front, the menu closed; its "no" (the fourth) and a run that ends while
  # the question stands leave the menu at the start world with no game (the
  # frame the question was asked in ends after the question's own frames, the
  # last of the limit among them: it counts as one more).
  while IFS='|' read -r text frames world page; do
    printf "$text" >"$work/menu.play"
    out=$(XDG_DATA_HOME=$work/menu KALDER_FRAMES=200 KALDER_FIXED_STEP_MS=16 KALDER_PLAY=$work/menu.play "$program" 2>"$work/err"); rc=$?
    [ $rc -eq 0 ] || fail "the main menu run '$text': exit code $rc: $(grep 'kalder:' "$work/err")"
    echo "$out" | grep -Eq '^kalder: '"$frames"' frames, .*, world '"$world"', .*, hud '"$windows"' windows, page '"$page"'$' ||
      fail "the main menu run '$text': '$out'"
    case "$world" in
      World) echo "$out" | grep -q ', player at (' || fail "the new game from the main menu gave no player: '$out'" ;;
      *) echo "$out" | grep -q 'player at' && fail "the main menu run '$text' started a game: '$out'" ;;
    esac
  done <<'EOF_CASES'
5 click Menu_Main New game\n8 click MOD_ACTIONACCEPT 3|200|World|Game
5 click Menu_Main New game\n8 click MOD_ACTIONACCEPT 4|200|K4_Startup|Menu_Main
195 click Menu_Main New game|201|K4_Startup|Menu_Main
EOF_CASES
}

subject_menuclicks()
{
  game_folder
  # A click (or a double click on a list's cell) reaches only what a player
  # could click: an open page not behind a dialog, a control there that shows
  # and is enabled, a list's cell that is in view.
  while IFS='|' read -r text reason; do
    printf "$text" >"$work/menu.play"
    out=$(XDG_DATA_HOME=$work/menu KALDER_FRAMES=30 KALDER_FIXED_STEP_MS=16 KALDER_PLAY=$work/menu.play "$program" 2>"$work/err"); rc=$?
    [ $rc -eq 1 ] || fail "the main menu click '$text': exit code $rc"
    grep -q "^kalder: play script $reason\$" "$work/err" || fail "the main menu click '$text': '$(grep 'kalder:' "$work/err")'"
  done <<'EOF_CASES'
5 click Menu_Main Quit|line 1: frame 5: no control "Quit" on "Menu_Main"
5 click Menu_Main 9|line 1: frame 5: no control "9" on "Menu_Main"
5 click Menu_Load 1|line 1: frame 5: the HUD page "Menu_Load" is not open
5 click MOD_ACTIONACCEPT 3|line 1: frame 5: no open HUD page or dialog "MOD_ACTIONACCEPT"
5 click Menu_Main New game\n8 click Menu_Main New game|line 2: frame 8: the dialog "MOD_ACTIONACCEPT" stands in front of the page "Menu_Main"
5 activate Menu_Input 1 2 2|line 1: frame 5: the HUD page "Menu_Input" is not open
5 page Menu_Input\n7 activate Menu_Input 2 1 1|line 2: frame 7: no list 2 shown on "Menu_Input"
5 page Menu_Input\n7 activate Menu_Input 1 99 2|line 2: frame 7: the list 1 on "Menu_Input" shows 35 rows
5 page Menu_Input\n7 activate Menu_Input 1 2 4|line 2: frame 7: the cell 2, 4 of the list 1 on "Menu_Input" is not shown
5 page Menu_Input\n7 activate Menu_Input 1 30 2|line 2: frame 7: the cell 30, 2 of the list 1 on "Menu_Input" is not shown
5 page Menu_Input\n7 activate Menu_Input 1 2 2\n9 activate Menu_Input 1 3 2|line 3: frame 9: the dialog "MOD_ACTIONKEY" stands in front of the page "Menu_Input"
EOF_CASES
}

subject_inventory()
{
  game_folder
  # The inventory page opened once a new game's start items are in the
  # hero's inventory: its list, bound to the player while the page shows,
  # draws one row for each of the hero's five stacks the page's "All" filter
  # lets through.
  printf '170 page Inventory\n172 expect listrows Inventory 5\n' >"$work/inventory.play"
  out=$(XDG_DATA_HOME=$work/inventory KALDER_FRAMES=175 KALDER_FIXED_STEP_MS=20 KALDER_PLAY=$work/inventory.play "$program" -nomenu 2>"$work/err"); rc=$?
  [ $rc -eq 0 ] || fail "the inventory run: exit code $rc: $(grep 'kalder:' "$work/err")"
  echo "$out" | grep -q ', page Game+Inventory$' || fail "the inventory run's pages: '$out'"
}

# A story of its own (data/play/<story>.play), played from a new game to
# 100 frames after its last step, twice at the same time: each run passes
# every expectation, and the two save the same bytes but for the creation
# time and take the same pictures at the named steps. Then the story's
# pictures are checked: the region, the ink and its count, and whether the
# check passes (0) or fails (1), a line each of the story's table.
subject_playstory()
{
  game_folder
  local play=$data/play/$play_story.play frames run pids=()
  frames=$(awk '$1 ~ /^[0-9]+$/ && $1 + 0 > n { n = $1 + 0 } END { print n + 100 }' "$play")
  for run in 1 2; do
    mkdir -p "$work/$run/shots" "$work/$run/runtime"
    XDG_RUNTIME_DIR=$work/$run/runtime XDG_DATA_HOME=$work/$run KALDER_FRAMES=$frames KALDER_FIXED_STEP_MS=16 KALDER_PLAY=$play KALDER_SAVE=run KALDER_SHOTS=$work/$run/shots "$program" -nomenu >"$work/$run.out" 2>"$work/$run.err" &
    pids+=($!)
  done
  for run in 1 2; do
    wait "${pids[$((run - 1))]}"; rc=$?
    [ $rc -eq 0 ] || fail "$play_story.play run $run: exit code $rc: $(grep 'kalder:' "$work/$run.err")"
  done
  local save1=$work/1/Kalder/Save/run.save save2=$work/2/Kalder/Save/run.save shot
  if [ -s "$save1" ] && [ -s "$save2" ]; then
    save_differences "$save1" "$save2" >"$work/diff"
    [ ! -s "$work/diff" ] || fail "the saves of two $play_story.play runs differ: $(head -5 "$work/diff" | tr '\n' ' ')"
  else
    fail "$play_story.play saved no game"
  fi
  [ -n "$(ls "$work/1/shots")" ] || fail "$play_story.play took no picture"
  [ "$(ls "$work/1/shots")" = "$(ls "$work/2/shots")" ] ||
    fail "the runs of $play_story.play took other pictures: $(ls "$work/1/shots" | tr '\n' ' ') and $(ls "$work/2/shots" | tr '\n' ' ')"
  for shot in "$work/1/shots/"*.png; do
    cmp -s "$shot" "$work/2/shots/${shot##*/}" || fail "$play_story.play's picture ${shot##*/} differs between two runs"
  done
  local picture x y w h ink count expected checked=0
  while read -r picture x y w h ink count expected; do
    checked=$((checked + 1))
    "$shotcheck" "$work/1/shots/$picture" --region "$x" "$y" "$w" "$h" --ink "$ink" "$count" >"$work/check" 2>&1; rc=$?
    [ $rc -eq "$expected" ] ||
      fail "$play_story.play's picture $picture at $x,$y, colour $ink: exit code $rc: $(cat "$work/check")"
  done < <(story_pictures "$play_story")
  [ $checked -gt 0 ] || fail "$play_story.play has no picture the test checks"
  # What a load of the story's save finds again (a play script of its own,
  # when the story has one).
  story_loaded "$play_story" >"$work/loaded.play"
  if [ -s "$work/loaded.play" ] && [ -s "$save1" ]; then
    XDG_RUNTIME_DIR=$work/1/runtime XDG_DATA_HOME=$work/1 KALDER_FRAMES=60 KALDER_FIXED_STEP_MS=16 KALDER_PLAY=$work/loaded.play KALDER_LOAD=run "$program" -nomenu >/dev/null 2>"$work/loaded.err"; rc=$?
    [ $rc -eq 0 ] || fail "the load of $play_story.play's save: exit code $rc: $(grep 'kalder:' "$work/loaded.err")"
  fi
}

# The expectations of a load of each story's save (none for most).
story_loaded()
{
  case "$1" in
  chapter2)
    # The save keeps the chapter: the loaded game is in the second one, its
    # quest solved.
    printf '%s\n' "5 expect chapter 2" "5 expect quest Sample_ChapterTwo success"
    ;;
  esac
}

# The pictures each story's table checks (subject_playstory's columns).
story_pictures()
{
  case "$1" in
  crafts)
    # The miner's lesson: the choice rows of the "Dialog" page in the HUD's
    # text colour, and no subtitle above them while the choices wait.
    printf '%s\n' "lesson.png 212 588 600 30 e3aa00 20 0" "lesson.png 212 518 600 50 e3aa00 20 1"
    ;;
  travel)
    # Where the stone carried him, his camera with him: the hero's dark
    # clothes in the middle below the centre, open grass around him (most of
    # the bottom rows) and the evening sky at the top.
    # Back on the beach from the deep water: the hero again in the middle,
    # the grass around him, and beyond the ground's edge ahead of him the
    # pool's stone floor 3 m down where the evening sky would be; none of
    # that stone in the grass below him.
    printf '%s\n' "arrived.png 0 600 1024 168 4e5e32 150000 0" "arrived.png 470 500 90 130 1d1516 3000 0" \
      "arrived.png 300 0 724 100 4a5070 10000 0" "ashore.png 470 500 90 130 1d1516 3000 0" \
      "ashore.png 0 600 1024 168 4e5e32 150000 0" "ashore.png 380 370 260 50 7c5b58 3000 0" \
      "ashore.png 0 640 1024 128 7c5b58 1 1"
    ;;
  thieving)
    # The boarded door beaten down: where it stood above the player the
    # grass shows through (standing, the door's boards cover all but a
    # sixth of the rectangle), and the grass fills the bottom of the view.
    printf '%s\n' "broken.png 465 375 95 125 4e5e32 11000 0" "broken.png 0 640 1024 128 4e5e32 100000 0"
    ;;
  night)
    # One in the morning by the sleeper's bed: the night's deep blue sky
    # at the top, no evening glow above the horizon, the grass dark.
    printf '%s\n' "asleep.png 0 0 1024 100 202848 20000 0" "asleep.png 0 100 600 60 f0c070 1 1" \
      "asleep.png 0 600 1024 168 2c3822 100000 0"
    ;;
  chapter2)
    # The herald's news on the "Talk" page (the speaker and his line in the
    # HUD's text colour), no choice rows below it while he speaks.
    printf '%s\n' "news.png 212 518 600 50 e3aa00 20 0" "news.png 212 588 600 30 e3aa00 20 1"
    ;;
  hunt)
    # The ogre's body before the player: the focus's name of it in the
    # light ink of the focus names just above its figure (the dark shapes
    # of the walker's actor, his and the ogre's), and no such text on the
    # open grass to their right.
    printf '%s\n' "ogre.png 285 422 60 24 e3d6b6 40 0" "ogre.png 280 440 210 130 1d1516 1000 0" \
      "ogre.png 600 250 400 300 e3d6b6 1 1"
    ;;
  dungeons)
    # The red barrier across the way, the red spell readied: its wall (the
    # sample's stone in the evening light) fills the middle above the
    # player, no grass through it, and the focus's name of it in the light
    # ink of the focus names just above it, none over the sky to its right.
    # The game log's quest line is read to its end ("...for survivors"),
    # past where a log narrower than its line cut it off.
    printf '%s\n' "barrier.png 440 270 140 180 8c7182 20000 0" "barrier.png 440 270 140 180 4c5c30 1 1" \
      "barrier.png 440 230 140 20 e3d6b6 40 0" "barrier.png 600 230 400 40 e3d6b6 1 1" \
      "barrier.png 322 388 24 18 e5b233 10 0"
    ;;
  forms)
    # The ash beast after its first swipe: the brontok's name above its
    # figure in the light ink of the focus names (the beast's melee focus),
    # the dark shapes of the two walker actors, the beast's before the
    # brontok's, and none of them on the open grass to the right.
    printf '%s\n' "beast.png 470 405 85 20 e3d6b6 40 0" "beast.png 480 430 65 190 1d1516 3000 0" \
      "beast.png 600 250 400 300 1d1516 1 1"
    ;;
  workers)
    # The grounds north of the player: the ogre at his stand nearest on the
    # right and a worker of the second row beyond, in the villagers' red in
    # the shade (they face the player, who spawned them), and none of it on
    # the open grass between them.
    printf '%s\n' "workers.png 880 295 100 140 4a2420 3000 0" "workers.png 335 235 30 60 4a2420 300 0" \
      "workers.png 420 300 200 200 4a2420 1 1"
    ;;
  esac
}

subject_storypictures()
{
  # The story's pictures of the talk: "dialogue" shows the choice rows (the
  # HUD's text colour in the first rows of the list at 212,588 on the
  # "Dialog" page, which stands centred at the screen's foot) and no
  # subtitle; "subtitle" shows the scholar's line on the "Talk" page (at
  # 212,518) and no choice rows.
  for shown in "dialogue.png 212 588 600 30 0" "subtitle.png 212 518 600 50 0" "dialogue.png 212 518 600 50 1" \
    "subtitle.png 212 588 600 30 1"; do
    read -r picture x y w h expected <<<"$shown"
    "$shotcheck" "$story/story1-shots/$picture" --region "$x" "$y" "$w" "$h" --ink e3aa00 20 >"$work/check" 2>&1; rc=$?
    [ $rc -eq "$expected" ] || fail "the story's picture $picture at $x,$y: exit code $rc: $(cat "$work/check")"
  done
  # The item lists of the trade and the loot draw each row's item as its
  # icon, each list only the icons of its own goods: the trader's lantern
  # (its lit glass) and sword (the blade) in the goods for sale and the
  # lantern the player buys, the hero's coin and key in his goods (none of
  # them in what he sells); the chest's candle, book and ring. The picture
  # of the lock's picking: the "Game" page's lock-picking display stands
  # centred at the top, its row of four slots (their light frames) with the
  # gold arrows of the two moves made in the first two and none in the last
  # two; by the bed, the picking long over, the row is gone. There the game
  # log reads the lock's achievement as the player does: its title in the
  # success green, beside its icon, and its points further on (an achievement
  # without a text in the game's language was a bare "20" after blanks).
  while read -r picture x y w h ink count expected; do
    "$shotcheck" "$story/story1-shots/$picture" --region "$x" "$y" "$w" "$h" --ink "$ink" "$count" >"$work/check" 2>&1; rc=$?
    [ $rc -eq "$expected" ] ||
      fail "the story's picture $picture at $x,$y, colour $ink: exit code $rc: $(cat "$work/check")"
  done <<'EOF_CASES'
trade.png 132 120 360 190 ffe070 40 0
trade.png 132 120 360 190 d8e0e8 40 0
trade.png 132 340 360 110 ffe070 40 0
trade.png 532 120 360 190 f0c830 100 0
trade.png 532 120 360 190 c88a28 100 0
trade.png 132 120 360 190 f0c830 1 1
trade.png 532 340 360 110 ffe070 1 1
loot.png 532 138 360 60 f6f2e4 60 0
loot.png 532 138 360 60 80241c 100 0
loot.png 532 138 360 60 2a68e0 20 0
lockpick.png 430 38 164 44 d8cca8 100 0
lockpick.png 430 38 84 44 f0c840 100 0
lockpick.png 510 38 84 44 f0c840 1 1
night.png 430 38 164 44 d8cca8 1 1
night.png 58 395 87 17 00ff00 60 0
night.png 325 395 90 17 00ff00 60 0
EOF_CASES
  # The picture of the trade's question: the dialog "MOD_ACCEPTTRADE" stands
  # over the "Trade" page, its text (at 382,299) and its two buttons (at
  # 392,424 and 532,424) in the HUD's text colour where the page behind has
  # none; the picture "trade" before it has none there.
  for shown in "accept.png 374 296 150 46 0" "accept.png 392 424 100 24 0" "accept.png 532 424 100 24 0" \
    "trade.png 374 296 150 46 1" "trade.png 392 424 100 24 1"; do
    read -r picture x y w h expected <<<"$shown"
    "$shotcheck" "$story/story1-shots/$picture" --region "$x" "$y" "$w" "$h" --ink e3aa00 20 >"$work/check" 2>&1; rc=$?
    [ $rc -eq "$expected" ] || fail "the story's picture $picture at $x,$y: exit code $rc: $(cat "$work/check")"
  done
}
# The coverage of the scripts run (tools/script-coverage.sh) over two
# small reports: a script counts as run when either run called it, the
# scripts never run are listed by folder of the script library, the judged
# groups get their figures, --least fails below its figure, and a folder
# stands for its reports; a line not of the form, a missing report or an
# empty folder fail with exit code 2 and a reason.
subject_coveragetool()
{
  local tool lib out rc
  tool=$(cd "$data/.." && pwd)/tools/script-coverage.sh
  lib=/src/Scripts/Script_Saga/Script
  mkdir -p "$work/reports/more" "$work/empty"
  printf '# kalder script report\n3\tAI state\tPS_Normal\t%s\n0\tAI state\tPS_Swim\t%s\n0\tscript\tOnDoor\t%s\n0\tscript\tQuest_A\t%s\n' \
    "$lib/Player/Player_States/ts_ps_normal.cpp" "$lib/Player/Player_States/ts_ps_swim.cpp" \
    "$lib/Interaction/Player/ts_door.cpp" "$lib/Story/Quest/ts_quest_a.cpp" >"$work/reports/a.report"
  printf '0\tAI state\tPS_Normal\t%s\n2\tscript\tOnDoor\t%s\n0\tscript\tQuest_A\t%s\n1\tscript\tOnTalk\t%s\n' \
    "$lib/Player/Player_States/ts_ps_normal.cpp" "$lib/Interaction/Player/ts_door.cpp" \
    "$lib/Story/Quest/ts_quest_a.cpp" "$lib/Story/ts_talk.cpp" >"$work/reports/more/b.report"
  out=$(bash "$tool" "$work/reports" 2>&1); rc=$?
  [ $rc -eq 0 ] || fail "the coverage of two reports: exit code $rc: $out"
  [ "$out" = "scripts run: 3 of 5 registered
never run, by folder of the script library:
Scripts/Script_Saga/Script/Player/Player_States: 1 of 2 never run
  AI state PS_Swim (ts_ps_swim.cpp)
Scripts/Script_Saga/Script/Story/Quest: 1 of 1 never run
  script Quest_A (ts_quest_a.cpp)
player states (Player/Player_States): 1 of 2 run (50.0 %)
interaction scripts (Interaction): 1 of 1 run (100.0 %)
story scripts (Story): 1 of 2 run (50.0 %)" ] || fail "the coverage of two reports: '$out'"
  bash "$tool" --least 50 "$work/reports/a.report" "$work/reports/more/b.report" >/dev/null 2>&1 ||
    fail "a coverage at its least figure failed"
  bash "$tool" --least 60 "$work/reports" >/dev/null 2>&1; rc=$?
  [ $rc -eq 1 ] || fail "a coverage below its least figure: exit code $rc"
  printf '3\tscript\tOnDoor\n' >"$work/bad.report"
  for case in "$work/bad.report|$work/bad.report:1: not" "$work/none.report|$work/none.report: no report or folder" \
    "$work/empty|no report in $work/empty"; do
    out=$(bash "$tool" "${case%%|*}" 2>&1); rc=$?
    [ $rc -eq 2 ] && [[ "$out" == *"${case#*|}"* ]] || fail "the coverage of ${case%%|*}: exit code $rc: '$out'"
  done
}
case "$subject" in
firststart | bounded | everyframe | picture | probe | modules | noaudio | signals | commandline | saves | walking | camera | audiopage | \
  shotstep | pages | fist | fight | bow | arena | pond | autosave | spray | debugkeys | loadlist | scriptlibrary | story | \
  storyloaded | failedexpectation | expectations | badplay | rain | console | credits | mainmenu | menuclicks | \
  inventory | storypictures | keptoptions | quickslot | magic | coveragetool | playstory | sunshadows | bloom | bedsave)
  "subject_$subject"
  ;;
*)
  echo "no subject \"$subject\" of the program test"
  exit 2
  ;;
esac
[ "$shards" -eq 1 ] || [ "$dealt" -gt 0 ] || fail "shard $shard of $shards of \"$subject\" was dealt no case"
for report in "$work"/sanitizer/report.*; do
  [ -e "$report" ] && fail "a sanitizer's report of process ${report##*.}: $(head -c 8000 "$report")"
done
[ $failures -eq 0 ] && echo "all program cases of \"$subject\" passed"
exit $failures
