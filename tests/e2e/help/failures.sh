# Sourced by the help's end-to-end checks: report_failures OUTPUT prints every error
# report of the text window's output (the message titles the program gives a failed
# line, and a stop), each with the line typed before it, and answers 0 when there is one.
report_failures() {
  awk '
    /^[?>] / { typed = $0 }
    /^(Klaida|Sustabdyta|Nepavyko įkelti|Nepavyko įrašyti)/ { print typed; print "  " $0; found = 1 }
    END { exit found ? 0 : 1 }
  ' "$1"
}
