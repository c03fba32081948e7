// The fixture of tests that run media or game code under the harness: the
// harness is stopped after every test, pass or fail, so that the next test
// starts from a real-run media layer.
#pragma once

#include <gtest/gtest.h>

#include "media_harness.h"

class HarnessTest : public ::testing::Test {
protected:
    void TearDown() override { harness::Stop(); }
};

// ... and started with the default options before every test.
class StartedHarnessTest : public HarnessTest {
protected:
    void SetUp() override { harness::Start(); }
};
