/*
 * Gives query volumes their allocation and their centres, and the raster its copying and cleanup.
 * The by-value GetCenter of bTVolume runs through the specialisations here, one for each shape.
 */
#include "bedrock/math/ts_volume.h"

#include <cstdint>

#include "bedrock/kernel/ts_basemem.h"

static_assert(sizeof(bCZoneRaster::bSCell) == 16 && sizeof(bCZoneRaster::bSSpan) == 32);

// bCVolume

bCVolume::~bCVolume() = default;

void * bCVolume::operator new(std::size_t a_Size) noexcept
{
    // NewObject is given a 32-bit size, so a larger request must stop before the cast: 0x100000010
    // would become 16. Since operator new is noexcept, null makes the new expression skip the
    // constructor and yield null.
    if (a_Size > UINT32_MAX)
        return nullptr;
    return bCMemoryAdmin::GetInstance().NewObject(static_cast<TSU32>(a_Size));
}

void bCVolume::operator delete(void * a_pBlock) noexcept
{
    if (a_pBlock)
        bCMemoryAdmin::GetInstance().DeleteObject(a_pBlock);
}

// The centres of the three shapes

template <> void bTVolume<bCBox>::GetCenter(bCVector & a_vecOut) const
{
    a_vecOut = (m_Shape.GetMin() + m_Shape.GetMax()) * 0.5f;
}

template <> void bTVolume<bCSphere>::GetCenter(bCVector & a_vecOut) const
{
    a_vecOut = m_Shape.GetPosition();
}

template <> void bTVolume<bCFrustum>::GetCenter(bCVector & a_vecOut) const
{
    bCVector vecSum(0.0f);
    for (TSI32 i = 0; i < 8; ++i)
        vecSum += m_Shape.GetVertex(i);
    // 0.125 is 1/8, turning the sum into the mean.
    a_vecOut = vecSum * 0.125f;
}

// bCZoneRaster

bCZoneRaster::bCZoneRaster(bTValArray<bCVector> const &) {}

bCZoneRaster::bCZoneRaster(bCZoneRaster const &) {}

bCZoneRaster & bCZoneRaster::operator=(bCZoneRaster const & a_Source)
{
    if (this == &a_Source)
        return *this;
    for (TSI32 i = 0; i < 4; ++i)
        m_arrValues[i] = a_Source.m_arrValues[i];
    m_arrFirst  = a_Source.m_arrFirst;
    m_arrSecond = a_Source.m_arrSecond;
    m_arrThird  = a_Source.m_arrThird;
    return *this;
}

bCZoneRaster::~bCZoneRaster()
{
    m_arrThird.RemoveAll();
    m_arrSecond.RemoveAll();
    m_arrFirst.RemoveAll();
}
