// The one Qt application of the media tests, and a runtime folder of their own (safe
// saves leave their notes there). Every test of tests/media shares it.

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/host_application.h"
#include "platform/program_folders.h"

namespace tav::testing {
namespace {

class MediaQtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string pattern = "/tmp/tavmedia-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) runtimeBase_ = pattern;
    setenv("XDG_RUNTIME_DIR", runtimeBase_.c_str(), 1);
    EstablishRuntimeFolder();
    if (QCoreApplication::instance() != nullptr) return;
    platform::PrepareQtPlatform();
    static int argc = 1;
    static char name[] = "media_tests";
    static char* argv[] = {name, nullptr};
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

[[maybe_unused]] ::testing::Environment* const kMediaQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new MediaQtEnvironment);

}  // namespace
}  // namespace tav::testing
