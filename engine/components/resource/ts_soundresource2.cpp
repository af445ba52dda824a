/*
 * Imports, loads and plays sound resources through a set of audio hooks that must be installed
 * first. Import measures a raw file, derives flags and links from it, and writes either the
 * original bytes or an MP3 encoding as the data block. Loading turns that block into a library
 * sound whose mode depends on the flags, the file name and the audio options. Playing makes sure
 * the data is loaded, then hands the resource to the play hook. A set of living resources and a
 * generation counter let holders of old pointers notice destruction.
 */
#include "engine/components/resource/ts_soundresource2.h"

#include <cstdlib>
#include <unordered_set>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/resource/ts_audiocodec.h"
#include "engine/components/resource/ts_resourcestream2.h"
#include "engine/core/ts_engineoptions.h"
#include "platform/fmod/ts_fmod.h"

namespace
{
    // A function-local static is built on first use, so the hooks can be set or read during the
    // start-up of other files.
    eCSoundResource2::SAudioHooks & SoundHooks()
    {
        static eCSoundResource2::SAudioHooks s_Hooks;
        return s_Hooks;
    }

    // Every sound resource that exists, so that a channel that ends after
    // its resource was destroyed finds it gone.
    std::unordered_set<eCSoundResource2 const *> & AliveSounds()
    {
        static std::unordered_set<eCSoundResource2 const *> s_setAlive;
        return s_setAlive;
    }

    bool NameContainsNoCase(bCString const & a_strText, char const * a_pcPart)
    {
        return a_strText.FindNoCase(a_pcPart) >= 0;
    }

    // Goes up by one with each destroyed sound. If a saved number still equals the current one, no
    // sound has been destroyed in between.
    TSU32 g_u32SoundGeneration = 0;
} // namespace

bool eCSoundResource2::ms_bUseHardwareSounds = true;

// The setters below pass these same names in their change notifications, so a renamed property
// must be changed in both places.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCSoundResource2, eCResource2)
{
    TS_PROPERTY_MEMBER(eCSoundResource2, m_u32Duration, "Duration");
    TS_PROPERTY_MEMBER(eCSoundResource2, m_u8Flags, "Flags");
    TS_PROPERTY_MEMBER(eCSoundResource2, m_arrLinks, "Links");
}

// --- links ----------------------------------------------------------------------------------

bCIStream & eCSoundResource2::SLink::operator<<(bCIStream & a_Stream)
{
    // Both parts are read into locals first, so a failed read leaves the link as it was. The
    // order, name then position, must match the writing operator.
    bCString strName;
    TSU32    u32Position = 0;
    a_Stream.Read(strName);
    a_Stream.Read(u32Position);
    if (!a_Stream.IsFailed())
    {
        m_strName     = strName;
        m_u32Position = u32Position;
    }
    return a_Stream;
}

bCOStream & eCSoundResource2::SLink::operator>>(bCOStream & a_Stream) const
{
    a_Stream.Write(m_strName);
    a_Stream.Write(m_u32Position);
    return a_Stream;
}

void bTPropertyTypeConverter<eCSoundResource2::SLink>::ValueToText(eCSoundResource2::SLink const & a_Value,
                                                                   bCString &                      a_strText)
{
    a_strText = bCString::GetFormattedString("%u; %s", a_Value.m_u32Position, a_Value.m_strName.GetText());
}

// Reads back the form ValueToText writes: "1500; step" gives position 1500 and name "step". On
// failure the value is untouched.
TSBool bTPropertyTypeConverter<eCSoundResource2::SLink>::TextToValue(bCString const &          a_strText,
                                                                     eCSoundResource2::SLink & a_Value)
{
    char const *             pcText   = a_strText.GetText();
    char *                   pcEnd    = nullptr;
    unsigned long long const u64Value = std::strtoull(pcText, &pcEnd, 10); // check-words: strtoull's own type
    // Refuses text without a leading number, a number over 32 bits, and anything but ';' directly
    // after the digits.
    if (pcEnd == pcText || u64Value > 0xFFFFFFFFull || *pcEnd != ';')
        return TSFalse;
    ++pcEnd;
    // Spaces after the separator are dropped, so a name cannot keep leading ones. The rest is
    // taken whole, so a name may itself contain ';'.
    while (*pcEnd == ' ')
        ++pcEnd;
    a_Value.m_u32Position = static_cast<TSU32>(u64Value);
    a_Value.m_strName     = pcEnd;
    return TSTrue;
}

// --- the play record ------------------------------------------------------------------------

