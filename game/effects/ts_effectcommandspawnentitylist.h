#ifndef TS_EFFECTCOMMANDSPAWNENTITYLIST_H_INCLUDED
#define TS_EFFECTCOMMANDSPAWNENTITYLIST_H_INCLUDED

// The spawn commands over a list of templates; both place, link and keep
// their spawnees as the spawn command does (the entity base's Spawn) and
// are finished in the step in which they start.
//
// - gCEffectCommandSpawnEntityList (1100, "SpawnEntityList") spawns every
//   item in list order, each filed under its own EntityIndex (negative:
//   not filed); an item without a template spawns nothing.
// - gCEffectCommandSpawnEntitySwitch (1200, "SpawnEntitySwitch") spawns
//   one drawn item, filed under the command's EntityIndex. The draw scales
//   each Probability by 1 / (n * largest) in single precision and takes
//   the first item whose running sum exceeds a uniform r in [0, 1]; what is
//   left over goes to item 0, and so do all-zero probabilities (the scale
//   is infinite, every sum a NaN).
//
// Items in a stream: u8 1, u32 count, then each item's template reference
// (u16 2, bool set, the identifier when set) and its s32 index or f32
// probability (a fraction). In a raw document each item is the "Value" of
// an "Item": a child "Template" with "Name" and "ID" (only "ID" when the
// template is not loaded, "Name" "(no template)" when empty) and the
// attribute "EntityIndex" (decimal) or "Probability" ("%g" of the
// fraction); an item missing either part is left out.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/math/ts_motion.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "game/effects/ts_effectcommand.h"
#include "game/effects/ts_effectitemstream.h"
#include "game_export.h"

class bCIStream;
class bCOStream;
class bCXMLParserNode;
template <typename T> class bTPropertyTypeConverter;

struct GAME_EXPORT gSEffectCommandSpawnEntityListItem
{
    eCTemplateEntityProxy m_Template;
    TSI32                 m_iEntityIndex = 0;

    bool        operator==(gSEffectCommandSpawnEntityListItem const & a_Other) const;
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;
};

struct GAME_EXPORT gSEffectCommandSpawnEntitySwitchItem
{
    eCTemplateEntityProxy m_Template;
    TSF32                 m_fProbability = 0.0f; // a fraction, shown as a percentage

    bool        operator==(gSEffectCommandSpawnEntitySwitchItem const & a_Other) const;
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;
};

TS_DECLARE_PROPERTY_TYPENAME(gSEffectCommandSpawnEntityListItem, "struct gSEffectCommandSpawnEntityListItem")
TS_EFFECT_ITEM_LIST_HEADER(gSEffectCommandSpawnEntityListItem, "spawn list")
TS_DECLARE_PROPERTY_TYPENAME(gSEffectCommandSpawnEntitySwitchItem, "struct gSEffectCommandSpawnEntitySwitchItem")
TS_EFFECT_ITEM_LIST_HEADER(gSEffectCommandSpawnEntitySwitchItem, "spawn switch")

// Text form: the template's name, "; " and the index or the percentage.
template <> class GAME_EXPORT bTPropertyTypeConverter<gSEffectCommandSpawnEntityListItem>
{
public:
    static constexpr bool ms_bHasTextForm = true;
    static constexpr bool ms_bNodeForm    = true;

    static void   ValueToText(gSEffectCommandSpawnEntityListItem const & a_Value, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, gSEffectCommandSpawnEntityListItem & a_Value);
    static void   ValueToNode(gSEffectCommandSpawnEntityListItem const & a_Value, bCXMLParserNode & a_Node);
    static TSBool NodeToValue(bCXMLParserNode const & a_Node, gSEffectCommandSpawnEntityListItem & a_Value);
};

template <> class GAME_EXPORT bTPropertyTypeConverter<gSEffectCommandSpawnEntitySwitchItem>
{
public:
    static constexpr bool ms_bHasTextForm = true;
    static constexpr bool ms_bNodeForm    = true;

    static void   ValueToText(gSEffectCommandSpawnEntitySwitchItem const & a_Value, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, gSEffectCommandSpawnEntitySwitchItem & a_Value);
    static void   ValueToNode(gSEffectCommandSpawnEntitySwitchItem const & a_Value, bCXMLParserNode & a_Node);
    static TSBool NodeToValue(bCXMLParserNode const & a_Node, gSEffectCommandSpawnEntitySwitchItem & a_Value);
};

