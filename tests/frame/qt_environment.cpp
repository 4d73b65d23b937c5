// The one Qt application of a test program that shows windows (frame, graphics,
// workspace, media, projects), and a runtime folder of its own, removed at the end (safe
// saves leave their notes there). Every test of the program shares it; the program's
// CMake target adds this file.

#include <QCoreApplication>
#include <errno.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/host_application.h"
#include "platform/program_folders.h"

namespace tav::testing {
namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string pattern = "/tmp/tavtests-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) runtimeBase_ = pattern;
    setenv("XDG_RUNTIME_DIR", runtimeBase_.c_str(), 1);
    EstablishRuntimeFolder();
    if (QCoreApplication::instance() != nullptr) return;
    platform::PrepareQtPlatform();
    static int argc = 1;
    // The program's own name, as Qt would have it from the command line.
    static char* argv[] = {program_invocation_short_name, nullptr};
    app_ = new platform::HostApplication(argc, argv);
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
    std::error_code ignored;
    if (!runtimeBase_.empty()) std::filesystem::remove_all(runtimeBase_, ignored);
  }

 private:
  platform::HostApplication* app_ = nullptr;
  std::string runtimeBase_;
};

[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
}  // namespace tav::testing
