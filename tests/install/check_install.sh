#!/usr/bin/env bash
# The installed family, as a user gets it, checked apart from the build tree.
#
#   check_install.sh install  BUILD VERSION   cmake --install into a scratch prefix, moved away
#   check_install.sh validate BUILD VERSION   the desktop entries, metainfo and man pages
#   check_install.sh package  BUILD VERSION   cpack -G DEB, unpacked with dpkg-deb -x; lintian
#
# "install" and "package" run the installed tree from a copy in another folder, with a fresh
# HOME: the game reaches its main menu from the installed program disk, the editor saves a
# category to drive A, quiztool lists it, and every command's --help and --version answer.
# Every file the programs open is traced, and none may lie in the build tree. Exit code 77 (a
# skip) only when a tool the check needs is not installed.
set -euo pipefail
mode=$1
build=$(cd "$2" && pwd)
version=$3
skip=77

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quimbaly-install.XXXXXX")
trap 'chmod -R u+w "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
need() {
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
      exit $skip
    fi
  done
}

# Puts the tree installed under $1 (a prefix) into its own folder elsewhere, so that nothing can
# reach the place it was installed to, and prints the new prefix.
moved_copy() {
  local to=$scratch/moved-$RANDOM
  mkdir -p "$to"
  cp -a "$1/." "$to/"
  rm -rf "$1"
  echo "$to"
}

# The user's start: a fresh home, none of the settings of the machine running the test.
user_env=(env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u TRIVIA_PROGRAM_DISK_DIR -u TRIVIA_PRINTER
  -u TRIVIA_ASPECT -u TRIVIA_SCREENSHOT_DIR -u TRIVIA_PROGRAM_DRIVE)
for letter in {A..Z}; do user_env+=(-u "TRIVIA_DRIVE_$letter"); done

run_as_user() {
  local prefix=$1 home=$2 keys=$3
  shift 3
  printf '%s' "$keys" > "$scratch/keys"
  (cd "$home" && "${user_env[@]}" HOME="$home" PATH="$prefix/bin:$prefix/games:/usr/bin:/bin" \
    TRIVIA_KEYS="$scratch/keys" TRIVIA_FILE_TRACE="$scratch/trace" "$@")
}

five_questions() {
  local i
  for i in 1 2 3 4 5; do printf 'Question %s<Enter>Right<Enter>W1<Enter>W2<Enter>W3<Enter>' "$i"; done
}

command_path() {
  if [ -x "$1/games/$2" ]; then echo "$1/games/$2"; else echo "$1/bin/$2"; fi
}

check_commands() {
  local prefix=$1 command path out
  for command in quimbaly disksetup quiztool libexec/quimbaly-trivia/trivia \
    libexec/quimbaly-trivia/catedit; do
    path=$prefix/$command
    # On the PATH: bin/, or games/ as a Debian package has it.
    [ "${command%/*}" = "$command" ] && path=$(command_path "$prefix" "$command")
    [ -x "$path" ] || fail "no runnable $command in the installed tree"
    out=$("$path" --version 2>"$scratch/err") || fail "$command --version: exit code $?"
    [ "$out" = "${command##*/} (Quimbaly Trivia) $version" ] ||
      fail "$command --version says \"$out\", the build's version is $version"
    [ ! -s "$scratch/err" ] || fail "$command --version wrote to stderr: $(cat "$scratch/err")"
    out=$("$path" --help 2>"$scratch/err") || fail "$command --help: exit code $?"
    case $out in [Uu]sage:*) ;; *) fail "$command --help: no usage on stdout" ;; esac
    [ ! -s "$scratch/err" ] || fail "$command --help wrote to stderr: $(cat "$scratch/err")"
  done
}

