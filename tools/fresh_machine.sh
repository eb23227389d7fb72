#!/bin/sh
# What a new user does, on a machine that has nothing: a minimal Debian of
# this machine's release (debootstrap --variant=minbase, from the archive
# this machine's apt uses), with only the base tools added, a clone of the
# commit, and the README's two commands, `make demo` and then `make test`,
# each of which must pass and leave `git status` clean.
#
# The new system's mounts (/proc, /dev, /sys) are made in a mount and PID
# namespace of its own (unshare), so that they vanish with its last process
# and the host never sees them; where namespaces are refused they are made
# here and unmounted on the way out. Whatever happens, every process of the
# new system is ended and its root removed.
#
# Needs root. Counts: fresh-machine.txt (make demo, the tree after each
# command) and make test's own counts, as fresh-*.txt, in COUNTS_DIR.
# usage: tools/fresh_machine.sh [COMMIT]
set -eu

BASE_TOOLS="make g++ cmake git python3"

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
commit=$(git -C "$repo" rev-parse --verify "${1:-HEAD}^{commit}")
counts=${COUNTS_DIR:-$repo/build/counts}
logs=$repo/build/fresh
say() { echo "fresh_machine: $*"; }

[ "$(id -u)" -eq 0 ] || { say "needs root (debootstrap, mount, chroot)" >&2; exit 1; }
command -v debootstrap >/dev/null 2>&1 || { say "needs debootstrap (make test-fresh installs it)" >&2; exit 1; }

