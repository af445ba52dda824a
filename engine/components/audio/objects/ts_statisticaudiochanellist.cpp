/*
 * Walks the library's channel indices as the rows of a statistics list and formats one cell at a
 * time. FirstItem takes the channel count and the group filter's handle, then NextItem moves
 * m_iCurrentIndex to the next row that passes the filters. GetItemText reads the row the index
 * stands on, so it belongs after a FirstItem or NextItem that returned true. Between calls only
 * the index, the count and the filter handle are kept; the channel itself is fetched again for
 * each cell.
 */
#include "engine/components/audio/objects/ts_statisticaudiochanellist.h"

#include <algorithm>

#include "engine/components/audio/objects/ts_audiochannelgroup.h"
#include "engine/components/audio/objects/ts_audiolibrary.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/audio/objects/ts_audiosystem.h"
#include "engine/components/resource/ts_soundresource2.h"

namespace
{
    // The order has to match the case numbers in GetItemText: entry 3 heads the text that case 3
    // builds.
    char const * const g_arrColumnNames[eCStatisticAudioChanelList::ms_iColumnCount] = {
        "#", "Name", "Group", "Position", "Lenght", "Audibility", "Occlusion", "Virtual"};

    FMOD::System * Library()
    {
        eCAudioModule * pModule = eCAudioModule::GetInstance();
        return pModule && pModule->GetSystem() ? pModule->GetSystem()->GetHandle() : nullptr;
    }

    // Whole percent, truncated towards zero; a value the library should
    // never give (NaN, beyond 10^6 %) shows as 0 or the bound.
    TSI32 Percent(TSF32 a_fFraction)
    {
        TSF32 const fPercent = a_fFraction * 100.0f;
        // NaN is the one value unequal to itself. It has to be caught before the clamp, whose
        // comparisons would let it through to an integer cast that is undefined for it.
        if (!(fPercent == fPercent))
            return 0;
        // The bounds fit a 32-bit integer, so the cast is defined for huge inputs too. A fraction
        // of 0.756 gives 75.
        return static_cast<TSI32>(std::clamp(fPercent, -1000000.0f, 1000000.0f));
    }

    // "%02d:%02d.%03d" of the milliseconds.
    bCString Time(TSU32 a_u32Ms)
    {
        // 83456 ms gives 1 minute, 83 - 60 = 23 seconds and a rest of 456, so "01:23.456". Minutes
        // do not roll over into hours: 3600000 ms is "60:00.000".
        TSI32 const iMinutes = static_cast<TSI32>(a_u32Ms / 60000u);
        TSI32 const iSeconds = static_cast<TSI32>(a_u32Ms / 1000u) - iMinutes * 60;
        bCString    strText;
        strText.Format("%02d:%02d.%03d", iMinutes, iSeconds, static_cast<TSI32>(a_u32Ms % 1000u));
        return strText;
    }
} // namespace

eCStatisticAudioChanelList::eCStatisticAudioChanelList(bCString const & a_strTitle, TSBool a_bPlayingOnly,
                                                       eEAudioChannelGroup a_enuGroup)
    : eCStatisticList(a_strTitle), m_enuGroupFilter(a_enuGroup), m_bPlayingOnly(a_bPlayingOnly ? 1u : 0u),
      m_iCurrentIndex(-1), m_iTotal(0), m_pFilterHandle(nullptr)
{
}

eCStatisticAudioChanelList::~eCStatisticAudioChanelList() = default;

TSI32 eCStatisticAudioChanelList::GetColumnCount()
{
    return ms_iColumnCount;
}

bCString eCStatisticAudioChanelList::GetColumnName(TSI32 a_iColumn)
{
    return bCString(a_iColumn >= 0 && a_iColumn < ms_iColumnCount ? g_arrColumnNames[a_iColumn] : "");
}

TSBool eCStatisticAudioChanelList::FirstItem()
{
    // Reset before the module is looked up, so that without an audio system the list is empty and
    // does not reuse the count of an earlier run.
    m_iTotal                = 0;
    m_pFilterHandle         = nullptr;
    eCAudioModule * pModule = eCAudioModule::GetInstance();
    if (pModule && pModule->GetSystem())
    {
        eCAudioChannelGroup * pFilter = pModule->GetChannelGroup(m_enuGroupFilter);
        // Accepts reads this handle only when one group is filtered for; a null handle then
        // rejects every channel.
        m_pFilterHandle               = pFilter ? pFilter->GetHandle() : nullptr;
        TSI32 iSoftware = 0, iHardware = 0;
        if (pModule->GetSystem()->GetChannelCounts(m_iTotal, iSoftware, iHardware) != eEAudioResult_Ok || m_iTotal < 0)
            m_iTotal = 0;
    }
    // NextItem increments before it looks, so -1 makes the search begin at channel 0.
    m_iCurrentIndex = -1;
    return NextItem();
}

