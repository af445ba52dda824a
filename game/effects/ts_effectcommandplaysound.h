#ifndef TS_EFFECTCOMMANDPLAYSOUND_H_INCLUDED
#define TS_EFFECTCOMMANDPLAYSOUND_H_INCLUDED

// The sound commands. Each running instance keeps the audio channel it
// made in the record's Data word (one reference) from a successful start
// until its stop, which stops the channel at once.
//
// gCEffectCommandPlaySound picks one weighted item (SelectSample) and plays
// it as a positional sound at Offset through the effect's matrix and then
// the target's bone (TargetBone, when found) or world matrix; it runs while
// the channel plays, following the target unless the link is Independent.
// A picked item's running weight is halved, the others get their
// Probability back, so a repeat is less likely; the weights live in the
// command object and are shared by every effect of its sequence. A looping
// sound plays only in a permanent effect. Channel group 5, or 2 in dialogue.
//
// gCEffectCommandPlayVoice plays Sample with every "(voice)" (in any case:
// the name is lower-cased first) replaced by the target NPC's lower-cased
// voice, at the target's translation plus the effect matrix's, group 6 or
// 2 in dialogue, never looping. Without a target or an NPC component it
// plays nothing.
//
// Items in a stream: u8 1, u32 count, each the sample string and its f32
// probability; in a raw document the "Value" of an "Item" with the
// attributes "Sample" and "Probability" ("%g"). Either way a read item's
// running weight starts at its Probability. The sound command's own block
// is u16 3; versions 1 and 2 carry the items again as an s32-counted list,
// and data older than version 2 plays at Volume 1.0.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/audio/objects/ts_audiotypes.h"
#include "game/effects/ts_effectcommand.h"
#include "game/effects/ts_effectitemstream.h"
#include "game_export.h"

class bCIStream;
class bCOStream;
class bCXMLParserNode;
template <typename T> class bTPropertyTypeConverter;

struct GAME_EXPORT gSEffectCommandPlaySoundItem
{
    bCString m_strSample;
    TSF32    m_fProbability = 0.0f; // a percentage property
    // The weight of the next choice; not stored.
    mutable TSF32 m_fRunningWeight = 0.0f;

    bool        operator==(gSEffectCommandPlaySoundItem const & a_Other) const;
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;
};

TS_DECLARE_PROPERTY_TYPENAME(gSEffectCommandPlaySoundItem, "struct gSEffectCommandPlaySoundItem")
TS_EFFECT_ITEM_LIST_HEADER(gSEffectCommandPlaySoundItem, "sample")

// Text form: the sample, "; " and the percentage.
template <> class GAME_EXPORT bTPropertyTypeConverter<gSEffectCommandPlaySoundItem>
{
public:
    static constexpr bool ms_bHasTextForm = true;
    static constexpr bool ms_bNodeForm    = true;

    static void   ValueToText(gSEffectCommandPlaySoundItem const & a_Value, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, gSEffectCommandPlaySoundItem & a_Value);
    static void   ValueToNode(gSEffectCommandPlaySoundItem const & a_Value, bCXMLParserNode & a_Node);
    static TSBool NodeToValue(bCXMLParserNode const & a_Node, gSEffectCommandPlaySoundItem & a_Value);
};

class GAME_EXPORT gCEffectCommandPlaySound : public gCEffectCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandPlaySound, gCEffectCommand)

public:
    gCEffectCommandPlaySound();
    gCEffectCommandPlaySound(gCEffectCommandPlaySound const & a_Source);
    gCEffectCommandPlaySound & operator=(gCEffectCommandPlaySound const & a_Source);
    ~gCEffectCommandPlaySound() override;

public:
    TSBool   OnRead(bCIStream & a_Stream) override;  // u16 version, legacy items of v1 and v2
    TSBool   OnWrite(bCOStream & a_Stream) override; // u16 3
    void     Destroy() override;
    bEResult PostInitializeProperties() override; // Volume 1, 200 to 1000000, no loop, not in dialogue
    bCString GetCommandString() const override;   // "PlaySound"
    // Every item's sample into the first list, in order, repeats kept.
    void GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrNames,
                         bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    // Queues the data of every item's resource; true.
    TSBool Prefetch() override;

    // The chosen item (0 without items); updates the running weights.
    TSI32 SelectSample() const;

