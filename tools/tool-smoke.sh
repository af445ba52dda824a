#!/usr/bin/env bash
# The program's tool runs on a copy of the sample project (never in data/
# itself): the world compile with the navigation stage, the material compile
# and the demo build with the sample's demo description; each ends with exit
# 0 and the tool-run summary, and leaves the compiled navigation map, the
# master shader pool and the demo folder, and writes no user file (the
# achievement progress). A world compile of a world the
# project lacks ends with exit 4 and its error line. The import tool reads
# the sample scene exports and imports them into the copy's village.
# Arguments: the program (default build/test/bin/kalder).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/test/bin/kalder}
# The runs start in the copy: a program named relative to here still runs.
program=$(realpath "$program")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_DATA_HOME=$work/home/local XDG_CONFIG_HOME=$work/home/config
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/copy"
# A sanitizer's report ends a tool of the sanitizer tree with exit code 1,
# the code a refused input here ends with too (an import of a missing
# file): every tool run writes its reports to a file of this run's instead
# of its error output, and any such file fails the runs. Programs built
# without the sanitizers ignore the setting.
mkdir -p "$work/sanitizer"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}log_path=$work/sanitizer/report"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}log_path=$work/sanitizer/report"
cp -r "$root/data" "$work/copy/data"
cd "$work/copy/data"
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

run() { "$program" "$@" >"$work/out" 2>"$work/err"; }

run -compileworld=world -compileoptions=compilenavigation; rc=$?
[ $rc -eq 0 ] || fail "world compile exit $rc: $(tail -5 "$work/err")"
grep -qx 'kalder: tool run, world compiler ok, resource compiler idle, demo builder idle' "$work/out" ||
  fail "world compile summary: $(tail -1 "$work/out")"
[ -s compiled/Navigation/compiled_navigation_World.xnav ] || fail "no compiled navigation map"
# A tool run reads the user's files but writes none: no achievement progress.
[ -e "$XDG_DATA_HOME/Kalder/achievements.bin" ] && fail "the world compile wrote the achievement progress file"

run -compilematerials; rc=$?
[ $rc -eq 0 ] || fail "material compile exit $rc: $(tail -5 "$work/err")"
grep -qx 'kalder: tool run, world compiler idle, resource compiler ok, demo builder idle' "$work/out" ||
  fail "material compile summary: $(tail -1 "$work/out")"
grep -Eq '^-- Total: [1-9][0-9]* - Succeeded: [1-9][0-9]* - Failed: 0$' "$work/out" ||
  fail "material compile total: $(grep -- '-- Total' "$work/out")"
[ -s ../Data/Compiled/Materials/ShaderMaterialPool_Master.smp ] || [ -n "$(find .. -name ShaderMaterialPool_Master.smp)" ] ||
  fail "no master shader pool"

# The launcher lower-cases the command line: the demo folder has a lower-case name.
demo=/tmp/kalder_tool_smoke_demo_$$
rm -rf "$demo"
run -builddemo=demo_village.ini "-demopath=$demo"; rc=$?
[ $rc -eq 0 ] || fail "demo build exit $rc: $(tail -5 "$work/err")"
grep -qx 'kalder: tool run, world compiler idle, resource compiler idle, demo builder ok' "$work/out" ||
  fail "demo build summary: $(tail -1 "$work/out")"
for file in data/common/projects/Projects.prj data/common/projects/World/World.wrl \
  data/common/projects/World/World_Village.sec data/common/projects/World/World_Village_Dynamic.lrdyn; do
  [ -s "$demo/$file" ] || fail "the demo lacks $file: $(cd "$demo" 2>/dev/null && find . -type f | head -20)"
done
grep -q 'Demo build finished. Processed' "$work/out" || fail "no demo statistics"

run -skipmain -compileworld=nosuchworld; rc=$?
[ $rc -eq 4 ] || fail "missing world exit $rc"
grep -q "Compiling world 'nosuchworld' failed (result 3)" "$work/err" || fail "missing world error: $(cat "$work/err")"
grep -qx 'kalder: tool run, world compiler failed, resource compiler idle, demo builder idle' "$work/out" ||
  fail "missing world summary: $(tail -1 "$work/out")"

