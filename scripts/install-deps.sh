#!/usr/bin/env bash
# Installs the Debian packages named as arguments, only those missing. The Makefile passes
# what building and running the game need (`make run`), or that and what every suite needs
# (`make test`).
#   usage: install-deps.sh PACKAGE...
set -euo pipefail

missing=()
for package in "$@"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Two builds installing at once (say two clones' `make test`) take turns instead of failing on
# dpkg's lock.
"${sudo[@]}" flock /tmp/aimclick-install-deps.lock sh -c '
  apt-get update -q &&
  apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 "$@"' sh "${missing[@]}"
