#!/usr/bin/env bash
# Installs the Debian packages named as arguments, only those missing. The Makefile passes
# what building and running the game need (`make run`), or that and what every suite needs
# (`make test`). A package named with an architecture (wine32:i386) has that architecture
# added to dpkg first.
#   usage: install-deps.sh PACKAGE...
set -euo pipefail

missing=()
for package in "$@"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

architectures=()
for package in "${missing[@]}"; do
  [[ "$package" == *:* ]] && architectures+=("${package##*:}")
done

echo "Installing missing packages: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Two builds installing at once (say two clones' `make test`) take turns instead of failing on
# dpkg's lock.
"${sudo[@]}" env ARCHITECTURES="${architectures[*]}" flock /tmp/aimclick-install-deps.lock sh -c '
  for architecture in $ARCHITECTURES; do
    dpkg --print-foreign-architectures | grep -qx "$architecture" ||
      [ "$(dpkg --print-architecture)" = "$architecture" ] ||
      dpkg --add-architecture "$architecture" || exit 1
  done &&
  apt-get update -q &&
  apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 "$@"' sh "${missing[@]}"
