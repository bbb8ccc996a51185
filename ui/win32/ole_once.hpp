#pragma once

namespace bnx::win32 {

// Initializes OLE on this, the one thread, the first time a command needs it (the shell's folder
// picker, the links): a start that opens neither pays nothing for it.
void InitializeOleOnce();

}  // namespace bnx::win32
