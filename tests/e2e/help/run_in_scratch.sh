# Sourced by the help's end-to-end checks.
#   make_scratch              a scratch folder `scratch` (removed on exit) with a runtime
#                             folder and a work folder `work` holding the standard folders
#   run_script RUNNER SCRIPT  types the script into the program with its own home and work
#                             folder and no sound device; the text window's output goes
#                             to $scratch/out, standard error to $scratch/err; sets `code`
#   report_failures OUTPUT    prints every error report of the output (the message titles
#                             the program gives a failed line, and a stop), each with the
#                             line typed before it; answers 0 when there is one
make_scratch() {
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  mkdir -m 700 "$scratch/run"
  work=$scratch/work
  mkdir -p "$work"/{demo,image,problem,project,wave,screen}
}

run_script() {
  HOME=$scratch XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME= XDG_DATA_HOME= TAVRINO_AUDIO=null \
    "$1" "$2" "-i$work/" > "$scratch/out" 2> "$scratch/err"
  code=$?
}

report_failures() {
  awk '
    /^[?>] / { typed = $0 }
    /^(Klaida|Sustabdyta|Nepavyko įkelti|Nepavyko įrašyti)/ { print typed; print "  " $0; found = 1 }
    END { exit found ? 0 : 1 }
  ' "$1"
}
