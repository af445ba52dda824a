#ifndef TS_SOUNDRESOURCE2_H_INCLUDED
#define TS_SOUNDRESOURCE2_H_INCLUDED

// eCSoundResource2: the resource kind of sounds (compiled extension
// "._xsnd", data revision "SN04"). Its header holds the sound's duration,
// two flags (bit 0 a 2D sound, bit 1 a software sound) and its links (named
// positions); its data block is a whole sound file that the audio library
// opens from memory, and loading turns it into a library sound.
//
// What a caller may rely on:
// - Loading refuses a data block of another revision. A sound is made in
//   software when hardware sounds are switched off, when a flag asks for it
//   or when the compiled file's name holds "INFO_" or "SVM_"; in 2D when
//   flag bit 0 is set or the name holds "_UI_" (names compared without
//   regard to case). A block smaller than "/Engine/Audio/EncodeFileMaxSizeKB"
//   KB becomes a plain sample, a larger one a compressed sample; a hardware
//   sound that cannot be made is tried once more in software.
// - Play2D and Play3D request the data (queued, then at once when still not
//   loaded) and answer false, changing nothing, when the data cannot be
//   loaded or no channel can be started. A started channel carries the
//   resource as its library user data and holds one lock on the resource
//   until the channel ends, so the cache never evicts a playing sound. A
//   resource destroyed while its channels still play is not touched by
//   their end.
// - Play3D takes volume, distances and fall-off from the record; a record
//   that asks for a roll-off preset takes distances and fall-off (and the
//   volume when asked) from the audio module's preset of that name, and
//   keeps its own when there is none.
//
// Import (a raw ".wav", ".mp3" or ".xma" file): the duration in
// milliseconds (a sound of no length does not import), the flags from the
// file's passive name part ("_2d" gives 2D and software, else "_sw"
// software; no regard to case), the links from the sync points of a 2D
// sound (none for a 3D sound). MPEG and XMA files are the data block as
// they are. A PCM WAV file is too, once the library decoded it: its header
// records its format, and the library plays it from memory as it plays
// MPEG. Any other format would go through the MP3 encoder, which this
// program does not have: its import fails.
//
// The audio objects sit above the resources: the audio folder installs
// SAudioHooks (engine/components/audio/objects/ts_audiosound.cpp). Without
// them no sound imports, loads or plays.
//
// Main thread only.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/resource/ts_resource2.h"

class bCIStream;
class bCOStream;
class eCAudioChannel;
class eCAudioSound;
namespace FMOD
{
    class Sound;
}
enum eEAudioChannelGroup : TSI32;
enum eEAudioChannelFallOff : TSI32;

class ENGINE_EXPORT eCSoundResource2 : public eCResource2
{
    TS_DECLARE_PROPERTYOBJECT(eCSoundResource2, eCResource2)

public:
    // A named position inside the sound, in milliseconds from its start.
    // Stream form: the name as a counted string, then the position as u32.
    struct ENGINE_EXPORT SLink
    {
        bCString m_strName;
        TSU32    m_u32Position = 0;

        bool operator==(SLink const & a_Other) const
        {
            return m_u32Position == a_Other.m_u32Position && m_strName == a_Other.m_strName;
        }
        bCIStream & operator<<(bCIStream & a_Stream);
        bCOStream & operator>>(bCOStream & a_Stream) const;
    };

    // How to play a sound in 3D.
    struct ENGINE_EXPORT SPlay3D
    {
        SPlay3D();

        bCVector              m_vecPosition;
        eEAudioChannelGroup   m_enuChannelGroup;  // 4, the FX group
        TSF32                 m_fVolume;          // 1.0
        TSF32                 m_fMinDistance;     // 500.0
        TSF32                 m_fMaxDistance;     // 4000.0
        eEAudioChannelFallOff m_enuFallOff;       // 1, linear
        bCString              m_strRollOffPreset; // empty
        bool                  m_bUseRollOffPreset;
        bool                  m_bUseVolumeFromPreset;
        bool                  m_bLoop;
    };

