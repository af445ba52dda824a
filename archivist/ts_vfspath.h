#ifndef TS_VFSPATH_H_INCLUDED
#define TS_VFSPATH_H_INCLUDED

// Checks that keep virtual paths inside the tree and physical paths inside
// their mount: no empty, "." or ".." component, no NUL, no drive or other
// illegal name character in a component. A path that fails is refused, never
// repaired.

#include "bedrock/kernel/ts_string.h"

// Longest path the module accepts.
constexpr TSI32 RK_MAX_VIRTUAL_PATH = 4096;

// A path relative to a folder, '/' or '\' separated; empty is the folder
// itself. With a_bPattern the last component may hold the wildcards '*' and
// '?'.
bool g_RKIsSafeRelativePath(const bCString & a_strPath, bool a_bPattern);

// A normalised virtual path: "#" volume ":" then nothing, "/" alone, or "/"
// followed by a safe relative path (one trailing '/' allowed).
bool g_RKIsSafeVirtualPath(const bCString & a_strPath, bool a_bPattern);

// Joins a folder's physical path and a safe relative path in Windows form;
// false (out unchanged) when the rest could leave the folder.
bool g_RKJoinPhysicalPath(const bCString & a_strBase, const bCString & a_strRest, bCString & a_strOut,
                          bool a_bPattern = false);

#endif
