/*
 * Keeps one process-wide list of motion set records and, independent of it, a switch for walk
 * mixing. GetRecord searches through FindRecord and adds an empty record when no pair matches.
 * ClearCache deletes the records, so pointers handed out earlier must not be used after it.
 */
#include "game/movement/ts_characteranimation.h"

#include <strings.h>

namespace
{
    bTPtrArray<gCCharacterAnimation::SRecord *> & GetRecords()
    {
        // Built on the first call, so the list exists whenever another function here asks for it.
        static bTPtrArray<gCCharacterAnimation::SRecord *> s_arrRecords;
        return s_arrRecords;
    }
    TSBool s_bWalkMixing = TSTrue;
} // namespace

gCCharacterAnimation::SRecord::~SRecord()
{
    // The array holds bare pointers, so the strings are deleted here; a record is therefore
    // handled by pointer, not copied.
    for (TSI32 i = 0; i < m_arrMotions.GetCount(); ++i)
        delete m_arrMotions[i];
}

gCCharacterAnimation::SRecord * gCCharacterAnimation::FindRecord(bCString const & a_strActor,
                                                                 bCString const & a_strMotionSet)
{
    bTPtrArray<SRecord *> & arrRecords = GetRecords();
    for (TSI32 i = 0; i < arrRecords.GetCount(); ++i)
        if (::strcasecmp(arrRecords[i]->m_strActor.GetText(), a_strActor.GetText()) == 0 &&
            ::strcasecmp(arrRecords[i]->m_strMotionSet.GetText(), a_strMotionSet.GetText()) == 0)
            return arrRecords[i];
    return nullptr;
}

gCCharacterAnimation::SRecord * gCCharacterAnimation::GetRecord(bCString const & a_strActor,
                                                                bCString const & a_strMotionSet)
{
    if (a_strActor.IsEmpty() || a_strMotionSet.IsEmpty())
        return nullptr;
    if (SRecord * pFound = FindRecord(a_strActor, a_strMotionSet))
        return pFound;
    auto * pRecord          = new SRecord;
    pRecord->m_strActor     = a_strActor;
    pRecord->m_strMotionSet = a_strMotionSet;
    GetRecords().Add(pRecord);
    return pRecord;
}

TSI32 gCCharacterAnimation::GetRecordCount()
{
    return GetRecords().GetCount();
}

void gCCharacterAnimation::ClearCache()
{
    bTPtrArray<SRecord *> & arrRecords = GetRecords();
    for (TSI32 i = 0; i < arrRecords.GetCount(); ++i)
        delete arrRecords[i];
    // Without this the list would keep pointers to deleted records, and the next FindRecord would
    // read them.
    arrRecords.RemoveAll();
}

TSBool gCCharacterAnimation::IsWalkAnimationMixingEnabled()
{
    return s_bWalkMixing;
}

void gCCharacterAnimation::EnableWalkAnimationMixing(TSBool a_bEnable)
{
    s_bWalkMixing = a_bEnable;
}

TSBool gCCharacterAnimation::ToggleWalkAnimationMixing()
{
    s_bWalkMixing = !s_bWalkMixing;
    return s_bWalkMixing;
}