    // What the resource asks of the audio objects.
    struct SAudioHooks
    {
        // A new library sound from the block with the library's mode bits;
        // null when none could be made.
        eCAudioSound * (*m_pfnCreateSound)(void const * a_pData, TSU32 a_u32Size, TSU32 a_u32Mode) = nullptr;
        // Frees a sound that m_pfnCreateSound made.
        void (*m_pfnDeleteSound)(eCAudioSound * a_pSound) = nullptr;
        // The library's handle of such a sound.
        FMOD::Sound * (*m_pfnGetHandle)(eCAudioSound * a_pSound) = nullptr;
        // Starts the resource's loaded sound paused in the group on the
        // channel (a temporary one when null), marks the channel as the
        // resource's (user data, end callback and a lock), sets the volume
        // and, with a record, the 3D settings of Play3D, and un-pauses it;
        // false when no channel started.
        bool (*m_pfnPlay)(eCSoundResource2 & a_Resource, eEAudioChannelGroup a_enuGroup, eCAudioChannel * a_pChannel,
                          TSF32 a_fVolume, SPlay3D const * a_pPlay3D) = nullptr;
    };
    static void                SetAudioHooks(SAudioHooks const & a_Hooks);
    static SAudioHooks const & GetAudioHooks();

    // Whether a resource of this kind exists at that address (the end of a
    // channel checks before it touches the resource it names).
    static bool IsAlive(eCSoundResource2 const * a_pResource);
    // Counts the sound resources destroyed so far: a holder of a resource
    // pointer (resources are owned by their cache and not counted) keeps the
    // value it found the resource at and looks the resource up again when
    // the value has changed.
    static TSU32 GetGeneration();

    static TSU32    GetClassDataRevision() { return MakeRevision('S', 'N', '0', '4'); }
    static bCString GetClassCompiledExt() { return bCString("._xsnd"); }

    // Reads "/Engine/Audio/UseHardwareSounds".
    static void ApplyConfiguration();
    static bool GetUseHardwareSounds() { return ms_bUseHardwareSounds; }

    // The sound resource of the name, then the member form; false without one.
    static bool Play2D(bCString const & a_strName, eEAudioChannelGroup a_enuGroup, TSF32 a_fVolume,
                       eCAudioChannel * a_pChannel);
    static bool Play3D(bCString const & a_strName, SPlay3D const & a_Desc);

public:
    eCSoundResource2();
    ~eCSoundResource2() override;

public:
    bEResult           PostInitializeProperties() override;
    bCString           GetCompiledExt() const override { return GetClassCompiledExt(); }
    TSU32              GetDataRevision() const override { return GetClassDataRevision(); }
    eCSoundResource2 * QuerySound() override { return this; }
    bool               OnImportData(eCResourceInputStream2 & a_Raw, eCResourceOutputStream2 & a_Out) override;
    bool               OnLoadData(eCResourceInputStream2 & a_Data) override;
    void               OnUnloadData() override;

    TSU32 const &             GetDuration() const { return m_u32Duration; }
    TSU32 &                   AccessDuration() { return m_u32Duration; }
    void                      SetDuration(TSU32 const & a_u32Duration);
    TSU8 const &              GetFlags() const { return m_u8Flags; }
    TSU8 &                    AccessFlags() { return m_u8Flags; }
    void                      SetFlags(TSU8 const & a_u8Flags);
    bTObjArray<SLink> const & GetLinks() const { return m_arrLinks; }
    bTObjArray<SLink> &       AccessLinks() { return m_arrLinks; }
    void                      SetLinks(bTObjArray<SLink> const & a_arrLinks);

    bool Is2D() const { return (m_u8Flags & 1) != 0; }
    bool Is3D() const { return !Is2D(); }
    bool IsSoftware() const { return (m_u8Flags & 2) != 0; }
    bool IsHardware() const { return !IsSoftware(); }
    // The library sound while the data is loaded, else null.
    eCAudioSound * GetSoundData() const { return m_pSound; }

    bool Play2D(eEAudioChannelGroup a_enuGroup, TSF32 a_fVolume, eCAudioChannel * a_pChannel);
    bool Play3D(SPlay3D const & a_Desc, eCAudioChannel * a_pChannel);

private:
    // Loads the data when needed; false when it is not loaded afterwards.
    bool EnsureLoaded();
    void DeleteSound();

private:
    static bool ms_bUseHardwareSounds;

    TSU32             m_u32Duration = 0;
    TSU8              m_u8Flags     = 0;
    bTObjArray<SLink> m_arrLinks;
    eCAudioSound *    m_pSound = nullptr;
};

TS_DECLARE_PROPERTY_STRUCT_TYPENAME(eCSoundResource2::SLink)

// A link as text: "position; name".
template <> class bTPropertyTypeConverter<eCSoundResource2::SLink>
{
public:
    static constexpr bool ms_bHasTextForm = true;

    ENGINE_EXPORT static void   ValueToText(eCSoundResource2::SLink const & a_Value, bCString & a_strText);
    ENGINE_EXPORT static TSBool TextToValue(bCString const & a_strText, eCSoundResource2::SLink & a_Value);
};

#endif
