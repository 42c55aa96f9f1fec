// fake/fake_devices.h: devices for tests: a keyboard fed from a list
// of keystrokes, a display that shows nothing, a printer that keeps its bytes
// (or times out on request) and a clock that stands still.
#pragma once

#include <deque>
#include <string>

#include "devices/devices.h"

namespace plix {

class FakeKeyboard : public Keyboard {
 public:
  void push(KeyStroke k) { keys_.push_back(k); }
  void pushChar(uint8_t c) { keys_.push_back({c, 0}); }
  void pushText(std::string_view s) {
    for (char c : s) pushChar(static_cast<uint8_t>(c));
  }
  void pushExtended(uint8_t scan) { keys_.push_back({0, scan}); }
  bool poll(Machine&, KeyStroke* key) override {
    ++polls;
    if (keys_.empty()) return false;
    *key = keys_.front();
    keys_.pop_front();
    return true;
  }
  bool peek(Machine&, KeyStroke* key) override {
    if (keys_.empty()) return false;
    *key = keys_.front();
    return true;
  }
  void waitForKey(Machine&) override {
    if (keys_.empty()) throw RunEnded{3};
  }
  size_t pending() const { return keys_.size(); }
  long polls = 0;

 private:
  std::deque<KeyStroke> keys_;
};

// A user who presses ENTER whenever the program waits for a key (a message
// that asks for it, the error routine) and types nothing while it works: the
// keyboard of the fuzz targets, which must never run out of keys.
class EnterKeyboard : public Keyboard {
 public:
  bool poll(Machine&, KeyStroke* key) override {
    if (!waiting_) return false;
    waiting_ = false;
    *key = {13, 28};
    return true;
  }
  bool peek(Machine&, KeyStroke* key) override {
    if (!waiting_) return false;
    *key = {13, 28};
    return true;
  }
  void waitForKey(Machine&) override { waiting_ = true; }

 private:
  bool waiting_ = false;
};

class NullDisplay : public Display {
 public:
  void present(const Machine&) override { ++presents; }
  bool colours() const override { return colour; }
  bool size(int* c, int* r) const override {
    if (cols <= 0) return false;
    *c = cols;
    *r = rows;
    return true;
  }
  bool takeResize() override {
    const bool was = resized;
    resized = false;
    return was;
  }
  long presents = 0;
  bool colour = true;      // what colours() answers
  int cols = 0, rows = 0;  // the terminal's size; 0: none (a headless run)
  bool resized = false;    // what the next takeResize answers
};

class FakePrinter : public Printer {
 public:
  uint8_t sendByte(uint8_t b) override {
    if (offline) return kTimeOut;
    bytes.push_back(static_cast<char>(b));
    return kReady;
  }
  uint8_t status() override { return offline ? kTimeOut : kReady; }
  std::string bytes;
  bool offline = false;
};

class FixedClock : public Clock {
 public:
  FixedClock(std::string date = "03-05-1990", std::string time = "14:07:09")
      : date_(std::move(date)), time_(std::move(time)) {}
  std::string dateText() override { return date_; }
  std::string timeText() override { return time_; }

 private:
  std::string date_, time_;
};

}  // namespace plix
