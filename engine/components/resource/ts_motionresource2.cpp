/*
 * Turns a raw animation-kit motion into a data block at import, rebuilds the kit motion from such
 * a block at load, and keeps the list of effects tied to its frames. Import loads the raw bytes
 * once to check them and learn their type, fills m_arrEffects from the events text and copies the
 * bytes unchanged behind a type and a size. Loading adds the kit events from the list as it stands
 * at that moment, so the effects must be in place before the block is read. The resource owns the
 * kit motion: unloading, a failed read and the destructor delete it.
 */
#include "engine/components/resource/ts_motionresource2.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/resource/ts_resourcestream2.h"
#include "engine/core/ts_effectmodulebase.h"
#include "engine/core/ts_effectsystembase.h"
#include "platform/emfx/ts_emfxfile.h"
#include "winframe/ts_virtualfile.h"
#include "winframe/ts_virtualfilesystem.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCMotionResource2, eCResource2)
{
    // SetEffects passes this same name to its change notifications, so the two have to be renamed
    // together.
    TS_PROPERTY_MEMBER(eCMotionResource2, m_arrEffects, "Effects");
}

namespace
{
    // The index after the number that starts at a_iPos (its sign and digits).
    TSI32 MotionSkipNumber(bCString const & a_strText, TSI32 a_iPos)
    {
        TSI32 const iLength = a_strText.GetLength();
        // At most one sign is taken: "-12;" from index 0 gives 3, while "+-5" stops at index 1.
        if (a_iPos < iLength && (a_strText[a_iPos] == '+' || a_strText[a_iPos] == '-'))
            ++a_iPos;
        while (a_iPos < iLength && a_strText[a_iPos] >= '0' && a_strText[a_iPos] <= '9')
            ++a_iPos;
        return a_iPos;
    }

    // The next number at or after a_iPos, with a_iPos moved past it; false at the end of the text.
    bool MotionNextNumber(bCString const & a_strText, TSI32 & a_iPos, TSI32 & a_iValue)
    {
        // The length is tested first because the position may already be at the end, as after a
        // number that closes the text.
        TSI32 const iStart = a_iPos < a_strText.GetLength() ? a_strText.FindNumericalChar(a_iPos) : -1;
        if (iStart < 0)
            return false;
        a_iValue = a_strText.GetInteger(iStart);
        // Without this step the next call would find the same number again: in "12 7" the position
        // moves from 0 to 2, so 7 comes next.
        a_iPos   = MotionSkipNumber(a_strText, iStart);
        return true;
    }
} // namespace

// --- effects --------------------------------------------------------------------------------

bCIStream & eCMotionResource2::SEffect::operator<<(bCIStream & a_Stream)
{
    TSU16    u16Frame = 0;
    bCString strName;
    a_Stream.Read(u16Frame);
    a_Stream.Read(strName);
    // Both values are read into locals first, so a failed stream leaves the effect as it was.
    if (!a_Stream.IsFailed())
    {
        m_u16Frame = u16Frame;
        m_strName  = strName;
    }
    return a_Stream;
}

bCOStream & eCMotionResource2::SEffect::operator>>(bCOStream & a_Stream) const
{
    // The order must stay that of operator<<: frame, then name.
    a_Stream.Write(m_u16Frame);
    a_Stream.Write(m_strName);
    return a_Stream;
}

void bTPropertyTypeConverter<eCMotionResource2::SEffect>::ValueToText(eCMotionResource2::SEffect const & a_Value,
                                                                      bCString &                         a_strText)
{
    a_strText =
        bCString::GetFormattedString("%u; %s", static_cast<unsigned>(a_Value.m_u16Frame), a_Value.m_strName.GetText());
}

