#!/bin/sh
# Installs from Debian's archive whichever of the named packages this
# machine lacks; on a machine without dpkg it only says what it expects.
# usage: tools/setup.sh PACKAGE...
set -eu

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "setup: not a Debian-like system; make sure these are installed: $*" >&2
  exit 0
fi

missing=""
for package in "$@"; do
  if ! dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
    missing="$missing $package"
  fi
done
[ -n "$missing" ] || exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=""
elif command -v sudo >/dev/null 2>&1; then
  as_root="sudo"
else
  echo "setup: need root (or sudo) to install:$missing" >&2
  exit 1
fi

echo "setup: installing$missing"
export DEBIAN_FRONTEND=noninteractive
$as_root apt-get update -qq
# shellcheck disable=SC2086
$as_root apt-get install -y -qq --no-install-recommends $missing
