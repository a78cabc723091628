// The BIOS type-ahead buffer, as every interactive backend keeps it: the keys typed and not yet
// read, in order, and a close request of the window that waits behind them.
#pragma once

#include <array>
#include <cstddef>

#include "platform/dos_key.h"

namespace platform {

class KeyBuffer {
 public:
  static constexpr std::size_t kSize = 16;  // keystrokes the BIOS buffer holds

  // A keystroke typed while the buffer is full is lost, as on a PC.
  void Push(DosKey key);
  bool Full() const { return count_ == kSize; }
  bool HasTypedKey() const { return count_ > 0; }
  // Typed keys, or a close request.
  bool HasKey() const { return count_ > 0 || close_pending_; }

  // The close button, pressed while the program guards against it: one request, however often.
  void RequestClose() { close_pending_ = true; }

  // Takes the next key; HasKey() must be true. A close request comes after the keys typed before
  // it, as the extended key scan::kCloseRequest; whoever takes it while no guard is set (the work
  // was saved meanwhile) ends the program as the close would have.
  DosKey Take();

 private:
  std::array<DosKey, kSize> keys_{};
  std::size_t head_ = 0, count_ = 0;
  bool close_pending_ = false;
};

}  // namespace platform
