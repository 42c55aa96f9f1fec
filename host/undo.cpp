// host/undo.cpp: the copy of the machine kept for undo, in its undo area.
#include "host/undo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace plix {
namespace {

constexpr size_t kRecord = 16;

// The bytes of the store up to its last record in use: a free record is all
// zeros, so everything past them is zeros too and need not be copied.
size_t usedStoreBytes(const uint8_t* store) {
  size_t end = kStoreBytes;
  while (end >= sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, store + end - sizeof word, sizeof word);
    if (word != 0) break;
    end -= sizeof word;
  }
  while (end > 0 && store[end - 1] == 0) --end;
  return (end + kRecord - 1) / kRecord * kRecord;
}

void setLabel(UndoArea& area, std::string_view label) {
  std::memset(area.label, 0, sizeof area.label);
  std::memcpy(area.label, label.data(), std::min(label.size(), sizeof area.label - 1));
}

}  // namespace

void UndoSnapshot::take(const Machine& m) {
  const size_t storeBytes = usedStoreBytes(m.store);
  bytes_.resize(sizeof(Workspace) + storeBytes);
  std::memcpy(bytes_.data(), &m.ws, sizeof(Workspace));
  std::memcpy(bytes_.data() + sizeof(Workspace), m.store, storeBytes);
}

void UndoSnapshot::keep(Machine& m, std::string_view label) const {
  UndoArea& area = m.undo;
  std::memcpy(area.copy, bytes_.data(), bytes_.size());
  area.bytes = static_cast<uint32_t>(bytes_.size());
  setLabel(area, label);
}

void keepUndo(Machine& m, std::string_view label) {
  UndoArea& area = m.undo;
  const size_t storeBytes = usedStoreBytes(m.store);
  std::memcpy(area.copy, &m.ws, sizeof(Workspace));
  std::memcpy(area.copy + sizeof(Workspace), m.store, storeBytes);
  area.bytes = static_cast<uint32_t>(sizeof(Workspace) + storeBytes);
  setLabel(area, label);
}

bool restoreUndo(Pc& pc, std::string* label) {
  UndoArea& area = pc.m.undo;
  const size_t size = area.bytes;
  area.bytes = 0;  // once
  if (size < sizeof(Workspace) || size > sizeof area.copy || (size - sizeof(Workspace)) % kRecord != 0)
    return false;
  const size_t storeBytes = size - sizeof(Workspace);
  *label = std::string(area.label, strnlen(area.label, sizeof area.label));
  Workspace& ws = pc.ws;
  // The keyboard's state and the pending message are the present's.
  const Text keyQueue = ws.keyQueue;
  const int16_t countdown = ws.playbackCountdown, lastKey = ws.lastKey, previousKey = ws.previousKey,
                cmdKey = ws.cmdKey;
  std::memcpy(&ws, area.copy, sizeof(Workspace));
  std::memcpy(pc.m.store, area.copy + sizeof(Workspace), storeBytes);
  std::memset(pc.m.store + storeBytes, 0, kStoreBytes - storeBytes);
  ws.keyQueue = keyQueue;
  ws.playbackCountdown = countdown;
  ws.lastKey = lastKey;
  ws.previousKey = previousKey;
  ws.cmdKey = cmdKey;
  ws.msgNo = 0;
  ws.msgText.clear();
  ws.showOnly = ws.falseValue;
  return true;
}

void forgetUndo(Machine& m) { m.undo.bytes = 0; }

}  // namespace plix