TSBool bTPropertyTypeConverter<eCMotionResource2::SEffect>::TextToValue(bCString const &             a_strText,
                                                                        eCMotionResource2::SEffect & a_Value)
{
    char const *        pcText   = a_strText.GetText();
    char *              pcEnd    = nullptr;
    unsigned long const u32Value = std::strtoul(pcText, &pcEnd, 10); // check-words: strtoul's own type
    // Refuses text without digits ("; a"), a frame above 65,535 ("70000; a") and anything between
    // the digits and the semicolon ("12 ; a"). A number too large for strtoul comes back as its
    // largest value and fails the same range test.
    if (pcEnd == pcText || u32Value > 0xFFFFul || *pcEnd != ';')
        return TSFalse;
    ++pcEnd;
    // Spaces before the name are optional: "12;fx" and "12;  fx" both give the name "fx".
    while (*pcEnd == ' ')
        ++pcEnd;
    // The effect is changed only from here on, so refused text leaves it untouched. The name is
    // all the remaining text, further semicolons included.
    a_Value.m_u16Frame = static_cast<TSU16>(u32Value);
    a_Value.m_strName  = pcEnd;
    return TSTrue;
}

void eCMotionResource2::ParseEvents(bCString const & a_strText, bTObjArray<SEffect> & a_arrEffects)
{
    // Clearing first means that text without a readable head gives an empty list, not the previous
    // effects.
    a_arrEffects.RemoveAll();
    TSI32 iPos     = 0;
    TSI32 iVersion = 0;
    if (!MotionNextNumber(a_strText, iPos, iVersion))
        return;
    // Versions below 2 carry no rate, so their frames already count at 25 per second and the
    // factor below becomes 1.
    TSI32 iRate = 25;
    if (iVersion >= 2)
    {
        // The rate is looked for after the first line break, so digits left on the version's line
        // are not taken for it.
        TSI32 const iLineBreak = a_strText.Find('\n');
        if (iLineBreak < 0)
            return;
        iPos = iLineBreak + 1;
        if (!MotionNextNumber(a_strText, iPos, iRate))
            return;
        // A rate of 0 means the game's own; a negative one is no rate either.
        if (iRate <= 0)
            iRate = 25;
    }
    TSI32 iCount = 0;
    if (!MotionNextNumber(a_strText, iPos, iCount))
        return;
    TSU16 const u16Count = static_cast<TSU16>(iCount);
    // A file at 30 frames per second gives 25 / 30, so its frame 45 becomes 37.5 and is stored as
    // 37.
    TSF64 const dFactor  = 25.0 / static_cast<TSF64>(iRate);
    for (TSU32 i = 0; i < u16Count; ++i)
    {
        TSI32 iFrame = 0;
        if (!MotionNextNumber(a_strText, iPos, iFrame))
            break;
        TSI32 const iOpen  = a_strText.Find('"', iPos);
        // When there is no opening quote the second search is skipped and iClose is -1, so one
        // test covers both missing quotes.
        TSI32 const iClose = iOpen < 0 ? -1 : a_strText.Find('"', iOpen + 1);
        if (iClose < 0)
            break;
        // The frame is kept within what the header's u16 holds.
        TSF64 dFrame = static_cast<TSF64>(iFrame) * dFactor;
        // The limits are applied before the cast, because converting a double outside the range of
        // the target integer is undefined in C++.
        dFrame       = dFrame < 0.0 ? 0.0 : (dFrame > 65535.0 ? 65535.0 : dFrame);
        SEffect Effect;
        Effect.m_u16Frame = static_cast<TSU16>(dFrame);
        // In the text 7 "fx" the quotes are at 2 and 5, so two characters are taken from index 3.
        // An empty pair of quotes still adds an effect, with an empty name.
        Effect.m_strName  = a_strText.Mid(iOpen + 1, iClose - iOpen - 1);
        a_arrEffects.Add(Effect);
        // Going on behind the closing quote keeps digits inside a name from being read as the next
        // frame.
        iPos = iClose + 1;
    }
}

void eCMotionResource2::WriteDataBlock(TSU32 a_u32Type, void const * a_pMotion, TSU32 a_u32Size, bCOStream & a_Out)
{
    // ReadDataBlock expects exactly this order. With a size of 0 only these two values are written
    // and a_pMotion is not used, so it may be null.
    a_Out.Write(a_u32Type);
    a_Out.Write(a_u32Size);
    if (a_u32Size)
        a_Out.Write(a_pMotion, a_u32Size);
}