# The import tool reads the sample scene exports: the text and the binary
# form of the crate give the same counts; a missing file is refused.
importer=$(dirname "$program")/kalder-import
cd "$work/copy"
summary=': 2 materials, 0 splines, 1 meshes, 1 geometry entities, 0 entity groups, 0 dynamic entities'
for form in ase bse; do
  "$importer" inspect "data/raw/import/crate.$form" >"$work/out" 2>"$work/err"; rc=$?
  [ $rc -eq 0 ] || fail "import inspect crate.$form exit $rc: $(tail -3 "$work/err")"
  grep -qx "kalder-import: data/raw/import/crate.$form$summary" "$work/out" ||
    fail "import inspect crate.$form summary: $(tail -1 "$work/out")"
done
"$importer" inspect data/raw/import/props.ase --items --quiet >"$work/out" 2>"$work/err"; rc=$?
[ $rc -eq 0 ] || fail "import inspect props.ase exit $rc: $(tail -3 "$work/err")"
grep -q ': 1 materials, 0 splines, 4 meshes, 3 geometry entities, 1 entity groups, 0 dynamic entities$' "$work/out" ||
  fail "import inspect props.ase summary: $(tail -1 "$work/out")"
"$importer" inspect data/raw/import/navtest.sce >"$work/out" 2>"$work/err"; rc=$?
[ $rc -eq 0 ] || fail "import inspect navtest.sce exit $rc: $(tail -3 "$work/err")"
grep -qx 'kalder-import: data/raw/import/navtest.sce: 12 materials, 0 splines, 9 meshes, 1 geometry entities, 0 entity groups, 8 dynamic entities' "$work/out" ||
  fail "import inspect navtest.sce summary: $(tail -1 "$work/out")"
# The crate welds to four vertices a face (its normals are per face).
"$importer" optimize data/raw/import/crate.ase --mend >"$work/out" 2>"$work/err"; rc=$?
[ $rc -eq 0 ] || fail "import optimize crate.ase exit $rc: $(tail -3 "$work/err")"
grep -qx 'kalder-import: data/raw/import/crate.ase: 1 meshes, 36 corners → 24 vertices, 12 triangles' "$work/out" ||
  fail "import optimize crate.ase summary: $(tail -1 "$work/out")"
"$importer" inspect data/raw/import/missing.ase >"$work/out" 2>"$work/err"; rc=$?
[ $rc -eq 1 ] || fail "import inspect of a missing file exit $rc"
grep -qx 'kalder-import: data/raw/import/missing.ase: not found' "$work/err" ||
  fail "import inspect of a missing file: $(cat "$work/err")"

# The depot tool over a store of its own: one workspace adds and submits,
# a second syncs and opens the file for edit, the first sees that open in
# the file's information, and after a newer revision a resolve keeps its
# own copy.
depot=$(dirname "$program")/kalder-depot
store=$work/depot/store
mkdir -p "$store" "$work/depot/one" "$work/depot/two"
depot_run()
{
  local client=$1
  shift
  "$depot" --store "$store" --root "$work/depot/$client" --client "$client" --user "user_$client" "$@" \
    >"$work/out" 2>"$work/err"
}
echo "first" >"$work/depot/one/notes.txt"
depot_run one add notes.txt || fail "depot add exit $?: $(cat "$work/err")"
depot_run one submit || fail "depot submit exit $?: $(cat "$work/err")"
grep -qx 'status: Change 1 submitted.' "$work/out" || fail "depot submit: $(tail -1 "$work/out")"
depot_run two sync || fail "depot sync exit $?: $(cat "$work/err")"
[ "$(cat "$work/depot/two/notes.txt" 2>/dev/null)" = first ] || fail "depot sync did not write the file"
depot_run two edit notes.txt || fail "depot edit exit $?: $(cat "$work/err")"
depot_run one fstat notes.txt || fail "depot fstat exit $?: $(cat "$work/err")"
grep -qx 'otherOpen0: user_two@two edit' "$work/out" || fail "depot fstat other open: $(cat "$work/out")"
chmod u+w "$work/depot/two/notes.txt"
echo "second" >"$work/depot/two/notes.txt"
depot_run two submit || fail "depot second submit exit $?: $(cat "$work/err")"
depot_run one edit notes.txt || fail "depot edit of the first exit $?: $(cat "$work/err")"
echo "mine" >"$work/depot/one/notes.txt"
depot_run one sync notes.txt || fail "depot sync to resolve exit $?: $(cat "$work/err")"
depot_run one resolve -ay notes.txt || fail "depot resolve exit $?: $(cat "$work/err")"
[ "$(cat "$work/depot/one/notes.txt")" = mine ] || fail "depot resolve -ay did not keep the own copy"
depot_run one add missing.txt; rc=$?
[ $rc -eq 1 ] || fail "depot add of a missing file exit $rc"
depot_run one frobnicate; rc=$?
[ $rc -eq 2 ] || fail "depot bad command exit $rc"