class GAME_EXPORT gCEffectCommandSpawnEntityList : public gCEffectCommandEntity
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandSpawnEntityList, gCEffectCommandEntity)

public:
    void     Destroy() override;
    TSI32    GetCommandPriority() const override; // 1100
    bCString GetCommandString() const override;   // "SpawnEntityList"
    // Every item's template, in list order, empty ones and repeats included.
    void GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrNames,
                         bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    // Prefetches every resolved template; true.
    TSBool Prefetch() override;

public:
    bCString const &                          GetBoneName() const { return m_strBoneName; }
    bCString &                                AccessBoneName() { return m_strBoneName; }
    void                                      SetBoneName(bCString const & a_strBoneName);
    bTPropertyContainer<gEEffectLink> const & GetCoordinateSystem() const { return m_enuCoordinateSystem; }
    bTPropertyContainer<gEEffectLink> &       AccessCoordinateSystem() { return m_enuCoordinateSystem; }
    void             SetCoordinateSystem(bTPropertyContainer<gEEffectLink> const & a_enuCoordinateSystem);
    bCMotion const & GetOffset() const { return m_Offset; }
    bCMotion &       AccessOffset() { return m_Offset; }
    void             SetOffset(bCMotion const & a_Offset);
    bTObjArray<gSEffectCommandSpawnEntityListItem> const & GetItems() const { return m_arrItems; }
    bTObjArray<gSEffectCommandSpawnEntityListItem> &       AccessItems() { return m_arrItems; }
    void SetItems(bTObjArray<gSEffectCommandSpawnEntityListItem> const & a_arrItems);

protected:
    void OnStart(gSEffectCommandInstance & a_Instance) const override;

public:
    bCString                          m_strBoneName;
    bTPropertyContainer<gEEffectLink> m_enuCoordinateSystem;
    bCMotion m_Offset = bCMotion(bCVector(0.0f, 0.0f, 0.0f), bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
    bTObjArray<gSEffectCommandSpawnEntityListItem> m_arrItems;
};

class GAME_EXPORT gCEffectCommandSpawnEntitySwitch : public gCEffectCommandEntity
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandSpawnEntitySwitch, gCEffectCommandEntity)

public:
    void     Destroy() override;
    bEResult PostInitializeProperties() override; // EntityIndex -1
    TSI32    GetCommandPriority() const override; // 1200
    bCString GetCommandString() const override;   // "SpawnEntitySwitch"
    // Every item's template (every candidate, not only a drawn one).
    void   GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrNames,
                           bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    TSBool Prefetch() override;

    // The drawn item's position (0 without items); one draw of the shared
    // random numbers.
    TSI32 SelectTemplate() const;

public:
    TSI32 const &                             GetEntityIndex() const { return m_iEntityIndex; }
    TSI32 &                                   AccessEntityIndex() { return m_iEntityIndex; }
    void                                      SetEntityIndex(TSI32 const & a_iEntityIndex);
    bCString const &                          GetBoneName() const { return m_strBoneName; }
    bCString &                                AccessBoneName() { return m_strBoneName; }
    void                                      SetBoneName(bCString const & a_strBoneName);
    bTPropertyContainer<gEEffectLink> const & GetCoordinateSystem() const { return m_enuCoordinateSystem; }
    bTPropertyContainer<gEEffectLink> &       AccessCoordinateSystem() { return m_enuCoordinateSystem; }
    void             SetCoordinateSystem(bTPropertyContainer<gEEffectLink> const & a_enuCoordinateSystem);
    bCMotion const & GetOffset() const { return m_Offset; }
    bCMotion &       AccessOffset() { return m_Offset; }
    void             SetOffset(bCMotion const & a_Offset);
    bTObjArray<gSEffectCommandSpawnEntitySwitchItem> const & GetItems() const { return m_arrItems; }
    bTObjArray<gSEffectCommandSpawnEntitySwitchItem> &       AccessItems() { return m_arrItems; }
    void SetItems(bTObjArray<gSEffectCommandSpawnEntitySwitchItem> const & a_arrItems);

protected:
    void OnStart(gSEffectCommandInstance & a_Instance) const override;

public:
    TSI32                             m_iEntityIndex = -1;
    bCString                          m_strBoneName;
    bTPropertyContainer<gEEffectLink> m_enuCoordinateSystem;
    bCMotion m_Offset = bCMotion(bCVector(0.0f, 0.0f, 0.0f), bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
    bTObjArray<gSEffectCommandSpawnEntitySwitchItem> m_arrItems;
};

#endif
