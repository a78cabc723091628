/*
 * Typed keys wait in a ring; a close request comes out only once the ring is empty.
 */
#include "platform/key_buffer.h"

#include "platform/keyboard.h"
#include "platform/program.h"

namespace platform {

void KeyBuffer::Push(DosKey key) {
  if (Full()) return;
  // With head_ 14 and count_ 3 the key lands in slot 1.
  keys_[(head_ + count_) % kSize] = key;
  ++count_;
}

DosKey KeyBuffer::Take() {
  if (count_ == 0) {
    close_pending_ = false;
    if (!CloseGuarded()) Exit(0);
    return {true, scan::kCloseRequest};
  }
  const DosKey key = keys_[head_];
  head_ = (head_ + 1) % kSize;
  --count_;
  return key;
}

}  // namespace platform