public:
    TSF32 const &                                      GetVolume() const { return m_fVolume; }
    TSF32 &                                            AccessVolume() { return m_fVolume; }
    void                                               SetVolume(TSF32 const & a_fValue);
    TSF32 const &                                      GetMinDistance() const { return m_fMinDistance; }
    TSF32 &                                            AccessMinDistance() { return m_fMinDistance; }
    void                                               SetMinDistance(TSF32 const & a_fValue);
    TSF32 const &                                      GetMaxDistance() const { return m_fMaxDistance; }
    TSF32 &                                            AccessMaxDistance() { return m_fMaxDistance; }
    void                                               SetMaxDistance(TSF32 const & a_fValue);
    bTPropertyContainer<eEAudioChannelFallOff> const & GetFallOff() const { return m_enuFallOff; }
    bTPropertyContainer<eEAudioChannelFallOff> &       AccessFallOff() { return m_enuFallOff; }
    void             SetFallOff(bTPropertyContainer<eEAudioChannelFallOff> const & a_enuFallOff);
    bCString const & GetRollOffPreset() const { return m_strRollOffPreset; }
    bCString &       AccessRollOffPreset() { return m_strRollOffPreset; }
    void             SetRollOffPreset(bCString const & a_strPreset);
    TSBool const &   GetUseRollOffPreset() const { return m_bUseRollOffPreset; }
    TSBool &         AccessUseRollOffPreset() { return m_bUseRollOffPreset; }
    void             SetUseRollOffPreset(TSBool const & a_bValue);
    TSBool const &   GetUseVolumeFromPreset() const { return m_bUseVolumeFromPreset; }
    TSBool &         AccessUseVolumeFromPreset() { return m_bUseVolumeFromPreset; }
    void             SetUseVolumeFromPreset(TSBool const & a_bValue);
    TSBool const &   GetLoopSound() const { return m_bLoopSound; }
    TSBool &         AccessLoopSound() { return m_bLoopSound; }
    void             SetLoopSound(TSBool const & a_bValue);
    bTObjArray<gSEffectCommandPlaySoundItem> const & GetItems() const { return m_arrItems; }
    bTObjArray<gSEffectCommandPlaySoundItem> &       GetItems() { return m_arrItems; }
    bTObjArray<gSEffectCommandPlaySoundItem> &       AccessItems() { return m_arrItems; }
    void                                      SetItems(bTObjArray<gSEffectCommandPlaySoundItem> const & a_arrItems);
    bCString const &                          GetBoneName() const { return m_strBoneName; }
    bCString &                                AccessBoneName() { return m_strBoneName; }
    void                                      SetBoneName(bCString const & a_strBoneName);
    bTPropertyContainer<gEEffectLink> const & GetCoordinateSystem() const { return m_enuCoordinateSystem; }
    bTPropertyContainer<gEEffectLink> &       AccessCoordinateSystem() { return m_enuCoordinateSystem; }
    void                                      SetCoordinateSystem(bTPropertyContainer<gEEffectLink> const & a_enuLink);
    bCVector const &                          GetOffset() const { return m_vecOffset; }
    bCVector &                                AccessOffset() { return m_vecOffset; }
    void                                      SetOffset(bCVector const & a_vecOffset);
    TSBool const &                            GetInDialog() const { return m_bInDialog; }
    TSBool &                                  AccessInDialog() { return m_bInDialog; }
    void                                      SetInDialog(TSBool const & a_bInDialog);

protected:
    void   OnStart(gSEffectCommandInstance & a_Instance) const override;
    void   OnStop(gSEffectCommandInstance & a_Instance) const override;
    TSBool OnProcess(gSEffectCommandInstance & a_Instance) const override;
    // Offset through the effect's matrix, then the bone's or the target's
    // world matrix.
    void GetPosition(bCVector & a_vecOut, gSEffectCommandInstance & a_Instance) const;
    void Invalidate();

