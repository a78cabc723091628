// What the fuzz targets share: a scratch program disk and drives, files put on them, exits
// caught, and a check that stops the run so the input that broke it is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/program.h"

namespace fuzzing {

// The scratch folders of this process, made at the first call and removed at its end: the
// program disk (the working directory, drive C), drive A, and the data home under which every
// other drive lives. All of them lie under root.
struct ScratchDisk {
  std::filesystem::path root, program, drive_a, data_home;
};
const ScratchDisk& Disk();

void PutFile(const std::filesystem::path& path, std::string_view bytes);
inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// True when the path lies in the scratch root (the mapped folders), after "." and ".." are
// taken out.
bool InsideScratch(const std::filesystem::path& path);

// The code of an exit the call asks for (an unhandled file error), or -1 when it returns.
template <typename F>
int ExitCodeOf(F&& f) {
  try {
    f();
  } catch (const platform::ExitRequest& e) {
    return e.code;
  }
  return -1;
}

[[noreturn]] void Fail(const char* check, const char* file, int line);

}  // namespace fuzzing

#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::fuzzing::Fail(#condition, __FILE__, __LINE__))
