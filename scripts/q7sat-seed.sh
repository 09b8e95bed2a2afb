#!/bin/sh
# Puts a shipped file into the working directory so that a failure (a full
# disk, a killed start) never leaves a half-written file behind: the copy
# goes to a temporary file beside the target and is renamed over it only
# when complete and equal to the shipped one.
#   q7sat-seed.sh copy SHIPPED TARGET   replace TARGET by SHIPPED
#   q7sat-seed.sh keep SHIPPED TARGET   copy when TARGET is missing; keep a
#                                       TARGET the teacher wrote, but when it is
#                                       damaged (see below) put SHIPPED beside it
#                                       as NAME.shipped.EXT and say so on stdout
#   q7sat-seed.sh damaged SHIPPED TARGET  status 0 when TARGET is damaged
# A file is damaged when it is empty, holds NUL bytes, or is the shipped
# file cut off in the middle of a line: what an interrupted copy leaves, and
# never what a teacher saves.
# On failure the status is 1 and the reason is on stderr, a full disk said
# as such.
set -e
export LC_ALL=C

atomic_copy() {
  dir=$(dirname "$2")
  tmp=$(mktemp "$dir/.$(basename "$2").XXXXXX") || return 1
  # mktemp makes 0600: the file gets the mode a new file gets here.
  mode=$(printf '%o' $((0666 & ~0$(umask))))
  if err=$( { cp "$1" "$tmp" && cmp -s "$1" "$tmp" && chmod "$mode" "$tmp" && mv -f "$tmp" "$2"; } 2>&1); then
    return 0
  fi
  rm -f "$tmp"
  case "$err" in
    *"No space left"* | *"Disk quota"*) echo "ディスクの空きがありません。($2)" >&2 ;;
    *"Read-only file system"*) echo "読み取り専用のファイルシステムです。($2)" >&2 ;;
    *) echo "${err:-$2 に書き込めません。}" >&2 ;;
  esac
  return 1
}

damaged() {
  [ -s "$2" ] || return 0
  # NUL bytes: what a crash leaves in blocks that were never written.
  if ! tr -d '\000' < "$2" | cmp -s - "$2"; then return 0; fi
  size=$(wc -c < "$2")
  shipped_size=$(wc -c < "$1")
  [ "$size" -lt "$shipped_size" ] || return 1
  head -c "$size" "$1" | cmp -s - "$2" || return 1
  # A prefix that ends at a line end may be a teacher's deletion of the last
  # rows; one cut within a line is a broken copy.
  [ "$(tail -c 1 "$2" | od -An -tx1 | tr -d ' \n')" != 0a ]
}

beside() {
  name=$(basename "$1")
  case "$name" in
    *.*) echo "$(dirname "$1")/${name%.*}.shipped.${name##*.}" ;;
    *) echo "$1.shipped" ;;
  esac
}

case "$1" in
  copy)
    atomic_copy "$2" "$3"
    ;;
  keep)
    if [ ! -e "$3" ]; then
      atomic_copy "$2" "$3"
    elif damaged "$2" "$3"; then
      other=$(beside "$3")
      if [ ! -e "$other" ] || ! cmp -s "$2" "$other"; then atomic_copy "$2" "$other"; fi
      echo "$(basename "$3") が壊れています（空か、途中で切れています）。届いたままのファイルを $(basename "$other") として横に置きました。"
    fi
    ;;
  damaged)
    damaged "$2" "$3"
    ;;
  *)
    echo "usage: q7sat-seed.sh copy|keep|damaged SHIPPED TARGET" >&2
    exit 2
    ;;
esac
