#pragma once

#include <gtest/gtest.h>

#include <string>

#include "swf/core/CharacterIds.h"
#include "swf/movie/Movie.h"
#include "tests/support/SwfReader.h"
#include "tests/support/TempDir.h"

namespace swftest {

// A movie that starts from character id 1 and is read back the way a reader sees it.
class MovieFixture : public ::testing::Test {
 protected:
  void SetUp() override { swf::ResetCharacterIds(); }

  std::string MoviePath() const { return dir_.File("movie.swf"); }

  SwfFile WriteAndRead() {
    const swf::Status status = movie_.Write(MoviePath());
    EXPECT_TRUE(status.ok()) << status.Message();
    return ReadSwf(MoviePath());
  }

  TempDir dir_;
  swf::Movie movie_;
};

}  // namespace swftest
