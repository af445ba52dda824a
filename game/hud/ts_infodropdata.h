#ifndef TS_INFODROPDATA_H_INCLUDED
#define TS_INFODROPDATA_H_INCLUDED

// gCInfoDropData: the tooltip payload of a dialogue line, naming its info.
// It stands beside the stack payloads: a receiver of stack payloads never
// gets it. The info is not owned.

#include "game/hud/ts_dropdatakind.h"
#include "winframe/ts_unknown.h"

class gCInfo;

class GAME_EXPORT gCInfoDropData : public CFXUnknown, public IRKGuiDataObject2
{
public:
    explicit gCInfoDropData(gCInfo const * a_pInfo);
    gCInfoDropData(gCInfoDropData const & a_Source);
    gCInfoDropData & operator=(gCInfoDropData const & a_Source);
    ~gCInfoDropData() override;

    // One object with one reference for the caller.
    static gCInfoDropData * Spawn(gCInfo const * a_pInfo);
    // Null for any other payload.
    static gCInfoDropData * FromDataObject(IRKGuiDataObject2 * a_pData);

    TSU32 AddRef() override;
    TSU32 Release() override;
    // The data-object and the root identifiers answer this object.
    TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;

    virtual gEDropDataKind GetDropDataKind() const;
    gCInfo const *         GetInfo() const { return m_pInfo; }

private:
    gCInfo const * m_pInfo;
};

#endif
