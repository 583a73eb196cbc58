#!/usr/bin/env bash
# Proves that scripts/install-deps.sh names everything the build uses. Every file and folder
# the CMake configuration found (the paths in <build>/CMakeCache.txt) must belong to a Debian
# package that the script installs, by name or as a dependency of one it names. A package
# that merely happens to be on this machine fails the check, as it would be missing on a
# fresh one. Usage: scripts/check-deps.sh [build folder]   (default: build)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
CACHE="$BUILD/CMakeCache.txt"
[[ -f $CACHE ]] || { echo "Fant ikke $CACHE: konfigurer bygget først" >&2; exit 2; }

mapfile -t listed < <("$ROOT/scripts/install-deps.sh" --list)
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$CACHE")

# Finds that modules make on their own and the build does not need: FindOpenGL also looks for
# GLU and EGL when Qt's Gui asks it for OpenGL, and takes them only when they are there.
OPTIONAL='OPENGL_glu_LIBRARY OPENGL_egl_LIBRARY'

# The paths CMake found: tools, libraries, headers and package configuration folders.
mapfile -t found < <(sed -n -E 's/^([A-Za-z0-9_.+-]+):(FILEPATH|PATH)=(\/.*)$/\1 \3/p' "$CACHE" |
  awk -v skip=" $OPTIONAL " 'index(skip, " " $1 " ") == 0 { sub(/^[^ ]+ /, ""); print }' |
  sort -u | while read -r p; do
    case "$p" in "$ROOT"|"$ROOT"/*|"$BUILD"|"$BUILD"/*|"$prefix") continue ;; esac
    [[ -e $p ]] && echo "$p"
  done)

# Which package owns each path; a path no package owns may be a link the alternatives
# system made (/usr/bin/c++), and then its target's package counts. One dpkg-query call for
# all of them keeps this fast.
declare -A ownersOf=()
query=()
for p in "${found[@]}"; do
  query+=("$p")
  real=$(readlink -f "$p")
  if [[ $real != "$p" ]]; then query+=("$real"); fi
done
while IFS= read -r line; do
  path=${line#*: }
  pkgs=${line%%: /*}
  ownersOf[$path]="${ownersOf[$path]:-} ${pkgs//,/ }"
done < <(dpkg-query -S "${query[@]}" 2>/dev/null || true)

# Every package the script installs, with everything they depend on (Depends and
# Pre-Depends, each installed alternative and each installed provider of a virtual name).
closure=$(dpkg-query -W -f='${db:Status-Abbrev}\t${Package}\t${Depends}, ${Pre-Depends}\t${Provides}\n' |
  awk -F'\t' -v roots="${listed[*]}" '
    function bare(n) { sub(/^ +/, "", n); sub(/[ (].*$/, "", n); sub(/:.*$/, "", n); return n }
    $1 ~ /^ii/ {
      installed[$2] = 1; deps[$2] = $3
      n = split($4, pr, ","); for (i = 1; i <= n; i++) { v = bare(pr[i]); if (v != "") provider[v] = provider[v] " " $2 }
    }
    END {
      n = split(roots, q, " "); head = 1
      for (i = 1; i <= n; i++) seen[q[i]] = 1
      while (head <= n) {
        p = q[head++]; m = split(deps[p], d, /[,|]/)
        for (j = 1; j <= m; j++) {
          v = bare(d[j]); if (v == "") continue
          cands = (v in installed ? v : "") " " provider[v]
          k = split(cands, c, " ")
          for (l = 1; l <= k; l++) if (!(c[l] in seen)) { seen[c[l]] = 1; q[++n] = c[l] }
        }
      }
      for (p in seen) print p
    }')
declare -A covered=()
for p in $closure; do covered[$p]=1; done

# The Python modules the test servers in tests/ import (Debian's python3 runs them): every
# import statement of their scripts is run, and each module file it loads, the standard
# library's included, must come from the packages too. An import that fails is a fault.
faults=0
declare -A reported=()
mapfile -t scripts < <(find "$ROOT/tests" -name '*.py' | sort)
if ((${#scripts[@]} > 0)); then
  pyfiles=$(/usr/bin/python3 - "${scripts[@]}" <<'PY' || true
import ast, importlib, sys
before = set(sys.modules)
for script in sys.argv[1:]:
    for node in ast.walk(ast.parse(open(script, encoding="utf-8").read(), script)):
        if isinstance(node, ast.Import):
            stmt = "import " + ", ".join(a.name for a in node.names)
        elif isinstance(node, ast.ImportFrom) and node.level == 0:
            stmt = "from %s import %s" % (node.module, ", ".join(a.name for a in node.names))
        else:
            continue
        try:
            exec(stmt, {})
        except Exception as e:
            print("FEIL: %s: «%s» feiler: %s" % (script, stmt, e), file=sys.stderr)
            print("!")
for name in set(sys.modules) - before:
    f = getattr(sys.modules[name], "__file__", None)
    if f:
        print(f)
PY
)
  if grep -qx '!' <<<"$pyfiles"; then faults=$((faults + 1)); fi
  mapfile -t pyfound < <(grep -v '^!$' <<<"$pyfiles" | grep '^/' | sort -u)
  while IFS= read -r line; do
    path=${line#*: }
    pkgs=${line%%: /*}
    ownersOf[$path]="${ownersOf[$path]:-} ${pkgs//,/ }"
  done < <(dpkg-query -S "${pyfound[@]}" 2>/dev/null || true)
  found+=("${pyfound[@]}")
fi

for p in "${found[@]}"; do
  owners=${ownersOf[$p]:-}
  [[ -n ${owners// /} ]] || owners=${ownersOf[$(readlink -f "$p")]:-}
  if [[ -z ${owners// /} ]]; then
    echo "FEIL: $p hører ikke til noen Debian-pakke" >&2
    faults=$((faults + 1))
    continue
  fi
  ok=0
  for o in $owners; do
    o=${o%%:*}
    [[ -n ${covered[$o]:-} ]] && ok=1 && break
  done
  if ((ok == 0)); then
    owners=$(echo "$owners" | xargs)
    # One line per missing package is enough (a Python package brings many files).
    if [[ -z ${reported[$owners]:-} ]]; then
      echo "FEIL: $p kommer fra $owners, som scripts/install-deps.sh ikke installerer" >&2
      reported[$owners]=1
    fi
    faults=$((faults + 1))
  fi
done
if ((faults > 0)); then exit 1; fi
echo "Alle ${#found[@]} stier bygget og testenes Python-moduler bruker, kommer fra pakkene i scripts/install-deps.sh"
