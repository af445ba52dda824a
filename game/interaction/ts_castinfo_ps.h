#ifndef TS_CASTINFO_PS_H_INCLUDED
#define TS_CASTINFO_PS_H_INCLUDED

// gCCastInfo_PS: how a spell item is cast (type 85), plain data for the
// casting scripts and the inventory's item description: the template the
// cast uses, the ammunition held while the cast can be paid and the one
// held when it cannot, whether the item is used up, the mana a cast costs,
// the player state the cast starts, the focus mode while aiming and one
// free parameter of the spell. Not saved into save games.
//
// Own stream data: u16 1 (any word is read back).

#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/types/ts_propertyint.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game/npc/ts_componentproperty.h"
#include "game_export.h"

class GAME_EXPORT gCCastInfo_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCCastInfo_PS, eCEntityPropertySet, eEPropertySetType_CastInfo)

public:
    gCCastInfo_PS();
    gCCastInfo_PS(gCCastInfo_PS const & a_Source);
    gCCastInfo_PS & operator=(gCCastInfo_PS const & a_Source);
    ~gCCastInfo_PS() override;

public:
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    bEResult PostInitializeProperties() override;

    TS_COMPONENT_PROPERTY(eCTemplateEntityProxy, CastItem, m_CastItem)
    TS_COMPONENT_PROPERTY(eCTemplateEntityProxy, CastAmmo, m_CastAmmo)
    TS_COMPONENT_PROPERTY(eCTemplateEntityProxy, CastFail, m_CastFail)
    TS_COMPONENT_PROPERTY(bool, ConsumeItem, m_bConsumeItem)
    TS_COMPONENT_PROPERTY(bTPropertyInt<0>, ManaCost, m_iManaCost)
    TS_COMPONENT_PROPERTY(bCString, StartTask, m_strStartTask)
    TS_COMPONENT_PROPERTY(bCString, FocusMode, m_strFocusMode)
    TS_COMPONENT_PROPERTY(bCString, CastInfo, m_strCastInfo)

private:
    eCTemplateEntityProxy m_CastItem;
    eCTemplateEntityProxy m_CastAmmo;
    eCTemplateEntityProxy m_CastFail;
    bool                  m_bConsumeItem = false;
    bTPropertyInt<0>      m_iManaCost;
    bCString              m_strStartTask;
    bCString              m_strFocusMode;
    bCString              m_strCastInfo;
};

#endif
