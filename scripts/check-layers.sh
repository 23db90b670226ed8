#!/usr/bin/env bash
# check-layers.sh [source root]: fails on an #include that runs up a layer
# or sideways between the two page folders, naming the file and the line.
#
# Every header is named from the source root ("model/DataDefine.h"), so the
# folder at the front of an include says which layer it comes from. Each
# folder below may include its own headers and those of the layers beneath
# it (docs/ARCHITECTURE.md draws them); includes without a folder are the
# folder's own or the system's. tests/, bench/ and the review tools may
# include anything; the simulator keeps to the model, so that its own frame
# codec stays its own.
set -euo pipefail
ROOT="$(cd "${1:-$(dirname "$0")/..}" && pwd)"

LOW='platform/core/|model/'
GUI="$LOW|platform/gui/|res/"
# folder (as a find path below ROOT), find depth, includes allowed (regex)
RULES=(
  "platform/core|any|platform/core/"
  "platform/gui|any|platform/core/|platform/gui/"
  "model|any|$LOW"
  "link|any|$LOW|link/"
  "document|any|$LOW|document/"
  "res|any|platform/core/|platform/gui/|res/"
  "globals|any|$GUI|link/|globals/"
  "controls|any|$GUI|link/|globals/|controls/"
  "graphs|any|$GUI|link/|globals/|controls/|graphs/"
  "pages|top|$GUI|link/|globals/|controls/|graphs/|pages/[^/]+$"
  "pages/output|any|$GUI|link/|globals/|controls/|graphs/|pages/[^/]+$|pages/output/"
  "pages/input|any|$GUI|link/|globals/|controls/|graphs/|pages/[^/]+$|pages/input/"
  "app|any|$GUI|link/|document/|globals/|controls/|graphs/|pages/|app/"
  "tools/simulator|any|$LOW|tools/simulator/"
)

bad=0
for rule in "${RULES[@]}"; do
  folder="${rule%%|*}"
  rest="${rule#*|}"
  depth="${rest%%|*}"
  allowed="^(${rest#*|})"
  [ -d "$ROOT/$folder" ] || continue
  depth_args=()
  if [ "$depth" = top ]; then depth_args=(-maxdepth 1); fi
  mapfile -t files < <(find "$ROOT/$folder" "${depth_args[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
  ((${#files[@]})) || continue
  if ! awk -v allowed="$allowed" -v root="$ROOT/" '
    match($0, /^[ \t]*#[ \t]*include[ \t]*"[^"]+"/) {
      path = substr($0, RSTART, RLENGTH)
      sub(/^[^"]*"/, "", path); sub(/"$/, "", path)
      if (index(path, "/") > 0 && path !~ allowed) {
        name = FILENAME; sub("^" root, "", name)
        printf "%s:%d: includes \"%s\", which its layer may not use\n", name, FNR, path
        found = 1
      }
    }
    END { exit found }' "${files[@]}"; then
    bad=1
  fi
done
if [ "$bad" -ne 0 ]; then
  echo "An include above runs up a layer or between pages/output and pages/input; see docs/ARCHITECTURE.md." >&2
  exit 1
fi
echo "Layers: every include runs down."
