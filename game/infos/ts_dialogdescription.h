#ifndef TS_DIALOGDESCRIPTION_H_INCLUDED
#define TS_DIALOGDESCRIPTION_H_INCLUDED

// SDialogDescription: what the dialogue list shows next to an info that
// teaches something: an icon, the name line, the level line, the
// description, the text of the next level, and the info's learning-point
// and gold costs. A command fills the texts (the teaching command); the
// info writes the costs.

#include "bedrock/kernel/ts_unicodestring.h"
#include "engine/components/gui/resources/ts_guibitmap2.h"

struct SDialogDescription
{
    eCGuiBitmapProxy2 m_Icon;
    bCUnicodeString   m_strName;
    bCUnicodeString   m_strLevel;
    bCUnicodeString   m_strDescription;
    bCUnicodeString   m_strNextLevel;
    TSI32             m_iLearnPointCost = 0;
    TSI32             m_iGoldCost       = 0;
};

#endif
