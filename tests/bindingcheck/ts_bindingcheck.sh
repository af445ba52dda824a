#!/usr/bin/env bash
# Every shared library of ours is linked with -Bsymbolic-functions: its calls
# of its own exported functions bind to its own definitions when it is
# linked, not through its PLT. That keeps every observable behaviour while
# two things hold, which this checks over every executable and shared
# library in the tree's bin folder:
#
# - No executable holds a canonical PLT entry of a function one of our
#   libraries defines (an undefined function symbol with a non-zero value in
#   its dynamic symbol table). An executable whose code takes a library
#   function's address without its GOT makes its own PLT entry that
#   function's address for the whole process; the library, bound to its own
#   definition, would see another address for the same function, and a
#   callback it finds or removes by its address (the message admin's, the
#   error admin's, the resource cache's) would no longer match.
# - No function of one of our libraries is also defined by another
#   executable or library of the tree: such a definition (a test double of
#   an exported function, say) would replace the function for everyone but
#   the library's own calls. Two modules the program loads at run time (a
#   library no binary of the tree links, such as the dialog library and
#   its variant, or the script modules with their common entry points) may
#   define the same function: neither is in the process's global scope
#   before the other, each is reached through its own handle, and each now
#   calls its own. A function every file defines weakly (an inline function
#   or a template instantiation each object that uses it emits, such as an
#   admin's inline accessor out of line in a tree that does not optimise,
#   or the standard library's containers) is left out too: every copy is the
#   same code from the same header, each library calling its own is what
#   inlining it there does already, and none is replaced or compared by its
#   address.
#
# Arguments: the tree's folder and its readelf.
set -u
tree=$1 readelf=$2
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# One line per dynamic function symbol: "<D|W|C> <name> <file>", D for a
# global definition, W for a weak one, C for a canonical PLT entry; and
# "N <library>" for each library a binary links.
symbols=$(mktemp)
trap 'rm -f "$symbols"' EXIT
libraries=0 executables=0
while IFS= read -r -d '' file; do
  "$readelf" -h "$file" >/dev/null 2>&1 || continue
  case "$(basename "$file")" in
  lib*.so) libraries=$((libraries + 1)) ;;
  *) executables=$((executables + 1)) ;;
  esac
  table=$("$readelf" -W --dyn-syms "$file" 2>&1) || {
    fail "$readelf could not read $file: $table"
    continue
  }
  awk -v file="$(basename "$file")" '$4 == "FUNC" && NF >= 8 {
      name = $8
      sub(/@.*/, "", name)
      if ($7 == "UND") {
        if ($2 !~ /^0+$/) print "C", name, file
      } else if ($5 == "GLOBAL") {
        print "D", name, file
      } else if ($5 == "WEAK") {
        print "W", name, file
      }
    }' <<<"$table" >>"$symbols"
  needed=$("$readelf" -d "$file" 2>&1) || {
    fail "$readelf could not read the dynamic section of $file: $needed"
    continue
  }
  sed -n 's/.*(NEEDED).*\[\(.*\)\]$/N \1/p' <<<"$needed" >>"$symbols"
done < <(find "$tree/bin" -maxdepth 1 -type f \( -name 'lib*.so' -o -perm -u+x \) -print0)
[ $libraries -gt 0 ] || fail "no shared library in $tree/bin"
[ $executables -gt 0 ] || fail "no executable in $tree/bin"

# Every function of our libraries that two files define, one of them in a
# process's global scope (an executable, or a library some binary links)
# and one of them not weakly, and every canonical PLT entry of one.
found=$(awk '$1 == "N" { linked[$2] = 1; next }
  $1 != "C" && $3 ~ /^lib.*\.so$/ { ours[$2] = 1 }
  { line[++n] = $0 }
  END {
    for (i = 1; i <= n; ++i) {
      split(line[i], f, " ")
      if (!(f[2] in ours)) continue
      if (f[1] == "C") { print "canonical PLT entry of " f[2] " in " f[3]; continue }
      definers[f[2]] = definers[f[2]] " " f[3]
      ++count[f[2]]
      if (f[3] !~ /^lib.*\.so$/ || (f[3] in linked)) ++global[f[2]]
      if (f[1] == "D") ++strong[f[2]]
    }
    for (name in count)
      if (count[name] > 1 && global[name] > 0 && strong[name] > 0) print name " defined by" definers[name]
  }' "$symbols" | sort -u)
[ -z "$found" ] || fail "functions of our libraries whose address or definition differs by caller:
$found"
[ $failures -eq 0 ] && echo "the binding check passed: $libraries libraries, $executables executables"
exit $failures
