/*
 * Holds one unowned source pointer per kind, which scopes swap and restore; a registered source
 * must outlive its registration.
 */
#include "core/syntax/line_source.h"

#include <array>
#include <utility>

namespace tav {
namespace {

std::array<LineSource*, kSourceString> gSources = {nullptr, nullptr};

}  // namespace

void SetLineSource(uint8_t kind, LineSource* source) {
  if (kind < gSources.size()) gSources[kind] = source;
}

LineSource* GetLineSource(uint8_t kind) { return kind < gSources.size() ? gSources[kind] : nullptr; }

FileLineSource::FileLineSource(std::function<bool(ByteString*)> readLine)
    : readLine_(std::move(readLine)) {}

size_t FileLineSource::NextLine(bool, size_t, ByteString& line, bool& fromFile) {
  ByteString next;
  // After the first failed read `ended_` stays true, so `readLine_` is not called again.
  if (!ended_ && readLine_(&next)) {
    line = std::move(next);
  } else {
    ended_ = true;
    line.clear();
  }
  fromFile = true;
  return 1;
}

ScopedLineSource::ScopedLineSource(uint8_t kind, LineSource* source)
    : kind_(kind), previous_(GetLineSource(kind)) {
  SetLineSource(kind, source);
}

// Nested scopes of one kind must end in reverse order, or a stale source returns.
ScopedLineSource::~ScopedLineSource() { SetLineSource(kind_, previous_); }

}  // namespace tav
