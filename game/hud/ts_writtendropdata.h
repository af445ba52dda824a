#ifndef TS_WRITTENDROPDATA_H_INCLUDED
#define TS_WRITTENDROPDATA_H_INCLUDED

// gCWrittenDropData: a tooltip payload that carries a text of its own; the
// base stays at -1, no sender and no owner.

#include "bedrock/kernel/ts_unicodestring.h"
#include "game/hud/ts_basedropdata.h"

class GAME_EXPORT gCWrittenDropData : public gCBaseDropData
{
public:
    explicit gCWrittenDropData(bCUnicodeString const & a_strToolTipText);
    gCWrittenDropData(gCWrittenDropData const & a_Source);
    gCWrittenDropData & operator=(gCWrittenDropData const & a_Source);
    ~gCWrittenDropData() override;

    static gCWrittenDropData * Spawn(bCUnicodeString const & a_strToolTipText);
    // Null for any other payload.
    static gCWrittenDropData * FromDataObject(IRKGuiDataObject2 * a_pData);

    gEDropDataKind          GetDropDataKind() const override;
    bCUnicodeString const & GetToolTipText() const { return m_strToolTipText; }

private:
    bCUnicodeString m_strToolTipText;
};

#endif
