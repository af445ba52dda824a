/*
 * Carries a tooltip text in a base payload without stack, sender or owner. Spawn makes one from
 * the text, and FromDataObject finds it again by its kind.
 */
#include "game/hud/ts_writtendropdata.h"

gCWrittenDropData::gCWrittenDropData(bCUnicodeString const & a_strToolTipText)
    : gCBaseDropData(-1, nullptr, eCEntityProxy()), m_strToolTipText(a_strToolTipText)
{
}

gCWrittenDropData::gCWrittenDropData(gCWrittenDropData const & a_Source)
    : gCBaseDropData(a_Source), m_strToolTipText(a_Source.m_strToolTipText)
{
}

gCWrittenDropData & gCWrittenDropData::operator=(gCWrittenDropData const & a_Source)
{
    // The base part is assigned first, then the text, so a copy takes over both.
    gCBaseDropData::operator=(a_Source);
    m_strToolTipText = a_Source.m_strToolTipText;
    return *this;
}

gCWrittenDropData::~gCWrittenDropData() = default;

gCWrittenDropData * gCWrittenDropData::Spawn(bCUnicodeString const & a_strToolTipText)
{
    return g_SpawnDropData<gCWrittenDropData>(a_strToolTipText);
}

gCWrittenDropData * gCWrittenDropData::FromDataObject(IRKGuiDataObject2 * a_pData)
{
    gCBaseDropData * pBase = gCBaseDropData::FromDataObject(a_pData);
    // Other payloads share the base class, so the kind must match before the unchecked downcast; a
    // null base gives null.
    return pBase && pBase->GetDropDataKind() == gEDropDataKind_Written ? static_cast<gCWrittenDropData *>(pBase)
                                                                       : nullptr;
}

gEDropDataKind gCWrittenDropData::GetDropDataKind() const
{
    return gEDropDataKind_Written;
}
