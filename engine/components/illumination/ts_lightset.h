#ifndef TS_LIGHTSET_H_INCLUDED
#define TS_LIGHTSET_H_INCLUDED

// eCLightSet: the shared record of one combination of dynamic lights. Every
// illuminated object holds a reference on exactly one set, and all objects
// lit by the same combination share it. The set knows its lights (each
// once, in the order they joined), the objects that use it, the checksum of
// the combination (the wrapping 32-bit sum of the lights' identities, 0 for
// none) and the shader light list its lights write (the first directional
// light, the first two point lights, the last hemisphere light).
//
// A set registers with the illumination admin when it is made (while the
// admin exists) and leaves it when it is destroyed, telling each of its
// lights to forget it. It holds no references on its lights or objects;
// the objects hold the references on the set, and the last release
// destroys it. "A light is in a set's list iff the set is in the light's
// list" holds after every operation.
//
// Sums of identities can collide, so the admin's searches compare the
// combination itself (HasSameLights) as well as the checksum.
//
// An object that leaves marks its entry as a hole instead of shifting the
// entries behind it (each object knows where its latest entry stands); the
// holes are closed, the order kept, when the list is read, or when they
// outnumber the objects. A moving light takes dozens of objects a frame
// out of sets of hundreds.

#include <cstddef>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "engine/components/shadermaterial/ts_shadermateriallightlist.h"
#include "engine_export.h"

class eCDynamicLight_PS;
class eCIlluminated_PS;
class eCIlluminationAdmin;

class ENGINE_EXPORT eCLightSet : public bCObjectRefBase
{
public:
    // An empty set with checksum 0, registered with the admin; the caller
    // holds its one reference.
    eCLightSet();
    eCLightSet(eCLightSet const &)             = delete;
    eCLightSet & operator=(eCLightSet const &) = delete;
    ~eCLightSet() override;
    // A set's block is one a set that went left with the admin, when it
    // keeps one (a merge destroys hundreds of sets a frame, a moving light
    // makes as many); else the object base's.
    static void * operator new(std::size_t a_Size) noexcept;
    static void   operator delete(void * a_pBlock, std::size_t a_Size) noexcept;

public:
    TSU16    GetVersion() const override; // 1
    bEResult Create() override;
    // Leaves every light (as ClearEffectedDynamicLights) and resets the
    // checksum.
    void Destroy() override;

    eSShaderMaterialLightList const &       GetShaderMaterialLightList() const { return m_LightList; }
    bTValArray<eCDynamicLight_PS *> const & GetEffectedDynamicLights() const { return m_arrLights; }
    // The objects in the order they joined (the holes closed first).
    bTValArray<eCIlluminated_PS *> const & GetEffectedObjects() const;
    // The same objects appended to the array, the holes left as they are.
    void         CopyEffectedObjects(bTValArray<eCIlluminated_PS *> & a_arrOut) const;
    TSU32        GetCheckSum() const { return m_u32CheckSum; }
    static TSU32 BuildCheckSum(bTValArray<eCDynamicLight_PS *> const & a_arrLights);
    TSBool       IsEffectedByDynamicLight(eCDynamicLight_PS * a_pLight) const;
    // The same lights as the array's (each once), in any order.
    TSBool HasSameLights(bTValArray<eCDynamicLight_PS *> const & a_arrLights) const;

    // Clears the directional light, the point-light count and the ambient
    // harmonics of the list, then every light, first to last, adds itself.
    TSBool UpdateIllumination();
    // Adds the lights not yet in the set (none removed); one rebuild.
    void SetEffectedDynamicLights(bTValArray<eCDynamicLight_PS *> const & a_arrLights);

    void AddEffectedDynamicLight(eCDynamicLight_PS * a_pLight);
    void RemoveEffectedDynamicLight(eCDynamicLight_PS * a_pLight);
    // Tells every light to forget the set, then empties the lights and
    // resets the checksum; the list is not rebuilt.
    void ClearEffectedDynamicLights();

    // Appended without a duplicate check; the object is not read (an
    // object joins and leaves its set through SetLightSet, which keeps its
    // place).
    TSBool AddEffectedObject(eCIlluminated_PS * a_pObject);
    // The last occurrence, found by its address.
    TSBool RemoveEffectedObject(eCIlluminated_PS * a_pObject);
    TSBool RemoveAllEffectedObjects();

private:
    eSShaderMaterialLightList       m_LightList;
    bTValArray<eCDynamicLight_PS *> m_arrLights;
    TSU32                           m_u32CheckSum = 0;
    // The set's place in the illumination admin's list, -1 outside it.
    TSI32 m_iAdminPlace = -1;

    friend class eCIlluminationAdmin;
    friend class eCIlluminated_PS;
    // The object's own entry, appended, and its place noted in it.
    void JoinEffectedObject(eCIlluminated_PS & a_Object);
    // The object's last entry goes: at the place it knows while every entry
    // is an object's own, else found by its address.
    void LeaveEffectedObject(eCIlluminated_PS & a_Object);
    // Closes the holes, keeping the order, and moves the places the
    // objects know with their entries.
    void Compact() const;
    // Marks the entry a hole; trailing holes go at once.
    void MakeHole(TSI32 a_iPlace);

    mutable bTValArray<eCIlluminated_PS *> m_arrObjects;
    mutable TSI32                          m_iHoles = 0;
    // Entries added by AddEffectedObject since the list was last empty:
    // while there are any, no entry is taken for an object to read.
    TSI32 m_iLooseEntries = 0;
};

#endif
