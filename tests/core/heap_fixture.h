#pragma once
// A fresh heap for each test, and a small notation for building and describing values:
// "[a [b c] []]" is a list of the word a, the list [b c] and the empty list. Words are
// runs of characters other than blanks and brackets.

#include <gtest/gtest.h>

#include <string>

#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/heap/catch_point.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/heap/value.h"

namespace tav::testing {

class HeapTest : public ::testing::Test {
 protected:
  void SetUp() override { StartHeap(HeapOptions{}); }
  void TearDown() override { ReleaseHeap(); }
  static void StartHeap(const HeapOptions& options) {
    ASSERT_TRUE(InitHeap(options));
    InitValues();
    DataOptions.DecimalSeparator = '.';  // whatever an earlier test set
  }
};

// Builds the value of the notation. Allocates; the result is fresh until the next
// allocation.
Value BuildValue(const std::string& notation);
// The notation of a value; text words as they are, number words by their text.
std::string DescribeValue(Value v);

}  // namespace tav::testing
