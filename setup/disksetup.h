// The setup program disksetup.
#pragma once

namespace setup {

int DiskSetupMain();

}  // namespace setup
