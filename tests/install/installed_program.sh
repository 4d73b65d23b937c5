#!/usr/bin/env bash
# The installed programs, run as the tests run (root, who may write anything): the build
# is installed into a scratch root as the package lays it out, and
#   - tavrino, started from its link on the PATH with a fresh home, runs a project whose
#     start procedure saves with bare names (`save`, `saveimage`, `savescreen`): each file
#     lands in the user's folders, which hold the shipped demonstrations, lessons, shapes
#     and sounds, a lesson the user changed kept as the user made it;
#   - tavpaint, started the same way with another fresh home, gives the user's image
#     folder the shipped shapes;
#   - the project opened by its file type (the desktop's file types and entries, as the
#     package installs them, name the entry; its command is run) runs in the installed
#     tavrino, and saves into that user's folders;
#   - and through it all nothing of the installed tree is written, nor the project: no
#     file added, none changed.
# With a Debian package named, the scratch root is the package's contents (dpkg -x)
# instead of the build's installation.
#   installed_program.sh BUILD RUN_LOGO [PACKAGE.deb]
set -u
if [ "$#" -ne 2 ] && [ "$#" -ne 3 ]; then
  echo "usage: $(basename "$0") BUILD RUN_LOGO [PACKAGE.deb]"
  exit 1
fi
build=$1 runner=$2 package=${3:-}
for tool in gio update-mime-database update-desktop-database; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed (tools/packages.txt lists its package)"
    exit 77
  fi
done
scratch=$(mktemp -d /tmp/installedXXXXXX)
pids=()
finish() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  [ -n "${KEEP_SCRATCH:-}" ] || rm -rf "$scratch"
}
trap finish EXIT
fail() {
  echo "$1"
  [ -f "$scratch/program.log" ] && cat "$scratch/program.log"
  exit 1
}
# Runs the command every 50 ms until it succeeds; 1 when $1 seconds pass first.
until_true() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

root=$scratch/root
if [ -n "$package" ]; then
  dpkg-deb -x "$package" "$root" || fail "the package does not unpack"
else
  DESTDIR=$root cmake --install "$build" --prefix /usr >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log"; fail "the installation failed"; }
fi
[ -f "$root/usr/lib/tavrino/tavrino" ] && [ -L "$root/usr/bin/tavrino" ] ||
  fail "the installation put no program folder under lib/tavrino with its link in bin"

fresh_home() {
  home=$1
  mkdir -p "$home/run" && chmod 700 "$home/run"
  data=$home/.local/share/tavrino
  export HOME=$home XDG_RUNTIME_DIR=$home/run
  unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_DATA_DIRS
}

# The project every run opens: its start procedure saves with bare names and ends the
# program. It is made by the build's own program, in a folder of its own.
mkdir -p "$scratch/work"/{demo,image,problem,project,wave,screen} "$scratch/make-run"
chmod 700 "$scratch/make-run"
cat >"$scratch/make_project.lgo" <<LOGO
to startup
save "probe
saveimage "pic getimage [5 5 5 5]
savescreen "scr
(bye "false)
end
<F2>
$scratch/projects/probe
LOGO
mkdir -p "$scratch/projects"
HOME=$scratch/make-run XDG_RUNTIME_DIR=$scratch/make-run QT_QPA_PLATFORM=offscreen \
  timeout 60 "$runner" "$scratch/make_project.lgo" "-i$scratch/work/" >"$scratch/program.log" 2>&1
project=$scratch/projects/probe.lgp
[ -s "$project" ] || fail "the project to open was not saved"
tree() { find "$root" "$scratch/projects" -printf '%p %y %s %T@ %l\n' | sort; }
tree >"$scratch/tree.before"

# What the project saves lands in the user's data folder, which holds the shipped files.
saved_in_user_folders() {
  local made
  for made in project/probe.lgo image/pic.lgw screen/scr.bmp; do
    [ -s "$data/$made" ] || fail "$made was not saved in the user's data folder ($data)"
  done
  grep -q "^to startup" "$data/project/probe.lgo" || fail "probe.lgo does not hold the procedure"
}

# tavrino from its link on the PATH, with the project.
fresh_home "$scratch/home"
mkdir -p "$data/problem"
printf 'Mano pamoka\r\n' >"$data/problem/kvadratas.txt"
timeout 60 "$root/usr/bin/tavrino" "$project" >"$scratch/program.log" 2>&1 || fail "the installed tavrino did not end well"
saved_in_user_folders
for shipped in "$root"/usr/share/tavrino/*/*; do
  folder=$(basename "$(dirname "$shipped")") name=$(basename "$shipped")
  [ "$folder/$name" = problem/kvadratas.txt ] && continue
  cmp -s "$shipped" "$data/$folder/$name" || fail "the user's $folder folder lacks the shipped $name"
done
[ "$(cat "$data/problem/kvadratas.txt")" = $'Mano pamoka\r' ] || fail "the lesson the user changed was replaced"

# tavpaint: the user's image folder gets the shipped shapes (the editor stays open: it is
# ended once they are there).
fresh_home "$scratch/paint-home"
"$root/usr/bin/tavpaint" >"$scratch/program.log" 2>&1 &
pids+=($!)
all_shapes() {
  local shipped
  for shipped in "$root"/usr/share/tavrino/image/*; do
    cmp -s "$shipped" "$data/image/$(basename "$shipped")" || return 1
  done
}
until_true 30 all_shapes || fail "tavpaint did not give the user's image folder the shipped shapes"
kill "${pids[-1]}" 2>/dev/null

# The project opened by its file type: the desktop's file types and entries as the package
# installs them name the entry that opens it, and its command runs the project.
fresh_home "$scratch/open-home"
share=$scratch/share
mkdir -p "$share"
cp -r "$root/usr/share/mime" "$root/usr/share/applications" "$share/"
update-mime-database "$share/mime" >"$scratch/mime.log" 2>&1 || { cat "$scratch/mime.log"; fail "the file types do not build"; }
update-desktop-database "$share/applications" || fail "the desktop entries do not build their cache"
export XDG_DATA_DIRS=$share PATH=$root/usr/bin:$PATH
type=$(gio info -a standard::content-type "$project" | sed -n 's/^ *standard::content-type: //p')
[ "$type" = application/x-tavrino-project ] || fail "a project is taken for $type"
entry=$(gio mime "$type" | sed -n 's/^Default application for .*: //p')
[ "$entry" = tavrino.desktop ] || fail "a project opens with '$entry', not tavrino.desktop"
read -ra command <<<"$(sed -n 's/^Exec=//p' "$share/applications/$entry")"
for i in "${!command[@]}"; do
  [ "${command[$i]}" = %f ] && command[$i]=$project
done
[ "$(command -v "${command[0]}")" = "$root/usr/bin/tavrino" ] || fail "the entry's command is not the installed tavrino"
timeout 60 "${command[@]}" >"$scratch/program.log" 2>&1 || fail "the project opened by its type did not run well"
saved_in_user_folders

tree >"$scratch/tree.after"
diff -u "$scratch/tree.before" "$scratch/tree.after" || fail "the installed tree, or the opened project, was written"
echo "the installed programs keep what the user makes in the user's folders"
