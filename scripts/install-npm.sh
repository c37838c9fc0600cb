#!/usr/bin/env bash
# Installs npm packages at the exact versions named, into FOLDER/node_modules, only those not
# there at that version already.
#   usage: install-npm.sh FOLDER NAME@VERSION...
set -euo pipefail

folder=$1
shift
missing=()
for wanted in "$@"; do
  name=${wanted%@*}
  version=${wanted##*@}
  manifest="$folder/node_modules/$name/package.json"
  installed=$(sed -n 's/^ *"version": *"\([^"]*\)".*/\1/p' "$manifest" 2>/dev/null | head -1 || true)
  [[ "$installed" == "$version" ]] || missing+=("$wanted")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing npm packages into $folder: ${missing[*]}"
mkdir -p "$folder"
# Two builds of one tree installing at once take turns.
flock "$folder/.install.lock" npm install --prefix "$folder" --no-save --no-audit --no-fund \
  --save-exact "${missing[@]}"
