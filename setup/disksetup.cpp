#include "setup/disksetup.h"

namespace setup {

// Not built yet: the setup screen comes with its own issue.
int DiskSetupMain() { return 0; }

}  // namespace setup