check_runs() {
  local prefix=$1 home=$scratch/home-$RANDOM rc
  mkdir -p "$home"
  check_commands "$prefix"
  : > "$scratch/trace"

  # The game from the launcher on the PATH: its main menu takes "3", which ends the game.
  mkdir -p "$scratch/screens"
  rm -f "$scratch/screens"/*
  rc=0
  run_as_user "$prefix" "$home" 3 env TRIVIA_SCREENS="$scratch/screens" quimbaly \
    2>"$scratch/err" || rc=$?
  [ "$rc" -eq 0 ] || fail "the game from the installed tree ended with $rc: $(cat "$scratch/err")"
  [ -f "$scratch/screens/0001.png" ] || fail "the game showed no screen"
  local disk=$home/.local/share/quimbaly-trivia/program-disk
  [ -f "$disk/Trivia.exe" ] || fail "the launcher laid out no program disk in $disk"
  cmp -s "$disk/gamepics.img" "$prefix/share/quimbaly-trivia/program-disk/gamepics.img" ||
    fail "the program disk's pictures are not the installed ones"

  # The editor, started first: a blank disk in drive A is named, a category written and saved.
  rc=0
  run_as_user "$prefix" "$home" "<Enter>Class<Enter>1Science<Enter>$(five_questions)<F3>18" \
    quimbaly catedit 2>"$scratch/err" || rc=$?
  [ "$rc" -eq 0 ] || fail "the editor from the installed tree ended with $rc: $(cat "$scratch/err")"
  local drive_a=$home/.local/share/quimbaly-trivia/drive-a
  [ -f "$drive_a/Cat1.trv" ] || fail "the editor saved no category in $drive_a"

  # quiztool lists it.
  local list
  list=$(cd "$home" && "${user_env[@]}" HOME="$home" "$prefix/bin/quiztool" list) ||
    fail "quiztool list failed"
  grep -q 'Science' <<<"$list" || fail "quiztool list does not show the category: $list"

  # A program outside its program disk says where to start it.
  rc=0
  (cd "$home" && "${user_env[@]}" HOME="$home" "$(command_path "$prefix" disksetup)" \
    2>"$scratch/err") || rc=$?
  [ "$rc" -eq 2 ] && grep -q 'start it with `quimbaly disksetup`' "$scratch/err" ||
    fail "disksetup outside the program disk: code $rc, $(cat "$scratch/err")"

  # Nothing came from the build tree.
  if grep -q "^.*$build" "$scratch/trace"; then
    fail "a program opened files in the build tree: $(grep "$build" "$scratch/trace" | head -3)"
  fi
  [ -s "$scratch/trace" ] || fail "no file trace was written (a build without test hooks?)"
}

case $mode in
  install)
    cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
    check_runs "$(moved_copy "$scratch/prefix")"
    ;;
  validate)
    need desktop-file-validate appstreamcli mandoc
    cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
    prefix=$scratch/prefix
    for entry in "$prefix"/share/applications/*.desktop; do
      desktop-file-validate "$entry" || fail "desktop-file-validate ${entry##*/}"
    done
    appstreamcli validate --no-net --explain "$prefix"/share/metainfo/*.metainfo.xml ||
      fail "appstreamcli validate"
    grep -q "version=\"$version\"" "$prefix"/share/metainfo/*.metainfo.xml ||
      fail "the metainfo does not name the version $version"
    for page in "$prefix"/share/man/man*/*; do
      mandoc -T lint -W warning "$page" || fail "mandoc -T lint ${page##*/}"
    done
    for size in 16 24 32 48 64 128 256; do
      [ -s "$prefix/share/icons/hicolor/${size}x$size/apps/quimbaly-trivia.png" ] ||
        fail "no icon of $size pixels"
    done
    for doc in README.md LICENSE; do
      [ -s "$prefix/share/doc/quimbaly-trivia/$doc" ] || fail "no $doc in share/doc"
    done
    ;;
  package)
    need cpack dpkg-deb dpkg-shlibdeps lintian
    arch=$(dpkg --print-architecture)
    (cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/cpack" \
      >"$scratch/cpack.log" 2>&1) || fail "cpack: $(tail -20 "$scratch/cpack.log")"
    deb=$scratch/cpack/quimbaly-trivia_${version}_$arch.deb
    [ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$scratch/cpack")"
    depends=$(dpkg-deb -f "$deb" Depends)
    for library in libsdl2 libpng libc6; do
      grep -q "$library" <<<"$depends" || fail "the package does not depend on $library: $depends"
    done
    dpkg-deb -x "$deb" "$scratch/root"
    for entry in "$scratch/root/usr/share/applications/"*.desktop; do
      grep -q '^Exec=/usr/games/quimbaly' "$entry" ||
        fail "the package's ${entry##*/} does not start /usr/games/quimbaly"
      if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$entry" || fail "desktop-file-validate on the package's ${entry##*/}"
      fi
    done
    check_runs "$(moved_copy "$scratch/root")/usr"
    # Errors fail; the warnings and notes are in the README's packaging notes.
    lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian found errors"
    ;;
  *)
    echo "usage: $0 install|validate|package BUILD VERSION" >&2
    exit 2
    ;;
esac
echo "ok: $mode"
