/*
 * Adds a shortcut index to the base drop payload and tells it apart by its kind. FromDataObject
 * relies on GetDropDataKind to recognise what Spawn made.
 */
#include "game/hud/ts_shortcutdropdata.h"

// A default payload has -1 for both the shortcut and the stack.
gCShortcutDropData::gCShortcutDropData() : gCShortcutDropData(-1, -1) {}

gCShortcutDropData::gCShortcutDropData(TSI32 a_iShortcutIndex, TSI32 a_iStackIndex)
    : gCBaseDropData(a_iStackIndex, nullptr, eCEntityProxy()), m_iShortcutIndex(a_iShortcutIndex)
{
}

gCShortcutDropData::gCShortcutDropData(gCShortcutDropData const & a_Source)
    : gCBaseDropData(a_Source), m_iShortcutIndex(a_Source.m_iShortcutIndex)
{
}

gCShortcutDropData & gCShortcutDropData::operator=(gCShortcutDropData const & a_Source)
{
    gCBaseDropData::operator=(a_Source);
    m_iShortcutIndex = a_Source.m_iShortcutIndex;
    return *this;
}

gCShortcutDropData::~gCShortcutDropData() = default;

gCShortcutDropData * gCShortcutDropData::Spawn(TSI32 a_iShortcutIndex, TSI32 a_iStackIndex)
{
    return g_SpawnDropData<gCShortcutDropData>(a_iShortcutIndex, a_iStackIndex);
}

gCShortcutDropData * gCShortcutDropData::FromDataObject(IRKGuiDataObject2 * a_pData)
{
    gCBaseDropData * pBase = gCBaseDropData::FromDataObject(a_pData);
    // The base look-up can yield payloads of other kinds; the kind test comes first because
    // static_cast checks nothing at run time.
    return pBase && pBase->GetDropDataKind() == gEDropDataKind_Shortcut ? static_cast<gCShortcutDropData *>(pBase)
                                                                        : nullptr;
}

gEDropDataKind gCShortcutDropData::GetDropDataKind() const
{
    return gEDropDataKind_Shortcut;
}
