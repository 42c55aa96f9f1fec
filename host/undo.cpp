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
    // Scans backwards a word at a time for speed; memcpy reads the word without needing alignment,
    // and the byte loop below finds the exact end.
    std::memcpy(&word, store + end - sizeof word, sizeof word);
    if (word != 0) break;
    end -= sizeof word;
  }
  while (end > 0 && store[end - 1] == 0) --end;
  // Rounds up to whole records, as restoreUndo demands: an end of 35 gives 48, and an empty store
  // gives 0.
  return (end + kRecord - 1) / kRecord * kRecord;
}

void setLabel(UndoArea& area, std::string_view label) {
  std::memset(area.label, 0, sizeof area.label);
  std::memcpy(area.label, label.data(), std::min(label.size(), sizeof area.label - 1));
}

// A whole copy is being written into the area.
void startWholeCopy(UndoArea& area) {
  area.patchRecords = 0;
  ++area.serial;
}

bool isRecordZero(const uint8_t* r) {
  for (int i = 0; i < 16; ++i)
    if (r[i] != 0) return false;
  return true;
}

void putRecord(uint8_t* at, uint32_t n, const uint8_t* bytes) {
  std::memcpy(at, &n, 4);
  std::memcpy(at + 4, bytes, 16);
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
  startWholeCopy(area);
  std::memcpy(area.copy, bytes_.data(), bytes_.size());
  area.bytes = static_cast<uint32_t>(bytes_.size());
  setLabel(area, label);
}

void keepUndo(Machine& m, std::string_view label) {
  UndoArea& area = m.undo;
  startWholeCopy(area);
  const size_t storeBytes = usedStoreBytes(m.store);
  std::memcpy(area.copy, &m.ws, sizeof(Workspace));
  std::memcpy(area.copy + sizeof(Workspace), m.store, storeBytes);
  area.bytes = static_cast<uint32_t>(sizeof(Workspace) + storeBytes);
  setLabel(area, label);
}

