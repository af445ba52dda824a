#ifndef TS_FXIOSTREAMINTERNAL_H_INCLUDED
#define TS_FXIOSTREAMINTERNAL_H_INCLUDED

// CFXIOStream::ReadLine into a standard string whose room is kept from line
// to line, for readers that go through many lines. Internal to Winframe.

#include <string>

#include "winframe/ts_iostream.h"

TSU32 g_FXReadLine(const CFXIOStream & a_Stream, std::string & a_strLine);
TSU32 g_FXReadLine(const CFXIOStream & a_Stream, std::u16string & a_strLine);

#endif