eCSoundResource2::SPlay3D::SPlay3D()
    : m_vecPosition(0.0f, 0.0f, 0.0f), m_enuChannelGroup(static_cast<eEAudioChannelGroup>(4)), m_fVolume(1.0f),
      m_fMinDistance(500.0f), m_fMaxDistance(4000.0f), m_enuFallOff(static_cast<eEAudioChannelFallOff>(1)),
      m_bUseRollOffPreset(false), m_bUseVolumeFromPreset(false), m_bLoop(false)
{
}

// --- class-wide -----------------------------------------------------------------------------

void eCSoundResource2::SetAudioHooks(SAudioHooks const & a_Hooks)
{
    SoundHooks() = a_Hooks;
}

eCSoundResource2::SAudioHooks const & eCSoundResource2::GetAudioHooks()
{
    return SoundHooks();
}

bool eCSoundResource2::IsAlive(eCSoundResource2 const * a_pResource)
{
    // The pointer is only looked up, never dereferenced, so one to a destroyed resource may be
    // passed.
    return a_pResource && AliveSounds().count(a_pResource) != 0;
}

TSU32 eCSoundResource2::GetGeneration()
{
    return g_u32SoundGeneration;
}

void eCSoundResource2::ApplyConfiguration()
{
    // OnLoadData reads this flag when it creates a sound, so a change affects later loads and not
    // sounds already made.
    ms_bUseHardwareSounds = eSAudioOptions::GetInstance().m_UseHardwareSounds.Get();
}

bool eCSoundResource2::Play2D(bCString const & a_strName, eEAudioChannelGroup a_enuGroup, TSF32 a_fVolume,
                              eCAudioChannel * a_pChannel)
{
    eCSoundResource2 * pSound = GetSound(a_strName);
    return pSound && pSound->Play2D(a_enuGroup, a_fVolume, a_pChannel);
}

bool eCSoundResource2::Play3D(bCString const & a_strName, SPlay3D const & a_Desc)
{
    eCSoundResource2 * pSound = GetSound(a_strName);
    return pSound && pSound->Play3D(a_Desc, nullptr);
}

// --- the object -----------------------------------------------------------------------------

eCSoundResource2::eCSoundResource2()
{
    AliveSounds().insert(this);
}

eCSoundResource2::~eCSoundResource2()
{
    // The library sound is released while the resource still counts as alive; after that it leaves
    // the set and the generation changes.
    DeleteSound();
    AliveSounds().erase(this);
    ++g_u32SoundGeneration;
}

bEResult eCSoundResource2::PostInitializeProperties()
{
    m_u32Duration = 0;
    m_u8Flags     = 0;
    return eCResource2::PostInitializeProperties();
}

void eCSoundResource2::SetDuration(TSU32 const & a_u32Duration)
{
    NotifyPropertyValueChangedEnterEx("Duration", TSFalse);
    m_u32Duration = a_u32Duration;
    NotifyPropertyValueChangedExitEx("Duration", TSFalse);
}

void eCSoundResource2::SetFlags(TSU8 const & a_u8Flags)
{
    NotifyPropertyValueChangedEnterEx("Flags", TSFalse);
    m_u8Flags = a_u8Flags;
    NotifyPropertyValueChangedExitEx("Flags", TSFalse);
}

void eCSoundResource2::SetLinks(bTObjArray<SLink> const & a_arrLinks)
{
    NotifyPropertyValueChangedEnterEx("Links", TSFalse);
    m_arrLinks = a_arrLinks;
    NotifyPropertyValueChangedExitEx("Links", TSFalse);
}

