/*
 * Keeps three things in step as lights and objects come and go: the light array, its checksum and
 * the shader light list built from it. Adding or removing a light updates the array and the
 * checksum first, then tells the light, then rebuilds the list through UpdateIllumination. Objects
 * live in a separate array where a departure leaves a hole marker, which MakeHole trims or Compact
 * closes later. Memory for sets and their arrays is borrowed from the illumination admin and
 * offered back to it on destruction.
 */
#include "engine/components/illumination/ts_lightset.h"

#include "engine/components/illumination/ts_dynamiclight_ps.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/illumination/ts_illuminationadmin.h"

eCLightSet::eCLightSet()
{
    if (eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetInstance())
    {
        pAdmin->AddLightSet(this);
        pAdmin->LendArrays(m_arrLights, m_arrObjects);
    }
}

eCLightSet::~eCLightSet()
{
    for (TSI32 i = m_arrLights.GetCount() - 1; i >= 0; --i)
        m_arrLights[i]->RemoveLightSet(this);
    // Empties the array but keeps its block, so that KeepArrays below can still hand the capacity
    // to the admin.
    m_arrLights.SetCount(0);
    m_u32CheckSum = 0;
    // The admin alive now, whether or not the application is still
    // initialised: a set never stays behind in its list.
    if (eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetLiveInstance())
    {
        pAdmin->RemoveLightSet(this);
        pAdmin->KeepArrays(m_arrLights, m_arrObjects);
    }
    // Frees whatever the arrays still own, which is everything when no admin is alive.
    m_arrLights.RemoveAll();
    m_arrObjects.RemoveAll();
}

void * eCLightSet::operator new(std::size_t a_Size) noexcept
{
    // The admin's blocks fit exactly this class; a derived class of another size goes to the
    // object base.
    if (a_Size == sizeof(eCLightSet))
        if (eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetLiveInstance())
            if (void * const pBlock = pAdmin->LendSetBlock())
                return pBlock;
    return bCObjectBase::operator new(a_Size);
}

void eCLightSet::operator delete(void * a_pBlock, std::size_t a_Size) noexcept
{
    if (!a_pBlock)
        return;
    // Nothing records where a block came from, so one lent by the admin can end up in the base
    // delete, and one from the base can end up in the admin's pool. Both sources must therefore
    // stay interchangeable.
    if (a_Size == sizeof(eCLightSet))
        if (eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetLiveInstance())
            if (pAdmin->KeepSetBlock(a_pBlock))
                return;
    bCObjectBase::operator delete(a_pBlock);
}

TSU16 eCLightSet::GetVersion() const
{
    return 1;
}

bEResult eCLightSet::Create()
{
    return bEResult_Ok;
}

void eCLightSet::Destroy()
{
    ClearEffectedDynamicLights();
}

// The order of the lights does not matter and nulls are skipped, but a repeated light counts each
// time: identities 5, 9, 5 give 19, while a set holding those two lights has 14.
TSU32 eCLightSet::BuildCheckSum(bTValArray<eCDynamicLight_PS *> const & a_arrLights)
{
    TSU32 u32Sum = 0;
    for (TSI32 i = 0; i < a_arrLights.GetCount(); ++i)
        if (a_arrLights[i])
            u32Sum += a_arrLights[i]->GetIdentity();
    return u32Sum;
}

TSBool eCLightSet::IsEffectedByDynamicLight(eCDynamicLight_PS * a_pLight) const
{
    return m_arrLights.Contains(a_pLight);
}

TSBool eCLightSet::HasSameLights(bTValArray<eCDynamicLight_PS *> const & a_arrLights) const
{
    // Both hold each light once (an array may repeat one: it counts once).
    TSI32 iDistinct = 0;
    for (TSI32 i = 0; i < a_arrLights.GetCount(); ++i)
    {
        eCDynamicLight_PS * const pLight = a_arrLights[i];
        // Only the first occurrence counts. For a set of A and B, the array B, null, A, B yields
        // two distinct lights and matches; A alone yields one and does not.
        if (!pLight || a_arrLights.Find(pLight) != i)
            continue;
        if (!m_arrLights.Contains(pLight))
            return TSFalse;
        ++iDistinct;
    }
    return iDistinct == m_arrLights.GetCount();
}