public:
    TSF32                                      m_fVolume      = 1.0f;
    TSF32                                      m_fMinDistance = 200.0f;
    TSF32                                      m_fMaxDistance = 1000000.0f;
    bTPropertyContainer<eEAudioChannelFallOff> m_enuFallOff;
    bCString                                   m_strRollOffPreset;
    TSBool                                     m_bUseRollOffPreset    = TSFalse;
    TSBool                                     m_bUseVolumeFromPreset = TSFalse;
    TSBool                                     m_bLoopSound           = TSFalse;
    bTObjArray<gSEffectCommandPlaySoundItem>   m_arrItems;
    bCString                                   m_strBoneName;
    bTPropertyContainer<gEEffectLink>          m_enuCoordinateSystem;
    bCVector                                   m_vecOffset = bCVector(0.0f, 0.0f, 0.0f);
    TSBool                                     m_bInDialog = TSFalse;
};

class GAME_EXPORT gCEffectCommandPlayVoice : public gCEffectCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandPlayVoice, gCEffectCommand)

public:
    void     Destroy() override;
    bEResult PostInitializeProperties() override; // Volume 1, 200 to 1000000, not in dialogue
    bCString GetCommandString() const override;   // "PlayVoice"

public:
    TSF32 const &                                      GetVolume() const { return m_fVolume; }
    TSF32 &                                            AccessVolume() { return m_fVolume; }
    void                                               SetVolume(TSF32 const & a_fValue);
    TSF32 const &                                      GetMinDistance() const { return m_fMinDistance; }
    TSF32 &                                            AccessMinDistance() { return m_fMinDistance; }
    void                                               SetMinDistance(TSF32 const & a_fValue);
    TSF32 const &                                      GetMaxDistance() const { return m_fMaxDistance; }
    TSF32 &                                            AccessMaxDistance() { return m_fMaxDistance; }
    void                                               SetMaxDistance(TSF32 const & a_fValue);
    bTPropertyContainer<eEAudioChannelFallOff> const & GetFallOff() const { return m_enuFallOff; }
    bTPropertyContainer<eEAudioChannelFallOff> &       AccessFallOff() { return m_enuFallOff; }
    void             SetFallOff(bTPropertyContainer<eEAudioChannelFallOff> const & a_enuFallOff);
    bCString const & GetRollOffPreset() const { return m_strRollOffPreset; }
    bCString &       AccessRollOffPreset() { return m_strRollOffPreset; }
    void             SetRollOffPreset(bCString const & a_strPreset);
    TSBool const &   GetUseRollOffPreset() const { return m_bUseRollOffPreset; }
    TSBool &         AccessUseRollOffPreset() { return m_bUseRollOffPreset; }
    void             SetUseRollOffPreset(TSBool const & a_bValue);
    TSBool const &   GetUseVolumeFromPreset() const { return m_bUseVolumeFromPreset; }
    TSBool &         AccessUseVolumeFromPreset() { return m_bUseVolumeFromPreset; }
    void             SetUseVolumeFromPreset(TSBool const & a_bValue);
    bCString const & GetSample() const { return m_strSample; }
    bCString &       AccessSample() { return m_strSample; }
    void             SetSample(bCString const & a_strSample);
    TSBool const &   GetInDialog() const { return m_bInDialog; }
    TSBool &         AccessInDialog() { return m_bInDialog; }
    void             SetInDialog(TSBool const & a_bInDialog);

    // The resource name for a voice: the sample lower-cased, every "(voice)"
    // replaced by the lower-cased voice.
    static bCString MakeSampleName(bCString const & a_strSample, bCString const & a_strVoice);

protected:
    void   OnStart(gSEffectCommandInstance & a_Instance) const override;
    void   OnStop(gSEffectCommandInstance & a_Instance) const override;
    TSBool OnProcess(gSEffectCommandInstance & a_Instance) const override;
    void   Invalidate();

public:
    TSF32                                      m_fVolume      = 1.0f;
    TSF32                                      m_fMinDistance = 200.0f;
    TSF32                                      m_fMaxDistance = 1000000.0f;
    bTPropertyContainer<eEAudioChannelFallOff> m_enuFallOff;
    bCString                                   m_strRollOffPreset;
    TSBool                                     m_bUseRollOffPreset    = TSFalse;
    TSBool                                     m_bUseVolumeFromPreset = TSFalse;
    bCString                                   m_strSample;
    TSBool                                     m_bInDialog = TSFalse;
};

#endif
