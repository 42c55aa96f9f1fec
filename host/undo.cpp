// host/undo.cpp: the copy of the machine kept for undo.
#include "host/undo.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace plix {
namespace {

// Stores one copy of the workspace and cell store in a file and puts it back on request.
// UndoSnapshot copies memory at once, and keep writes it later if the change really happens. The
// file is this magic, a 32-bit body size, a fixed label field, the raw Workspace and the used
// store bytes; restoreUndo checks the sizes and magic before it touches the machine.
constexpr char kMagic[8] = {'P', 'L', 'I', 'X', 'U', 'N', 'D', 'O'};
constexpr size_t kLabelBytes = 64;
constexpr size_t kHeaderBytes = sizeof kMagic + sizeof(uint32_t) + kLabelBytes;
constexpr size_t kBodyBytes = sizeof(Workspace) + kStoreBytes;  // at most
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

}  // namespace

std::string undoFileFor(std::string_view machinePath) {
  const size_t slash = machinePath.rfind('/');
  if (machinePath.empty() || slash == std::string_view::npos) return "";
  return std::string(machinePath.substr(0, slash)) + "/" + kUndoFileName;
}

UndoSnapshot::UndoSnapshot(const Machine& m) {
  const size_t storeBytes = usedStoreBytes(m.store);
  bytes_.resize(sizeof(Workspace) + storeBytes);
  std::memcpy(bytes_.data(), &m.ws, sizeof(Workspace));
  std::memcpy(bytes_.data() + sizeof(Workspace), m.store, storeBytes);
}

bool UndoSnapshot::keep(const std::string& file, std::string_view label) const {
  if (file.empty()) return false;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  char header[kHeaderBytes] = {};
  std::memcpy(header, kMagic, sizeof kMagic);
  const uint32_t size = static_cast<uint32_t>(bytes_.size());
  std::memcpy(header + sizeof kMagic, &size, sizeof size);
  // Copies at most 63 bytes into the zeroed header, so a longer label is cut and still ends in a
  // zero.
  std::memcpy(header + sizeof kMagic + sizeof size, label.data(), std::min(label.size(), kLabelBytes - 1));
  out.write(header, kHeaderBytes);
  out.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
  out.close();
  // Tested after close, when buffered bytes have been flushed, so a late write error also removes
  // the partial file.
  if (!out) {
    std::remove(file.c_str());
    return false;
  }
  return true;
}

bool restoreUndo(Pc& pc, const std::string& file, std::string* label) {
  if (file.empty()) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  // Removed before the checks, so a refused copy is gone too and cannot be offered again.
  std::remove(file.c_str());  // once
  uint32_t size = 0;
  // The lower bound makes the header reads below valid and, with the size match, keeps size -
  // sizeof(Workspace) from wrapping.
  if (all.size() < kHeaderBytes + sizeof(Workspace) || all.size() > kHeaderBytes + kBodyBytes ||
      std::memcmp(all.data(), kMagic, sizeof kMagic) != 0)
    return false;
  std::memcpy(&size, all.data() + sizeof kMagic, sizeof size);
  if (size != all.size() - kHeaderBytes || (size - sizeof(Workspace)) % kRecord != 0) return false;
  const size_t storeBytes = size - sizeof(Workspace);
  const char* l = all.data() + sizeof kMagic + sizeof size;
  *label = std::string(l, strnlen(l, kLabelBytes));
  Workspace& ws = pc.ws;
  // The keyboard's state and the pending message are the present's.
  const Text keyQueue = ws.keyQueue;
  // Saved before the memcpy below overwrites the whole record, and written back after it.
  const int16_t countdown = ws.playbackCountdown, lastKey = ws.lastKey, previousKey = ws.previousKey,
                cmdKey = ws.cmdKey;
  std::memcpy(&ws, all.data() + kHeaderBytes, sizeof(Workspace));
  std::memcpy(pc.m.store, all.data() + kHeaderBytes + sizeof(Workspace), storeBytes);
  // Clears records filled since the copy was taken; they would otherwise survive beyond the
  // restored part.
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

void forgetUndo(const std::string& file) {
  if (!file.empty()) std::remove(file.c_str());
}

}  // namespace plix