bool restoreUndo(Pc& pc, std::string* label) {
  UndoArea& area = pc.m.undo;
  const size_t size = area.bytes;
  const size_t patch = area.patchRecords;
  area.bytes = 0;  // once
  ++area.serial;
  if (patch != 0) {
    if (patch > static_cast<size_t>(kStoreRecords) ||
        size != sizeof(Workspace) + patch * kUndoRecordBytes)
      return false;
    for (size_t i = 0; i < patch; ++i) {
      uint32_t n = 0;
      std::memcpy(&n, area.copy + sizeof(Workspace) + i * kUndoRecordBytes, 4);
      if (n >= static_cast<uint32_t>(kStoreRecords)) return false;
    }
  } else if (size < sizeof(Workspace) || size > sizeof(Workspace) + kStoreBytes ||
             (size - sizeof(Workspace)) % kRecord != 0) {
    return false;
  }
  const size_t storeBytes = patch != 0 ? 0 : size - sizeof(Workspace);
  *label = std::string(area.label, strnlen(area.label, sizeof area.label));
  Workspace& ws = pc.ws;
  // The keyboard's state and the pending message are the present's.
  const Text keyQueue = ws.keyQueue;
  const int16_t countdown = ws.playbackCountdown, lastKey = ws.lastKey,
                previousKey = ws.previousKey, cmdKey = ws.cmdKey;
  std::memcpy(&ws, area.copy, sizeof(Workspace));
  if (patch != 0) {
    // Last noted first: a record noted twice (it cannot be) would end as
    // it was first.
    for (size_t i = patch; i-- > 0;) {
      const uint8_t* at = area.copy + sizeof(Workspace) + i * kUndoRecordBytes;
      uint32_t n = 0;
      std::memcpy(&n, at, 4);
      std::memcpy(pc.m.store + static_cast<size_t>(n) * kRecord, at + 4, kRecord);
    }
  } else {
    std::memcpy(pc.m.store, area.copy + sizeof(Workspace), storeBytes);
    std::memset(pc.m.store + storeBytes, 0, kStoreBytes - storeBytes);
  }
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

void forgetUndo(Machine& m) {
  m.undo.bytes = 0;
  ++m.undo.serial;
}

// ---- the undo of entries -----------------------------------------------------

void EntryUndo::Journal::clear() {
  if (seen.empty()) seen.assign((kStoreRecords + 63) / 64, 0);
  for (uint32_t n : noted) seen[n >> 6] = 0;
  noted.clear();
}

EntryUndo::EntryUndo(Pc& pc) : pc_(pc) {
  pendingJournal_.clear();
  keptJournal_.clear();
  UndoArea& area = pc.m.undo;
  if (area.bytes != 0 && area.patchRecords != 0 &&
      area.patchRecords <= static_cast<uint32_t>(kStoreRecords) &&
      area.bytes == sizeof(Workspace) + area.patchRecords * kUndoRecordBytes) {
    if (area.storeWrites != pc.m.handOver.storeWrites) {
      forgetUndo(pc.m);  // the store was written without being noted
    } else {
      for (uint32_t i = 0; i < area.patchRecords; ++i) {
        uint32_t n = 0;
        std::memcpy(&n, area.copy + sizeof(Workspace) + i * kUndoRecordBytes, 4);
        if (n < static_cast<uint32_t>(kStoreRecords) && !keptJournal_.sees(static_cast<int>(n))) {
          keptJournal_.mark(static_cast<int>(n));
          keptJournal_.noted.push_back(n);
        }
      }
      keptSerial_ = area.serial;
      keptActive_ = true;
    }
  }
  pc_.storeJournal = this;
}

EntryUndo::~EntryUndo() {
  if (pc_.storeJournal == this) pc_.storeJournal = nullptr;
}

bool EntryUndo::extending() const {
  const UndoArea& area = pc_.m.undo;
  return keptActive_ && area.bytes != 0 && area.patchRecords != 0 && area.serial == keptSerial_;
}

void EntryUndo::begin() {
  workspace_.assign(reinterpret_cast<const char*>(&pc_.m.ws), sizeof(Workspace));
  records_.clear();
  pendingJournal_.clear();
  pending_ = true;
}

void EntryUndo::cancel() { pending_ = false; }

void EntryUndo::keep(std::string_view label) {
  if (!pending_) return;
  pending_ = false;
  UndoArea& area = pc_.m.undo;
  ++area.serial;
  std::memcpy(area.copy, workspace_.data(), sizeof(Workspace));
  std::memcpy(area.copy + sizeof(Workspace), records_.data(), records_.size());
  area.patchRecords = static_cast<uint32_t>(records_.size() / kUndoRecordBytes);
  area.bytes = static_cast<uint32_t>(sizeof(Workspace) + records_.size());
  area.storeWrites = pc_.m.handOver.storeWrites;
  setLabel(area, label);
  // An entry that wrote nothing still has its workspace to put back.
  if (area.patchRecords == 0) {
    // A patch of no records cannot be told from a whole copy: note record
    // 0, which is never handed out, as it is.
    putRecord(area.copy + sizeof(Workspace), 0, pc_.m.store);
    area.patchRecords = 1;
    area.bytes += kUndoRecordBytes;
    pendingJournal_.mark(0);
    pendingJournal_.noted.push_back(0);
  }
  std::swap(keptJournal_, pendingJournal_);
  keptSerial_ = area.serial;
  keptActive_ = true;
}

void EntryUndo::beforeHandOver() {
  if (extending()) pc_.m.undo.storeWrites = pc_.m.handOver.storeWrites;
}

void EntryUndo::beforeWrite(const uint8_t* store, int first, int count) {
  const bool extend = extending();
  if (!pending_ && !extend) return;
  UndoArea& area = pc_.m.undo;
  for (int n = first; n < first + count; ++n) {
    const uint8_t* bytes = store + static_cast<size_t>(n) * kRecord;
    if (pending_ && !pendingJournal_.sees(n)) {
      // A free record cleared again is not changed: it is noted when it
      // is written.
      if (count == 1 || !isRecordZero(bytes)) {
        pendingJournal_.mark(n);
        pendingJournal_.noted.push_back(static_cast<uint32_t>(n));
        const size_t at = records_.size();
        records_.resize(at + kUndoRecordBytes);
        putRecord(reinterpret_cast<uint8_t*>(records_.data()) + at, static_cast<uint32_t>(n),
                  bytes);
      }
    }
    if (extend && !keptJournal_.sees(n) && (count == 1 || !isRecordZero(bytes))) {
      keptJournal_.mark(n);
      keptJournal_.noted.push_back(static_cast<uint32_t>(n));
      putRecord(area.copy + area.bytes, static_cast<uint32_t>(n), bytes);
      area.bytes += kUndoRecordBytes;
      ++area.patchRecords;
    }
  }
  // The write itself follows: the count the copy is up to includes it.
  if (extend) area.storeWrites = pc_.m.handOver.storeWrites + 1;
}

}  // namespace plix