# The import command runs in the data folder of the copy. A scene import
# into a new layer of the village: the layer's files, the sector naming it,
# the compiled meshes, the collision mesh and the material.
cd "$work/copy/data"
world=common/projects/World
import() { "$importer" import "$@" >"$work/out" 2>"$work/err"; }
import raw/import/props.ase --world World --sector World_Village --layer Props; rc=$?
[ $rc -eq 0 ] || fail "import props.ase exit $rc: $(tail -3 "$work/err")"
grep -qx 'kalder-import: raw/import/props.ase: imported into World/World_Village/Props' "$work/out" ||
  fail "import props.ase summary: $(tail -1 "$work/out")"
grep -qx 'kalder-import: meshes, 4 items' "$work/err" || fail "import props.ase progress: $(cat "$work/err")"
for file in $world/Props.lrent $world/Props.lrdyn common/meshes/props/Barrel._xmsh common/meshes/props/Table._xmsh \
  common/meshes/props/Chair01._xmsh common/physics/Barrel_COL._xcom common/materials/Stone_Wall._xmat; do
  [ -s "$file" ] || fail "import props.ase left no $file"
done
grep -q Props $world/World_Village.sec || fail "the village sector does not list the imported layer"
# The navigation scene: its navigation entities go to the world's system layer.
import raw/import/navtest.sce --world World --sector World_Village --layer NavTest -v; rc=$?
[ $rc -eq 0 ] || fail "import navtest.sce exit $rc: $(tail -3 "$work/err")"
for class in gCNavZone_PS gCNavPath_PS gCPrefPath_PS gCDynamicCollisionCircle_PS; do
  grep -q "$class" $world/World_SystemLayer.lrdyn || fail "import navtest.sce wrote no $class"
done
# The import reads the file by its path (made absolute by the tool), whatever
# the working folder.
grep -Eq '^kalder-import: trace: iCImporterAdmin::ImportFile - Succeeded import process for: /.*/raw/import/navtest\.sce$' "$work/err" ||
  fail "import navtest.sce -v printed no trace: $(tail -3 "$work/err")"
# A missing file with entity delete is refused before anything starts: the
# layer stays byte for byte.
cp $world/Props.lrdyn "$work/props.before"
import raw/import/missing.ase --world World --sector World_Village --layer Props --delete-entities; rc=$?
[ $rc -eq 1 ] || fail "import of a missing file exit $rc"
grep -qx 'kalder-import: raw/import/missing.ase: not found' "$work/err" ||
  fail "import of a missing file: $(cat "$work/err")"
cmp -s $world/Props.lrdyn "$work/props.before" || fail "the refused import changed the layer"
# A file with its identification line whose mesh does not read: the import
# stops (3) and says why; a world the project lacks (4); a bad line (2).
printf '*3DSMAX_ASCIIEXPORT 200\n*GEOMOBJECT {\n*NODE_NAME "Broken"\n*MESH {\n*MESH_NUMVERTEX 3\n' >raw/import/broken.ase
import raw/import/broken.ase --mesh-only; rc=$?
[ $rc -eq 3 ] || fail "import of a broken file exit $rc: $(tail -3 "$work/err")"
grep -q 'kalder-import: raw/import/broken.ase: the import failed' "$work/err" ||
  fail "import of a broken file: $(tail -3 "$work/err")"
import raw/import/props.ase --world NoSuchWorld --sector World_Village; rc=$?
[ $rc -eq 4 ] || fail "import into a missing world exit $rc"
grep -qx 'kalder-import: the world "NoSuchWorld" does not load' "$work/err" ||
  fail "import into a missing world: $(cat "$work/err")"
import raw/import/props.ase --world World --sector NoSuchSector; rc=$?
[ $rc -eq 4 ] || fail "import into a missing sector exit $rc"
import raw/import/props.ase --world World; rc=$?
[ $rc -eq 2 ] || fail "import without a sector exit $rc"
# The morph import of the sample actor: its morphed mesh and its material;
# an actor with no morph target is refused (3) and writes no mesh.
"$importer" morph raw/import/blink.xac >"$work/out" 2>"$work/err"; rc=$?
[ $rc -eq 0 ] || fail "morph import of blink.xac exit $rc: $(tail -3 "$work/err")"
grep -qx 'kalder-import: raw/import/blink.xac: morphed mesh blink._xmsh' "$work/out" ||
  fail "morph import summary: $(tail -1 "$work/out")"
