/*
 * Maintains a merged box together with a count, per coordinate, of the boxes lying on it. Start
 * begins an empty union that Add then fills. Once Add or Remove gives the union up, both return at
 * once until Start is called again.
 */
#include "engine/components/scene/entity/ts_childboxunion.h"

#include <cstring>

namespace
{
    // Tells 0 from -0, which compare equal as numbers.
    TSBool SameBits(TSF32 a_fA, TSF32 a_fB)
    {
        return std::memcmp(&a_fA, &a_fB, sizeof(TSF32)) == 0;
    }
} // namespace

eCChildBoxUnion::eCChildBoxUnion() : m_au32Count{}, m_u8Mixed(0), m_bValid(TSFalse)
{
    m_Box.Invalidate();
}

void eCChildBoxUnion::Start()
{
    m_Box.Invalidate();
    for (TSU32 & u32Count : m_au32Count)
        u32Count = 0;
    m_u8Mixed = 0;
    m_bValid  = TSTrue;
}

void eCChildBoxUnion::Add(bCBox const & a_Box, TSBool a_bInChildOrder)
{
    if (!m_bValid)
        return;
    for (TSI32 i = 0; i < 6; ++i)
    {
        TSF32 const fValue = a_Box.GetCoordinate(i);
        TSF32 &     fHeld  = m_Box.AccessCoordinate(i);
        // The comparisons of bCBox::Merge: a strictly further value takes
        // the place, a tie keeps the value merged first, a NaN never counts.
        TSBool const bFurther = i < 3 ? fHeld > fValue : fValue > fHeld;
        if (bFurther)
        {
            fHeld          = fValue;
            m_au32Count[i] = 1;
            // The new extreme has a single holder, so an earlier mix of zeros at this coordinate
            // no longer matters.
            m_u8Mixed &= static_cast<TSU8>(~(1u << i));
        }
        else if (fValue == fHeld)
        {
            ++m_au32Count[i];
            if (!SameBits(fValue, fHeld))
            {
                if (!a_bInChildOrder)
                {
                    m_bValid = TSFalse;
                    return;
                }
                m_u8Mixed |= static_cast<TSU8>(1u << i);
            }
        }
    }
}

void eCChildBoxUnion::Remove(bCBox const & a_Box)
{
    if (!m_bValid)
        return;
    for (TSI32 i = 0; i < 6; ++i)
    {
        if (a_Box.GetCoordinate(i) != m_Box.GetCoordinate(i))
            continue;
        // With a count of 2 the first box to leave lowers it to 1 and the union holds; the second
        // lowers it to 0 and the next extreme is unknown.
        if (m_au32Count[i] == 0 || (m_u8Mixed & (1u << i)) || --m_au32Count[i] == 0)
        {
            m_bValid = TSFalse;
            return;
        }
    }
}

void eCChildBoxUnion::Replace(bCBox const & a_Old, bCBox const & a_New)
{
    Remove(a_Old);
    Add(a_New, TSFalse);
}
