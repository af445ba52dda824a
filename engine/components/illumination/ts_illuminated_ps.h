#ifndef TS_ILLUMINATED_PS_H_INCLUDED
#define TS_ILLUMINATED_PS_H_INCLUDED

// eCIlluminated_PS (type 61, "Illuminated"): the component that makes an
// entity take part in lighting. Every entity with a mesh carries one.
//
// It says how the entity casts shadows: four queries turn the caster type,
// the three casting switches and their per-instance overrides into answers
// for the directional light's terrain and detail shadow maps, the point
// lights' shadow maps and the baked shadows:
//
//   caster type   terrain map   detail maps   point-light maps
//   Terrain       yes           -             -
//   Building      yes           yes           -
//   Object        -             yes           yes
//   None          -             -             -
//
// each only while its switch (CastDirLightShadows, CastPntLightShadows) is
// on; static shadows follow CastStaticShadows alone. An override True
// switches casting on whatever the switch says, False switches it off, None
// leaves the switch to decide. The caster type is never overridden.
//
// It owns the entity's illumination record (see
// ts_shadermaterialillumination.h). Its lighting is recomputed lazily:
// creation, moving and caching in only raise the update flag, and the next
// render request with the illumination bit calls UpdateIllumination. A
// Dynamic component recomputes the outdoor factor of its record there (or
// takes the whole static part from a Dynamic parent's component); a Static
// one keeps what its stream or the light preprocessor stored.
//
// A Dynamic component also weighs the static ambient lights around the
// entity into its record: the strongest takes static slot 0 whole, the
// second slot 1 with the share (w1 - w2) / w0 of the weights, and what the
// slots leave of each light goes into the record's harmonics (colour ×
// 2.5 × share × (1 - d² / range²)). Static point lights keep their place in
// the weights but take no slot.
//
// While its entity is cached in, UpdateIllumination also asks for the light
// set of the dynamic lights that reach the entity; the component holds one
// reference on its set, and the record's light list is the set's (null
// without a set). The dynamic lights move it from set to set as they
// change; caching out, removal from the entity and Destroy give it up.
// Copying or assigning a component never copies its set.
//
// The override value "eEBoolOverwrite_False" is stored and streamed and
// switches casting off in the queries below.
//
// The first five properties are patchable (a template patching its entities
// carries them); the three overrides are per-instance. The bools take their
// defaults from PostInitializeProperties (on, on, off), so a component read
// from a stream keeps the stored values.
//
// Own data behind the properties, little-endian: u16 version (12), u8 static
// light count, the 2 × 4 static light vectors, bool has-harmonics, the 7
// harmonics vectors (each vector four floats), float outdoor factor. Older
// versions carry other blocks, which are read and dropped; a short block
// leaves the record as it was (the stream reports the failure), and a
// stored light count above the two slots is cut to two with a fault report.

#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"

enum eEStaticIlluminated : TSI32
{
    eEStaticIlluminated_Static  = 0,
    eEStaticIlluminated_Dynamic = 1
};
TS_DECLARE_PROPERTY_ENUM(eEStaticIlluminated)

enum eEShadowCasterType : TSI32
{
    eEShadowCasterType_Terrain  = 0,
    eEShadowCasterType_Building = 1,
    eEShadowCasterType_Object   = 2,
    eEShadowCasterType_None     = 3
};
TS_DECLARE_PROPERTY_ENUM(eEShadowCasterType)

enum eEBoolOverwrite : TSI32
{
    eEBoolOverwrite_None  = 0,
    eEBoolOverwrite_True  = 1,
    eEBoolOverwrite_False = 2
};
TS_DECLARE_PROPERTY_ENUM(eEBoolOverwrite)

class eCGeometryEntity;
class eCLightSet;
class eCPortalRoom_PS;

class ENGINE_EXPORT eCIlluminated_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCIlluminated_PS, eCEntityPropertySet, eEPropertySetType_Illuminated)

public:
    static constexpr TSU16 ms_u16Version = 12;
    // Seconds an outdoor factor takes to fade by 1.
    static constexpr TSF32 ms_fOutdoorFadeSeconds = 0.3f;

