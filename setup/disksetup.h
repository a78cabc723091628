// The setup program disksetup: records in `datadisk` which drive, A to D, holds the data disk.
#pragma once

#include <cstdint>
#include <string_view>

namespace setup {

inline constexpr int kDrives = 4;  // the choices A, B, C, D

// The drive choice (1 = A .. 4 = D) a drive line starts on. A line that begins with a letter
// A to D (either case) starts on that drive; any other line, the empty one included, starts on
// A and sets recognised to false.
int StartingDriveChoice(std::string_view drive_line, bool& recognised);

// The choice after one key code: 75 (Left arrow, or K) goes one drive down, from A round to D;
// 77 (Right arrow, or M) one up, from D round to A; any other code changes nothing.
int MoveDriveChoice(int choice, std::uint8_t code);

int DiskSetupMain();

}  // namespace setup