// --- the object -----------------------------------------------------------------------------

eCMotionResource2::~eCMotionResource2()
{
    OnUnloadData();
}

void eCMotionResource2::SetEffects(bTObjArray<SEffect> const & a_arrEffects)
{
    // The assignment stands between the two notifications; a change made through AccessEffects
    // sends neither.
    NotifyPropertyValueChangedEnterEx("Effects", TSFalse);
    m_arrEffects = a_arrEffects;
    NotifyPropertyValueChangedExitEx("Effects", TSFalse);
}

bool eCMotionResource2::OnImportData(eCResourceInputStream2 & a_Raw, eCResourceOutputStream2 & a_Out)
{
    TSU32 const  u32Size = a_Raw.GetDataSize();
    void const * pRaw    = a_Raw.GetBuffer();
    // A null buffer is an error only when bytes were promised; for an empty file the kit's loader
    // decides.
    if (!pRaw && u32Size != 0)
        return false;
    bCString const    strExt  = a_Raw.GetFileExtension();
    // The extension is accepted with or without its dot and in either case; any other extension is
    // loaded as a skeletal motion.
    bool const        bMorph  = strExt.CompareNoCase(".xpm") == 0 || strExt.CompareNoCase("xpm") == 0;
    AnimKit::Motion * pMotion = bMorph ? static_cast<AnimKit::Motion *>(AnimKit::LoadMorphMotion(pRaw, u32Size))
                                       : static_cast<AnimKit::Motion *>(AnimKit::LoadSkeletalMotion(pRaw, u32Size));
    if (!pMotion)
        return false;
    // The type has to be read before the motion is deleted in the next step. This kit motion
    // serves only as a check, since the block gets the raw bytes.
    TSU32 const u32Type = static_cast<TSU32>(pMotion->GetType());
    AnimKit::Delete(pMotion);

    // Cleared only once the raw motion is accepted, so a refused import keeps the old effects,
    // while a motion without an events file ends up with none.
    m_arrEffects.RemoveAll();
    bCString strPath;
    if (CFXVirtualFileSystem::GetInstance().LookupCachedVirtualPath(a_Raw.GetFileName() + "ttf", strPath))
    {
        CFXVirtualFile File(strPath);
        if (File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0x80))
        {
            TSU64 const u64Size = File.GetFileSize();
            // The upper limit keeps the size within both the unsigned and the signed 32-bit casts
            // below; an empty file is passed over.
            if (u64Size > 0 && u64Size < 0x7FFFFFFF)
            {
                std::vector<char> arrText(static_cast<std::size_t>(u64Size));
                TSU32 const       u32Read = File.Read(arrText.data(), static_cast<TSU32>(arrText.size()));
                bCString          strText;
                // The text gets the length really read, so a short read adds no zero bytes from
                // the rest of the buffer.
                std::memcpy(strText.GetBufferSetLength(static_cast<TSI32>(u32Read)), arrText.data(), u32Read);
                ParseEvents(strText, m_arrEffects);
            }
        }
    }
    WriteDataBlock(u32Type, pRaw, u32Size, a_Out);
    return true;
}

bool eCMotionResource2::OnLoadData(eCResourceInputStream2 & a_Data)
{
    // Unloading comes before the revision test, so a refused block does not leave the previous
    // motion in place.
    OnUnloadData();
    if (a_Data.GetDataRevision() != GetClassDataRevision())
        return false;
    return ReadDataBlock(a_Data, a_Data.GetFileName());
}

