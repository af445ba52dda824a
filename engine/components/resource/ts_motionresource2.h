#ifndef TS_MOTIONRESOURCE2_H_INCLUDED
#define TS_MOTIONRESOURCE2_H_INCLUDED

// The resource kind of motions: its class, compiled extension "._xmot" and
// data revision "MO01".
//
// Data block: u32 motion type (1 skeletal, 2 progressive morph), u32 size
// n and the n bytes of the animation-kit motion file. Loading makes the kit
// motion, whose custom data points back to this resource, and adds one kit
// event of type 0 per effect at frame / 25 seconds with the effect's name;
// unloading deletes it. The kit motion is null until the data is loaded. A
// block whose type is neither 1 nor 2, whose size exceeds the bytes left or
// whose motion the kit cannot read does not load.
//
// The "Effects" property (in the header) lists the game effects tied to
// frames of the motion, counted at 25 frames per second. Import reads them
// from the events file beside the raw motion ("walk.xsm" has
// "walk.xsmttf"): the format version, for version 2 and later the frame
// rate after the first line break (0 means 25), the event count, then per
// event its frame at that rate and its name in double quotes. Frames are
// scaled to 25 per second, truncated and kept within 0..65,535; reading
// stops at the end of the text, so a file with fewer events than its count
// gives the events it holds, and an event without its closing quote is
// dropped.
//
// Prefetching and dependencies ask the game's effect system (through the
// module "gCEffectModule") for every effect; without it they do nothing.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/resource/ts_resource2.h"

class bCIStream;
class bCOStream;

namespace AnimKit
{
    class Motion;
    class SkeletalMotion;
} // namespace AnimKit

class ENGINE_EXPORT eCMotionResource2 : public eCResource2
{
    TS_DECLARE_PROPERTYOBJECT(eCMotionResource2, eCResource2)

public:
    // A game effect at a frame of the motion (25 frames per second).
    // Stream form: the frame as u16, then the name as a counted string.
    struct ENGINE_EXPORT SEffect
    {
        TSU16    m_u16Frame = 0;
        bCString m_strName;

        bool operator==(SEffect const & a_Other) const
        {
            return m_u16Frame == a_Other.m_u16Frame && m_strName == a_Other.m_strName;
        }
        bCIStream & operator<<(bCIStream & a_Stream);
        bCOStream & operator>>(bCOStream & a_Stream) const;
    };

    static TSU32    GetClassDataRevision() { return MakeRevision('M', 'O', '0', '1'); }
    static bCString GetClassCompiledExt() { return bCString("._xmot"); }

    // The effects of an events file's text (see above).
    static void ParseEvents(bCString const & a_strText, bTObjArray<SEffect> & a_arrEffects);
    // Writes a data block of the kit motion file of that type.
    static void WriteDataBlock(TSU32 a_u32Type, void const * a_pMotion, TSU32 a_u32Size, bCOStream & a_Out);

public:
    eCMotionResource2()                                      = default;
    eCMotionResource2(eCMotionResource2 const &)             = delete;
    eCMotionResource2 & operator=(eCMotionResource2 const &) = delete;
    ~eCMotionResource2() override;

public:
    bCString            GetCompiledExt() const override { return GetClassCompiledExt(); }
    TSU32               GetDataRevision() const override { return GetClassDataRevision(); }
    eCMotionResource2 * QueryMotion() override { return this; }
    bool                OnImportData(eCResourceInputStream2 & a_Raw, eCResourceOutputStream2 & a_Out) override;
    bool                OnLoadData(eCResourceInputStream2 & a_Data) override;
    // The block is made by the import only: nothing is written.
    void OnSaveData(eCResourceOutputStream2 & a_Out) override;
    void OnPrefetchData(TSI32 a_iParam) override;
    void OnUnloadData() override;
    void GetDependencies(bTObjArray<bCString> & a_arrFiles, bTObjArray<bCString> & a_arrMoreFiles,
                         bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;

    // Reads a data block (see above); false, with a data fault naming the
    // source, when it breaks a rule.
    bool ReadDataBlock(bCIStream & a_Stream, bCString const & a_strSource);

    bTObjArray<SEffect> const & GetEffects() const { return m_arrEffects; }
    bTObjArray<SEffect> &       AccessEffects() { return m_arrEffects; }
    void                        SetEffects(bTObjArray<SEffect> const & a_arrEffects);

    // The kit motion (with its maximum time), null until loaded.
    AnimKit::Motion * GetEMFX3Motion() const { return m_pMotion; }
    AnimKit::Motion * GetMotionData() const { return m_pMotion; }
    // The kit motion as a skeletal motion; null for another type or none.
    AnimKit::SkeletalMotion * GetSkeletalMotion() const;

private:
    bTObjArray<SEffect> m_arrEffects;
    AnimKit::Motion *   m_pMotion = nullptr;
};

TS_DECLARE_PROPERTY_STRUCT_TYPENAME(eCMotionResource2::SEffect)

// An effect as text: "frame; name".
template <> class bTPropertyTypeConverter<eCMotionResource2::SEffect>
{
public:
    static constexpr bool ms_bHasTextForm = true;

    ENGINE_EXPORT static void   ValueToText(eCMotionResource2::SEffect const & a_Value, bCString & a_strText);
    ENGINE_EXPORT static TSBool TextToValue(bCString const & a_strText, eCMotionResource2::SEffect & a_Value);
};

#endif
