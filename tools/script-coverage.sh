#!/usr/bin/env bash
# The scripts the program ran, over the reports of any number of runs:
#   tools/script-coverage.sh [--least <percent>] <report or folder>...
# A report is the file KALDER_SCRIPT_REPORT=<file> has the program write at
# the end of a run (docs/running.md): every script the script admin
# registered, one a line, "<calls>\t<kind>\t<name>\t<source file>", lines
# starting with "#" skipped. A folder stands for every "*.report" below it.
# The reports are merged by kind and name (a script counts as run when any
# run called it), and the tool prints
#   scripts run: <N> of <M> registered
# then the scripts never run, grouped by the folder of the script library
# their source file is in ("Scripts/Script_Saga/Script/Player/Player_States"),
# each folder with its count, and last the figures of the groups that are
# judged: the player states (Player/Player_States), the interaction scripts
# (Interaction) and the story scripts (Story), each "<group>: <n> of <m>
# run (<p> %)".
# Exit code 0; 1 with --least when a judged group runs fewer than that
# per cent of its scripts; 2 for no report, a report that cannot be read or
# a line that is not of the form (named with its file and line).
set -euo pipefail
least=
if [ "${1-}" = --least ]; then
  least=${2-}
  [[ "$least" =~ ^[0-9]+([.][0-9]+)?$ ]] || {
    echo "script-coverage: --least takes a per cent (0 to 100)" >&2
    exit 2
  }
  shift 2
fi
[ $# -gt 0 ] || {
  echo "usage: tools/script-coverage.sh [--least <percent>] <report or folder>..." >&2
  exit 2
}
reports=()
for arg in "$@"; do
  if [ -d "$arg" ]; then
    while IFS= read -r -d '' file; do reports+=("$file"); done < <(find "$arg" -name '*.report' -type f -print0 | sort -z)
  elif [ -f "$arg" ] && [ -r "$arg" ]; then
    reports+=("$arg")
  else
    echo "script-coverage: $arg: no report or folder to read" >&2
    exit 2
  fi
done
[ ${#reports[@]} -gt 0 ] || {
  echo "script-coverage: no report in $*" >&2
  exit 2
}
awk -F'\t' -v least="$least" '
  # The folder of the source file, from "Scripts/Script_Saga/" on when
  # the path names it (a build names its sources by its own path).
  function folder(path, n) {
    n = index(path, "Scripts/Script_Saga/")
    if (n > 0)
      path = substr(path, n)
    if (sub(/\/[^\/]*$/, "", path) == 0)
      path = "."
    return path
  }
  function judged(group, dir) {
    group = "Scripts/Script_Saga/Script/" group
    return dir == group || index(dir, group "/") == 1
  }
  /^#/ || $0 == "" { next }
  {
    if (NF != 4 || $1 !~ /^[0-9]+$/ || $2 == "" || $3 == "") {
      printf "script-coverage: %s:%d: not \"<calls>\\t<kind>\\t<name>\\t<source file>\"\n", FILENAME, FNR > "/dev/stderr"
      bad = 1
      exit 2
    }
    key = $2 SUBSEP $3
    if (!(key in calls)) {
      order[++count] = key
      kind[key] = $2
      name[key] = $3
      dir[key] = folder($4)
      file[key] = $4
      sub(/^.*\//, "", file[key])
      calls[key] = 0
    }
    calls[key] += $1
  }
  END {
    if (bad)
      exit 2
    run = 0
    for (i = 1; i <= count; ++i) {
      key = order[i]
      if (calls[key] > 0)
        ++run
      else {
        ++never[dir[key]]
        lines[dir[key]] = lines[dir[key]] sprintf("  %s %s (%s)\n", kind[key], name[key], file[key])
      }
      ++registered[dir[key]]
    }
    printf "scripts run: %d of %d registered\n", run, count
    n = 0
    for (d in never)
      names[++n] = d
    # The folders in their order (a few dozen: an insertion sort).
    for (i = 2; i <= n; ++i)
      for (j = i; j > 1 && names[j - 1] > names[j]; --j) {
        t = names[j]; names[j] = names[j - 1]; names[j - 1] = t
      }
    if (n > 0)
      print "never run, by folder of the script library:"
    for (i = 1; i <= n; ++i) {
      printf "%s: %d of %d never run\n", names[i], never[names[i]], registered[names[i]]
      printf "%s", lines[names[i]]
    }
    split("player states|interaction scripts|story scripts", label, "|")
    split("Player/Player_States|Interaction|Story", group, "|")
    below = 0
    for (g = 1; g <= 3; ++g) {
      all = 0; ran = 0
      for (i = 1; i <= count; ++i)
        if (judged(group[g], dir[order[i]])) {
          ++all
          if (calls[order[i]] > 0)
            ++ran
        }
      percent = all > 0 ? 100 * ran / all : 0
      printf "%s (%s): %d of %d run (%.1f %%)\n", label[g], group[g], ran, all, percent
      if (least != "" && percent < least + 0)
        below = 1
    }
    exit below
  }
' "${reports[@]}"