// Needs the create, delete and handle hooks and a non-empty raw file. Duration, flags and links
// are set as properties on the way; the data block is written last. The result is true only when
// the block was written or encoded completely.
bool eCSoundResource2::OnImportData(eCResourceInputStream2 & a_Raw, eCResourceOutputStream2 & a_Out)
{
    SAudioHooks const & Hooks   = SoundHooks();
    TSU32 const         u32Size = a_Raw.GetDataSize();
    void const *        pRaw    = a_Raw.GetBuffer();
    if (!Hooks.m_pfnCreateSound || !Hooks.m_pfnDeleteSound || !Hooks.m_pfnGetHandle || !pRaw || u32Size == 0)
        return false;
    // The library sounds of this import, released on every path.
    struct SOpened
    {
        SAudioHooks const & m_Hooks;
        eCAudioSound *      m_pSound = nullptr;
        ~SOpened()
        {
            if (m_pSound)
                m_Hooks.m_pfnDeleteSound(m_pSound);
        }
    };
    // This first sound serves to query length, sync points and format. Its guard deletes it on
    // return, including the early ones.
    SOpened       Stream{Hooks, Hooks.m_pfnCreateSound(pRaw, u32Size, 0x100040CAu)};
    FMOD::Sound * pStream = Stream.m_pSound ? Hooks.m_pfnGetHandle(Stream.m_pSound) : nullptr;
    if (!pStream)
        return false;
    unsigned int u32Length = 0;
    if (pStream->getLength(&u32Length, FMOD_TIMEUNIT_MS) != FMOD_OK || u32Length == 0)
        return false;
    SetDuration(u32Length);

    bCString const strPassive = a_Raw.GetPassiveNamePart();
    TSU8           u8Flags    = 0;
    // The flags come from the name part starting at '%': "stone%_2d.wav" gives 3, "stone%_sw.wav"
    // gives 2, and a plain name gives 0. Since "_2d" is tested first and its 3 includes bit 2, a
    // name with both gives 3.
    if (NameContainsNoCase(strPassive, "_2d"))
        u8Flags |= 3;
    else if (NameContainsNoCase(strPassive, "_sw"))
        u8Flags |= 2;
    SetFlags(u8Flags);

    bTObjArray<SLink> arrLinks;
    // Links are gathered for 2D sounds alone; other sounds store an empty list, which also
    // replaces links from an earlier import.
    if (u8Flags & 1)
    {
        int iPoints = 0;
        pStream->getNumSyncPoints(&iPoints);
        for (int i = 0; i < iPoints; ++i)
        {
            FMOD_SYNCPOINT * pPoint      = nullptr;
            char             acName[256] = {};
            unsigned int     u32Offset   = 0;
            // A sync point that cannot be read is skipped, and the import goes on without it.
            if (pStream->getSyncPoint(i, &pPoint) != FMOD_OK ||
                pStream->getSyncPointInfo(pPoint, acName, static_cast<int>(sizeof(acName)), &u32Offset,
                                          FMOD_TIMEUNIT_MS) != FMOD_OK)
                continue;
            SLink Link;
            Link.m_strName     = acName;
            Link.m_u32Position = u32Offset;
            arrLinks.Add(Link);
        }
    }
    SetLinks(arrLinks);

    FMOD_SOUND_TYPE   enuType   = FMOD_SOUND_TYPE_UNKNOWN;
    FMOD_SOUND_FORMAT enuFormat = FMOD_SOUND_FORMAT_NONE;
    int               iChannels = 0;
    int               iBits     = 0;
    if (pStream->getFormat(&enuType, &enuFormat, &iChannels, &iBits) != FMOD_OK)
        return false;
    // MPEG and XMA data is already compressed, so the file is copied byte for byte. A short write
    // fails the import.
    if (enuType == FMOD_SOUND_TYPE_MPEG || enuType == FMOD_SOUND_TYPE_XMA)
        return a_Out.Write(pRaw, u32Size) == u32Size;

    // Other formats are opened a second time, as a sound whose samples can be locked below. WAV
    // files must pass this step too before they are copied.
    SOpened       Sample{Hooks, Hooks.m_pfnCreateSound(pRaw, u32Size, 0x494Au)};
    FMOD::Sound * pSample = Sample.m_pSound ? Hooks.m_pfnGetHandle(Sample.m_pSound) : nullptr;
    if (!pSample)
        return false;
    // A PCM WAV file is kept as it is (its header records the format).
    if (enuType == FMOD_SOUND_TYPE_WAV)
        return a_Out.Write(pRaw, u32Size) == u32Size;
    unsigned int u32Samples = 0;
    unsigned int u32Bytes   = 0;
    unsigned int u32Ms      = 0;
    pSample->getLength(&u32Samples, FMOD_TIMEUNIT_PCM);
    pSample->getLength(&u32Bytes, FMOD_TIMEUNIT_PCMBYTES);
    pSample->getLength(&u32Ms, FMOD_TIMEUNIT_MS);
    // The rate is derived from sample count and length: 88200 samples in 2000 ms give 44100. The
    // product is formed in 64 bits because it would overflow 32 bits beyond 4294967 samples. A
    // zero length gives rate 0 instead of a division by zero.
    TSU32 const u32Rate =
        u32Ms ? static_cast<TSU32>(static_cast<TSU64>(u32Samples) * 1000u / static_cast<TSU64>(u32Ms)) : 0;
    void *       pPart1  = nullptr;
    void *       pPart2  = nullptr;
    unsigned int u32Len1 = 0;
    unsigned int u32Len2 = 0;
    if (pSample->lock(0, u32Bytes, &pPart1, &pPart2, &u32Len1, &u32Len2) != FMOD_OK)
        return false;
    bool bEncoded = false;
    if (u8Flags & 1)
        bEncoded = eCLameMp3Codec(160).Encode(pPart1, u32Len1, u32Rate, iChannels, a_Out);
    else
        bEncoded = eCLameMp3Codec(128, 192, 0.4f).Encode(pPart1, u32Len1, u32Rate, iChannels, a_Out);
    // Unlocking comes before the result is returned, so it happens after a failed encoding as
    // well.
    pSample->unlock(pPart1, pPart2, u32Len1, u32Len2);
    return bEncoded;
}

