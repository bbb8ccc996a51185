#pragma once

// <windows.h> for the Windows layer. The 8-bit "A" functions are called by name throughout, so the
// macros that map a neutral name to them are removed: they would rename the core's own methods
// (FileSystem::CopyFile, FileSystem::DeleteFile, WindowOps::MessageBox, ...) in every file that sees them.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#undef CopyFile
#undef MessageBox
#undef DeleteFile
#undef MoveFile
