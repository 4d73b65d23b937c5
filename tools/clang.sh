#!/usr/bin/env bash
# Sourced by the scripts that build with clang (the fuzzing script, CI): finds a clang of
# version 15 or later (the tree uses std::source_location) with its sanitizer and
# libFuzzer runtimes, and installs clang 16 from Debian when there is none.
# Usage: source tools/clang.sh; version=$(ensure_clang)   # then clang++-$version

source "$(dirname "${BASH_SOURCE[0]}")/apt_packages.sh"

find_clang() {
  local v
  for v in 19 18 17 16 15; do
    if command -v "clang++-$v" >/dev/null &&
       ls /usr/lib/llvm-"$v"/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
      echo "$v"
      return
    fi
  done
}

# Prints the version; fails when none can be had.
ensure_clang() {
  local version
  version=$(find_clang)
  if [ -z "$version" ]; then
    install_missing_packages clang-16 libclang-rt-16-dev >&2
    version=$(find_clang)
  fi
  [ -n "$version" ] || { echo "no clang with its runtimes found" >&2; return 1; }
  echo "$version"
}
