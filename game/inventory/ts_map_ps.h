#ifndef TS_MAP_PS_H_INCLUDED
#define TS_MAP_PS_H_INCLUDED

// gCMap_PS: the map component (type 68, version 2) of a map item: a picture
// of an axis-aligned rectangle of the ground (world X to the right, world Z
// upwards: MapTopLeft holds the X and Z of the top-left corner, and
// MapBottomRight those of the bottom-right one) and a list of markers, each
// naming a world entity. Map coordinates are fractions of the picture,
// (0, 0) top-left, (1, 1) bottom-right, not clamped.
//
// Properties in stream order: Marker, Title ("HUD2_Written_Map_Default"),
// Image ("img_map_defaultmap"), DefaultMarkerImage
// ("img_map_defaultmarker"), MapTopLeft, MapBottomRight (lengths), CanUse,
// Priority. Own stream part: u16 2 (written); a version-1 part also holds a
// count, an ignored u32 and that many records {string, vector, bool}, read
// and dropped. A count beyond the bytes left or above 65,536 fails the read
// with a fault report.
//
// gCMapEntry: one marker, "Entity" (by name, patchable) and "Overlay"
// (read-only), both "Setup"; the object base's own part. Two are equal with
// the same entity name (exactly) and the same overlay bitmap.
//
// Dead entities (routine AI mode 12) get no picture and never fail a
// containment test; a missing or non-geometry entity counts as inside. A
// map whose corners meet on an axis has no coordinates: CalcMarkerData
// fails with its outputs untouched. GetWorldSize saturates at the largest
// 32-bit integer.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_locstring.h"
#include "engine/core/ts_mathtypenames.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/npc/ts_componentproperty.h"
#include "game_export.h"

class bCRect;

class GAME_EXPORT gCMapEntry : public bCObjectBase
{
    TS_DECLARE_PROPERTYOBJECT(gCMapEntry, bCObjectBase)

public:
    gCMapEntry();
    // The entity's name and the overlay's bitmap name.
    gCMapEntry(bCString const & a_strEntity, bCString const & a_strOverlay);
    gCMapEntry(gCMapEntry const & a_Source);
    gCMapEntry & operator=(gCMapEntry const & a_Source);
    ~gCMapEntry() override;

    bool operator==(gCMapEntry const & a_Other) const;

public:
    TS_COMPONENT_PROPERTY(eCEntityStringProxy, Entity, m_Entity)
    TS_COMPONENT_PROPERTY(eCGuiBitmapProxy2, Overlay, m_Overlay)

private:
    eCEntityStringProxy m_Entity;
    eCGuiBitmapProxy2   m_Overlay;
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCMapEntry)

class GAME_EXPORT gCMap_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCMap_PS, eCEntityPropertySet, eEPropertySetType_Map)

public:
    // The most legacy records a version-1 own part may claim.
    static constexpr TSI32 ms_iMaxLegacyRecords = 65536;

public:
    gCMap_PS();
    gCMap_PS(gCMap_PS const & a_Source);
    gCMap_PS & operator=(gCMap_PS const & a_Source);
    ~gCMap_PS() override;

public:
    TSU16    GetVersion() const override; // 2
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    bEResult PostInitializeProperties() override;

    TSI32  GetMarkerCount() const;
    TSBool GetMarkerEntity(TSI32 a_iIndex, eCEntity ** a_ppEntity) const;
    // The marker's picture (the map-information image of an entity that
    // carries one, else the default marker image) and overlay; true when at
    // least one exists.
    TSBool GetMarkerImage(TSI32 a_iIndex, void ** a_ppImage, void ** a_ppOverlay) const;
    TSBool CalcMarkerData(TSI32 a_iIndex, TSF32 & a_fU, TSF32 & a_fV, TSF32 & a_fAngle) const;
    // The tooltip, then "focus_unique:FO_MAP_" + name, then the focus name.
    bCUnicodeString GetMarkerInfo(TSI32 a_iIndex) const;
    // The text of the marker nearest the point within 0.012 (the earlier of
    // equal ones); the rectangle is not used.
    bCUnicodeString GetInfo(TSF32 a_fU, TSF32 a_fV, bCRect const & a_Rect) const;
    TSBool          ContainsEntity(bCString const & a_strName) const;
    TSBool          ContainsEntity(TSI32 a_iIndex) const;
    TSBool          ContainsEntity(bTObjArray<gCMapEntry> const & a_arrMarkers) const;
    TSBool          ContainsContent() const;
    TSBool          ContainsQuest(bCString const & a_strQuest) const;
    TSBool          InsertEntity(bCString const & a_strEntity, bCString const & a_strOverlay);
    TSBool          RemoveEntity(bCString const & a_strEntity, bCString const & a_strOverlay);
    TSBool          InsertQuest(bCString const & a_strQuest);
    TSBool          RemoveQuest(bCString const & a_strQuest);
    TSBool          CanUse() const;
    TSI32           GetWorldSize() const;
    TSF32           GetWorldAspectRatio() const;
    TSF32           GetImageAspectRatio() const;

    TS_COMPONENT_PROPERTY(bTObjArray<gCMapEntry>, Marker, m_arrMarker)
    TS_COMPONENT_PROPERTY(eCLocString, Title, m_Title)
    TS_COMPONENT_PROPERTY(eCGuiBitmapProxy2, Image, m_Image)
    TS_COMPONENT_PROPERTY(eCGuiBitmapProxy2, DefaultMarkerImage, m_DefaultMarkerImage)
    TS_COMPONENT_PROPERTY(bCVector2, MapTopLeft, m_vecMapTopLeft)
    TS_COMPONENT_PROPERTY(bCVector2, MapBottomRight, m_vecMapBottomRight)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, CanUse, m_CanUse)
    TS_COMPONENT_PROPERTY(TSU32, Priority, m_u32Priority)

private:
    bool InsideMap(bCVector const & a_vecPosition) const;

private:
    bTObjArray<gCMapEntry> m_arrMarker;
    eCLocString            m_Title;
    eCGuiBitmapProxy2      m_Image;
    eCGuiBitmapProxy2      m_DefaultMarkerImage;
    bCVector2              m_vecMapTopLeft     = bCVector2(0.0f, 0.0f);
    bCVector2              m_vecMapBottomRight = bCVector2(0.0f, 0.0f);
    eCScriptProxyScript    m_CanUse;
    TSU32                  m_u32Priority = 0;
};

#endif
