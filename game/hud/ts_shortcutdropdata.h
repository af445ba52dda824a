#ifndef TS_SHORTCUTDROPDATA_H_INCLUDED
#define TS_SHORTCUTDROPDATA_H_INCLUDED

// gCShortcutDropData: a stack payload that also names a shortcut; the base
// keeps the stack index, with no sender and no owner.

#include "game/hud/ts_basedropdata.h"

class GAME_EXPORT gCShortcutDropData : public gCBaseDropData
{
public:
    gCShortcutDropData();
    gCShortcutDropData(TSI32 a_iShortcutIndex, TSI32 a_iStackIndex);
    gCShortcutDropData(gCShortcutDropData const & a_Source);
    gCShortcutDropData & operator=(gCShortcutDropData const & a_Source);
    ~gCShortcutDropData() override;

    static gCShortcutDropData * Spawn(TSI32 a_iShortcutIndex, TSI32 a_iStackIndex);
    // Null for any other payload.
    static gCShortcutDropData * FromDataObject(IRKGuiDataObject2 * a_pData);

    gEDropDataKind GetDropDataKind() const override;
    TSI32          GetShortcutIndex() const { return m_iShortcutIndex; }

private:
    TSI32 m_iShortcutIndex;
};

#endif
