#!/bin/sh
# machine_with_packages.sh SCRIPT PACKAGE.deb...: runs `SCRIPT PACKAGE.deb...` as root in a
# throwaway copy of this machine on which apt has installed the packages first, as on a user's
# machine that has them. Run by package_test inside `unshare --mount --net`, as root: the copy
# is an overlay of the machine's root file system whose writes go to a tmpfs of this mount
# namespace, entered with chroot; SCRIPT and the packages are copied into it.
set -eu
[ $# -gt 1 ] || { echo "usage: $0 SCRIPT PACKAGE.deb..." >&2; exit 2; }
script=$1
shift
top=$(mktemp -d)
trap 'cd / && umount -R "$top" && rmdir "$top"' EXIT
mount -t tmpfs machine "$top"
mkdir "$top/upper" "$top/work" "$top/root"
mount -t overlay machine -o "lowerdir=/,upperdir=$top/upper,workdir=$top/work" "$top/root"
mount -t proc proc "$top/root/proc"
mount --rbind /dev "$top/root/dev"
mkdir "$top/root/machine-debs"
cp "$script" "$top/root/machine-debs/script"
cp "$@" "$top/root/machine-debs/"
chroot "$top/root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C \
  sh -c 'apt-get install -y /machine-debs/*.deb' >"$top/install.log" 2>&1 ||
  { cat "$top/install.log" >&2; exit 1; }
for deb in "$@"; do
  set -- "$@" "/machine-debs/$(basename "$deb")"
  shift
done
chroot "$top/root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C \
  /machine-debs/script "$@"
