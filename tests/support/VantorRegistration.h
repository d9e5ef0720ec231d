#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/TempDir.h"

namespace swftest {

// Registers Vantor with the registration tool into a registry file of the test's
// own, never the user's.
class VantorRegistration : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("VANTOR_REGISTRY", dir_.File("registry.reg").c_str(), 1);
    ASSERT_EQ(Run(""), 0);
  }

  static int Run(const std::string& flags) {
    const std::string command = std::string(REGSVR_TOOL) + " " + flags + " " + VANTOR_LIBRARY + " > /dev/null";
    return std::system(command.c_str());
  }

 private:
  TempDir dir_;
};

}  // namespace swftest