TSBool eCLightSet::UpdateIllumination()
{
    m_LightList.m_u8HasDirectionalLight = 0;
    m_LightList.m_u8PointLightCount     = 0;
    for (bCVector4 & vecSH : m_LightList.m_arrAmbientSH)
        vecSH = bCVector4(0.0f);
    // The order of joining decides which lights win the limited places in the list, so reordering
    // the array can change the lighting.
    for (TSI32 i = 0; i < m_arrLights.GetCount(); ++i)
        m_arrLights[i]->AddToLightList(m_LightList);
    return TSTrue;
}

void eCLightSet::SetEffectedDynamicLights(bTValArray<eCDynamicLight_PS *> const & a_arrLights)
{
    for (TSI32 i = 0; i < a_arrLights.GetCount(); ++i)
    {
        eCDynamicLight_PS * const pLight = a_arrLights[i];
        // Lights are added as the loop runs, so this test also catches a light repeated within the
        // array.
        if (!pLight || m_arrLights.Contains(pLight))
            continue;
        m_arrLights.Add(pLight);
        m_u32CheckSum += pLight->GetIdentity();
        pLight->AddLightSet(this);
    }
    UpdateIllumination();
}

void eCLightSet::AddEffectedDynamicLight(eCDynamicLight_PS * a_pLight)
{
    if (!a_pLight || m_arrLights.Contains(a_pLight))
        return;
    m_arrLights.Add(a_pLight);
    m_u32CheckSum += a_pLight->GetIdentity();
    a_pLight->AddLightSet(this);
    UpdateIllumination();
}

void eCLightSet::RemoveEffectedDynamicLight(eCDynamicLight_PS * a_pLight)
{
    for (TSI32 i = m_arrLights.GetCount() - 1; i >= 0; --i)
    {
        // The light is dereferenced only after it is found here, so a null or unknown pointer
        // changes nothing.
        if (m_arrLights[i] != a_pLight)
            continue;
        m_arrLights.RemoveAt(i);
        m_u32CheckSum -= a_pLight->GetIdentity();
        a_pLight->RemoveLightSet(this);
        UpdateIllumination();
        return;
    }
}

void eCLightSet::ClearEffectedDynamicLights()
{
    // Taken out first: a light that forgets the set must not find itself
    // still listed.
    bTValArray<eCDynamicLight_PS *> arrLights;
    arrLights.Swap(m_arrLights);
    // Reset before the lights are told, so that a light added during the loop keeps its share of
    // the sum.
    m_u32CheckSum = 0;
    for (TSI32 i = 0; i < arrLights.GetCount(); ++i)
        arrLights[i]->RemoveLightSet(this);
    // The block stays with the set (for the lights it gains next, or for
    // the admin's pool when it goes) unless a light told added one.
    if (m_arrLights.GetCapacity() == 0)
    {
        arrLights.SetCount(0);
        m_arrLights.Swap(arrLights);
    }
}

namespace
{
    // The mark of an entry whose object left: an address no object has.
    char const               g_cHoleMark = 0;
    // Serves only for comparison and must never be dereferenced; code that reads objects from the
    // array has to skip it first.
    eCIlluminated_PS * const g_pHole     = reinterpret_cast<eCIlluminated_PS *>(const_cast<char *>(&g_cHoleMark));
} // namespace

// The reference is to the live array: objects that leave afterwards put holes in it or shift its
// entries. CopyEffectedObjects gives a snapshot for loops in which objects may change sets.
bTValArray<eCIlluminated_PS *> const & eCLightSet::GetEffectedObjects() const
{
    if (m_iHoles > 0)
        Compact();
    return m_arrObjects;
}

