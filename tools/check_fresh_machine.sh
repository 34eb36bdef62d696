#!/usr/bin/env bash
# Runs the README's two set-up commands on a machine where nothing they need
# is installed: a bare Debian 12 (debootstrap's minimal base system, from
# Debian's archive) in build/fresh-machine/, holding a clone of the committed
# tree (HEAD, without uncommitted changes). Checks that tools/run_example.sh
# prints the ten results of examples/ten-result.csv and that tools/test.sh
# passes, both unattended, and prints how long each step took. Needs root
# (debootstrap, chroot, and a private mount namespace for /proc and for /dev
# with its pseudo-terminals, so that no mount outlives the run); about 2
# minutes and 1.5 GB.
#
# With --release 13 the same runs on a bare Debian 13 (build/fresh-machine-13/),
# whose g++ 14 builds the plug-in for tools/test.sh, and then the suite is
# built by its clang 19 and run as well: every digest, transcript and
# binary check must hold with the newer compilers too. About 4 minutes.
#
#   tools/check_fresh_machine.sh [-j JOBS] [--mirror URL] [--release 12|13]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

jobs=$(nproc)
mirror=http://deb.debian.org/debian
release=12
usage() { echo "usage: tools/check_fresh_machine.sh [-j JOBS] [--mirror URL] [--release 12|13]" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case "$1" in
    -j) [ $# -ge 2 ] || usage; jobs=$2; shift 2 ;;
    --mirror) [ $# -ge 2 ] || usage; mirror=$2; shift 2 ;;
    --release) [ $# -ge 2 ] || usage; release=$2; shift 2 ;;
    *) usage ;;
  esac
done
case "$release" in
  12) suite=bookworm; machine_name=fresh-machine ;;
  13) suite=trixie; machine_name=fresh-machine-13 ;;
  *) usage ;;
esac
if [ "$(id -u)" -ne 0 ]; then
  echo "check_fresh_machine.sh: needs root (debootstrap and chroot)" >&2
  exit 1
fi
tools/packages.sh fresh tests
commit=$(git -C "$root" rev-parse --verify HEAD)

machine=$root/build/$machine_name
# A mount left inside would make the removal below reach the host's /dev.
if [ -d "$machine" ] && findmnt -rn -o TARGET | grep -q "^$machine/"; then
  echo "check_fresh_machine.sh: something is mounted under $machine; unmount it first" >&2
  exit 1
fi
rm -rf "$machine"
mkdir -p "$machine"
start=$SECONDS
elapsed() { echo "$((SECONDS - start)) s"; }

echo "=== a bare Debian $release from $mirror" >&2
if ! debootstrap --variant=minbase "$suite" "$machine/root" "$mirror" >"$machine/debootstrap.log" 2>&1; then
  tail -n 20 "$machine/debootstrap.log" >&2
  echo "check_fresh_machine.sh: debootstrap failed (log: $machine/debootstrap.log)" >&2
  exit 1
fi
cp /etc/resolv.conf "$machine/root/etc/resolv.conf"
git clone -q --no-checkout "$root" "$machine/root/src"
git -C "$machine/root/src" checkout -q --detach "$commit"
echo "base system: $(elapsed)" >&2

# One of the two commands, as root in the bare system, with a clean
# environment and no terminal.
in_machine() {
  unshare --mount --propagation private -- /bin/sh -c '
    mount -t proc proc "$1/proc" && mount --rbind /dev "$1/dev" &&
      exec chroot "$1" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        /bin/bash -c "cd /src && $2"' sh "$machine/root" "$1" </dev/null
}

echo "=== tools/run_example.sh" >&2
step=$SECONDS
if ! in_machine "tools/run_example.sh -j $jobs" >"$machine/run_example.out" 2>"$machine/run_example.err"; then
  cat "$machine/run_example.err" >&2
  echo "check_fresh_machine.sh: tools/run_example.sh failed on the bare Debian $release" >&2
  exit 1
fi
cat "$machine/run_example.err" >&2
if ! diff -u examples/ten-result.csv "$machine/run_example.out" >&2; then
  echo "check_fresh_machine.sh: tools/run_example.sh printed other results" >&2
  exit 1
fi
echo "tools/run_example.sh printed the ten results: $((SECONDS - step)) s" >&2

echo "=== tools/test.sh" >&2
step=$SECONDS
if ! in_machine "tools/test.sh -j $jobs" >"$machine/test.out" 2>&1; then
  grep -vE '^ *(Start|[0-9]+/[0-9]+ Test) ' "$machine/test.out" | tail -n 60 >&2
  echo "check_fresh_machine.sh: tools/test.sh failed on the bare Debian $release (log: $machine/test.out)" >&2
  exit 1
fi
grep -E '^(Installing|and upgrading|Installed)|^  .* -> ' "$machine/test.out" >&2 || true
grep -E 'tests passed' "$machine/test.out" >&2
echo "tools/test.sh passed: $((SECONDS - step)) s, built by $(in_machine "g++ --version | head -n 1")" >&2

if [ "$release" = 13 ]; then
  # The suite again, built by the system's clang (19 on Debian 13) as the
  # clang preset builds it, every warning an error.
  echo "=== the clang preset" >&2
  step=$SECONDS
  if ! in_machine "apt-get install -y -q --no-install-recommends clang > /dev/null &&
      clang++ --version | head -n 1 && cmake --preset clang > /dev/null && cmake --build --preset clang -j $jobs &&
      ctest --preset clang -j $jobs" >"$machine/clang.out" 2>&1; then
    grep -vE '^ *(Start|[0-9]+/[0-9]+ Test) ' "$machine/clang.out" | tail -n 60 >&2
    echo "check_fresh_machine.sh: the clang preset failed on the bare Debian 13 (log: $machine/clang.out)" >&2
    exit 1
  fi
  grep -E 'clang version|tests passed' "$machine/clang.out" >&2 || true
  echo "the clang preset passed: $((SECONDS - step)) s" >&2
fi

echo "both set-up commands succeeded on a bare Debian $release with ${commit:0:12} in $(elapsed)"
rm -rf "$machine"
