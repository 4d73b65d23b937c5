# Sourced by the end-to-end scripts. e2e_scratch [PREFIX] makes the scratch folder of one
# run: $scratch under /tmp (removed at the end unless KEEP_SCRATCH is set), with a runtime
# folder $scratch/run and a home $scratch/home (both 0700), and the work folder $work
# holding the program's standard folders.
e2e_scratch() {
  scratch=$(mktemp -d "/tmp/${1:-e2e}XXXXXX")
  trap '[ -n "${KEEP_SCRATCH:-}" ] || rm -rf "$scratch"' EXIT
  mkdir -m 700 "$scratch/run" "$scratch/home"
  work=$scratch/work
  mkdir -p "$work"/{demo,image,problem,project,wave,screen}
}