void eCLightSet::CopyEffectedObjects(bTValArray<eCIlluminated_PS *> & a_arrOut) const
{
    TSI32 const iCount = m_arrObjects.GetCount();
    a_arrOut.Reserve(a_arrOut.GetCount() + iCount - m_iHoles);
    for (TSI32 i = 0; i < iCount; ++i)
        if (m_arrObjects[i] != g_pHole)
            a_arrOut.Add(m_arrObjects[i]);
}

// With A, hole, C, hole, E, object C moves from place 2 to 1 and E from 4 to 2, leaving a count of
// 3. An object's stored place changes only if it named the entry being moved.
void eCLightSet::Compact() const
{
    // The places are the objects' own only while no loose entry is listed.
    bool const  bPlaces = m_iLooseEntries == 0;
    TSI32 const iCount  = m_arrObjects.GetCount();
    TSI32       iKept   = 0;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        eCIlluminated_PS * const pObject = m_arrObjects[i];
        if (pObject == g_pHole)
            continue;
        if (iKept != i)
        {
            m_arrObjects[iKept] = pObject;
            if (bPlaces && pObject->m_iLightSetPlace == i)
                pObject->m_iLightSetPlace = iKept;
        }
        ++iKept;
    }
    m_arrObjects.SetCount(iKept);
    m_iHoles = 0;
}

void eCLightSet::MakeHole(TSI32 a_iPlace)
{
    m_arrObjects[a_iPlace] = g_pHole;
    ++m_iHoles;
    TSI32 iCount = m_arrObjects.GetCount();
    // Trimming keeps the last entry a real object. Removing C from A, hole, C makes two trailing
    // holes, and both go, leaving a count of 1 and no holes.
    while (iCount > 0 && m_arrObjects[iCount - 1] == g_pHole)
    {
        --iCount;
        --m_iHoles;
    }
    m_arrObjects.SetCount(iCount);
    // Three holes among five entries trigger this (6 > 5), two among four do not, so the cost of
    // closing is spread over many departures.
    if (2 * m_iHoles > iCount)
        Compact();
}

void eCLightSet::JoinEffectedObject(eCIlluminated_PS & a_Object)
{
    // The count before the append is the index the new entry will get.
    a_Object.m_iLightSetPlace = m_arrObjects.GetCount();
    m_arrObjects.Add(&a_Object);
}

void eCLightSet::LeaveEffectedObject(eCIlluminated_PS & a_Object)
{
    TSI32 const iPlace        = a_Object.m_iLightSetPlace;
    a_Object.m_iLightSetPlace = -1;
    // The stored place is trusted only if the entry there is still this object; otherwise the
    // search by address takes over.
    if (m_iLooseEntries == 0 && iPlace >= 0 && iPlace < m_arrObjects.GetCount() && m_arrObjects[iPlace] == &a_Object)
        MakeHole(iPlace);
    else
        RemoveEffectedObject(&a_Object);
}

TSBool eCLightSet::AddEffectedObject(eCIlluminated_PS * a_pObject)
{
    m_arrObjects.Add(a_pObject);
    // Removing such an entry does not lower the count; only RemoveAllEffectedObjects resets it.
    // Until then departures search by address, because Compact no longer updates the places.
    ++m_iLooseEntries;
    return TSTrue;
}

// Returns true even if the object is not listed.
TSBool eCLightSet::RemoveEffectedObject(eCIlluminated_PS * a_pObject)
{
    // The last entry of the object goes, the others keep their order.
    for (TSI32 i = m_arrObjects.GetCount() - 1; i >= 0; --i)
        if (m_arrObjects[i] == a_pObject)
        {
            MakeHole(i);
            break;
        }
    return TSTrue;
}

TSBool eCLightSet::RemoveAllEffectedObjects()
{
    // The objects keep their old places, which is why LeaveEffectedObject checks the range and the
    // entry itself.
    m_arrObjects.RemoveAll();
    m_iHoles        = 0;
    m_iLooseEntries = 0;
    return TSTrue;
}