public:
    // Enumerations at their defaults, the bools as PostInitializeProperties
    // sets them, record constructed, update flag raised.
    eCIlluminated_PS();
    // As constructed, then every property of the source; the record and the
    // update flag are not copied.
    eCIlluminated_PS(eCIlluminated_PS const & a_Source);
    // The component base's assignment (properties and attachment), then the
    // record.
    eCIlluminated_PS & operator=(eCIlluminated_PS const & a_Source);
    ~eCIlluminated_PS() override;

public:
    TSU16  GetVersion() const override; // 12
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;
    // The component base's creation when not yet valid.
    bEResult Create() override;
    // Clears the static light data, raises the update flag, then the
    // component base's destruction.
    void Destroy() override;
    // CastDirLightShadows and CastPntLightShadows on, CastStaticShadows off.
    bEResult PostInitializeProperties() override;
    // "DirectionalShadowType" is the former name of ShadowCasterType: its
    // value is read into it. Any other name is not taken.
    TSBool HandleDeprecatedProperty(bCString const & a_strName, bCString const & a_strTypeName,
                                    bCIStream & a_Stream) override;
    TSBool IsReferencedByTemplate() const override; // false
    TSBool IsEntityListener() const override;       // true
    // Raises the update flag.
    void OnUpdatedWorldMatrix(bCMatrix const & a_matNew, bCMatrix const & a_matOld) override;
    // This component added to a geometry entity: it becomes the
    // illumination component of the entity's visibility record. About to
    // be removed: the record forgets it.
    TSBool OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;
    // Raises the update flag.
    void OnCacheIn() override;
    // Gives the light set up.
    void OnCacheOut() override;

public:
    // Property accessors. Each Set sends the property-change notifications
    // around the assignment; a change alone does not raise the update flag.
    bTPropertyContainer<eEStaticIlluminated> const & GetStaticIlluminated() const { return m_enuStaticIlluminated; }
    bTPropertyContainer<eEStaticIlluminated> &       AccessStaticIlluminated() { return m_enuStaticIlluminated; }
    void SetStaticIlluminated(bTPropertyContainer<eEStaticIlluminated> const & a_enuValue);
    bTPropertyContainer<eEShadowCasterType> const & GetShadowCasterType() const { return m_enuShadowCasterType; }
    bTPropertyContainer<eEShadowCasterType> &       AccessShadowCasterType() { return m_enuShadowCasterType; }
    void           SetShadowCasterType(bTPropertyContainer<eEShadowCasterType> const & a_enuValue);
    TSBool const & GetCastDirLightShadows() const { return m_bCastDirLightShadows; }
    TSBool &       AccessCastDirLightShadows() { return m_bCastDirLightShadows; }
    void           SetCastDirLightShadows(TSBool const & a_bValue);
    TSBool const & GetCastPntLightShadows() const { return m_bCastPntLightShadows; }
    TSBool &       AccessCastPntLightShadows() { return m_bCastPntLightShadows; }
    void           SetCastPntLightShadows(TSBool const & a_bValue);
    TSBool const & GetCastStaticShadows() const { return m_bCastStaticShadows; }
    TSBool &       AccessCastStaticShadows() { return m_bCastStaticShadows; }
    void           SetCastStaticShadows(TSBool const & a_bValue);
    bTPropertyContainer<eEBoolOverwrite> const & GetCastDirLightShadowsOverwrite() const
    {
        return m_enuCastDirLightShadowsOverwrite;
    }
    bTPropertyContainer<eEBoolOverwrite> & AccessCastDirLightShadowsOverwrite()
    {
        return m_enuCastDirLightShadowsOverwrite;
    }
    void SetCastDirLightShadowsOverwrite(bTPropertyContainer<eEBoolOverwrite> const & a_enuValue);
    bTPropertyContainer<eEBoolOverwrite> const & GetCastPntLightShadowsOverwrite() const
    {
        return m_enuCastPntLightShadowsOverwrite;
    }
    bTPropertyContainer<eEBoolOverwrite> & AccessCastPntLightShadowsOverwrite()
    {
        return m_enuCastPntLightShadowsOverwrite;
    }
    void SetCastPntLightShadowsOverwrite(bTPropertyContainer<eEBoolOverwrite> const & a_enuValue);
    bTPropertyContainer<eEBoolOverwrite> const & GetCastStaticShadowsOverwrite() const
    {
        return m_enuCastStaticShadowsOverwrite;
    }
    bTPropertyContainer<eEBoolOverwrite> & AccessCastStaticShadowsOverwrite()
    {
        return m_enuCastStaticShadowsOverwrite;
    }
    void SetCastStaticShadowsOverwrite(bTPropertyContainer<eEBoolOverwrite> const & a_enuValue);

    // The shadow-caster queries (see the table above).
    TSBool IsDirLightTerrainShadowCaster() const;
    TSBool IsDirLightDetailShadowCaster() const;
    TSBool IsPntLightShadowCaster() const;
    TSBool IsStaticShadowCaster() const;

    eSShaderMaterialIllumination &       GetShaderMaterialIllumination() { return m_Illumination; }
    eSShaderMaterialIllumination const & GetShaderMaterialIllumination() const { return m_Illumination; }

    // Nothing while the update flag is clear. Otherwise a Dynamic component
    // takes the static part of its parent's Dynamic component (brought up
    // to date first), or fades its outdoor factor towards the exposure of
    // its place: 1 outdoors, in a portal room the share of the room's
    // openings to the outdoors as seen from the entity's centre, by at most
    // one unit per 0.3 seconds of frame time. Then the flag is cleared. A
    // component on no geometry entity has no place to light: its flag
    // stays raised. A weighing whose search would read what the last one
    // read (the admin's search memo) and from the same centre writes the
    // record's parts as the last one wrote them, without the search.
    void   UpdateIllumination();
    TSBool IsUpdatePending() const { return m_bUpdatePending; }

    // No static light slots, no static harmonics.
    void ClearStaticLightData();

    eCLightSet const * GetLightSet() const { return m_pLightSet; }
    // Takes a reference on the new set and releases the old one, moves the
    // component between the sets' object lists, tells the lights that
    // differ (removed first, then added) and points the record's light list
    // at the new set's (null for none). The current set: nothing.
    void SetLightSet(eCLightSet * a_pSet);