// The tests are cumulative, and a library query that fails counts as a rejection, not as a match.
TSBool eCStatisticAudioChanelList::Accepts(FMOD::Channel * a_pChannel) const
{
    if (!a_pChannel)
        return TSFalse;
    if (m_enuGroupFilter != eEAudioChannelGroup_Count)
    {
        FMOD::ChannelGroup * pGroup = nullptr;
        if (!m_pFilterHandle || a_pChannel->getChannelGroup(&pGroup) != FMOD_OK || !pGroup)
            return TSFalse;
        FMOD::ChannelGroup * pParent = nullptr;
        if (pGroup != m_pFilterHandle && (pGroup->getParentGroup(&pParent) != FMOD_OK || pParent != m_pFilterHandle))
            return TSFalse;
    }
    if (m_bPlayingOnly)
    {
        bool bPlaying = false;
        if (a_pChannel->isPlaying(&bPlaying) != FMOD_OK || !bPlaying)
            return TSFalse;
    }
    return TSTrue;
}

TSBool eCStatisticAudioChanelList::NextItem()
{
    FMOD::System * pLibrary = Library();
    // A count of 0 keeps the loop below from running, which is what protects its use of pLibrary.
    // It also ends the iteration until FirstItem takes a new count.
    if (!pLibrary)
        m_iTotal = 0;
    // The search resumes behind the current row. With a total of 3 and the index on 2, the index
    // becomes 3, the loop does not run and the result is false.
    for (++m_iCurrentIndex; m_iCurrentIndex < m_iTotal; ++m_iCurrentIndex)
    {
        // Without a filter each index is a row, even one whose channel the library will not hand
        // out; such a row shows just its number.
        if (m_enuGroupFilter == eEAudioChannelGroup_Count && !m_bPlayingOnly)
            return TSTrue;
        FMOD::Channel * pChannel = nullptr;
        if (pLibrary->getChannel(m_iCurrentIndex, &pChannel) == FMOD_OK && Accepts(pChannel))
            return TSTrue;
    }
    return m_iCurrentIndex >= 0 && m_iCurrentIndex < m_iTotal;
}

FMOD::Channel * eCStatisticAudioChanelList::GetCurrentChannel() const
{
    FMOD::System *  pLibrary = Library();
    FMOD::Channel * pChannel = nullptr;
    if (!pLibrary || m_iCurrentIndex < 0 || pLibrary->getChannel(m_iCurrentIndex, &pChannel) != FMOD_OK)
        return nullptr;
    return pChannel;
}

bCString eCStatisticAudioChanelList::GetItemText(TSI32 a_iColumn)
{
    bCString strText;
    // Answered before the channel is fetched, so the number appears for rows that have nothing
    // else to show.
    if (a_iColumn == 0)
    {
        strText.Format("%02i", m_iCurrentIndex);
        return strText;
    }
    FMOD::Channel * pChannel = GetCurrentChannel();
    FMOD::Sound *   pSound   = nullptr;
    if (!pChannel || pChannel->getCurrentSound(&pSound) != FMOD_OK || !pSound)
        return strText;
    switch (a_iColumn)
    {
    case 1:
    {
        // A playing sound resource keeps itself as the channel's user data.
        void * pUserData = nullptr;
        // The cast from void * is unchecked, so whoever sets a channel's user data must store an
        // eCSoundResource2 pointer there and nothing else.
        if (pChannel->getUserData(&pUserData) == FMOD_OK && pUserData)
            strText = static_cast<eCSoundResource2 *>(pUserData)->GetFileTitleA();
        break;
    }
    case 2:
    {
        FMOD::ChannelGroup * pGroup      = nullptr;
        char                 acName[256] = {};
        // The buffer is zeroed and its size is passed less one, so the last byte stays 0 and the
        // name is terminated at any length.
        if (pChannel->getChannelGroup(&pGroup) == FMOD_OK && pGroup &&
            pGroup->getName(acName, static_cast<int>(sizeof(acName) - 1)) == FMOD_OK)
            strText = acName;
        break;
    }
    case 3:
    case 4:
    {
        unsigned int uPosition = 0, uLength = 0;
        pChannel->getPosition(&uPosition, FMOD_TIMEUNIT_MS);
        pSound->getLength(&uLength, FMOD_TIMEUNIT_MS);
        if (a_iColumn == 4)
            return Time(uLength);
        // The product needs 64 bits: times 100, a position passes the 32-bit limit from 42949673
        // ms, about 12 hours. A length of 0 gives 0 percent instead of a division by zero.
        TSI32 const iPercent =
            uLength ? static_cast<TSI32>(static_cast<TSU64>(uPosition) * 100u / static_cast<TSU64>(uLength)) : 0;
        // 30000 ms of 120000 ms reads "025% (00:30.000)". The temporary from Time lives until the
        // whole call is done, so its text is still there while it is formatted.
        strText.Format("%03d%% (%s)", iPercent, Time(uPosition).GetText());
        break;
    }
    case 5:
    {
        TSF32 fAudibility = 0.0f;
        pChannel->getAudibility(&fAudibility);
        strText.Format("%03d%%", Percent(fAudibility));
        break;
    }
    case 6:
    {
        TSF32 fDirect = 0.0f, fReverb = 0.0f;
        pChannel->get3DOcclusion(&fDirect, &fReverb);
        strText.Format("%03d%%, %03d%%", Percent(fDirect), Percent(fReverb));
        break;
    }
    case 7:
    {
        bool bVirtual = false;
        pChannel->isVirtual(&bVirtual);
        strText = bVirtual ? "Yes" : "No";
        break;
    }
    default:
        break;
    }
    return strText;
}
