// The content editor program catedit.
#pragma once

namespace editor {

// The whole program, from start-up to its exit code.
int CateditMain();

}  // namespace editor