bool eCSoundResource2::OnLoadData(eCResourceInputStream2 & a_Data)
{
    // Data of another revision is refused before its bytes are mapped.
    if (a_Data.GetDataRevision() != GetClassDataRevision() || !SoundHooks().m_pfnCreateSound)
        return false;
    void const * pData = a_Data.GetBuffer();
    if (!pData || a_Data.GetDataSize() == 0)
        return false;
    bCString const strFile   = GetFileName();
    // Software mixing is forced by the option, by either flag bit, or by "INFO_" or "SVM_" in the
    // file name, in any letter case.
    bool const     bSoftware = !ms_bUseHardwareSounds || (m_u8Flags & 3) != 0 || NameContainsNoCase(strFile, "INFO_") ||
                           NameContainsNoCase(strFile, "SVM_");
    bool const bFlat  = (m_u8Flags & 1) != 0 || NameContainsNoCase(strFile, "_UI_");
    TSI32      iMaxKB = eSAudioOptions::GetInstance().m_EncodeFileMaxSizeKB.Get();
    // Without this clamp a negative option would turn into a huge unsigned limit. At 0 no block is
    // below the limit, so each sound stays compressed in memory.
    if (iMaxKB < 0)
        iMaxKB = 0;
    TSU64 const u64Limit = static_cast<TSU64>(iMaxKB) * 1024u;
    // Small blocks are decoded at load, larger ones stay compressed. With a limit of 64 KB, 65535
    // bytes are decoded and 65536 are not.
    TSU32 u32Mode = (bSoftware ? FMOD_SOFTWARE : FMOD_HARDWARE) | (bFlat ? FMOD_2D : FMOD_3D) | FMOD_ACCURATETIME |
                    FMOD_OPENMEMORY | FMOD_LOOP_NORMAL |
                    (a_Data.GetDataSize() < u64Limit ? FMOD_CREATESAMPLE : FMOD_CREATECOMPRESSEDSAMPLE);

    // Any earlier sound is released first, since its pointer is overwritten next.
    DeleteSound();
    m_pSound = SoundHooks().m_pfnCreateSound(pData, a_Data.GetDataSize(), u32Mode);
    // If no hardware sound could be made, the same mode is tried once more in software. A sound
    // that already asked for software is not retried.
    if (!m_pSound && !bSoftware)
    {
        u32Mode  = (u32Mode & ~static_cast<TSU32>(FMOD_HARDWARE)) | FMOD_SOFTWARE;
        m_pSound = SoundHooks().m_pfnCreateSound(pData, a_Data.GetDataSize(), u32Mode);
    }
    return m_pSound != nullptr;
}

void eCSoundResource2::OnUnloadData()
{
    DeleteSound();
}

void eCSoundResource2::DeleteSound()
{
    if (m_pSound && SoundHooks().m_pfnDeleteSound)
        SoundHooks().m_pfnDeleteSound(m_pSound);
    // Clearing the pointer makes a repeated call harmless, as when the destructor runs after an
    // unload.
    m_pSound = nullptr;
}

bool eCSoundResource2::EnsureLoaded()
{
    // The lazy request suffices when the data is already loaded; otherwise the direct one loads it
    // on the calling thread, so a first play may wait for the file.
    if (RequestData(eEResourceLoadMode_Lazy) != eEResourceState_Loaded)
        RequestData(eEResourceLoadMode_Direct);
    return IsDataLoaded() && m_pSound;
}

bool eCSoundResource2::Play2D(eEAudioChannelGroup a_enuGroup, TSF32 a_fVolume, eCAudioChannel * a_pChannel)
{
    if (!SoundHooks().m_pfnPlay || !EnsureLoaded())
        return false;
    // The null last argument marks a 2D play; Play3D passes its description there.
    return SoundHooks().m_pfnPlay(*this, a_enuGroup, a_pChannel, a_fVolume, nullptr);
}

bool eCSoundResource2::Play3D(SPlay3D const & a_Desc, eCAudioChannel * a_pChannel)
{
    if (!SoundHooks().m_pfnPlay || !EnsureLoaded())
        return false;
    // Group and volume are passed from the description as well as the description itself, whose
    // address the hook receives as a pointer to the caller's object.
    return SoundHooks().m_pfnPlay(*this, a_Desc.m_enuChannelGroup, a_pChannel, a_Desc.m_fVolume, &a_Desc);
}
