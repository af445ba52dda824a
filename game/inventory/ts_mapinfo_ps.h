#ifndef TS_MAPINFO_PS_H_INCLUDED
#define TS_MAPINFO_PS_H_INCLUDED

// gCMapInfo_PS: the map-information component (type 103, version 1) of a
// world entity: how maps show its marker. "MapImage" (its marker's picture,
// used instead of the map's default even when it names none), "ToolTip"
// (used when its key is valid) and "CalcRotation" (whether the marker turns
// with the entity), all "Setup". Own stream part u16 1 (any version read).

#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_locstring.h"
#include "game/npc/ts_componentproperty.h"
#include "game_export.h"

class GAME_EXPORT gCMapInfo_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCMapInfo_PS, eCEntityPropertySet, eEPropertySetType_MapInfo)

public:
    gCMapInfo_PS();
    gCMapInfo_PS(gCMapInfo_PS const & a_Source);
    gCMapInfo_PS & operator=(gCMapInfo_PS const & a_Source);
    ~gCMapInfo_PS() override;

public:
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    bEResult PostInitializeProperties() override;

    TS_COMPONENT_PROPERTY(eCGuiBitmapProxy2, MapImage, m_MapImage)
    TS_COMPONENT_PROPERTY(eCLocString, ToolTip, m_ToolTip)
    TS_COMPONENT_PROPERTY(bool, CalcRotation, m_bCalcRotation)

private:
    eCGuiBitmapProxy2 m_MapImage;
    eCLocString       m_ToolTip;
    bool              m_bCalcRotation = false;
};

#endif