# The release and the archive of this machine: the suite named for the
# release in its apt sources, one-line (.list) or deb822 (.sources).
. /etc/os-release
release=${VERSION_CODENAME:?/etc/os-release names no VERSION_CODENAME}
mirror=$(
  {
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
      awk -v suite="$release" '
        $1 == "deb" {
          i = 2; if ($i ~ /^\[/) while ($i !~ /\]$/) i++
          if ($i ~ /^\[/ || $i ~ /\]$/) i++
          if ($(i + 1) == suite) { print $i; exit }
        }'
    for file in /etc/apt/sources.list.d/*.sources; do
      [ -r "$file" ] || continue
      awk -v suite="$release" '
        function stanza_end() {
          if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " suite " ") && enabled != "no" && uri != "")
            { print uri; found = 1; exit }
          types = suites = uri = enabled = ""
        }
        /^[ \t]*$/ { stanza_end(); next }
        /^#/ { next }
        tolower($1) == "types:" { $1 = ""; types = $0 }
        tolower($1) == "suites:" { $1 = ""; suites = $0 }
        tolower($1) == "uris:" { uri = $2 }
        tolower($1) == "enabled:" { enabled = tolower($2) }
        END { if (!found) stanza_end() }' "$file"
    done
  } | head -n 1
)
[ -n "$mirror" ] || { say "no apt source of this machine serves $release" >&2; exit 1; }

root=$(mktemp -d "${TMPDIR:-/var/tmp}/lodiseq-fresh.XXXXXX")
chmod 0755 "$root"
session=""

# Mounts left under the root in this namespace, deepest first.
mounts_under_root() {
  awk -v root="$root" '$2 == root || index($2, root "/") == 1 { print $2 }' /proc/self/mounts |
    sort -r
}

# Processes whose root is the new system's (chroot's children outlive a
# killed session where there is no PID namespace to end them).
processes_in_root() {
  for process in /proc/[0-9]*; do
    [ "$(readlink "$process/root" 2>/dev/null)" = "$root" ] && echo "${process#/proc/}"
  done
  return 0
}

cleanup() {
  status=$?
  trap - EXIT INT TERM HUP
  if [ -n "$session" ] && kill -0 "$session" 2>/dev/null; then
    kill -TERM "$session" 2>/dev/null || true
    sleep 2
    kill -KILL "$session" 2>/dev/null || true
    wait "$session" 2>/dev/null || true
  fi
  for process in $(processes_in_root); do kill -KILL "$process" 2>/dev/null || true; done
  for mount_point in $(mounts_under_root); do
    umount "$mount_point" 2>/dev/null || umount -l "$mount_point" 2>/dev/null || true
  done
  if [ -n "$(mounts_under_root)" ]; then
    say "still mounted under $root, left in place:" >&2
    mounts_under_root >&2
    status=1
  else
    rm -rf --one-file-system "$root"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

mkdir -p "$logs" "$counts"
started=$(date +%s)
say "debootstrap --variant=minbase $release from $mirror into $root"
if ! debootstrap --variant=minbase "$release" "$root" "$mirror" > "$logs/debootstrap.log" 2>&1; then
  tail -n 30 "$logs/debootstrap.log" >&2
  exit 1
fi
# The same archive as this machine's, reached the same way: its apt sources,
# keys and settings (a snapshot's expired Release files, say), and its
# resolver.
rm -f "$root/etc/apt/sources.list"
for item in sources.list sources.list.d apt.conf.d trusted.gpg.d keyrings; do
  [ -e "/etc/apt/$item" ] && cp -a "/etc/apt/$item" "$root/etc/apt/"
done
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
say "minimal system in $(( $(date +%s) - started )) s"

git clone --quiet --no-hardlinks "$repo" "$root/root/lodiseq"
git -C "$root/root/lodiseq" checkout --quiet --detach "$commit"
say "cloned $commit"
[ -z "$(git -C "$repo" status --porcelain)" ] ||
  say "this clone's uncommitted changes are not part of the commit, nor of the test"

# What runs inside, as the user would type it; each step's status lands
# in /root/fresh-status.
cat > "$root/root/fresh-steps.sh" <<STEPS
set -u
export DEBIAN_FRONTEND=noninteractive
step() { name=\$1; shift; start=\$(date +%s); "\$@"; result=\$?
         echo "\$name \$result \$(( \$(date +%s) - start ))" >> /root/fresh-status; }
clean() { cd /root/lodiseq && status=\$(git status --porcelain) &&
          { [ -z "\$status" ] || { echo "git status after \$1:"; echo "\$status"; false; }; }; }
step base-tools sh -c 'apt-get update -qq && apt-get install -y -qq --no-install-recommends $BASE_TOOLS > /dev/null'
cd /root/lodiseq
step make-demo make demo
step clean-after-demo clean "make demo"
step make-test make test
step clean-after-test clean "make test"
STEPS

# Inside the namespaces: mount, then run the steps chrooted with a new
# login's environment.
inside='
  set -e
  root=$1
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --rbind /dev "$root/dev"
  mount --make-rslave "$root/dev"
  exec chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin sh /root/fresh-steps.sh'
if unshare --mount --pid --fork --propagation private true 2>/dev/null; then
  unshare --mount --pid --fork --kill-child --propagation private sh -c "$inside" sh "$root" &
else
  say "namespaces refused: mounting in this one, unmounted on the way out"
  sh -c "$inside" sh "$root" &
fi
session=$!
wait "$session" || true
session=""

# What each step gave, and make test's own counts beside them.
[ -f "$root/root/fresh-status" ] || : > "$root/root/fresh-status"
passed=0
failed=0
while read -r name result seconds; do
  say "$name: $( [ "$result" -eq 0 ] && echo passed || echo "failed ($result)") in $seconds s"
  case "$name" in
    base-tools) [ "$result" -eq 0 ] || failed=$((failed + 1)) ;;
    make-test) ;;
    *) if [ "$result" -eq 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi ;;
  esac
done < "$root/root/fresh-status"
steps=$(wc -l < "$root/root/fresh-status")
[ "$steps" -eq 5 ] || { say "only $steps of 5 steps finished" >&2; failed=$((failed + 1)); }
for file in "$root/root/lodiseq/build/counts/"*.txt; do
  if [ -f "$file" ]; then cp "$file" "$counts/fresh-$(basename "$file")"; fi
done
for file in "$root/root/lodiseq/build/"*.log "$root/root/lodiseq/build/lodiseq.Rcheck/00check.log"; do
  if [ -f "$file" ]; then cp "$file" "$logs/"; fi
done
printf '%d passed, %d failed, 0 skipped\n' "$passed" "$failed" > "$counts/fresh-machine.txt"
make_test=$(awk '$1 == "make-test" { print $2 }' "$root/root/fresh-status")
say "$(( $(date +%s) - started )) s in all"
[ "$failed" -eq 0 ] && [ "${make_test:-1}" -eq 0 ]
