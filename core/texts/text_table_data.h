#pragma once
// The program's coded text table. The build makes it from resources/numbered_texts.txt
// with tools/text_table_generator.cpp; see text_table.h for the layout of the block.

#include <cstddef>
#include <cstdint>

namespace tav {

extern const uint8_t kBuiltInTextTable[];
extern const size_t kBuiltInTextTableSize;

}  // namespace tav