for file in common/meshes/blink._xmsh common/materials/Sample_Blink._xmat; do
  [ -s "$file" ] || fail "morph import left no $file"
done
cp raw/import/crate.ase raw/import/notanactor.xac
"$importer" morph raw/import/notanactor.xac --name Refused >"$work/out" 2>"$work/err"; rc=$?
[ $rc -eq 3 ] || fail "morph import of a file that is no actor exit $rc"
[ -e common/meshes/Refused._xmsh ] && fail "the refused morph import wrote a mesh"
# The baker's sample pair: both scenes compiled to meshes alone, then the
# dome's look baked into a 64-texel texture of the quad: the image (64 × 64
# with drawn texels), its material and the quad saved again; a bake with a
# mesh the folder lacks writes nothing (4).
for pair in low high; do
  import raw/import/bake_$pair.ase --mesh-only; rc=$?
  [ $rc -eq 0 ] || fail "import bake_$pair.ase exit $rc: $(tail -3 "$work/err")"
done
low_mesh=$(find common/meshes -name Bake_Low._xmsh | head -1)
[ -s "$low_mesh" ] || fail "import bake_low.ase left no Bake_Low._xmsh"
cp "$low_mesh" "$work/low.before" 2>/dev/null
"$importer" bake --low Bake_Low._xmsh --high Bake_High._xmsh --size 64 >"$work/out" 2>"$work/err"; rc=$?
[ $rc -eq 0 ] || fail "bake exit $rc: $(tail -3 "$work/err")"
grep -qx 'kalder-import: 0% Creating and placing UV-groups...' "$work/err" || fail "bake progress: $(cat "$work/err")"
grep -qx 'kalder-import: 100% Baking texture 1...' "$work/err" || fail "bake progress: $(cat "$work/err")"
grep -qx 'kalder-import: 100% Done!' "$work/err" || fail "bake end: $(tail -1 "$work/err")"
grep -qx 'kalder-import: baked TextureBake_01.tga with its material TextureBake_01._xmat' "$work/out" ||
  fail "bake summary: $(cat "$work/out")"
image=raw/_intern/TextureBake_01.tga
material=common/materials/TextureBake_01._xmat
[ -s "$material" ] || fail "the bake left no $material: $(find . -name 'TextureBake*')"
grep -q TextureBake_01.tga "$material" || fail "the baked material does not name its image"
if [ -s "$image" ]; then
  # The header's width and height (little-endian at bytes 12 and 14) and at
  # least one texel that is not all zero.
  size=$(od -An -tu2 -j12 -N4 "$image" | tr -s ' ')
  [ "$size" = " 64 64" ] || fail "the baked image is not 64 × 64 but$size"
  drawn=$(tail -c +19 "$image" | head -c $((64 * 64 * 4)) | tr -d '\000' | wc -c)
  [ "$drawn" -gt 0 ] || fail "the baked image has no drawn texel"
else
  fail "the bake left no $image: $(find . -name 'TextureBake*')"
fi
cmp -s "$low_mesh" "$work/low.before" && fail "the bake did not save the low-poly mesh"
"$importer" bake --low Bake_Low._xmsh --high Missing._xmsh --out Missing.tga >"$work/out" 2>"$work/err"; rc=$?
[ $rc -eq 4 ] || fail "bake with a missing mesh exit $rc"
grep -qx 'kalder-import: the compiled mesh "Missing._xmsh" is missing or does not load' "$work/err" ||
  fail "bake with a missing mesh: $(cat "$work/err")"
[ -n "$(find . -name 'Missing_01*')" ] && fail "the bake with a missing mesh wrote a file"
[ -e "$XDG_DATA_HOME/Kalder/achievements.bin" ] && fail "an import wrote the achievement progress file"
[ -e "$XDG_DATA_HOME/Kalder/ConfigUser.xml" ] && fail "an import wrote the user's options"

rm -rf "$demo"
for report in "$work"/sanitizer/report.*; do
  [ -e "$report" ] && fail "a sanitizer's report of process ${report##*.}: $(head -c 8000 "$report")"
done
[ $failures -eq 0 ] && echo "all tool runs passed"
exit $failures
