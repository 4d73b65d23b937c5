#pragma once
// The frame of the build tools that turn one description in resources/ into one file of
// the program folder, run as `tool <OUT> <DESCRIPTION>`. The tool's maker reads the
// description and answers the file's bytes, or throws a Failure naming the line at fault
// (0: the description as a whole); the bytes become the output file whole, or the tool
// says why not, leaves no part of a file behind and fails, and so does the build.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace tav::tools {

struct Failure {
  int line;
  std::string what;
};

inline int RunDescriptionTool(int argc, char** argv, const char* usage,
                              const std::function<std::vector<uint8_t>(std::istream&)>& make) {
  if (argc != 3) {
    std::cerr << "usage: " << usage << "\n";
    return 2;
  }
  std::ifstream in(argv[2]);
  if (!in) {
    std::cerr << argv[2] << ": cannot open\n";
    return 1;
  }
  try {
    const std::vector<uint8_t> bytes = make(in);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::remove(argv[1]);
      throw Failure{0, std::string("cannot write ") + argv[1]};
    }
  } catch (const Failure& failure) {
    std::cerr << argv[2] << ":" << failure.line << ": " << failure.what << "\n";
    return 1;
  }
  return 0;
}

}  // namespace tav::tools