bool eCMotionResource2::ReadDataBlock(bCIStream & a_Stream, bCString const & a_strSource)
{
    OnUnloadData();
    // Each refusal below returns through this lambda, which reports the fault, unloads and gives
    // false, so no exit leaves a motion behind.
    auto Fail = [&](char const * a_pcWhat)
    {
        g_RKReportDataFault(bCString::GetFormattedString("eCMotionResource2: the data of \"%s\" is invalid: %s",
                                                         a_strSource.GetText(), a_pcWhat),
                            "engine/components/resource/ts_motionresource2", __LINE__);
        OnUnloadData();
        return false;
    };
    TSU32 u32Type = 0xFFFFFFFFu;
    TSU32 u32Size = 0;
    // A short read may have filled part of the value, so it is set back to one that matches
    // neither type.
    if (a_Stream.Read(&u32Type, 4) != 4)
        u32Type = 0xFFFFFFFFu;
    if (u32Type != AnimKit::Motion::Type_Skeletal && u32Type != AnimKit::Motion::Type_ProgressiveMorph)
        return Fail("the motion type is neither skeletal nor progressive morph");
    // The size is compared before the buffer is made, so a corrupt value cannot ask for up to 4
    // GB. The signed 64-bit comparison keeps large sizes from turning negative.
    if (a_Stream.Read(&u32Size, 4) != 4 || static_cast<TSI64>(u32Size) > a_Stream.GetRemainingSize())
        return Fail("the motion size exceeds the data");
    AnimKit::ByteArray arrBytes(u32Size);
    if (u32Size != 0 && a_Stream.Read(arrBytes.data(), u32Size) != u32Size)
        return Fail("the motion is cut short");
    AnimKit::String strError;
    m_pMotion = u32Type == AnimKit::Motion::Type_Skeletal
                    ? static_cast<AnimKit::Motion *>(AnimKit::LoadSkeletalMotion(arrBytes.data(), u32Size, &strError))
                    : static_cast<AnimKit::Motion *>(AnimKit::LoadMorphMotion(arrBytes.data(), u32Size, &strError));
    if (!m_pMotion)
        return Fail(bCString::GetFormattedString("the motion is corrupt: %s", strError.c_str()).GetText());
    // The back pointer stays right because the resource cannot be copied and deletes the motion
    // before it goes itself.
    m_pMotion->SetCustomData(this);
    for (TSI32 i = 0; i < m_arrEffects.GetCount(); ++i)
    {
        // Dividing as float keeps the fraction: frame 50 gives 2.0 seconds and frame 30 gives 1.2,
        // where integers would give 1.
        float const fTime = static_cast<float>(m_arrEffects[i].m_u16Frame) / 25.0f;
        m_pMotion->AddEvent(fTime, fTime, 0, m_arrEffects[i].m_strName.GetText());
    }
    return true;
}

void eCMotionResource2::OnSaveData(eCResourceOutputStream2 &) {}

void eCMotionResource2::OnUnloadData()
{
    AnimKit::Delete(m_pMotion);
    // The null marks the motion as gone: the getters then answer null, and the destructor's later
    // call does not delete it twice.
    m_pMotion = nullptr;
}

void eCMotionResource2::OnPrefetchData(TSI32)
{
    eCEffectModuleBase * pModule = eCEffectModuleBase::Find();
    eCEffectSystemBase * pSystem = pModule ? pModule->GetSystemBase() : nullptr;
    if (!pSystem)
        return;
    for (TSI32 i = 0; i < m_arrEffects.GetCount(); ++i)
        pSystem->PrefetchEffect(m_arrEffects[i].m_strName);
}

void eCMotionResource2::GetDependencies(bTObjArray<bCString> & a_arrFiles, bTObjArray<bCString> & a_arrMoreFiles,
                                        bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    eCEffectModuleBase * pModule = eCEffectModuleBase::Find();
    eCEffectSystemBase * pSystem = pModule ? pModule->GetSystemBase() : nullptr;
    if (!pSystem)
        return;
    for (TSI32 i = 0; i < m_arrEffects.GetCount(); ++i)
        pSystem->GetEffectDependencies(m_arrEffects[i].m_strName, a_arrFiles, a_arrMoreFiles, a_arrTemplates);
}

AnimKit::SkeletalMotion * eCMotionResource2::GetSkeletalMotion() const
{
    // The type is tested first because static_cast does not check what the pointer really refers
    // to.
    return m_pMotion && m_pMotion->GetType() == AnimKit::Motion::Type_Skeletal
               ? static_cast<AnimKit::SkeletalMotion *>(m_pMotion)
               : nullptr;
}
