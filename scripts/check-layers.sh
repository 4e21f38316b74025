#!/usr/bin/env bash
# Checks the layer order of the engine and the game: a source file may include headers of its
# own layer and of the layers below it, never of a layer above (see docs/architecture.md).
#
#   scripts/check-layers.sh [ROOT]    (ROOT: the source tree, by default the one holding this script)
#
# Prints one line per offending include and exits 1 when there is one. Folders outside the
# layers (tests, bench, fuzz, data) are not checked, and includes of them are not judged.
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

# Lower numbers are lower layers. Layers of equal rank may not include each other, and no one
# includes a plug-in library but the library itself.
declare -A rank=(
  [platform]=10
  [core]=20
  [foundation]=30
  [plugins/contracts]=40
  [graphics]=50
  [assets]=50
  [gui]=60
  [plugins/common]=60
  [plugin-library]=65
  [tools]=70
  [app]=80
  [game]=90
)

# Sets `layer` to the layer of a path relative to the root (a file or an include), or nothing.
layer_of() {
  local path=$1 top=${1%%/*}
  layer=
  case $path in
    plugins/contracts/*) layer=plugins/contracts ;;
    plugins/common/*) layer=plugins/common ;;
    plugins/*/*)
      local rest=${path#plugins/}
      layer=plugin-library:${rest%%/*}
      ;;
    */*) [[ -n ${rank[$top]:-} ]] && layer=$top ;;
  esac
  return 0
}

include_pattern='^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)"'
failures=0
while IFS= read -r file; do
  layer_of "$file"
  from=$layer
  [[ -n $from ]] || continue
  while IFS= read -r line; do
    [[ $line =~ $include_pattern ]] || continue
    include=${BASH_REMATCH[2]}
    layer_of "$include"
    to=$layer
    [[ -n $to && $to != "$from" ]] || continue
    # A plug-in library is reached only through its contract, never by its headers.
    if [[ $to == plugin-library:* ]] || ((${rank[${to%%:*}]} >= ${rank[${from%%:*}]})); then
      echo "$file:${BASH_REMATCH[1]}: ${from#*:} includes $include (${to#*:})"
      failures=$((failures + 1))
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(find platform core foundation plugins graphics assets gui tools app game \
           -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)

if ((failures > 0)); then
  echo "$failures include(s) reach a higher layer" >&2
  exit 1
fi
echo "layers: every include reaches its own or a lower layer"
