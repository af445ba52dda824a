#ifndef TS_AREA_STRINGPROPERTY_PS_H_INCLUDED
#define TS_AREA_STRINGPROPERTY_PS_H_INCLUDED

// eCArea_StringProperty_PS (type 97): makes its entity an area, a box in the
// entity's local space (the entity's world transform places, turns and
// scales it) with a list of free-form names, compared exactly. The
// component registers with the area admin when a set is added to its
// non-template entity, and leaves the admin's list when it is itself removed
// or destroyed, so the admin never holds a component that is gone.
//
// A component whose entity has no geometry, or whose entity's world matrix
// is singular, contains no point and is at no finite distance from any.
//
// Its own stream data (behind the property block): u16 1, read and ignored.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_range.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"

TS_DECLARE_PROPERTY_CLASS_TYPENAME(bCRange3)

class ENGINE_EXPORT eCArea_StringProperty_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCArea_StringProperty_PS, eCEntityPropertySet, eEPropertySetType_Area_StringProperty)

public:
    // The colour of the debug box: opaque red, alpha first.
    static constexpr TSU32 ms_u32DebugColour = 0xffff0000;
    // The half size of the box a zero-volume box becomes after reading.
    static constexpr TSF32 ms_fDefaultHalfSize = 700.0f;

public:
    eCArea_StringProperty_PS();
    eCArea_StringProperty_PS(eCArea_StringProperty_PS const & a_Source);
    // The base's assignment, then the box and the names.
    eCArea_StringProperty_PS & operator=(eCArea_StringProperty_PS const & a_Source);
    // Leaves the admin's list.
    ~eCArea_StringProperty_PS() override;

public:
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    // Leaves the admin's list, then the base's Destroy.
    void     Destroy() override;
    bEResult PostInitializeProperties() override;
    TSBool   IsReferencedByTemplate() const override; // false
    TSBool   IsEntityListener() const override;       // true
    // The box with the debug colour, while the admin's debug drawing is on.
    void OnRenderDebug() override;
    // The local boundary: the box.
    void GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    // A box of exactly zero volume becomes the default box.
    void OnPostRead() override;
    // Registers on a set added to a non-template entity; deregisters when
    // the removed set is this one. Always handled.
    TSBool OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;

public:
    bCRange3 const &             GetAreaBox() const { return m_AreaBox; }
    bCRange3 &                   AccessAreaBox() { return m_AreaBox; }
    void                         SetAreaBox(bCRange3 const & a_Box);
    bTObjArray<bCString> const & GetPropertyNameList() const { return m_arrPropertyNames; }
    bTObjArray<bCString> &       AccessPropertyNameList() { return m_arrPropertyNames; }
    void                         SetPropertyNameList(bTObjArray<bCString> const & a_arrNames);

    // Whether the world point lies in the box (in the entity's local space).
    TSBool Contains(bCVector const & a_vecPoint) const;
    // The distance of the world point from the box, in the entity's local
    // units; 0 inside. The largest float when there is no geometry or the
    // matrix is singular.
    TSF32 GetDistanceTo(bCVector const & a_vecPoint) const;
    // The twelve edges of the box in world space, as pairs of points; empty
    // without geometry.
    void GetWorldBoxLines(bTValArray<bCVector> & a_arrPoints) const;

private:
    bCRange3             m_AreaBox;
    bTObjArray<bCString> m_arrPropertyNames;

    // The world point in the entity's local space; false without geometry
    // or for a singular matrix.
    TSBool ToLocal(bCVector const & a_vecPoint, bCVector & a_vecLocal) const;
    void   LeaveAdmin();
};

#endif
