#ifndef TS_STATISTICAUDIOCHANELLIST_H_INCLUDED
#define TS_STATISTICAUDIOCHANELLIST_H_INCLUDED

// eCStatisticAudioChanelList: a list of the library's channels, one row per
// channel index from 0 to the configured channel count - 1 (none without an
// audio system), filtered by channel group and by playing state. A group
// filter takes channels of the group and of its direct children only; the
// filter eEAudioChannelGroup_Count takes every group.
//
// Columns: "#", "Name", "Group", "Position", "Lenght", "Audibility",
// "Occlusion", "Virtual". A channel without a current sound shows only its
// index. The name is the file title of the sound resource a playing sound
// keeps as the channel's user data (empty without one).

#include "engine/components/audio/objects/ts_audiotypes.h"
#include "engine/core/ts_statistic.h"

namespace FMOD
{
    class Channel;
    class ChannelGroup;
} // namespace FMOD

class ENGINE_EXPORT eCStatisticAudioChanelList : public eCStatisticList
{
public:
    static constexpr TSI32 ms_iColumnCount = 8;

    eCStatisticAudioChanelList(bCString const & a_strTitle, TSBool a_bPlayingOnly, eEAudioChannelGroup a_enuGroup);
    ~eCStatisticAudioChanelList() override;

public:
    TSI32    GetColumnCount() override;
    bCString GetColumnName(TSI32 a_iColumn) override; // "" outside the table
    TSBool   FirstItem() override;
    TSBool   NextItem() override;
    bCString GetItemText(TSI32 a_iColumn) override;

    eEAudioChannelGroup GetGroupFilter() const { return m_enuGroupFilter; }
    TSBool              IsPlayingOnly() const { return m_bPlayingOnly != 0; }
    TSI32               GetCurrentIndex() const { return m_iCurrentIndex; }

private:
    TSBool          Accepts(FMOD::Channel * a_pChannel) const;
    FMOD::Channel * GetCurrentChannel() const;

    eEAudioChannelGroup m_enuGroupFilter;
    TSU32               m_bPlayingOnly;
    TSI32               m_iCurrentIndex;
    // Taken when the iteration starts (an iteration runs within one frame).
    TSI32                m_iTotal;
    FMOD::ChannelGroup * m_pFilterHandle;
};

#endif
