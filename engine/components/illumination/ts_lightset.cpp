#include "engine/components/illumination/ts_lightset.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/components/illumination/ts_dynamiclight_ps.h"
#include "engine/components/illumination/ts_illuminationadmin.h"

eCLightSet::eCLightSet()
{
    if (eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetInstance())
        pAdmin->AddLightSet(this);
}

eCLightSet::~eCLightSet()
{
    for (TSI32 i = m_arrLights.GetCount() - 1; i >= 0; --i)
        m_arrLights[i]->RemoveLightSet(this);
    m_arrLights.RemoveAll();
    m_u32CheckSum = 0;
    // The admin alive now, whether or not the application is still
    // initialised: a set never stays behind in its list.
    if (eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetLiveInstance())
        pAdmin->RemoveLightSet(this);
    m_arrObjects.RemoveAll();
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
    for (TSI32 i = 0; i < m_arrLights.GetCount(); ++i)
        m_arrLights[i]->AddToLightList(m_LightList);
    return TSTrue;
}

void eCLightSet::SetEffectedDynamicLights(bTValArray<eCDynamicLight_PS *> const & a_arrLights)
{
    for (TSI32 i = 0; i < a_arrLights.GetCount(); ++i)
    {
        eCDynamicLight_PS * const pLight = a_arrLights[i];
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
    m_u32CheckSum = 0;
    for (TSI32 i = 0; i < arrLights.GetCount(); ++i)
        arrLights[i]->RemoveLightSet(this);
}

TSBool eCLightSet::AddEffectedObject(eCIlluminated_PS * a_pObject)
{
    m_arrObjects.Add(a_pObject);
    return TSTrue;
}

TSBool eCLightSet::RemoveEffectedObject(eCIlluminated_PS * a_pObject)
{
    // The last entry of the object goes, the others keep their order. A
    // light that moves takes objects out of sets of hundreds: the search
    // compares four entries at a time from the back (SSE2 has no 64-bit
    // compare: both halves of an entry must match).
    TSI32 i = m_arrObjects.GetCount() - 1;
#if defined(__SSE2__)
    if (sizeof(eCIlluminated_PS *) == 8 && i >= 3)
    {
        eCIlluminated_PS * const * const pObjects = &m_arrObjects[0];
        std::uint64_t const              u64Key   = reinterpret_cast<std::uintptr_t>(a_pObject);
        __m128i const                    Key      = _mm_set1_epi64x(static_cast<std::int64_t>(u64Key));
        for (; i >= 3; i -= 4)
        {
            __m128i const Low   = _mm_loadu_si128(reinterpret_cast<__m128i const *>(pObjects + i - 3));
            __m128i const High  = _mm_loadu_si128(reinterpret_cast<__m128i const *>(pObjects + i - 1));
            __m128i const EqLow = _mm_cmpeq_epi32(Low, Key), EqHigh = _mm_cmpeq_epi32(High, Key);
            int const     iLow = _mm_movemask_pd(
                    _mm_castsi128_pd(_mm_and_si128(EqLow, _mm_shuffle_epi32(EqLow, _MM_SHUFFLE(2, 3, 0, 1)))));
            int const iHigh = _mm_movemask_pd(
                _mm_castsi128_pd(_mm_and_si128(EqHigh, _mm_shuffle_epi32(EqHigh, _MM_SHUFFLE(2, 3, 0, 1)))));
            if (iLow | iHigh)
            {
                // Entries i - 3 .. i are bits 0, 1 of the low and of the high pair.
                TSI32 const iFound = (iHigh & 2) ? i : (iHigh & 1) ? i - 1 : (iLow & 2) ? i - 2 : i - 3;
                m_arrObjects.RemoveAt(iFound);
                return TSTrue;
            }
        }
    }
#endif
    for (; i >= 0; --i)
        if (m_arrObjects[i] == a_pObject)
        {
            m_arrObjects.RemoveAt(i);
            break;
        }
    return TSTrue;
}

TSBool eCLightSet::RemoveAllEffectedObjects()
{
    m_arrObjects.RemoveAll();
    return TSTrue;
}
