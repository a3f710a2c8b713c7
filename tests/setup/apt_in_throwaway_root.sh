#!/bin/sh
# apt_in_throwaway_root.sh PACKAGE.deb...: installs the packages with apt and removes them again
# in a throwaway copy of this machine, then says what that left changed in the copy. Run by
# package_test inside `unshare --mount --net`, as root: the copy is an overlay whose lower layer
# is the machine's own root file system, read only, and whose upper layer, on a tmpfs of this
# mount namespace, takes every write; without a network apt can only use what the machine has,
# so the packages' dependencies must already be installed. The machine's package set and files
# are never touched, and the tmpfs goes with the namespace.
#
# The copy is compared with itself as it was just before the install, not with the machine:
# packages of these names that the machine has are first removed in the copy, and that state
# (the upper layer then) is kept aside; a file the install or removal wrote is compared with
# that state, or, where it had not been written before, with the machine's file, unless the
# machine's own package manager changed that file meanwhile.
#
# Prints, each after its heading line:
#   == installed   dpkg's status of each package after the install
#   == versions    what each program says to --version, started by name as from a shell
#   == handlers    what GLib offers for the RLE pattern type once the triggers have run
#   == removed     dpkg's status of each package after the removal (nothing once it is gone)
#   == changed     each file or folder under /usr and /etc that differs from the copy's state
#                  before the install
#   == moved       files the install wrote that the machine changed while it ran, which
#                  cannot be judged
set -eu
export LC_ALL=C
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

# The state the install starts from, and the machine's files as they were then.
if [ -n "$(status | grep ' ii')" ]; then
  inside apt-get remove -y $names >"$top/before.log" 2>&1 || { cat "$top/before.log" >&2; exit 1; }
fi
cp -a "$top/upper" "$top/before"
listing() { (cd / && find usr etc -printf '%p\t%i\t%C@\t%s\n' 2>/dev/null | sort); }
listing >"$top/machine-before"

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
listing >"$top/machine-after"
comm -3 "$top/machine-before" "$top/machine-after" | sed 's/^\t//' | cut -f1 | sort -u >"$top/moved"

# What `path` is under `base`: absent (also where a whiteout of the overlay hides it), a folder,
# a link and its target, or a file.
kind() {
  if [ -c "$1/$2" ] || { [ ! -e "$1/$2" ] && [ ! -L "$1/$2" ]; }; then
    echo absent
  elif [ -L "$1/$2" ]; then
    echo "link $(readlink "$1/$2")"
  elif [ -d "$1/$2" ]; then
    echo folder
  else
    echo file
  fi
}

echo "== changed"
: >"$top/unsure"
(cd "$top/upper" && find usr etc 2>/dev/null; cd "$top/before" && find usr etc 2>/dev/null) |
  sort -u | while read -r path; do
  if [ -e "$top/before/$path" ] || [ -L "$top/before/$path" ]; then
    base=$top/before
  elif grep -qxF "$path" "$top/moved"; then
    echo "$path" >>"$top/unsure"
    continue
  else
    base=
  fi
  was=$(kind "$base" "$path")
  now=$(kind "$top/root" "$path")
  if [ "$was" != "$now" ]; then
    case "$was/$now" in
      absent/folder) echo "new folder /$path" ;;
      absent/*) echo "new /$path" ;;
      */absent) echo "removed /$path" ;;
      *) echo "changed /$path" ;;
    esac
  elif [ "$now" = file ] && ! cmp -s "$base/$path" "$top/root/$path"; then
    echo "changed /$path"
  fi
done
echo "== moved"
cat "$top/unsure"
