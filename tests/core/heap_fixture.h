#pragma once
// A fresh heap for each test, and a small notation for building and describing values:
// "[a [b c] []]" is a list of the word a, the list [b c] and the empty list. Words are
// runs of characters other than blanks and brackets.

#include <gtest/gtest.h>

#include <string>

#include "core/catch_point.h"
#include "core/cell_heap.h"
#include "core/error_state.h"
#include "core/roots.h"
#include "core/stacks.h"
#include "core/value.h"
#include "core/values.h"

namespace tav::testing {

class HeapTest : public ::testing::Test {
 protected:
  void SetUp() override { StartHeap(HeapOptions{}); }
  void TearDown() override { ReleaseHeap(); }
  static void StartHeap(const HeapOptions& options) {
    ASSERT_TRUE(InitHeap(options));
    InitValues();
  }
};

// Builds the value of the notation. Allocates; the result is fresh until the next
// allocation.
Value BuildValue(const std::string& notation);
// The notation of a value; text words as they are, number words by their text.
std::string DescribeValue(Value v);

}  // namespace tav::testing
