// A test fixture whose tests run with a fresh temporary folder as the
// current directory, for modules that open files by their data set names.
//
// SetUp enters the folder (dir_), TearDown goes back to the directory the
// test began in; the folder and what is in it are removed after the test.
// A fixture that derives from it calls InTempDirTest::SetUp first and
// InTempDirTest::TearDown last.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/e2e.h"

class InTempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  }
  void TearDown() override { ASSERT_EQ(chdir(previous_), 0); }

  e2e::TempDir dir_;
  char previous_[4096];
};
