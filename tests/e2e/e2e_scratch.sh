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

# e2e_check_run EXPECTED CODE: what the text window showed ($scratch/out) against the
# expected output, then the run's exit code CODE against 0; either off shows standard
# error ($scratch/err) and ends the test as failed.
e2e_check_run() {
  if ! diff -u "$1" "$scratch/out"; then
    echo "output differs (exit code $2); standard error:"
    cat "$scratch/err"
    exit 1
  fi
  if [ "$2" -ne 0 ]; then
    echo "exit code $2; standard error:"
    cat "$scratch/err"
    exit 1
  fi
}
