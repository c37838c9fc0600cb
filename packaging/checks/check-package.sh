#!/usr/bin/env bash
# Checks the Debian package: it holds exactly the expected files, its dependencies were
# computed by dpkg-shlibdeps, its changelog and AppStream metadata name its own version as the
# newest, and lintian reports no error (warnings and notes are shown, not fatal).
#   usage: check-package.sh <package.deb>
set -euo pipefail
deb=$(realpath "${1:?usage: check-package.sh <package.deb>}")
here=$(cd "$(dirname "$0")" && pwd)

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

expected=$(grep -v '^#' "$here/expected-files.txt" | sort)
actual=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's:^\./:/:' | sort)
diff -u --label expected <(echo "$expected") --label "$(basename "$deb")" <(echo "$actual") ||
  fail "the package's files are not the expected ones (- missing, + unexpected)"
echo "file list: the $(wc -l <<<"$actual") expected files, no others"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libqt6widgets6; do
  [[ $depends =~ (^|, )$library[[:space:]] ]] ||
    fail "Depends lacks $library, so dpkg-shlibdeps did not run: '$depends'"
done
echo "Depends: $depends"

recommends=$(dpkg-deb -f "$deb" Recommends)
[[ $recommends =~ (^|, )qt6-wayland($|,|[[:space:]]) ]] ||
  fail "Recommends lacks qt6-wayland, which runs the game as a Wayland client: '$recommends'"
echo "Recommends: $recommends"

version=$(dpkg-deb -f "$deb" Version)
dpkg-deb -x "$deb" "$unpacked"
changelog_version=$(zcat "$unpacked/usr/share/doc/aimclick/changelog.gz" |
  sed -n '1s/^aimclick (\([^)]*\)).*/\1/p')
release_version=$(grep -o -m1 '<release version="[^"]*"' "$unpacked"/usr/share/metainfo/*.xml |
  cut -d'"' -f2)
[[ $changelog_version == "$version" ]] ||
  fail "the changelog's newest entry is '$changelog_version', the package is $version"
[[ $release_version == "$version" ]] ||
  fail "the AppStream metadata's newest release is '$release_version', the package is $version"
echo "version $version: the changelog and the AppStream releases start with it"

lintian_passed=true
report=$(lintian --fail-on error --display-info "$deb" 2>&1) || lintian_passed=false
echo "lintian:"
grep -v 'running with root privileges' <<<"$report" || echo "(nothing to report)"
$lintian_passed || fail "lintian reports errors"
echo "package: all checks passed"
