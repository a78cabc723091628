// How test failures show a key: {ext 59}, {code 97}.
#pragma once

#include <ostream>

#include "platform/dos_key.h"

namespace platform {
inline void PrintTo(const DosKey& key, std::ostream* os) {
  *os << (key.extended ? "{ext " : "{code ") << int{key.code} << "}";
}
}  // namespace platform
