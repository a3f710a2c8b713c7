#!/bin/sh
# apt_in_throwaway_root.sh PACKAGE.deb...: installs the packages with apt and removes them again
# in a throwaway copy of this machine, then says what that left changed. Run by package_test
# inside `unshare --mount --net`, as root: the copy is an overlay whose lower layer is the
# machine's own root file system, read only, and whose upper layer, on a tmpfs of this mount
# namespace, takes every write; without a network apt can only use what the machine has, so
# the packages' dependencies must already be installed. The machine's package set and files are
# never touched, and the tmpfs goes with the namespace.
#
# Prints, each after its heading line:
#   == installed   dpkg's status of each package after the install
#   == versions    what each program says to --version, started by name as from a shell
#   == handlers    what GLib offers for the RLE pattern type once the triggers have run
#   == removed     dpkg's status of each package after the removal (nothing once it is gone)
#   == changed     each file or folder under /usr and /etc that differs from the machine's
set -eu
[ $# -gt 0 ] || { echo "usage: $0 PACKAGE.deb..." >&2; exit 2; }
top=$(mktemp -d)
trap 'cd / && umount -R "$top" && rmdir "$top"' EXIT
mount -t tmpfs throwaway "$top"
mkdir "$top/upper" "$top/work" "$top/root"
mount -t overlay throwaway -o "lowerdir=/,upperdir=$top/upper,workdir=$top/work" "$top/root"
mount -t proc proc "$top/root/proc"
mount --rbind /dev "$top/root/dev"
mkdir "$top/root/throwaway-debs"
names=
for deb in "$@"; do
  cp "$deb" "$top/root/throwaway-debs/"
  names="$names $(dpkg-deb -f "$deb" Package)"
done

inside() { chroot "$top/root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C "$@"; }
status() { inside dpkg-query -W -f '${Package} ${db:Status-Abbrev}\n' $names 2>/dev/null || true; }

inside sh -c 'apt-get install -y /throwaway-debs/*.deb' >"$top/install.log" 2>&1 ||
  { cat "$top/install.log" >&2; exit 1; }
echo "== installed"
status
echo "== versions"
for name in $names; do
  inside sh -c "PATH=/usr/games:\$PATH $name --version" 2>&1 || true
done
echo "== handlers"
inside gio mime application/x-life-rle 2>&1 || true
inside apt-get remove -y $names >"$top/remove.log" 2>&1 || { cat "$top/remove.log" >&2; exit 1; }
echo "== removed"
status
rm -r "$top/root/throwaway-debs"
echo "== changed"
cd "$top/upper"
find usr etc 2>/dev/null | sort | while read -r path; do
  if [ -c "$path" ]; then
    echo "removed /$path"
  elif [ -d "$path" ]; then
    [ -d "/$path" ] || echo "new folder /$path"
  elif [ ! -e "/$path" ] && [ ! -L "/$path" ]; then
    echo "new /$path"
  elif ! cmp -s "$path" "/$path"; then
    echo "changed /$path"
  fi
done