protected:
    // Clears the static light data and raises the update flag.
    void Invalidate();

private:
    // The outdoor exposure of the entity's place in its room (null
    // outdoors), in [0, 1].
    static TSF32 ComputeOutdoorTarget(eCGeometryEntity const & a_Entity, eCPortalRoom_PS const * a_pRoom);

    bTPropertyContainer<eEStaticIlluminated> m_enuStaticIlluminated;
    bTPropertyContainer<eEShadowCasterType>  m_enuShadowCasterType;
    TSBool                                   m_bCastDirLightShadows = TSFalse;
    TSBool                                   m_bCastPntLightShadows = TSFalse;
    TSBool                                   m_bCastStaticShadows   = TSFalse;
    bTPropertyContainer<eEBoolOverwrite>     m_enuCastDirLightShadowsOverwrite;
    bTPropertyContainer<eEBoolOverwrite>     m_enuCastPntLightShadowsOverwrite;
    bTPropertyContainer<eEBoolOverwrite>     m_enuCastStaticShadowsOverwrite;
    // The static ambient lights around the entity in its room (null
    // outdoors) into the record.
    void WeighStaticLights(eCGeometryEntity const & a_Entity, eCPortalRoom_PS * a_pRoom);

    eSShaderMaterialIllumination m_Illumination;
    eCLightSet *                 m_pLightSet = nullptr;
    // Where its set's list holds the component's entry (-1: not known);
    // the set keeps it, so that the component leaves the list without a
    // search.
    TSI32 m_iLightSetPlace = -1;
    // A light's update marks the objects it reaches: its stamp and the
    // object's latest place in its list of them.
    TSU64  m_u64ReachStamp = 0;
    TSI32  m_iReachPlace   = -1;
    TSBool m_bUpdatePending;
    // What the last weighing of the static lights read and wrote (made by
    // the first): an update that would read the same writes the same.
    struct SStaticLightMemo;
    SStaticLightMemo * m_pStaticLightMemo = nullptr;

    // SetLightSet between two sets the caller knows to hold the same
    // lights (the admin's merge of duplicates has compared them): no light
    // is told, so none is compared again.
    void MoveToSetOfSameLights(eCLightSet & a_Set);

    friend class eCLightSet;
    friend class eCDynamicLight_PS;
    friend class eCIlluminationAdmin;
};

#endif
