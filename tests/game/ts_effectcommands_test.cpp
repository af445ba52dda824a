// The effect commands beside the spawn command: their stored forms (own
// blocks, old item lists, item arrays in streams and raw documents), the
// weighted draws of the sound and switch commands, and each command's
// work in a running effect: kills, modification, triggers, spawn lists,
// the earthquake, scripts, image effects, sounds, voices and voice lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/components/audio/objects/ts_audiochannel.h"
#include "engine/components/audio/objects/ts_audiochannelgroup.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/audio/objects/ts_audiosystem.h"
#include "engine/components/audio/ts_audioemitter_ps.h"
#include "engine/components/imagefilter/ts_imagefilteradmin.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/resource/ts_resourcestream2.h"
#include "engine/components/resource/ts_soundresource2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/ts_resourcetesting.h"
#include "fmod/ts_fmodtesthelp.h"
#include "game/effects/ts_effect_ps.h"
#include "game/effects/ts_effectcommandplaysound.h"
#include "game/effects/ts_effectcommands.h"
#include "game/effects/ts_effectcommandspawnentitylist.h"
#include "game/effects/ts_effectmodule.h"
#include "game/effects/ts_effectsystem.h"
#include "game/infos/ts_svmadmin.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/session/ts_session.h"
#include "ts_effecttesting.h"
#include "ts_gamecamera.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"

// Run by every counting emitter when it is triggered (the test sets it).
inline std::function<void()> g_pfnEffectEmitterTriggered;

// An emitter that counts its triggers and has an int of its own, so a
// modification can name a property of the class or of its base.
class gCTestEffectEmitter : public eCAudioEmitter_PS
{
    // Declares the class to the property system, so it can be created by CreateObject, copied from
    // a template to its spawnees and searched for properties by name.
    TS_DECLARE_PROPERTYOBJECT(gCTestEffectEmitter, eCAudioEmitter_PS)

public:
    // The counters are written before the hook runs, because the hook may stop the effect that is
    // triggering this emitter.
    void OnTrigger(eCEntity *, eCEntity * a_pOther) override
    {
        ++m_iTriggers;
        m_pLastOther = a_pOther;
        if (g_pfnEffectEmitterTriggered)
            g_pfnEffectEmitterTriggered();
    }

    // The tests expect 7 wherever a modification must not have taken effect.
    TSI32      m_iCount     = 7;
    TSI32      m_iTriggers  = 0;
    // The address 1 is a marker that is compared and not followed. It separates "not triggered
    // yet" from "triggered with no other entity", which stores null.
    eCEntity * m_pLastOther = reinterpret_cast<eCEntity *>(1);
};

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCTestEffectEmitter, eCAudioEmitter_PS)
{
    // This entry makes m_iCount reachable under the text "Count". Volume and AutoReset come from
    // the base class's own entries.
    TS_PROPERTY_MEMBER(gCTestEffectEmitter, m_iCount, "Count", "General", "", bEPropertyType_Default, 0);
}

namespace
{
    // Returns the stream's whole content, whatever its position was, and leaves the stream at its
    // start. An empty stream gives an empty vector without asking for a buffer of size 0.
    std::vector<TSU8> CommandBytes(bCMemoryStream & a_Stream)
    {
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU32 const  u32Size = static_cast<TSU32>(a_Stream.GetSize());
        TSU8 const * p       = u32Size ? a_Stream.GetBuffer(u32Size) : nullptr;
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        return p ? std::vector<TSU8>(p, p + u32Size) : std::vector<TSU8>();
    }

    // The caller gets the one reference of the new command. Handing the command to g_NewSequence
    // passes that reference on; a command used outside a sequence has to be released by the test.
    template <typename T> T * NewCommand(TSF32 a_fOffset = 0.0f)
    {
        auto * pCommand = static_cast<T *>(T::CreateObject());
        pCommand->SetTimeOffset(a_fOffset);
        return pCommand;
    }

    gSEffectCommandPlaySoundItem SoundItem(char const * a_pcSample, TSF32 a_fProbability)
    {
        gSEffectCommandPlaySoundItem Item;
        Item.m_strSample      = a_pcSample;
        Item.m_fProbability   = a_fProbability;
        // An item built here looks like one just read: its running weight has not been changed by
        // any pick.
        Item.m_fRunningWeight = a_fProbability;
        return Item;
    }

    // The index the rule picks from the weights for the draw r: the first
    // running total above r, else 0.
    TSI32 FirstAbove(std::vector<TSF32> const & a_arrWeights, TSF32 a_fDraw)
    {
        // The totals are added up as floats in item order, so rounding matches a running sum over
        // the same weights. The comparison is strict: with weights 0.5 and 0.25 a draw of 0.5
        // gives index 1, and a draw of 0.8 lies above both totals and gives 0.
        TSF32 fTotal = 0.0f;
        for (std::size_t i = 0; i < a_arrWeights.size(); ++i)
        {
            fTotal = fTotal + a_arrWeights[i];
            if (fTotal > a_fDraw)
                return static_cast<TSI32>(i);
        }
        return 0;
    }
} // namespace

// --- stored forms -----------------------------------------------------------------------

TEST(EffectCommandForms, ThePlaySoundBlockIsVersion3AndOlderBlocksCarryTheirItems)
{
    // The command's block holds its version and, in old versions 1 and 2, the item list. Versions
    // 0 and 1 also come from a time without a volume, so reading them sets it to 1.
    gCEffectCommandPlaySound * pSound = NewCommand<gCEffectCommandPlaySound>();
    bCMemoryStream             Written;
    ASSERT_TRUE(pSound->OnWrite(Written));
    // The version is a u16 with its low byte first. No item follows it, since the current form
    // stores items as a property.
    EXPECT_EQ(CommandBytes(Written), (std::vector<TSU8>{3, 0}));

    struct SCase
    {
        char const * pcName;
        TSU16        u16Version;
        bool         bList;
        TSF32        fVolume; // after the read, from 0.25
        TSI32        iItems;
    };
    SCase const arrCases[] = {
        {"version 0", 0, false, 1.0f, 1},
        {"version 1", 1, true, 1.0f, 2},
        {"version 2", 2, true, 0.25f, 2},
        {"version 3", 3, false, 0.25f, 1},
    };
    for (SCase const & Case : arrCases)
    {
        // One command serves all cases, so the item, and the volume below, are set again before
        // each read. A volume of 0.25 is unlike the default of 1, which shows whether the read
        // touched it.
        pSound->AccessItems().RemoveAll();
        pSound->AccessItems().Add(SoundItem("kept", 0.5f));
        pSound->AccessVolume() = 0.25f;
        bCMemoryStream Block;
        Block.Write(Case.u16Version);
        if (Case.bList)
        {
            // The old list is a count followed by pairs of name and probability. Reading it
            // replaces the item "kept": the count afterwards is 2 and not 3.
            Block.Write(static_cast<TSI32>(2));
            Block.Write(bCString("swish_a"));
            Block.Write(0.75f);
            Block.Write(bCString("swish_b"));
            Block.Write(0.5f);
        }
        Block.Seek(0, bEStreamSeekMode_Begin);
        EXPECT_TRUE(pSound->OnRead(Block)) << Case.pcName;
        EXPECT_FALSE(Block.IsFailed()) << Case.pcName;
        // Nothing may be left over, because the data after the block would otherwise be read from
        // the wrong place.
        EXPECT_EQ(Block.GetRemainingSize(), 0) << Case.pcName;
        EXPECT_EQ(pSound->GetVolume(), Case.fVolume) << Case.pcName;
        ASSERT_EQ(pSound->GetItems().GetCount(), Case.iItems) << Case.pcName;
        if (Case.bList)
        {
            EXPECT_STREQ(pSound->GetItems().GetAt(1).m_strSample.GetText(), "swish_b") << Case.pcName;
            // The old form stores no running weight, so the read has to set it; left unset, the
            // first draws would not follow the probabilities.
            EXPECT_EQ(pSound->GetItems().GetAt(0).m_fRunningWeight, 0.75f) << "weights start at the probability";
        }
    }
    pSound->ReleaseReference();
}

// A failed read does three things: it returns false, marks the stream as failed and reports the
// command's name. The list the command had before is left as it was, so a broken block cannot
// leave half a list behind.
TEST(EffectCommandForms, BadOldItemCountsAndUnknownVersionsFailTheReadWithAReport)
{
    struct SCase
    {
        char const * pcName;
        TSU16        u16Version;
        TSI32        iCount;
        TSI32        iWritten;
    };
    // The third case promises three items and delivers one, so the count itself looks harmless and
    // the shortage of bytes has to be noticed.
    SCase const arrCases[] = {
        {"a negative count", 2, -1, 0},
        {"more than the cap", 1, 70000, 0},
        {"more than the bytes left", 2, 3, 1},
        {"an unknown version", 9, 0, 0},
    };
    for (SCase const & Case : arrCases)
    {
        gCEffectCommandPlaySound * pSound = NewCommand<gCEffectCommandPlaySound>();
        pSound->AccessItems().Add(SoundItem("kept", 0.5f));
        bCMemoryStream Block;
        Block.Write(Case.u16Version);
        // Version 9 gets no count: the version alone must be enough to refuse the block.
        if (Case.u16Version < 3)
            Block.Write(Case.iCount);
        for (TSI32 i = 0; i < Case.iWritten; ++i)
        {
            Block.Write(bCString("swish"));
            Block.Write(1.0f);
        }
        Block.Seek(0, bEStreamSeekMode_Begin);
        // The capture is made anew for each case and before the read, so a report from an earlier
        // case cannot satisfy the check.
        FaultCapture Capture;
        EXPECT_FALSE(pSound->OnRead(Block)) << Case.pcName;
        EXPECT_TRUE(Block.IsFailed()) << Case.pcName;
        EXPECT_TRUE(Capture.Reported("PlaySound")) << Case.pcName << ": " << g_strReport;
        EXPECT_EQ(pSound->GetItems().GetCount(), 1) << Case.pcName << ": the items stay";
        pSound->ReleaseReference();
    }
}

// An array is stored as a u8 version, a u32 count and then the fields of each item. The expected
// bytes are written field by field into a second stream, so a changed order or width shows up as a
// difference.
TEST(EffectCommandForms, TheItemArraysStreamAsVersionCountAndTheirFields)
{
    bCMemoryStream Expected;
    bCMemoryStream Written;

    bTObjArray<gSEffectCommandPlaySoundItem> arrSounds;
    arrSounds.Add(SoundItem("clank", 0.25f));
    arrSounds.Write(Written);
    Expected.Write(static_cast<TSU8>(1));
    Expected.Write(static_cast<TSU32>(1));
    Expected.Write(bCString("clank"));
    // The probability is the last field: the running weight is working state and is not stored.
    Expected.Write(0.25f);
    EXPECT_EQ(CommandBytes(Written), CommandBytes(Expected));

    // An empty template reference: u16 2 and a false flag.
    bTObjArray<gSEffectCommandSpawnEntitySwitchItem> arrSwitch;
    arrSwitch.Add(gSEffectCommandSpawnEntitySwitchItem{eCTemplateEntityProxy(), 0.5f});
    bCMemoryStream SwitchWritten;
    bCMemoryStream SwitchExpected;
    arrSwitch.Write(SwitchWritten);
    SwitchExpected.Write(static_cast<TSU8>(1));
    SwitchExpected.Write(static_cast<TSU32>(1));
    SwitchExpected.Write(static_cast<TSU16>(2));
    SwitchExpected.Write(static_cast<TSBool>(TSFalse));
    SwitchExpected.Write(0.5f);
    EXPECT_EQ(CommandBytes(SwitchWritten), CommandBytes(SwitchExpected));

    bTObjArray<gSEffectCommandSpawnEntityListItem> arrList;
    // A negative index is a legal value and has to survive as a signed number.
    arrList.Add(gSEffectCommandSpawnEntityListItem{eCTemplateEntityProxy(), -3});
    bCMemoryStream ListWritten;
    bCMemoryStream ListExpected;
    arrList.Write(ListWritten);
    ListExpected.Write(static_cast<TSU8>(1));
    ListExpected.Write(static_cast<TSU32>(1));
    ListExpected.Write(static_cast<TSU16>(2));
    ListExpected.Write(static_cast<TSBool>(TSFalse));
    ListExpected.Write(static_cast<TSI32>(-3));
    EXPECT_EQ(CommandBytes(ListWritten), CommandBytes(ListExpected));

    // Read back: the running weight is the probability; a count beyond the
    // bytes left fails.
    bTObjArray<gSEffectCommandPlaySoundItem> arrBack;
    Written.Seek(0, bEStreamSeekMode_Begin);
    ASSERT_TRUE(arrBack.Read(Written));
    ASSERT_EQ(arrBack.GetCount(), 1);
    // Although the stream holds the probability alone, the item read back is ready for drawing.
    EXPECT_EQ(arrBack.GetAt(0).m_fRunningWeight, 0.25f);
    bCMemoryStream Short;
    Short.Write(static_cast<TSU8>(1));
    // The frame claims 100,000 items and has no byte after its header, so the read has to give up
    // and mark the stream.
    Short.Write(static_cast<TSU32>(100000));
    Short.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_FALSE(arrBack.Read(Short));
    EXPECT_TRUE(Short.IsFailed());
}

namespace
{
    // An item list frame of that count with 70,000 bytes after it.
    std::unique_ptr<bCMemoryStream> ItemListStream(TSU32 a_u32Count)
    {
        // The 70,000 bytes behind the header are at least as many as the largest count used, so a
        // check that merely compares the count with the bytes left would let it through.
        auto pStream = std::make_unique<bCMemoryStream>();
        pStream->Write(static_cast<TSU8>(1));
        pStream->Write(a_u32Count);
        for (TSU32 i = 0; i < 70000; ++i)
            pStream->Write(static_cast<TSU8>(0));
        pStream->Seek(0, bEStreamSeekMode_Begin);
        return pStream;
    }

    // Runs the same limit check for one item type; a_pcWhat is the text its report has to contain.
    template <typename T> void ExpectItemListCap(char const * a_pcWhat)
    {
        // 65,537 is the first count above the cap. 70,000 equals the number of bytes supplied.
        for (TSU32 const u32Count : {65537u, 70000u})
        {
            bTObjArray<T> arrItems;
            auto          pStream = ItemListStream(u32Count);
            FaultCapture  Capture;
            EXPECT_FALSE(arrItems.Read(*pStream)) << a_pcWhat << " " << u32Count;
            EXPECT_TRUE(pStream->IsFailed());
            EXPECT_TRUE(Capture.Reported(a_pcWhat)) << g_strReport;
            EXPECT_EQ(arrItems.GetCount(), 0);
        }
        TSI32 iCount = 0;
        auto  pAtCap = ItemListStream(65536u);
        // At the cap only the header is read. Every item type here has a field of four bytes, so
        // 65,536 items would need more than the 70,000 bytes in the stream and a full read could
        // not succeed.
        EXPECT_TRUE(bTContainerReadHeader<T>::Read(*pAtCap, iCount)) << a_pcWhat;
        EXPECT_EQ(iCount, 65536);
    }
} // namespace

// A stored item list above 65,536 items fails its read with a report that
// names the list before anything is allocated, even when the bytes left
// could hold it; at the cap the frame is read.
TEST(EffectCommandForms, ItemListsAboveTheCapFailWithAReport)
{
    // The three texts differ, so a report shows which list in a damaged file was too long.
    ExpectItemListCap<gSEffectCommandPlaySoundItem>("sample list");
    ExpectItemListCap<gSEffectCommandSpawnEntityListItem>("spawn list list");
    ExpectItemListCap<gSEffectCommandSpawnEntitySwitchItem>("spawn switch list");
}

// Version 1 carried three floats that are read past and dropped; versions 2 and 3 have nothing
// after the number. The values themselves are properties and do not appear in this block.
TEST(EffectCommandForms, TheEarthquakeBlockIsVersion3AndVersion1CarriesThreeOldFloats)
{
    gCEffectCommandEarthquake * pQuake = NewCommand<gCEffectCommandEarthquake>();
    EXPECT_STREQ(pQuake->GetCameraEffectName().GetText(), "seismiccomplex");
    EXPECT_EQ(pQuake->GetEffectWeight(), 1.0f);
    // A value of -1 marks these settings as not given. The command hands it on unchanged, as the
    // earthquake test in a running effect shows.
    for (TSF32 fValue : {pQuake->GetEffectDuration(), pQuake->GetWarmUp(), pQuake->GetCoolDown(),
                         pQuake->GetInnerRadius(), pQuake->GetOuterRadius()})
        EXPECT_EQ(fValue, -1.0f);
    bCMemoryStream Written;
    ASSERT_TRUE(pQuake->OnWrite(Written));
    EXPECT_EQ(CommandBytes(Written), (std::vector<TSU8>{3, 0}));

    struct SCase
    {
        char const * pcName;
        TSU16        u16Version;
        TSI32        iFloats;
        bool         bRead;
        TSI64        i64Left;
    };
    // Two floats are 8 of the 12 bytes that version 1 needs, so that read fails. For version 2 the
    // same three floats are foreign data: the read succeeds and leaves 3 x 4 = 12 bytes untouched.
    SCase const arrCases[] = {
        {"version 1 with its floats", 1, 3, true, 0},
        {"version 1 cut short", 1, 2, false, 0},
        {"version 2 has nothing after it", 2, 3, true, 12},
        {"version 3", 3, 0, true, 0},
    };
    for (SCase const & Case : arrCases)
    {
        bCMemoryStream Block;
        Block.Write(Case.u16Version);
        for (TSI32 i = 0; i < Case.iFloats; ++i)
            Block.Write(1.5f);
        Block.Seek(0, bEStreamSeekMode_Begin);
        EXPECT_EQ(static_cast<bool>(pQuake->OnRead(Block)), Case.bRead) << Case.pcName;
        EXPECT_EQ(static_cast<bool>(Block.IsFailed()), !Case.bRead) << Case.pcName;
        // After a failure the position in the stream carries no meaning and is not compared.
        if (Case.bRead)
        {
            EXPECT_EQ(Block.GetRemainingSize(), Case.i64Left) << Case.pcName;
        }
    }
    pQuake->ReleaseReference();

    // The voice-line and script commands write u16 1 of their own.
    for (gCEffectCommand * pCommand : {static_cast<gCEffectCommand *>(NewCommand<gCEffectCommandSaySVM>()),
                                       static_cast<gCEffectCommand *>(NewCommand<gCEffectCommandRunScript>())})
    {
        // Each command writes into a stream of its own, so the two bytes compared are its complete
        // block.
        bCMemoryStream Own;
        ASSERT_TRUE(pCommand->OnWrite(Own));
        EXPECT_EQ(CommandBytes(Own), (std::vector<TSU8>{1, 0}));
        pCommand->ReleaseReference();
    }
}

// The two bases are classes of the registry like every command: made by
// name, each is an object of its own class with its properties at their
// defaults, and an effect that runs it finishes it at once.
TEST(EffectCommandForms, TheBaseClassesMadeByNameHoldTheirDefaultsAndDoNothing)
{
    // Both classes are looked up by the name used in stored data, so a missing registration would
    // show up as a null factory or a null object.
    struct SCase
    {
        char const *                     m_pcName;
        bCPropertyObjectTypeBase const * m_pType;
    };
    for (SCase const & Case : {SCase{"gCEffectCommand", &gCEffectCommand::GetThisType()},
                               SCase{"gCEffectCommandEntity", &gCEffectCommandEntity::GetThisType()}})
    {
        SCOPED_TRACE(Case.m_pcName);
        EXPECT_NE(Case.m_pType->GetFactory(), nullptr);
        bCObjectBase * pObject = bCPropertyObjectTypeBase::QueryNewObject(Case.m_pcName);
        ASSERT_NE(pObject, nullptr);
        // The type is compared by address: an object that reported its base class instead would be
        // stored under the wrong name.
        EXPECT_EQ(pObject->GetObjectType(), Case.m_pType);
        auto * pCommand = dynamic_cast<gCEffectCommand *>(pObject);
        ASSERT_NE(pCommand, nullptr);
        EXPECT_EQ(pCommand->GetTimeOffset(), 0.0f);
        EXPECT_EQ(pCommand->GetCommandString(), bCString("Invalid"));
        // The cast yields null for the plain base command, so the extra field is checked for the
        // entity variant alone.
        if (auto * pEntity = dynamic_cast<gCEffectCommandEntity *>(pCommand))
            EXPECT_EQ(pEntity->GetDummy(), -1);
        gSEffectCommandInstance Record;
        // A false answer means the command has no more work. The state has to say the same, or the
        // effect would go on processing the record.
        EXPECT_FALSE(pCommand->Process(Record));
        EXPECT_EQ(Record.m_u32State, gSEffectCommandInstance::ms_u32StateFinished);
        bCObjectBase::DiscardObject(pObject);
    }
}

// Defaults matter because a stored object may leave properties out. A changed default would alter
// the behaviour of such data without any visible change to it.
TEST(EffectCommandForms, NewCommandsHaveTheirDefaults)
{
    gCEffectCommandModifyEntity * pModify = NewCommand<gCEffectCommandModifyEntity>();
    // Index -1 stands for no entity, so a command whose index was not set finds nothing to change.
    EXPECT_EQ(pModify->GetEntityIndex(), -1);
    EXPECT_EQ(pModify->GetPropertySet().GetValue(), eEPropertySetType_Particle);
    pModify->ReleaseReference();
    gCEffectCommandKillEntityRange * pRange = NewCommand<gCEffectCommandKillEntityRange>();
    EXPECT_EQ(pRange->GetRange().GetValue(), gEEffectKillRange_All);
    EXPECT_EQ(pRange->GetMinEntityIndex(), -1);
    pRange->ReleaseReference();
    gCEffectCommandRunScript * pScript = NewCommand<gCEffectCommandRunScript>();
    EXPECT_EQ(pScript->GetParam(), 0);
    EXPECT_EQ(pScript->GetParamType().GetValue(), gEEffectScriptParamType_UseParam);
    EXPECT_EQ(pScript->GetOtherType().GetValue(), gEEffectScriptOtherType_Entity);
    EXPECT_EQ(pScript->GetDuration(), 0.0f);
    pScript->ReleaseReference();
    // Every link property starts at TargetEntity, the one default in force.
    gCEffectCommandSpawnEntityList *   pList   = NewCommand<gCEffectCommandSpawnEntityList>();
    gCEffectCommandSpawnEntitySwitch * pSwitch = NewCommand<gCEffectCommandSpawnEntitySwitch>();
    gCEffectCommandPlaySound *         pSound  = NewCommand<gCEffectCommandPlaySound>();
    // The coordinate system is a property of three separate classes, so each class is asked for
    // itself.
    EXPECT_EQ(pList->GetCoordinateSystem().GetValue(), gEEffectLink_TargetEntity);
    EXPECT_EQ(pSwitch->GetCoordinateSystem().GetValue(), gEEffectLink_TargetEntity);
    EXPECT_EQ(pSound->GetCoordinateSystem().GetValue(), gEEffectLink_TargetEntity);
    EXPECT_EQ(pSwitch->GetEntityIndex(), -1);
    EXPECT_EQ(pSound->GetFallOff().GetValue(), eEAudioChannelFallOff_Logarithmic);
    EXPECT_FALSE(pSound->GetInDialog());
    // Made by name, a sound plays at full volume over its usual distances.
    EXPECT_EQ(pSound->GetVolume(), 1.0f);
    EXPECT_EQ(pSound->GetMinDistance(), 200.0f);
    EXPECT_EQ(pSound->GetMaxDistance(), 1000000.0f);
    pList->ReleaseReference();
    pSwitch->ReleaseReference();
    pSound->ReleaseReference();
}

// The document is produced by writing a real sequence and is then damaged by hand. That way the
// tree has the shape that the reader expects, apart from the intended faults.
TEST(EffectCommandForms, RawItemsAreValuesWithAttributesAndUnreadableOnesAreLeftOut)
{
    auto * pSwitch = NewCommand<gCEffectCommandSpawnEntitySwitch>();
    pSwitch->AccessItems().Add(gSEffectCommandSpawnEntitySwitchItem{eCTemplateEntityProxy(), 0.25f});
    auto * pSound = NewCommand<gCEffectCommandPlaySound>();
    pSound->AccessItems().Add(SoundItem("clank", 0.5f));
    // The sequence takes over the references of both commands; releasing it after the write frees
    // them, while the tree in Root stays.
    gCEffectCommandSequence2 * pSequence = g_NewSequence("Raw_Items", {pSwitch, pSound});
    bCXMLParserNode            Root;
    ASSERT_TRUE(pSequence->Serialize(&Root));
    pSequence->ReleaseReference();

    // The switch item: "Probability" as the fraction, an empty template as
    // "(no template)"; the sound item: "Sample" and "Probability".
    std::vector<bCXMLParserNode *> arrValues;
    bCXMLParserNode *              pCommands = Root.GetChild(bCString("Commands"));
    ASSERT_NE(pCommands, nullptr);
    for (bCXMLParserNode * pItem = pCommands->GetFirstChild(); pItem; pItem = pItem->GetNextSibling())
    {
        // The path down is Commands, command item, Value, Items, item, Value. The inner Value node
        // is the one that carries the attributes of a list item.
        bCXMLParserNode * pItems = pItem->GetChild(bCString("Value"))->GetChild(bCString("Items"));
        ASSERT_NE(pItems, nullptr);
        arrValues.push_back(pItems->GetFirstChild()->GetChild(bCString("Value")));
        ASSERT_NE(arrValues.back(), nullptr);
    }
    ASSERT_EQ(arrValues.size(), 2u);
    bCString strText;
    // The attribute holds the fraction as text, 0.25, and not a percentage.
    EXPECT_TRUE(arrValues[0]->GetAttribute(bCString("Probability"), strText));
    EXPECT_STREQ(strText.GetText(), "0.25");
    ASSERT_NE(arrValues[0]->GetChild(bCString("Template")), nullptr);
    EXPECT_TRUE(arrValues[0]->GetChild(bCString("Template"))->GetAttribute(bCString("Name"), strText));
    EXPECT_STREQ(strText.GetText(), "(no template)");
    EXPECT_TRUE(arrValues[1]->GetAttribute(bCString("Sample"), strText));
    EXPECT_STREQ(strText.GetText(), "clank");
    EXPECT_TRUE(arrValues[1]->GetAttribute(bCString("Probability"), strText));
    EXPECT_STREQ(strText.GetText(), "0.5");

    // Reading: an item without its second attribute or with a probability
    // that is no number is left out, another child is skipped, the rest is
    // read with its running weight at its probability.
    arrValues[0]->GetParent()->GetParent()->InsertChild()->SetTag(bCString("Other"));
    bCXMLParserNode * pBad = arrValues[0]->GetParent()->GetParent()->InsertChild();
    pBad->SetTag(bCString("Item"));
    bCXMLParserNode * pBadValue = pBad->InsertChild();
    pBadValue->SetTag(bCString("Value"));
    // This item has its template and a probability, but the text is no number. Reading it as 0
    // would add an item that nobody asked for.
    pBadValue->SetAttribute(bCString("Probability"), "many");
    pBadValue->InsertChild()->SetTag(bCString("Template"));
    bCXMLParserNode * pNoWeight = arrValues[1]->GetParent()->GetParent()->InsertChild();
    pNoWeight->SetTag(bCString("Item"));
    bCXMLParserNode * pNoWeightValue = pNoWeight->InsertChild();
    pNoWeightValue->SetTag(bCString("Value"));
    // Here the sample is given and the probability is missing, which covers the other way an item
    // can be incomplete.
    pNoWeightValue->SetAttribute(bCString("Sample"), "lonely");
    auto * pBack = static_cast<gCEffectCommandSequence2 *>(gCEffectCommandSequence2::CreateObject());
    ASSERT_TRUE(pBack->Deserialize(&Root));
    // Both commands come back: a bad list item costs that item and not the command around it.
    ASSERT_EQ(pBack->GetItemCount(), 2);
    auto const * pSwitchBack = dynamic_cast<gCEffectCommandSpawnEntitySwitch const *>(pBack->GetItem(0));
    auto const * pSoundBack  = dynamic_cast<gCEffectCommandPlaySound const *>(pBack->GetItem(1));
    ASSERT_NE(pSwitchBack, nullptr);
    ASSERT_NE(pSoundBack, nullptr);
    // Of the four list entries for the switch and the sound that were damaged or added, none is
    // taken over; the two good ones remain.
    ASSERT_EQ(pSwitchBack->GetItems().GetCount(), 1);
    EXPECT_EQ(pSwitchBack->GetItems().GetAt(0).m_fProbability, 0.25f);
    ASSERT_EQ(pSoundBack->GetItems().GetCount(), 1);
    EXPECT_EQ(pSoundBack->GetItems().GetAt(0).m_fRunningWeight, 0.5f);
    pBack->ReleaseReference();
}

// --- draws ------------------------------------------------------------------------------

TEST(EffectCommandDraws, TheSwitchScalesByCountAndLargestAndGivesTheRestToItemZero)
{
    // Each case carries the expected pick as a function of the draw. The lambdas capture nothing,
    // which lets them be stored as plain function pointers.
    struct SCase
    {
        char const *       pcName;
        std::vector<TSF32> arrProbabilities;
        // The expected item for a draw r.
        TSI32 (*pfnExpected)(TSF32);
    };
    // With 4 and 2 the division is by 2 x 4 = 8, which gives 0.5 and 0.25 again, so values above 1
    // behave like the first case. All-zero lists must not divide by zero and end at item 0.
    SCase const arrCases[] = {
        {"100% and 50%", {1.0f, 0.5f}, [](TSF32 r) { return (r >= 0.5f && r < 0.75f) ? 1 : 0; }},
        {"all zero", {0.0f, 0.0f, 0.0f}, [](TSF32) { return 0; }},
        {"one item of 0", {0.0f}, [](TSF32) { return 0; }},
        {"10% three times",
         {0.1f, 0.1f, 0.1f},
         [](TSF32 r) {
             // Three equal items get one third each, whatever their common value is, because the
             // largest of them scales the others.
             return FirstAbove({1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f}, r);
         }},
        {"above 100%", {4.0f, 2.0f}, [](TSF32 r) { return (r >= 0.5f && r < 0.75f) ? 1 : 0; }},
    };
    gCEffectCommandSpawnEntitySwitch * pSwitch = NewCommand<gCEffectCommandSpawnEntitySwitch>();
    for (SCase const & Case : arrCases)
    {
        pSwitch->AccessItems().RemoveAll();
        for (TSF32 fProbability : Case.arrProbabilities)
            pSwitch->AccessItems().Add(gSEffectCommandSpawnEntitySwitchItem{eCTemplateEntityProxy(), fProbability});
        TSI32 aiSeen[3] = {};
        for (TSU32 u32Seed = 1; u32Seed <= 400; ++u32Seed)
        {
            // The seed is set twice: the first time to learn the draw, the second time so that
            // SelectTemplate gets the same one. This relies on the command making its draw from 0
            // to 1 as the first use of the generator.
            bCMersenneTwister::SetSeed(u32Seed);
            TSF32 const fDraw = bCMersenneTwister::GetInstance().Rand(0.0f, 1.0f);
            bCMersenneTwister::SetSeed(u32Seed);
            TSI32 const iPicked = pSwitch->SelectTemplate();
            ASSERT_EQ(iPicked, Case.pfnExpected(fDraw)) << Case.pcName << " r " << fDraw;
            ++aiSeen[iPicked];
        }
        // Only the case with three equal positive weights gets here. It proves that the last item
        // can be reached and is not lost to the fallback.
        if (Case.arrProbabilities.size() == 3 && Case.arrProbabilities[0] > 0.0f)
        {
            EXPECT_GT(aiSeen[2], 0) << Case.pcName << ": the third item is drawn too";
        }
    }
    // 10/10/10 draws as 100/100/100 does.
    pSwitch->AccessItems().RemoveAll();
    for (int i = 0; i < 3; ++i)
        pSwitch->AccessItems().Add(gSEffectCommandSpawnEntitySwitchItem{eCTemplateEntityProxy(), 0.1f});
    gCEffectCommandSpawnEntitySwitch * pFull = NewCommand<gCEffectCommandSpawnEntitySwitch>();
    for (int i = 0; i < 3; ++i)
        pFull->AccessItems().Add(gSEffectCommandSpawnEntitySwitchItem{eCTemplateEntityProxy(), 1.0f});
    for (TSU32 u32Seed = 1; u32Seed <= 100; ++u32Seed)
    {
        bCMersenneTwister::SetSeed(u32Seed);
        TSI32 const iFull = pFull->SelectTemplate();
        bCMersenneTwister::SetSeed(u32Seed);
        // Both commands draw from the same seed, so a difference could come from the scaling
        // alone.
        EXPECT_EQ(pSwitch->SelectTemplate(), iFull) << u32Seed;
    }
    pSwitch->AccessItems().RemoveAll();
    // An empty list answers 0 as well, which is not a valid index there, so the count has to be
    // checked before the answer is used.
    EXPECT_EQ(pSwitch->SelectTemplate(), 0) << "no items";
    pFull->ReleaseReference();
    pSwitch->ReleaseReference();
}

TEST(EffectCommandDraws, APickedSampleHasItsWeightHalvedAndTheOthersRestored)
{
    gCEffectCommandPlaySound * pSound = NewCommand<gCEffectCommandPlaySound>();
    pSound->AccessItems().Add(SoundItem("a", 1.0f));
    pSound->AccessItems().Add(SoundItem("b", 1.0f));
    // Returns a copy of both running weights, so the values before a pick can be kept and compared
    // with those after it.
    auto Weights = [&]
    {
        return std::vector<TSF32>{pSound->GetItems().GetAt(0).m_fRunningWeight,
                                  pSound->GetItems().GetAt(1).m_fRunningWeight};
    };
    std::vector<TSI32> arrPicks;
    for (TSU32 u32Seed = 11; u32Seed < 40; ++u32Seed)
    {
        std::vector<TSF32> const arrBefore = Weights();
        bCMersenneTwister::SetSeed(u32Seed);
        // The range of the draw is the sum of the current running weights and shrinks after each
        // pick, for example from 2 to 1.5. A draw from a fixed range would choose another index.
        TSF32 const fDraw = bCMersenneTwister::GetInstance().Rand(0.0f, arrBefore[0] + arrBefore[1]);
        bCMersenneTwister::SetSeed(u32Seed);
        TSI32 const iPicked = pSound->SelectSample();
        ASSERT_EQ(iPicked, FirstAbove(arrBefore, fDraw)) << u32Seed;
        std::vector<TSF32> const arrAfter = Weights();
        EXPECT_EQ(arrAfter[iPicked], arrBefore[iPicked] * 0.5f) << "the pick is halved";
        // With two items 1 - iPicked is the index of the other one. Its probability is 1, and that
        // is the value it has to return to.
        EXPECT_EQ(arrAfter[1 - iPicked], 1.0f) << "the other gets its probability back";
        arrPicks.push_back(iPicked);
    }
    // Both items have to turn up among the 29 draws; otherwise halving and restoring would have
    // been tested on one of them alone.
    EXPECT_NE(std::count(arrPicks.begin(), arrPicks.end(), 0), 0);
    EXPECT_NE(std::count(arrPicks.begin(), arrPicks.end(), 1), 0);
    pSound->AccessItems().GetAt(0).m_fRunningWeight = 0.5f;
    pSound->AccessItems().GetAt(1).m_fRunningWeight = 1.0f;
    // Find a seed that picks item 0 again: its weight becomes 0.25.
    for (TSU32 u32Seed = 1; u32Seed < 100; ++u32Seed)
    {
        bCMersenneTwister::SetSeed(u32Seed);
        // The weights 0.5 and 1 add up to 1.5, and a draw below 0.5 falls into item 0. That makes
        // a repeated pick certain before SelectSample is called.
        if (bCMersenneTwister::GetInstance().Rand(0.0f, 1.5f) < 0.5f)
        {
            bCMersenneTwister::SetSeed(u32Seed);
            ASSERT_EQ(pSound->SelectSample(), 0);
            EXPECT_EQ(Weights(), (std::vector<TSF32>{0.25f, 1.0f}));
            break;
        }
    }

    // A single item never changes; all-zero weights pick item 0.
    struct SCase
    {
        char const *       pcName;
        std::vector<TSF32> arrProbabilities;
        std::vector<TSF32> arrAfter;
    };
    // A single sample has no alternative, so halving it would change nothing but the number; it
    // keeps 0.8 over 19 picks. With all weights at zero no total lies above the draw and item 0 is
    // taken.
    SCase const arrCases[] = {
        {"one item", {0.8f}, {0.8f}},
        {"all zero", {0.0f, 0.0f}, {0.0f, 0.0f}},
    };
    for (SCase const & Case : arrCases)
    {
        pSound->AccessItems().RemoveAll();
        for (TSF32 fProbability : Case.arrProbabilities)
            pSound->AccessItems().Add(SoundItem("x", fProbability));
        for (TSU32 u32Seed = 1; u32Seed < 20; ++u32Seed)
        {
            bCMersenneTwister::SetSeed(u32Seed);
            EXPECT_EQ(pSound->SelectSample(), 0) << Case.pcName;
        }
        for (std::size_t i = 0; i < Case.arrAfter.size(); ++i)
            EXPECT_EQ(pSound->GetItems().GetAt(static_cast<TSI32>(i)).m_fRunningWeight, Case.arrAfter[i])
                << Case.pcName;
    }
    pSound->AccessItems().RemoveAll();
    // As with the switch, the answer for an empty list is 0 and says nothing about an item being
    // there.
    EXPECT_EQ(pSound->SelectSample(), 0) << "no items";
    pSound->ReleaseReference();
}

// Lower-casing first lets one spelling of the placeholder match them all. The result is lower case
// throughout, the voice included, so "Hero" appears as "hero".
TEST(EffectCommandDraws, TheVoicePlaceholderIsReplacedAfterLowerCasing)
{
    struct SCase
    {
        char const * pcSample;
        char const * pcVoice;
        char const * pcName;
    };
    // The second case has the placeholder twice in different spellings, and both are replaced. A
    // name without one is still lower-cased.
    SCase const arrCases[] = {
        {"Greeting_(VOICE)_01", "Hero", "greeting_hero_01"},
        {"(voice)_(Voice)", "Ann", "ann_ann"},
        {"NoPlaceholder", "Hero", "noplaceholder"},
    };
    for (SCase const & Case : arrCases)
        EXPECT_STREQ(
            gCEffectCommandPlayVoice::MakeSampleName(bCString(Case.pcSample), bCString(Case.pcVoice)).GetText(),
            Case.pcName);
}

// --- in a running effect ----------------------------------------------------------------

namespace
{
    // The recording script admin, which may also run a hook of the test
    // inside a call (to change the world under the running effect).
    class CEffectScriptAdmin : public gCRecordingScriptAdmin
    {
    public:
        // The base class records the call before the hooks run, so the last entry names the script
        // that is running and a hook that counts calls already finds the present one.
        std::intptr_t CallScript(gSScript * a_pScript, eCEntity * a_pSelf, eCEntity * a_pOther,
                                 std::intptr_t a_iParam) override
        {
            TSI32 const iAnswer = gCRecordingScriptAdmin::CallScript(a_pScript, a_pSelf, a_pOther, a_iParam);
            // This hook may stop the effect or remove the component whose script is being called,
            // so the code that called the script has to cope with that when the call returns.
            if (m_pfnHook)
                m_pfnHook(m_arrCalls.back().strName);
            // When set, the parameter hook decides the answer and the recorded one is dropped.
            if (m_pfnParamHook)
                return m_pfnParamHook(m_arrCalls.back().strName, a_iParam);
            return iAnswer;
        }
        std::function<void(std::string const &)> m_pfnHook;
        // Sees the whole parameter (an address) and answers in its place.
        std::function<TSI32(std::string const &, std::intptr_t)> m_pfnParamHook;
    };

    // A started game with a world, a target at (100, 0, 200) and a template
    // whose entities carry the counting emitter.
    class EffectCommands : public ::testing::Test
    {
    protected:
        // The order matters: the game has to run before a world can be made, and the world before
        // an entity can be created in one of its layers.
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            m_pWorld = std::make_unique<CTestWorld>();
            ASSERT_TRUE(m_pWorld->IsActivated());
            m_pTarget = m_pWorld->Layer("Sector_A")->CreateDynamicEntity();
            ASSERT_NE(m_pTarget, nullptr);
            Place(m_pTarget, bCVector(100.0f, 0.0f, 200.0f));
            m_pTemplate = eCTemplateEntity::CreateNewEntity();
            m_pTemplate->SetName(bCString("Effect_Spark"));
            auto * pEmitter = static_cast<gCTestEffectEmitter *>(gCTestEffectEmitter::CreateObject());
            // The values every spawnee copies.
            pEmitter->m_iCount          = 7;
            pEmitter->AccessAutoReset() = TSFalse;
            pEmitter->AccessVolume()    = 1.0f;
            ASSERT_TRUE(m_pTemplate->AddPropertySet(pEmitter));
            // The template holds its own reference now; the one from CreateObject is given back.
            pEmitter->ReleaseReference();
            // The last variation is shared by all voice-line commands, so a value left by an
            // earlier test would change which line is drawn next.
            gCEffectCommandSaySVM::SetLastVariation(-1);
        }
        void TearDown() override
        {
            // The effects go first, because destroying one stops its commands, and those still use
            // the target, the spawned entities and the world.
            m_arrEffects.clear();
            m_pTemplate->ReleaseReference();
            m_pWorld.reset();
        }
        static void Place(eCGeometryEntity * a_pEntity, bCVector const & a_vecAt)
        {
            // The whole matrix is replaced, so any rotation or scale the entity had is lost
            // together with its old position.
            bCMatrix matPlace;
            matPlace.SetIdentity();
            matPlace.ModifyTranslation(a_vecAt);
            a_pEntity->SetToWorldMatrix(matPlace);
        }
        // A started effect of the commands (each keeps one reference of the
        // sequence's), owned by the fixture.
        gCEffect & Run(std::vector<gCEffectCommand *> const & a_arrCommands, TSBool a_bPermanent = TSTrue,
                       eCEntity * a_pTarget = nullptr)
        {
            gCEffectCommandSequence2 * pSequence = g_NewSequence("Effect_Test", a_arrCommands);
            // The effects are held by pointer, so a reference returned earlier survives when the
            // vector grows.
            m_arrEffects.push_back(std::make_unique<gCEffect>());
            gCEffect & Effect = *m_arrEffects.back();
            Effect.SetCommandSequence(pSequence);
            // The effect keeps the sequence from here on, so the reference from g_NewSequence is
            // given up.
            pSequence->ReleaseReference();
            bCMatrix matIdentity;
            matIdentity.SetIdentity();
            Effect.Start(a_pTarget ? a_pTarget : m_pTarget, nullptr, matIdentity, a_bPermanent);
            return Effect;
        }
        // Makes one list item per index. The index 99 is a code of this helper for an item with an
        // empty template; other values use the fixture's template.
        gCEffectCommandSpawnEntityList * SpawnList(std::vector<TSI32> const & a_arrIndices, TSF32 a_fOffset = 0.0f)
        {
            auto * pList = NewCommand<gCEffectCommandSpawnEntityList>(a_fOffset);
            for (TSI32 iIndex : a_arrIndices)
                pList->AccessItems().Add(gSEffectCommandSpawnEntityListItem{
                    eCTemplateEntityProxy(iIndex == 99 ? nullptr : m_pTemplate), iIndex});
            return pList;
        }
        static std::vector<TSI32> FiledIndices(gCEffect const & a_Effect)
        {
            std::vector<TSI32> arrIndices;
            // The map is asked for each index from -5 to 19, so the result comes in ascending
            // order. Anything filed outside that range would be missed, which is why the tests use
            // small indices.
            for (TSI32 i = -5; i < 20; ++i)
                if (a_Effect.GetSpawnedEntityMap().Find(i))
                    arrIndices.push_back(i);
            return arrIndices;
        }
        // Gives null in three cases: nothing is filed under the index, the filed entity is gone,
        // or its audio emitter is of another class.
        static gCTestEffectEmitter * EmitterOf(gCEffect const & a_Effect, TSI32 a_iIndex)
        {
            auto const * pEntry  = a_Effect.GetSpawnedEntityMap().Find(a_iIndex);
            eCEntity *   pEntity = pEntry ? pEntry->GetValue().GetEntity() : nullptr;
            return pEntity
                       ? dynamic_cast<gCTestEffectEmitter *>(pEntity->GetPropertySet(eEPropertySetType_AudioEmitter))
                       : nullptr;
        }

        CGameSandbox                           m_Game;
        CEffectScriptAdmin                     m_Scripts; // before the game makes its own
        std::unique_ptr<CTestWorld>            m_pWorld;
        eCDynamicEntity *                      m_pTarget   = nullptr;
        eCTemplateEntity *                     m_pTemplate = nullptr;
        std::vector<std::unique_ptr<gCEffect>> m_arrEffects;
    };
} // namespace

TEST_F(EffectCommands, AListSpawnsEveryItemUnderItsOwnIndexAndSkipsItemsWithoutTemplate)
{
    // The four items act differently: 5 spawns and is filed, -1 spawns without being filed, 99 has
    // no template, and the second 5 spawns and takes over the entry of the first.
    gCEffect & Effect = Run({SpawnList({5, -1, 99, 5})});
    ASSERT_EQ(Effect.GetSpawnedEntities().GetCount(), 3) << "three spawns, the item without template spawns none";
    EXPECT_EQ(FiledIndices(Effect), (std::vector<TSI32>{5}));
    EXPECT_EQ(Effect.GetSpawnedEntityMap().Find(5)->GetValue().GetEntity(),
              Effect.GetSpawnedEntities().GetAt(2).GetEntity())
        << "the map holds the third spawnee under 5";
    // Losing its entry in the map does not end the first spawnee; it stays in the effect's list
    // and in the world.
    EXPECT_FALSE(Effect.GetSpawnedEntities().GetAt(0).GetEntity()->IsKilled()) << "the first lives on";

    bTObjArray<bCString>              arrResources, arrNames;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    Effect.GetCommandSequence()->GetItem(0)->GetDependencies(arrResources, arrNames, arrTemplates);
    EXPECT_EQ(arrTemplates.GetCount(), 4) << "every item's template, the empty one too";
}

// A kill reaches entities through the index map and removes the entries it used. The effect's list
// of spawned entities is separate and keeps all four places.
TEST_F(EffectCommands, KillCommandsEndWhatTheEffectFiledAndRemoveTheEntries)
{
    struct SCase
    {
        char const *       pcName;
        TSI32              iRange; // -1: a single kill of index iMin
        TSI32              iMin;
        TSI32              iMax;
        std::vector<TSI32> arrLeft;
    };
    // The range includes both ends: 0 to 2 ends three entities and leaves 5. With a minimum of 3
    // and a maximum of 1 no index fits. The value 7 is outside the enumeration and is treated as
    // no kind of range.
    SCase const arrCases[] = {
        {"kill 2", -1, 2, 0, {0, 1, 5}},
        {"kill an index nothing holds", -1, 3, 0, {0, 1, 2, 5}},
        {"a new kill command's index -1", -1, -1, 0, {0, 1, 2, 5}},
        {"range 0 to 2", gEEffectKillRange_Range, 0, 2, {5}},
        {"a range whose minimum exceeds its maximum", gEEffectKillRange_Range, 3, 1, {0, 1, 2, 5}},
        {"all", gEEffectKillRange_All, 0, 0, {}},
        {"another range value", 7, 0, 10, {0, 1, 2, 5}},
    };
    for (SCase const & Case : arrCases)
    {
        gCEffectCommand * pKill = nullptr;
        if (Case.iRange < 0)
        {
            // The offset of 1 second puts the kill into a later step, so the spawned entities can
            // be noted before it happens.
            auto * pSingle = NewCommand<gCEffectCommandKillEntity>(1.0f);
            pSingle->SetEntityIndex(Case.iMin);
            pKill = pSingle;
        }
        else
        {
            auto * pRange = NewCommand<gCEffectCommandKillEntityRange>(1.0f);
            pRange->AccessRange().SetValue(static_cast<gEEffectKillRange>(Case.iRange));
            pRange->AccessMinEntityIndex() = Case.iMin;
            pRange->AccessMaxEntityIndex() = Case.iMax;
            pKill                          = pRange;
        }
        gCEffect &              Effect = Run({SpawnList({0, 1, 2, 5}), pKill});
        std::vector<eCEntity *> arrSpawnees;
        // The pointers are collected while all four are alive, because the map no longer leads to
        // the killed ones afterwards.
        for (TSI32 i = 0; i < Effect.GetSpawnedEntities().GetCount(); ++i)
            arrSpawnees.push_back(Effect.GetSpawnedEntities().GetAt(i).GetEntity());
        ASSERT_EQ(FiledIndices(Effect), (std::vector<TSI32>{0, 1, 2, 5})) << Case.pcName;
        Effect.Process(1.0f);
        EXPECT_EQ(FiledIndices(Effect), Case.arrLeft) << Case.pcName;
        TSI32 iKilled = 0;
        for (eCEntity * pSpawnee : arrSpawnees)
            iKilled += pSpawnee->IsKilled() ? 1 : 0;
        // Four entities minus the entries left gives the number killed, so an entry removed
        // without ending its entity is noticed, and so is the reverse.
        EXPECT_EQ(iKilled, 4 - static_cast<TSI32>(Case.arrLeft.size())) << Case.pcName;
        EXPECT_EQ(Effect.GetSpawnedEntities().GetCount(), 4) << Case.pcName << ": the list keeps its entries";
    }
    // A kill at the spawn's own offset runs after it and finds the new spawnee.
    auto * pKill = NewCommand<gCEffectCommandKillEntity>(0.0f);
    pKill->SetEntityIndex(3);
    // The kill is handed over first and has the same offset as the spawn, so neither the order in
    // the sequence nor chance explains the result.
    gCEffect & Same = Run({pKill, SpawnList({3})});
    EXPECT_TRUE(FiledIndices(Same).empty());
    EXPECT_TRUE(Same.GetSpawnedEntities().GetAt(0).GetEntity()->IsKilled());
}

// The command looks up the component of the spawnee, finds the property by name there or in a base
// class, and lets that property convert the text. When one of these steps fails, the spawnee keeps
// its values.
TEST_F(EffectCommands, AModificationConvertsTheTextThroughTheNamedProperty)
{
    struct SCase
    {
        char const *      pcName;
        eEPropertySetType enuSet;
        char const *      pcProperty;
        char const *      pcValue;
        TSI32             iCount;
        TSF32             fVolume;
        TSBool            bAutoReset;
    };
    // "abc" is refused and leaves 7, where a simple conversion would have stored 0. The last case
    // names a component that the template does not have, although "Count" exists on the emitter.
    SCase const arrCases[] = {
        {"an int of the class", eEPropertySetType_AudioEmitter, "Count", "12", 12, 1.0f, TSFalse},
        {"text that is no number", eEPropertySetType_AudioEmitter, "Count", "abc", 7, 1.0f, TSFalse},
        {"a float of the base class", eEPropertySetType_AudioEmitter, "Volume", "0.5", 7, 0.5f, TSFalse},
        {"a bool in capitals", eEPropertySetType_AudioEmitter, "AutoReset", "TRUE", 7, 1.0f, TSTrue},
        {"a missing property", eEPropertySetType_AudioEmitter, "NoSuchThing", "1", 7, 1.0f, TSFalse},
        {"a component the spawnee lacks", eEPropertySetType_Particle, "Count", "3", 7, 1.0f, TSFalse},
    };
    for (SCase const & Case : arrCases)
    {
        auto * pModify = NewCommand<gCEffectCommandModifyEntity>();
        pModify->SetEntityIndex(2);
        pModify->AccessPropertySet().SetValue(Case.enuSet);
        pModify->SetProperty(bCString(Case.pcProperty));
        pModify->SetValue(bCString(Case.pcValue));
        // The modification has the spawn's offset and is listed before it, yet it finds the
        // entity: spawns at the same offset come first.
        gCEffect &            Effect   = Run({pModify, SpawnList({2})});
        gCTestEffectEmitter * pEmitter = EmitterOf(Effect, 2);
        ASSERT_NE(pEmitter, nullptr) << Case.pcName;
        EXPECT_EQ(pEmitter->m_iCount, Case.iCount) << Case.pcName;
        EXPECT_EQ(static_cast<bool>(pEmitter->GetAutoReset()), static_cast<bool>(Case.bAutoReset)) << Case.pcName;
        // The volume is compared in the one case that names it; the other cases look at the count
        // and the switch.
        if (std::string(Case.pcProperty) == "Volume")
        {
            EXPECT_EQ(pEmitter->GetVolume(), Case.fVolume) << Case.pcName;
        }
    }
    // An index a kill ended first: nothing to change.
    auto * pKill = NewCommand<gCEffectCommandKillEntity>(0.5f);
    pKill->SetEntityIndex(2);
    auto * pLate = NewCommand<gCEffectCommandModifyEntity>(1.0f);
    pLate->SetEntityIndex(2);
    pLate->AccessPropertySet().SetValue(eEPropertySetType_AudioEmitter);
    pLate->SetProperty(bCString("Count"));
    pLate->SetValue(bCString("40"));
    gCEffect &            Effect   = Run({SpawnList({2}), pKill, pLate});
    // The emitter is fetched before the kill and through the list, since the map will have no
    // entry for it afterwards.
    gCTestEffectEmitter * pEmitter = static_cast<gCTestEffectEmitter *>(
        Effect.GetSpawnedEntities().GetAt(0).GetEntity()->GetPropertySet(eEPropertySetType_AudioEmitter));
    // One step of 1 second covers both the kill at 0.5 and the change at 1.0. They have to run in
    // the order of their offsets, or the count would become 40.
    Effect.Process(1.0f);
    EXPECT_EQ(pEmitter->m_iCount, 7);
}

TEST_F(EffectCommands, ATriggerReachesTheFiledDynamicEntityOnceWithoutOtherEntities)
{
    // Due at 0, while the entity appears at 0.5. A trigger is used up when its time comes, whether
    // or not it finds anything.
    auto * pEarly = NewCommand<gCEffectCommandTriggerEntity>(0.0f);
    pEarly->SetEntityIndex(4);
    auto * pTrigger = NewCommand<gCEffectCommandTriggerEntity>(1.0f);
    pTrigger->SetEntityIndex(4);
    // An index of -1 must not reach the entity filed under 4.
    auto * pNothing = NewCommand<gCEffectCommandTriggerEntity>(1.0f);
    pNothing->SetEntityIndex(-1);
    gCEffect & Effect = Run({pEarly, SpawnList({4}, 0.5f), pTrigger, pNothing});
    Effect.Process(0.5f);
    gCTestEffectEmitter * pEmitter = EmitterOf(Effect, 4);
    ASSERT_NE(pEmitter, nullptr);
    EXPECT_EQ(pEmitter->m_iTriggers, 0) << "the early trigger found nothing and is not retried";
    Effect.Process(0.5f);
    EXPECT_EQ(pEmitter->m_iTriggers, 1);
    // Null here is a real result, because the emitter starts with the marker address 1.
    EXPECT_EQ(pEmitter->m_pLastOther, nullptr);
    // The effect is permanent and goes on for another second; the trigger must not fire again in
    // it.
    Effect.Process(1.0f);
    EXPECT_EQ(pEmitter->m_iTriggers, 1);
}

TEST_F(EffectCommands, TheSwitchSpawnsTheDrawnItemUnderItsIndex)
{
    eCTemplateEntity * pOther = eCTemplateEntity::CreateNewEntity();
    pOther->SetName(bCString("Effect_Other"));
    auto * pSwitch = NewCommand<gCEffectCommandSpawnEntitySwitch>();
    pSwitch->SetEntityIndex(1);
    pSwitch->AccessItems().Add(gSEffectCommandSpawnEntitySwitchItem{eCTemplateEntityProxy(m_pTemplate), 1.0f});
    pSwitch->AccessItems().Add(gSEffectCommandSpawnEntitySwitchItem{eCTemplateEntityProxy(pOther), 0.5f});
    // The seeds give different draws, so both templates can turn up. The name of the spawned
    // entity tells which template it was made from.
    for (TSU32 u32Seed = 1; u32Seed <= 8; ++u32Seed)
    {
        bCMersenneTwister::SetSeed(u32Seed);
        TSF32 const fDraw = bCMersenneTwister::GetInstance().Rand(0.0f, 1.0f);
        bCMersenneTwister::SetSeed(u32Seed);
        // The same command goes into eight sequences, and each takes over one reference. The extra
        // one keeps the command alive for the test, which gives up its own at the end.
        pSwitch->AddReference();
        gCEffect & Effect = Run({pSwitch});
        ASSERT_NE(Effect.GetSpawnedEntityMap().Find(1), nullptr);
        // The weights 1 and 0.5 become 0.5 and 0.25, so the second template owns the draws from
        // 0.5 to below 0.75 and the first has the rest.
        char const * pcExpected = (fDraw >= 0.5f && fDraw < 0.75f) ? "Effect_Other" : "Effect_Spark";
        EXPECT_STREQ(Effect.GetSpawnedEntityMap().Find(1)->GetValue().GetEntity()->GetName().GetText(), pcExpected)
            << fDraw;
    }
    bTObjArray<bCString>              arrResources, arrNames;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    pSwitch->GetDependencies(arrResources, arrNames, arrTemplates);
    // Dependencies are collected without a draw, so both templates can be loaded before anyone
    // knows which will be needed.
    EXPECT_EQ(arrTemplates.GetCount(), 2) << "every candidate";
    pSwitch->ReleaseReference();
    pOther->ReleaseReference();
}

// The command passes its values to the camera admin and does not interpret the -1 defaults itself.
// A duration of zero is a request to end the effect of that name.
TEST_F(EffectCommands, TheEarthquakeAsksTheCameraAdminWithTheRadiiSwappedOrStops)
{
    // Records the requests for camera effects, so it has to exist before the first effect is
    // started.
    CTestCameraAdmin Camera;
    struct SCase
    {
        char const * pcName;
        TSF32        fDuration;
        TSF32        fInner;
        TSF32        fOuter;
        bool         bStarts;
    };
    // The swap of the radii can be seen in the second case alone, where they differ. Negative zero
    // equals zero and stops the effect; a value that is no number is not equal to zero and
    // therefore starts one.
    SCase const arrCases[] = {
        {"the defaults", -1.0f, -1.0f, -1.0f, true},
        {"radii 500 and 2000", 4.0f, 500.0f, 2000.0f, true},
        {"duration 0", 0.0f, -1.0f, -1.0f, false},
        {"duration -0", -0.0f, -1.0f, -1.0f, false},
        {"a duration that is no number", std::numeric_limits<TSF32>::quiet_NaN(), -1.0f, -1.0f, true},
    };
    for (SCase const & Case : arrCases)
    {
        // Both records are emptied, so a start or stop seen below belongs to the present case.
        Camera.m_arrCameraEffects.clear();
        Camera.m_arrCameraEffectStops.clear();
        auto * pQuake                  = NewCommand<gCEffectCommandEarthquake>();
        pQuake->AccessEffectDuration() = Case.fDuration;
        pQuake->AccessInnerRadius()    = Case.fInner;
        pQuake->AccessOuterRadius()    = Case.fOuter;
        Run({pQuake}, TSFalse);
        if (!Case.bStarts)
        {
            EXPECT_TRUE(Camera.m_arrCameraEffects.empty()) << Case.pcName;
            EXPECT_EQ(Camera.m_arrCameraEffectStops, (std::vector<std::string>{"seismiccomplex"})) << Case.pcName;
            continue;
        }
        ASSERT_EQ(Camera.m_arrCameraEffects.size(), 1u) << Case.pcName;
        CTestCameraAdmin::SCameraEffect const & Seen = Camera.m_arrCameraEffects[0];
        EXPECT_EQ(Seen.strName, "seismiccomplex");
        // The placement is that of the effect's target, not the identity matrix given to Start.
        EXPECT_EQ(Seen.matPlacement.GetTranslation(), bCVector(100.0f, 0.0f, 200.0f)) << Case.pcName;
        EXPECT_EQ(Seen.fWeight, 1.0f);
        EXPECT_EQ(Seen.fWarmUp, -1.0f);
        EXPECT_EQ(Seen.fCoolDown, -1.0f);
        // Configured with an inner radius of 500 and an outer one of 2000, the admin receives 500
        // as the outer and 2000 as the inner value. Code that reads these numbers on the camera
        // side has to expect that order.
        EXPECT_EQ(Seen.fOuter, Case.fInner) << Case.pcName << ": the inner radius is passed first";
        EXPECT_EQ(Seen.fInner, Case.fOuter) << Case.pcName;
        EXPECT_TRUE(Camera.m_arrCameraEffectStops.empty()) << Case.pcName;
    }
}

// The script command starts at its offset, calls the step script in each frame and the stop script
// once its duration is over. The parameter can be a fixed number or the seconds since the command
// began, cut to whole ones.
TEST_F(EffectCommands, TheScriptsGetTheTargetTheOtherAndTheWholeSecondsRun)
{
    CEffectScriptAdmin & Scripts = m_Scripts;
    eCDynamicEntity *    pOther  = m_pWorld->Layer("Sector_A")->CreateDynamicEntity();
    ASSERT_NE(pOther, nullptr);
    pOther->SetName(bCString("Effect_Friend"));
    auto * pScript                 = NewCommand<gCEffectCommandRunScript>(1.0f);
    pScript->AccessStartScript()   = bCString("FX_Start");
    pScript->AccessProcessScript() = bCString("FX_Step");
    pScript->AccessStopScript()    = bCString("FX_Stop");
    pScript->AccessOther()         = "Effect_Friend";
    pScript->AccessParamType().SetValue(gEEffectScriptParamType_UseEffectCommandTime);
    pScript->AccessDuration() = 3.5f;
    gCEffect & Effect         = Run({pScript}, TSFalse);
    EXPECT_TRUE(Scripts.m_arrCalls.empty()) << "not before its offset";
    // The command begins at second 1 with parameter 0 for start and step. The steps at seconds 2
    // to 4 pass 1 to 3. At second 5 it has run 4 seconds, more than 3.5, so the step and the stop
    // both get 4. The sixth frame calls nothing.
    for (int i = 0; i < 6; ++i)
        Effect.Process(1.0f);
    // Besides collecting the parameters, this checks that each call got the target as self and the
    // named entity as other.
    auto Params = [&](char const * a_pcName)
    {
        std::vector<TSI32> arrParams;
        for (auto const & Call : Scripts.Calls(a_pcName))
        {
            EXPECT_EQ(Call.pSelf, m_pTarget);
            EXPECT_EQ(Call.pOther, pOther);
            arrParams.push_back(Call.iParam);
        }
        return arrParams;
    };
    EXPECT_EQ(Params("FX_Start"), (std::vector<TSI32>{0}));
    EXPECT_EQ(Params("FX_Step"), (std::vector<TSI32>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Params("FX_Stop"), (std::vector<TSI32>{4}));

    // Param as it stands; a template name that no loaded template has gives
    // no other entity; an unbound script is no call.
    Scripts.m_arrCalls.clear();
    auto * pPlain               = NewCommand<gCEffectCommandRunScript>();
    pPlain->AccessStartScript() = bCString("FX_Start");
    pPlain->AccessParam()       = 42;
    // The fixture's template has this name but is not among the loaded ones, so the search finds
    // nothing. The script is still called, with null as the other entity.
    pPlain->AccessOther()       = "Effect_Spark";
    pPlain->AccessOtherType().SetValue(gEEffectScriptOtherType_TemplateEntity);
    Run({pPlain}, TSFalse);
    ASSERT_EQ(Scripts.Calls("FX_Start").size(), 1u);
    EXPECT_EQ(Scripts.Calls("FX_Start")[0].iParam, 42);
    EXPECT_EQ(Scripts.Calls("FX_Start")[0].pOther, nullptr);
    // The total over all scripts is counted, so a call with an empty name would be noticed too.
    EXPECT_EQ(Scripts.m_arrCalls.size(), 1u) << "the unbound step and stop scripts call nothing";
}

// With a duration the admin ends the overlay by itself and the command is finished at once.
// Without one the command owns the overlay, keeps running and takes it away when it stops.
TEST_F(EffectCommands, AnImageEffectIsTimedByTheAdminOrOwnedWhileTheCommandRuns)
{
    eCImageFilterAdmin & Admin = *eCImageFilterAdmin::GetInstance();
    // The admin is shared by the whole process, so overlays registered elsewhere are cleared
    // before and after this test.
    Admin.RemoveAllImageEffects();
    Admin.AddImageEffect(bCString("Blur"));
    Admin.AddImageEffect(bCString("Glow"));
    struct SCase
    {
        char const * pcName;
        char const * pcEffect;
        TSF32        fDuration;
        TSBool       bPermanent;
        char const * pcActiveBefore;
        char const * pcActiveAfterStart;
        bool         bRunning;
    };
    // A duration of 0 in a one-shot effect would have no end, so nothing is started there. If an
    // overlay of the same name is already active, the command takes it over instead and runs.
    // Names are compared with their case: "blur" finds nothing and leaves "Blur" active.
    SCase const arrCases[] = {
        {"timed by the admin", "Blur", 5.0f, TSFalse, nullptr, "Blur", false},
        {"owned in a permanent effect", "Blur", 0.0f, TSTrue, nullptr, "Blur", true},
        {"replacing another", "Blur", 0.0f, TSTrue, "Glow", "Blur", true},
        {"not started in a one-shot effect", "Blur", 0.0f, TSFalse, nullptr, nullptr, false},
        {"an active one of that name is kept", "Blur", 0.0f, TSFalse, "Blur", "Blur", true},
        {"the name differs in case", "blur", 0.0f, TSTrue, "Blur", "Blur", false},
        {"an unknown name", "Nothing", 0.0f, TSTrue, nullptr, nullptr, false},
    };
    for (SCase const & Case : arrCases)
    {
        // Ends what the case before left active, such as the overlay that the admin is timing.
        Admin.StopOverlayEffect(TSFalse);
        if (Case.pcActiveBefore)
        {
            ASSERT_TRUE(Admin.StartOverlayEffect(bCString(Case.pcActiveBefore), 0.0f, 0.0f, 0.0f));
        }
        auto * pImage                = NewCommand<gCEffectCommandStartImageEffect>();
        pImage->AccessImageEffect()  = Case.pcEffect;
        pImage->AccessDuration()     = Case.fDuration;
        pImage->AccessBlendInTime()  = 1.0f;
        pImage->AccessBlendOutTime() = 0.0f;
        gCEffect &   Effect          = Run({pImage}, Case.bPermanent);
        auto const * pActive         = Admin.GetActiveOverlayEffect();
        // Two null pointers count as equal in this comparison, which covers the cases without an
        // active overlay.
        EXPECT_STREQ(pActive ? pActive->GetFileTitleA().GetText() : nullptr, Case.pcActiveAfterStart) << Case.pcName;
        EXPECT_EQ(Effect.GetCommandInstances().GetAt(0).m_u32State == gSEffectCommandInstance::ms_u32StateRunning,
                  Case.bRunning)
            << Case.pcName;
        m_arrEffects.clear(); // destruction stops the commands
        pActive                 = Admin.GetActiveOverlayEffect();
        bool const bStillActive = pActive != nullptr;
        // An overlay that was active and not owned outlives the effect; one owned by a running
        // command is gone with it.
        EXPECT_EQ(bStillActive, Case.pcActiveAfterStart && !Case.bRunning) << Case.pcName;
    }
    // Another overlay that replaces an owned one ends the command, which
    // leaves the other alone.
    Admin.StopOverlayEffect(TSFalse);
    auto * pOwn               = NewCommand<gCEffectCommandStartImageEffect>();
    pOwn->AccessImageEffect() = "Blur";
    gCEffect & Effect         = Run({pOwn}, TSTrue);
    // The new overlay pushes out the one the command owns without telling the command, which
    // notices it in its next step.
    ASSERT_TRUE(Admin.StartOverlayEffect(bCString("Glow"), 0.0f, 0.0f, 0.0f));
    Effect.Process(0.1f);
    EXPECT_EQ(Effect.GetCommandInstances().GetAt(0).m_u32State, gSEffectCommandInstance::ms_u32StateFinished);
    ASSERT_NE(Admin.GetActiveOverlayEffect(), nullptr);
    // Stopping whatever is active would end the wrong overlay here, so the command has to see that
    // the active one is no longer its own.
    EXPECT_STREQ(Admin.GetActiveOverlayEffect()->GetFileTitleA().GetText(), "Glow");
    Admin.RemoveAllImageEffects();
}

namespace
{
    // The effect fixture with the audio stand-in on its test clock, every
    // data request loading at once, and compiled sounds written on demand.
    class EffectSounds : public EffectCommands
    {
    protected:
        void SetUp() override
        {
            EffectCommands::SetUp();
            // A fatal failure in the base SetUp returns from that function alone, so it is asked
            // for here before the rest relies on a started game.
            if (HasFatalFailure())
                return;
            eCAudioModule *     pAudio     = eCAudioModule::GetInstance();
            eCResourceModule2 * pResources = eCResourceModule2::GetInstance();
            ASSERT_NE(pAudio, nullptr);
            ASSERT_NE(pResources, nullptr);
            ASSERT_NE(pAudio->GetSystem(), nullptr);
            FMOD_System_SetClock(pAudio->GetSystem()->GetHandle(), nullptr, nullptr);
            // Without this a sound could still be loading when the command wants to play it, and
            // the tests that look for a channel right after the start would depend on timing.
            pResources->SetImmediateMode(true);
        }
        void TearDown() override
        {
            // Running sounds are stopped while the audio and resource modules still work as they
            // did in the test. The base TearDown clears the same list again, which is then empty.
            m_arrEffects.clear();
            // The module may be missing when SetUp failed early, so the pointer is checked.
            if (eCResourceModule2 * pResources = eCResourceModule2::GetInstance())
                pResources->SetImmediateMode(false);
            EffectCommands::TearDown();
        }
        // Compiled sounds of 300 ms under data/compiled, then made known.
        void WriteSounds(std::vector<std::string> const & a_arrNames)
        {
            for (std::string const & strName : a_arrNames)
            {
                eCSoundResource2 Resource;
                eCResource2TestAccess::SetName(Resource, strName.c_str());
                eCResourceOutputStream2 Data;
                // 48 samples per millisecond times 300 gives 14,400 samples of constant level. The
                // length matters to the test that moves the clock by 400 ms to let a sound run
                // out.
                auto const              Bytes = fmodtest::FloatWav(fmodtest::Constant(48u * 300u, 0.5f));
                Data.Write(Bytes.data(), static_cast<TSU32>(Bytes.size()));
                ASSERT_TRUE(eCResource2TestAccess::Save(
                    Resource, bCString("#K4:/data/compiled/") + strName.c_str() + "._xsnd", "", SRKFileTime{}, Data));
            }
            // The files were written after the directory had been mounted, so it is mounted again
            // to make their names known.
            ASSERT_TRUE(CFXVirtualFileSystem::GetInstance().RemountDirectory(
                bCString("#K4:/data/compiled"), m_Game.Files().PathText("data/compiled"), RK_MOUNT_NO_WATCH));
        }
        // Translates the library's group back into the engine's number by comparing handles.
        // eEAudioChannelGroup_Count is the answer when none of the module's groups matches.
        static eEAudioChannelGroup GroupOf(eCAudioChannel & a_Channel)
        {
            FMOD::ChannelGroup * pGroup = nullptr;
            if (a_Channel.GetHandle())
                a_Channel.GetHandle()->getChannelGroup(&pGroup);
            eCAudioModule * pAudio = eCAudioModule::GetInstance();
            for (TSI32 i = 0; pAudio && i < eEAudioChannelGroup_Count; ++i)
            {
                eCAudioChannelGroup * pOwn = pAudio->GetChannelGroup(static_cast<eEAudioChannelGroup>(i));
                if (pOwn && pOwn->GetHandle() == pGroup)
                    return static_cast<eEAudioChannelGroup>(i);
            }
            return eEAudioChannelGroup_Count;
        }
        // A sound or voice command keeps its channel in the data pointer of its instance record,
        // so the cast is right for these two commands and not for others. Null means that nothing
        // is playing for the command.
        static eCAudioChannel * ChannelOf(gCEffect const & a_Effect, TSI32 a_iCommand = 0)
        {
            return static_cast<eCAudioChannel *>(a_Effect.GetCommandInstances().GetAt(a_iCommand).m_pData);
        }
        // A speaker of the voice with an NPC and a routine component.
        gCScriptRoutine_PS * MakeSpeaker(char const * a_pcVoice, eCDynamicEntity *& a_pEntity)
        {
            a_pEntity = m_pWorld->Layer("Sector_A")->CreateDynamicEntity();
            // The function returns a value, so it cannot use the fatal assertions; it records the
            // failure and leaves by hand with null.
            EXPECT_NE(a_pEntity, nullptr);
            if (!a_pEntity)
                return nullptr;
            auto * pNPC         = static_cast<gCNPC_PS *>(gCNPC_PS::CreateObject());
            pNPC->AccessVoice() = a_pcVoice;
            EXPECT_TRUE(a_pEntity->AddPropertySet(pNPC));
            pNPC->ReleaseReference();
            auto * pRoutine = static_cast<gCScriptRoutine_PS *>(gCScriptRoutine_PS::CreateObject());
            EXPECT_TRUE(a_pEntity->AddPropertySet(pRoutine));
            pRoutine->ReleaseReference();
            // The routine's processing unit has to know its entity, because a voice line finds the
            // speaker through it.
            pRoutine->GetSPU().SetSelfEntity(a_pEntity);
            return pRoutine;
        }
    };
} // namespace

// The group follows from the dialogue switch: effects normally, the voice group without occlusion
// in a dialogue. A command that cannot play is finished at once and has no channel.
TEST_F(EffectSounds, ASoundPlaysInItsGroupAtItsPlaceAndLoopsOnlyInPermanentEffects)
{
    WriteSounds({"effect_clank"});
    struct SCase
    {
        char const *        pcName;
        char const *        pcSample;
        TSBool              bLoop;
        TSBool              bPermanent;
        TSBool              bInDialog;
        eEAudioChannelGroup enuGroup; // Count: nothing plays
    };
    // A loop in a one-shot effect would keep that effect alive without end, so it is not started.
    // The unknown sample sits in a permanent effect, which shows that the missing file is the
    // reason there.
    SCase const arrCases[] = {
        {"a one-shot sound", "effect_clank", TSFalse, TSFalse, TSFalse, eEAudioChannelGroup_Effect_FX},
        {"in dialogue", "effect_clank", TSFalse, TSFalse, TSTrue, eEAudioChannelGroup_Voice_NoOcclusion},
        {"a loop in a one-shot effect", "effect_clank", TSTrue, TSFalse, TSFalse, eEAudioChannelGroup_Count},
        {"a loop in a permanent effect", "effect_clank", TSTrue, TSTrue, TSFalse, eEAudioChannelGroup_Effect_FX},
        {"an unknown sample", "effect_nothing", TSFalse, TSTrue, TSFalse, eEAudioChannelGroup_Count},
    };
    for (SCase const & Case : arrCases)
    {
        auto * pSound = NewCommand<gCEffectCommandPlaySound>();
        pSound->AccessItems().Add(SoundItem(Case.pcSample, 1.0f));
        pSound->AccessLoopSound() = Case.bLoop;
        pSound->AccessInDialog()  = Case.bInDialog;
        pSound->AccessOffset()    = bCVector(0.0f, 10.0f, 0.0f);
        gCEffect &       Effect   = Run({pSound}, Case.bPermanent);
        eCAudioChannel * pChannel = ChannelOf(Effect);
        if (Case.enuGroup == eEAudioChannelGroup_Count)
        {
            EXPECT_EQ(pChannel, nullptr) << Case.pcName;
            EXPECT_EQ(Effect.GetCommandInstances().GetAt(0).m_u32State, gSEffectCommandInstance::ms_u32StateFinished)
                << Case.pcName;
            continue;
        }
        ASSERT_NE(pChannel, nullptr) << Case.pcName;
        EXPECT_EQ(GroupOf(*pChannel), Case.enuGroup) << Case.pcName;
        bCVector vecAt;
        pChannel->GetLocation(vecAt);
        // The target stands at (100, 0, 200) and the offset adds 10 to the height.
        EXPECT_EQ(vecAt, bCVector(100.0f, 10.0f, 200.0f)) << Case.pcName;
        // The extra reference keeps the channel object alive after the effect has dropped its own,
        // so its state can still be asked.
        pChannel->AddReference();
        m_arrEffects.clear(); // the stop stops the channel at once
        EXPECT_FALSE(pChannel->IsPlaying()) << Case.pcName;
        pChannel->ReleaseReference();
    }
}

TEST_F(EffectSounds, AnIndependentSoundStaysWhereItStartedAndALinkedOneFollows)
{
    WriteSounds({"effect_hum"});
    // The target has no skeleton, so the link to a bone has nothing finer to follow and moves with
    // the entity.
    for (gEEffectLink enuLink : {gEEffectLink_Independent, gEEffectLink_TargetEntity, gEEffectLink_TargetBone})
    {
        auto * pSound = NewCommand<gCEffectCommandPlaySound>();
        pSound->AccessItems().Add(SoundItem("effect_hum", 1.0f));
        pSound->AccessCoordinateSystem().SetValue(enuLink);
        // Brings the target back to its starting place, since the round before moved it to x 300.
        Place(m_pTarget, bCVector(100.0f, 0.0f, 200.0f));
        gCEffect &       Effect   = Run({pSound}, TSTrue);
        eCAudioChannel * pChannel = ChannelOf(Effect);
        ASSERT_NE(pChannel, nullptr) << enuLink;
        Place(m_pTarget, bCVector(300.0f, 0.0f, 200.0f));
        // The position is updated in the effect's step and not by the move itself, so a very short
        // step is enough to see it.
        Effect.Process(0.01f);
        bCVector vecAt;
        pChannel->GetLocation(vecAt);
        EXPECT_EQ(vecAt,
                  enuLink == gEEffectLink_Independent ? bCVector(100.0f, 0.0f, 200.0f) : bCVector(300.0f, 0.0f, 200.0f))
            << enuLink;
        m_arrEffects.clear();
    }
}

TEST_F(EffectSounds, AVoiceCompletesItsSampleWithTheTargetsVoice)
{
    // The file carries the completed name, so the command plays it only after the placeholder has
    // become the speaker's voice.
    WriteSounds({"greeting_hero_01"});
    eCDynamicEntity * pSpeaker = nullptr;
    ASSERT_NE(MakeSpeaker("Hero", pSpeaker), nullptr);
    Place(pSpeaker, bCVector(10.0f, 0.0f, 20.0f));
    struct SCase
    {
        char const *        pcName;
        eCEntity *          pTarget;
        TSBool              bInDialog;
        eEAudioChannelGroup enuGroup;
    };
    // The target decides the voice. One without an NPC component has none, so no name can be
    // completed and no channel is made. The dialogue switch changes the group as it does for
    // sounds.
    SCase const arrCases[] = {
        {"the speaker", pSpeaker, TSFalse, eEAudioChannelGroup_SVM},
        {"in dialogue", pSpeaker, TSTrue, eEAudioChannelGroup_Voice_NoOcclusion},
        {"a target without a voice", m_pTarget, TSFalse, eEAudioChannelGroup_Count},
    };
    for (SCase const & Case : arrCases)
    {
        auto * pVoice             = NewCommand<gCEffectCommandPlayVoice>();
        pVoice->AccessSample()    = "Greeting_(VOICE)_01";
        pVoice->AccessInDialog()  = Case.bInDialog;
        gCEffect &       Effect   = Run({pVoice}, TSFalse, Case.pTarget);
        eCAudioChannel * pChannel = ChannelOf(Effect);
        if (Case.enuGroup == eEAudioChannelGroup_Count)
        {
            EXPECT_EQ(pChannel, nullptr) << Case.pcName;
            continue;
        }
        ASSERT_NE(pChannel, nullptr) << Case.pcName;
        EXPECT_EQ(GroupOf(*pChannel), Case.enuGroup) << Case.pcName;
        bCVector vecAt;
        pChannel->GetLocation(vecAt);
        // The channel sits at the speaker's place, which differs from that of the fixture's usual
        // target.
        EXPECT_EQ(vecAt, bCVector(10.0f, 0.0f, 20.0f)) << Case.pcName;
        m_arrEffects.clear();
    }
}

// A line with several variations gets a two-digit number appended. A draw equal to the last
// variation moves on to the next one and wraps at the end. The speaker's own voice is tried first
// and "NPC" after it.
TEST_F(EffectSounds, AVoiceLineDrawsAVariationWithoutRepeatAndFallsBackToTheGenericVoice)
{
    eCDynamicEntity *    pSpeaker = nullptr;
    gCScriptRoutine_PS * pRoutine = MakeSpeaker("Hero", pSpeaker);
    ASSERT_NE(pRoutine, nullptr);
    gCSvmAdmin & Admin = gCSvmAdmin::GetInstance();
    auto         Title = [&](char const * a_pcVoice, char const * a_pcLine)
    {
        bCString strTitle;
        Admin.FormatSampleTitle(bCString(a_pcVoice), bCString(a_pcLine), strTitle);
        return std::string(strTitle.GetText());
    };
    // The files are spread on purpose: the hero has Greet00 and the generic voice Greet01, so one
    // of them is missing for each and the fallback has to work.
    WriteSounds({Title("hero", "Greet00"), Title("NPC", "Greet01"), Title("hero", "Plain")});
    auto Say = [&](char const * a_pcLine, TSI32 a_iCount, TSBool a_bInDialog = TSFalse)
    {
        // Ends the line before, so the answer returned below describes the line said now.
        pRoutine->StopOutput();
        auto * pSay                     = NewCommand<gCEffectCommandSaySVM>();
        pSay->AccessSVMID()             = a_pcLine;
        pSay->AccessMaxVariationCount() = a_iCount;
        pSay->AccessInDialog()          = a_bInDialog;
        Run({pSay}, TSFalse, pSpeaker);
        // The effect is gone before the routine is asked: the output belongs to the speaker and
        // goes on without the effect.
        m_arrEffects.clear();
        return pRoutine->IsOutputPlaying();
    };

    // 12 variations, a draw of 11 right after 11: the line ends in 00.
    TSU32 u32Seed = 1;
    // Looks for a seed whose first draw out of 12 is 11, the same as the last variation set below.
    // The limit of 10,000 ends the search with a failure if the generator gives none.
    while (true)
    {
        bCMersenneTwister::SetSeed(u32Seed);
        if (bCMersenneTwister::GetInstance().RandCount(12) == 11)
            break;
        ASSERT_LT(++u32Seed, 10000u);
    }
    gCEffectCommandSaySVM::SetLastVariation(11);
    bCMersenneTwister::SetSeed(u32Seed);
    EXPECT_TRUE(Say("Greet", 12)) << "the hero's Greet00";
    // The next number after 11 is 12, which wraps to 0 and selects Greet00.
    EXPECT_EQ(gCEffectCommandSaySVM::GetLastVariation(), 0);

    // Two variations alternate; the hero has no Greet01, the generic voice has.
    std::vector<TSI32> arrSeen;
    // With two variations a draw of the last one moves to the other, and a draw of the other
    // stands, so the result alternates whatever the seed is. Coming from 0 the first line here is
    // 01.
    for (TSU32 u32Draw = 1; u32Draw <= 6; ++u32Draw)
    {
        bCMersenneTwister::SetSeed(u32Draw);
        bool const bSaid = Say("Greet", 2);
        arrSeen.push_back(gCEffectCommandSaySVM::GetLastVariation());
        EXPECT_TRUE(bSaid) << "00 by the hero, 01 by the generic voice";
    }
    for (std::size_t i = 1; i < arrSeen.size(); ++i)
        EXPECT_NE(arrSeen[i], arrSeen[i - 1]) << i;

    // Below 2 variations: the identifier itself and no draw.
    for (TSI32 iCount : {0, 1})
    {
        // The value 5 could not result from a count of 0 or 1, so finding it unchanged shows that
        // nothing was stored.
        gCEffectCommandSaySVM::SetLastVariation(5);
        bCMersenneTwister::SetSeed(77);
        // Notes the first number after this seed. If the same number comes after Say, the command
        // took none from the generator in between.
        TSU32 const u32Next = bCMersenneTwister::GetInstance().Rand(1000u);
        bCMersenneTwister::SetSeed(77);
        EXPECT_TRUE(Say("Plain", iCount)) << iCount;
        EXPECT_EQ(bCMersenneTwister::GetInstance().Rand(1000u), u32Next) << iCount << ": no draw was made";
        EXPECT_EQ(gCEffectCommandSaySVM::GetLastVariation(), 5) << iCount;
    }
    // Both voices are tried and neither has a file, so the routine stays silent.
    EXPECT_FALSE(Say("Missing", 0)) << "no sample for the hero nor the generic voice";
}

// The output type is chosen by the situation, with dialogue before the role of the speaker. The
// line "Attack" has an extra rule: it is dropped while something plays and otherwise left to
// chance, so fights do not fill up with it.
TEST_F(EffectSounds, VoiceLinesTakeTheirOutputTypeAndAttackLinesAreRationed)
{
    eCDynamicEntity *    pSpeaker = nullptr;
    gCScriptRoutine_PS * pRoutine = MakeSpeaker("Hero", pSpeaker);
    ASSERT_NE(pRoutine, nullptr);
    gCSvmAdmin & Admin = gCSvmAdmin::GetInstance();
    bCString     strAttack, strBusy, strLower;
    Admin.FormatSampleTitle(bCString("hero"), bCString("Attack"), strAttack);
    Admin.FormatSampleTitle(bCString("hero"), bCString("Busy"), strBusy);
    Admin.FormatSampleTitle(bCString("hero"), bCString("attack"), strLower);
    WriteSounds({strAttack.GetText(), strBusy.GetText(), strLower.GetText()});
    auto Say = [&](char const * a_pcLine, TSBool a_bInDialog)
    {
        auto * pSay            = NewCommand<gCEffectCommandSaySVM>();
        pSay->AccessSVMID()    = a_pcLine;
        pSay->AccessInDialog() = a_bInDialog;
        Run({pSay}, TSFalse, pSpeaker);
        m_arrEffects.clear();
    };

    // Output types: an NPC 0, the player 1, dialogue 3.
    pRoutine->StopOutput();
    Say("Busy", TSTrue);
    EXPECT_EQ(pRoutine->GetSPU().GetOutputSoundType(), gEOutputType(3));
    // Makes the speaker the player for one line. The empty proxy below takes that back, so the
    // next line counts as an NPC's.
    gCSession::GetInstance()->SetPlayer(eCEntityProxy(pSpeaker));
    pRoutine->StopOutput();
    Say("Busy", TSFalse);
    EXPECT_EQ(pRoutine->GetSPU().GetOutputSoundType(), gEOutputType(1));
    gCSession::GetInstance()->SetPlayer(eCEntityProxy());
    pRoutine->StopOutput();
    Say("Busy", TSFalse);
    // This output is left running, because the checks that follow need a speaker who is busy.
    ASSERT_TRUE(pRoutine->IsOutputPlaying());
    EXPECT_EQ(pRoutine->GetSPU().GetOutputSoundType(), gEOutputType(0));

    // While an output plays, "Attack" says nothing; "attack" is not rationed.
    Say("Attack", TSTrue);
    EXPECT_EQ(pRoutine->GetSPU().GetOutputSoundType(), gEOutputType(0)) << "the running output stays";
    Say("attack", TSTrue);
    // In lower case the same word is an ordinary line and replaces the running output, so the rule
    // compares the name with its case.
    EXPECT_EQ(pRoutine->GetSPU().GetOutputSoundType(), gEOutputType(3));

    // Between outputs, 34 draws in 100 say it.
    for (TSU32 u32Seed = 1; u32Seed <= 30; ++u32Seed)
    {
        bCMersenneTwister::SetSeed(u32Seed);
        // The values 0 to 33 are 34 of the 100 possible ones. The draw is made with the same seed
        // as the one in the command, so each seed has one right answer.
        bool const bExpected = bCMersenneTwister::GetInstance().RandCount(100) <= 33;
        bCMersenneTwister::SetSeed(u32Seed);
        // The chance applies between outputs, so a line said for the seed before has to end first.
        pRoutine->StopOutput();
        Say("Attack", TSFalse);
        EXPECT_EQ(pRoutine->IsOutputPlaying(), bExpected) << u32Seed;
    }
}

TEST_F(EffectCommands, AScriptOrATriggerThatStopsTheRunningEffectLeavesItSafely)
{
    // The system is a local one that the test steps by hand, apart from the one of the game's
    // module. Its effects can therefore be stopped in the middle of a step without touching
    // others.
    gCEffectSystem System;
    auto *         pScript               = NewCommand<gCEffectCommandRunScript>();
    pScript->AccessProcessScript()       = bCString("FX_StopMe");
    pScript->AccessDuration()            = 10.0f;
    // Due at 0.5, within the same step in which the effect is stopped, so it would run if the step
    // simply went on through its list.
    auto * pLater                        = NewCommand<gCEffectCommandRunScript>(0.5f);
    pLater->AccessStartScript()          = bCString("FX_After");
    gCEffectCommandSequence2 * pStopping = g_NewSequence("Stopping", {pScript, SpawnList({1}), pLater});
    // The library holds the sequence after this, and the local reference is given up.
    ASSERT_TRUE(System.GetItems().Add(pStopping));
    pStopping->ReleaseReference();
    // Trigger and follower are due at 0.9 and 1.0, so one step of 1 second covers both and the
    // stop falls between them.
    auto * pTrigger = NewCommand<gCEffectCommandTriggerEntity>(0.9f);
    pTrigger->SetEntityIndex(1);
    auto * pAfter                         = NewCommand<gCEffectCommandRunScript>(1.0f);
    pAfter->AccessStartScript()           = bCString("FX_After");
    gCEffectCommandSequence2 * pTriggered = g_NewSequence("Triggered", {SpawnList({1}), pTrigger, pAfter});
    ASSERT_TRUE(System.GetItems().Add(pTriggered));
    pTriggered->ReleaseReference();

    // The per-step script stops its own effect in the second frame.
    void * pHandle = System.StartEffect(bCString("Stopping"), m_pTarget, nullptr, nullptr, TSTrue);
    ASSERT_NE(pHandle, nullptr);
    m_Scripts.m_pfnHook = [&](std::string const & a_strName)
    {
        // The first call comes with the start of the effect and the second in the step below.
        // Stopping in the second shows that the effect survives being ended from inside its own
        // step.
        if (a_strName == "FX_StopMe" && m_Scripts.Calls("FX_StopMe").size() == 2)
            System.StopEffect(pHandle, TSFalse);
    };
    System.Process(1.0f);
    EXPECT_FALSE(System.IsEffectValid(pHandle));
    EXPECT_TRUE(m_Scripts.Calls("FX_After").empty()) << "nothing after the stop ran";
    System.Process(1.0f);
    // The count stays at 2 after another step, so the stopped effect is no longer processed.
    EXPECT_EQ(m_Scripts.Calls("FX_StopMe").size(), 2u);
    m_Scripts.m_pfnHook = nullptr;

    // The triggered spawnee's component stops the effect that triggers it.
    void * pSecond = System.StartEffect(bCString("Triggered"), m_pTarget, nullptr, nullptr, TSTrue);
    ASSERT_NE(pSecond, nullptr);
    // The function refers to local variables, so it is cleared after the step; the global would
    // otherwise keep it beyond the end of this test.
    g_pfnEffectEmitterTriggered = [&] { System.StopEffect(pSecond, TSFalse); };
    System.Process(1.0f);
    g_pfnEffectEmitterTriggered = nullptr;
    EXPECT_FALSE(System.IsEffectValid(pSecond));
    EXPECT_TRUE(m_Scripts.Calls("FX_After").empty());
}

// --- the effect component ---------------------------------------------------------------

namespace
{
    // The game's effect system with library entries of the test's, and an
    // entity in the world with an effect component.
    class EffectComponent : public EffectCommands
    {
    protected:
        void SetUp() override
        {
            EffectCommands::SetUp();
            // Without a started game there is no module to ask for its system, so the rest is
            // skipped.
            if (HasFatalFailure())
                return;
            gCEffect_PS::SetClassProcessing(TSTrue);
            ASSERT_NE(gCEffectModule::GetInstance(), nullptr);
            m_pSystem = gCEffectModule::GetInstance()->GetSystem();
            ASSERT_NE(m_pSystem, nullptr);
            // An effect that ends in the step it starts, one that spawns.
            AddEffect("fx_quick", {NewCommand<gCEffectCommandKillEntity>()});
            AddEffect("fx_spawn", {SpawnList({0})});
            m_pEntity = m_pWorld->Layer("Sector_A")->CreateDynamicEntity();
            ASSERT_NE(m_pEntity, nullptr);
            m_pComponent = static_cast<gCEffect_PS *>(gCEffect_PS::CreateObject());
            ASSERT_TRUE(m_pEntity->AddPropertySet(m_pComponent));
            m_pComponent->ReleaseReference(); // the entity holds it
            m_pComponent->AccessEffect() = "fx_quick";
            // With no pause between repeats, each frame may start the next play, so the tests can
            // count plays by counting frames.
            m_pComponent->AccessSecondsBetweenRepeats().SetMinMax(0.0f, 0.0f);
        }
        void TearDown() override
        {
            if (m_pSystem)
                for (char const * pcName : {"fx_quick", "fx_spawn", "fx_script"})
                    m_pSystem->GetItems().Remove(bCString(pcName));
            EffectCommands::TearDown();
        }
        void AddEffect(char const * a_pcName, std::vector<gCEffectCommand *> const & a_arrCommands)
        {
            gCEffectCommandSequence2 * pSequence = g_NewSequence(a_pcName, a_arrCommands);
            // Removing the name first lets a test replace an entry, since the library would
            // otherwise already hold one under it.
            m_pSystem->GetItems().Remove(bCString(a_pcName));
            EXPECT_TRUE(m_pSystem->GetItems().Add(pSequence));
            pSequence->ReleaseReference();
        }
        // Gives null both when the component has no handle and when the system no longer knows the
        // effect behind it.
        gCEffect * OwnEffect() const
        {
            void * pHandle = m_pComponent->GetEffectHandle();
            return pHandle ? m_pSystem->GetEffect(pHandle) : nullptr;
        }

        gCEffectSystem *  m_pSystem    = nullptr;
        eCDynamicEntity * m_pEntity    = nullptr;
        gCEffect_PS *     m_pComponent = nullptr;
    };
} // namespace

// The effect's name can differ by quality. An empty name for a quality falls back to the plain
// one, and a value outside the enumeration gives an empty name.
TEST_F(EffectComponent, ANewComponentHasItsDefaultsAndNamesTheEffectForEachQuality)
{
    auto * pNew = static_cast<gCEffect_PS *>(gCEffect_PS::CreateObject());
    EXPECT_EQ(pNew->GetPropertySetType(), eEPropertySetType_Effect);
    EXPECT_EQ(pNew->GetVersion(), 1);
    EXPECT_TRUE(pNew->GetEnabled());
    EXPECT_FALSE(pNew->GetStatic());
    EXPECT_EQ(pNew->GetLoopMode().GetValue(), gEEffectLoopMode_Repeat);
    EXPECT_EQ(pNew->GetStopMode().GetValue(), gEEffectStopMode_Decay);
    EXPECT_EQ(pNew->GetTargetMode().GetValue(), gEEffectTargetMode_Self);
    EXPECT_EQ(pNew->GetSecondsBetweenRepeats().GetMin(), 1.0f);
    EXPECT_EQ(pNew->GetSecondsBetweenRepeats().GetMax(), 5.0f);
    EXPECT_EQ(pNew->GetRepeatProbability().GetMin(), 1.0f);
    EXPECT_EQ(pNew->GetMaxNumRepeats().GetMax(), 5.0f);
    EXPECT_EQ(pNew->GetSaveGameRelevance(), eCEntityPropertySet::eEPSSaveGameRelevance_Data);
    pNew->AccessEffect()     = "fx_low";
    pNew->AccessEffectHigh() = "fx_high";
    struct SCase
    {
        gEEffectQuality enuQuality;
        char const *    pcName;
    };
    for (SCase const & Case : {SCase{gEEffectQuality_High, "fx_high"}, SCase{gEEffectQuality_Medium, "fx_low"},
                               SCase{gEEffectQuality_Low, "fx_low"}, SCase{static_cast<gEEffectQuality>(7), ""}})
        EXPECT_STREQ(pNew->GetEffectiveEffect(Case.enuQuality).GetText(), Case.pcName) << Case.enuQuality;
    // Once the medium name is set it wins over the plain one, which was used for this quality a
    // moment before.
    pNew->AccessEffectMedium() = "fx_medium";
    EXPECT_STREQ(pNew->GetEffectiveEffect(gEEffectQuality_Medium).GetText(), "fx_medium");
    pNew->ReleaseReference();
}

// The limit counts repeats and not plays: the first play comes on top, so a limit of 2 gives 3.
// When they are used up, the stop mode decides what becomes of the component.
TEST_F(EffectComponent, RepeatWithALimitPlaysLimitPlusOneTimesThenTheStopModeApplies)
{
    struct SCase
    {
        char const * pcName;
        TSF32        fProbability;
        bool         bUseMax;
        TSI32        iPlays;
        bool         bEnabledAfter;
    };
    // With probability 0 no play starts, so the limit is not reached and the component stays
    // enabled. Without a limit each of the 20 frames plays once, because the effect ends in the
    // step that starts it.
    SCase const arrCases[] = {
        {"a limit of 2", 1.0f, true, 3, false},
        {"probability 0", 0.0f, true, 0, true},
        {"no limit", 1.0f, false, 20, true},
    };
    for (SCase const & Case : arrCases)
    {
        // Puts the component back to its defaults, the counter and the enabled switch included.
        // The settings have to be written after it, or they would be lost.
        m_pComponent->PostInitializeProperties();
        m_pComponent->AccessEffect() = "fx_quick";
        m_pComponent->AccessSecondsBetweenRepeats().SetMinMax(0.0f, 0.0f);
        m_pComponent->AccessRepeatProbability().SetMinMax(Case.fProbability, Case.fProbability);
        m_pComponent->AccessUseMaxRepeats() = Case.bUseMax;
        m_pComponent->AccessStopMode().SetValue(gEEffectStopMode_Disable);
        bCRange1 Limit;
        // A range with equal ends leaves no room for chance, so the limit drawn from it is exactly
        // 2.
        Limit.SetMinMax(2.0f, 2.0f);
        m_pComponent->SetMaxNumRepeats(Limit);
        EXPECT_EQ(m_pComponent->GetRepeatLimit(), 2);
        for (int i = 0; i < 20; ++i)
            m_pComponent->OnProcess();
        EXPECT_EQ(m_pComponent->GetRepeatCount(), Case.iPlays) << Case.pcName;
        EXPECT_EQ(m_pComponent->GetEnabled(), Case.bEnabledAfter) << Case.pcName;
        // The finished effect keeps its handle, so a handle is present whenever at least one play
        // took place.
        EXPECT_EQ(m_pComponent->GetEffectHandle() != nullptr, Case.iPlays > 0) << Case.pcName;
    }
}

TEST_F(EffectComponent, OnceAndLoopAndTheSwitchesOfTriggering)
{
    // Once with Disable: one play, then disabled with the finished effect kept.
    m_pComponent->AccessLoopMode().SetValue(gEEffectLoopMode_Once);
    m_pComponent->AccessStopMode().SetValue(gEEffectStopMode_Disable);
    // The first frame starts the effect. The second one finds it finished and applies the stop
    // mode.
    m_pComponent->OnProcess();
    void * pFirst = m_pComponent->GetEffectHandle();
    ASSERT_NE(pFirst, nullptr);
    m_pComponent->OnProcess();
    EXPECT_FALSE(m_pComponent->GetEnabled());
    EXPECT_EQ(m_pComponent->GetEffectHandle(), pFirst) << "the finished effect stays";
    // Start enables the component again but begins an effect only when there is no handle, so the
    // finished one blocks it.
    m_pComponent->Start();
    EXPECT_EQ(m_pComponent->GetEffectHandle(), pFirst) << "it still has a handle: nothing new starts";
    m_pComponent->OnProcess();
    EXPECT_FALSE(m_pComponent->GetEnabled()) << "and it disables itself again";

    // Loop keeps one permanent effect alive; untriggering stops it and
    // kills its spawnees; triggering starts it anew.
    m_pComponent->AccessLoopMode().SetValue(gEEffectLoopMode_Loop);
    m_pComponent->Start();
    // Asking for the name that is already held counts as success and changes nothing, even though
    // that effect has finished.
    EXPECT_TRUE(m_pComponent->StartEffect(bCString("fx_quick"), TSFalse)) << "the same name: nothing";
    EXPECT_EQ(m_pComponent->GetEffectHandle(), pFirst);
    EXPECT_TRUE(m_pComponent->StartEffect(bCString("fx_spawn"), TSFalse));
    // A different name replaces the effect: the old one is stopped first, so the component owns
    // one main effect at a time.
    EXPECT_FALSE(m_pSystem->IsEffectValid(pFirst)) << "the old effect stopped";
    gCEffect * pEffect = OwnEffect();
    ASSERT_NE(pEffect, nullptr);
    ASSERT_EQ(pEffect->GetSpawnedEntities().GetCount(), 1);
    // The spawned entity is noted now, because the effect that leads to it will be gone after the
    // untrigger.
    eCEntity * pSpawnee = pEffect->GetSpawnedEntities().GetAt(0).GetEntity();
    for (int i = 0; i < 3; ++i)
        m_pComponent->OnProcess();
    EXPECT_EQ(OwnEffect(), pEffect) << "a valid permanent effect is kept";
    m_pComponent->OnUntrigger(nullptr, nullptr);
    EXPECT_FALSE(m_pComponent->GetEnabled());
    EXPECT_EQ(m_pComponent->GetEffectHandle(), nullptr);
    EXPECT_TRUE(pSpawnee->IsKilled());
    m_pComponent->OnTrigger(nullptr, nullptr);
    EXPECT_NE(OwnEffect(), nullptr);

    // Once with Kill: the entity is killed after its one run.
    m_pComponent->Stop();
    m_pComponent->AccessEffect() = "fx_quick";
    m_pComponent->AccessLoopMode().SetValue(gEEffectLoopMode_Once);
    m_pComponent->AccessStopMode().SetValue(gEEffectStopMode_Kill);
    // The reset also undoes the three settings made just before it, so they are written once more
    // below.
    m_pComponent->PostInitializeProperties();
    m_pComponent->AccessEffect() = "fx_quick";
    m_pComponent->AccessLoopMode().SetValue(gEEffectLoopMode_Once);
    m_pComponent->AccessStopMode().SetValue(gEEffectStopMode_Kill);
    m_pComponent->OnProcess();
    EXPECT_FALSE(m_pEntity->IsKilled());
    // The kill comes with the frame that finds the single play finished; in the frame that started
    // it the entity was still alive.
    m_pComponent->OnProcess();
    EXPECT_TRUE(m_pEntity->IsKilled());
}

// The script mode passes the address of an entity proxy as the script's parameter. The script
// fills the proxy and answers whether it counts. When that yields nothing, the component's own
// entity is the target.
TEST_F(EffectComponent, TheTargetIsTheEntityItsParentOrWhatTheScriptWritesIntoTheProxy)
{
    eCDynamicEntity * pChosen = m_pWorld->Layer("Sector_A")->CreateDynamicEntity();
    ASSERT_NE(pChosen, nullptr);
    m_pComponent->AccessLoopMode().SetValue(gEEffectLoopMode_Loop);
    m_pComponent->AccessTargetScript() = bCString("FX_Target");
    struct SCase
    {
        char const *       pcName;
        gEEffectTargetMode enuMode;
        TSI32              iAnswer;
        bool               bWrite;
        eCEntity *         pTarget;
    };
    // The script's entity is used only with both an answer other than 0 and a filled proxy; either
    // one missing leads back to the component's entity. A parent that is merely the root of the
    // layer is no useful target and is treated the same way.
    SCase const arrCases[] = {
        {"self", gEEffectTargetMode_Self, 0, false, m_pEntity},
        {"a parent that is the root", gEEffectTargetMode_Parent, 0, false, m_pEntity},
        {"the script's entity", gEEffectTargetMode_Script, 1, true, pChosen},
        {"a script answering 0", gEEffectTargetMode_Script, 0, true, m_pEntity},
        {"a script leaving the proxy empty", gEEffectTargetMode_Script, 1, false, m_pEntity},
    };
    for (SCase const & Case : arrCases)
    {
        m_Scripts.m_arrCalls.clear();
        m_Scripts.m_pfnParamHook = [&](std::string const &, std::intptr_t a_iParam)
        {
            // The parameter is an address, which is why this needs the hook that gets the whole
            // value and not the recorded call.
            if (Case.bWrite)
                reinterpret_cast<eCEntityProxy *>(a_iParam)->SetEntity(pChosen);
            return Case.iAnswer;
        };
        m_pComponent->AccessTargetMode().SetValue(Case.enuMode);
        // The target is worked out when an effect starts, so the running one has to be stopped
        // before a new mode can show.
        m_pComponent->Stop();
        m_pComponent->Start();
        gCEffect * pEffect = OwnEffect();
        ASSERT_NE(pEffect, nullptr) << Case.pcName;
        EXPECT_EQ(pEffect->GetTarget(), Case.pTarget) << Case.pcName;
        if (Case.enuMode == gEEffectTargetMode_Script)
        {
            // One start asks the script once. It gets no self and no other entity, so all it can
            // go by is the proxy.
            ASSERT_EQ(m_Scripts.Calls("FX_Target").size(), 1u) << Case.pcName;
            EXPECT_EQ(m_Scripts.Calls("FX_Target")[0].pSelf, nullptr);
            EXPECT_EQ(m_Scripts.Calls("FX_Target")[0].pOther, nullptr);
        }
    }
    // The hook refers to the loop's variables, which are gone now.
    m_Scripts.m_pfnParamHook = nullptr;
    // The offset is the matrix's translation.
    m_pComponent->AccessTargetMode().SetValue(gEEffectTargetMode_Self);
    m_pComponent->AccessOffset() = bCVector(0.0f, 50.0f, 0.0f);
    m_pComponent->Stop();
    m_pComponent->Start();
    ASSERT_NE(OwnEffect(), nullptr);
    EXPECT_EQ(OwnEffect()->GetTargetMatrix().GetTranslation(), bCVector(0.0f, 50.0f, 0.0f));
}

// Runtime effects are kept apart from the component's main effect, in a list by name. Starting one
// that is already there is a success without a second effect.
TEST_F(EffectComponent, RuntimeEffectsAreKeptByTheirExactName)
{
    // An empty name cannot be found again to stop it, so it is refused.
    EXPECT_FALSE(m_pComponent->StartRuntimeEffect(bCString(), nullptr));
    TSI32 const iBefore = m_pSystem->GetRunningEffects().GetCount();
    bCVector    vecOffset(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(m_pComponent->StartRuntimeEffect(bCString("fx_spawn"), &vecOffset));
    EXPECT_TRUE(m_pComponent->StartRuntimeEffect(bCString("fx_spawn"), nullptr));
    EXPECT_EQ(m_pSystem->GetRunningEffects().GetCount(), iBefore + 1) << "one effect";
    EXPECT_TRUE(m_pComponent->IsRuntimeEffectStarted(bCString("fx_spawn")));
    // The names are compared with their case, although they may refer to entries of a library.
    EXPECT_FALSE(m_pComponent->IsRuntimeEffectStarted(bCString("FX_Spawn")));
    // The name is remembered although no effect could be made, so being started does not prove
    // that something is running.
    EXPECT_TRUE(m_pComponent->StartRuntimeEffect(bCString("fx_unknown"), nullptr)) << "kept without a handle";
    EXPECT_TRUE(m_pComponent->IsRuntimeEffectStarted(bCString("fx_unknown")));
    EXPECT_TRUE(m_pComponent->StopRuntimeEffect(bCString("fx_spawn"), TSFalse));
    // The first stop removed the entry, so the second finds none and says so.
    EXPECT_FALSE(m_pComponent->StopRuntimeEffect(bCString("fx_spawn"), TSFalse));
    EXPECT_EQ(m_pSystem->GetRunningEffects().GetCount(), iBefore);
    // This also clears the entry that had no effect behind it.
    EXPECT_TRUE(m_pComponent->StopAllRuntimeEffects(TSFalse));
    EXPECT_FALSE(m_pComponent->IsRuntimeEffectStarted(bCString("fx_unknown")));
}

// A save game holds one byte, the enabled switch; everything else comes from the component's
// ordinary data. The ordinary block in turn holds only its version, a u16 of 1.
TEST_F(EffectComponent, TheSaveGameHoldsEnabledAloneAndAStaticComponentPlaysInItsRange)
{
    for (bool bEnabled : {false, true})
    {
        m_pComponent->AccessEnabled() = bEnabled;
        bCMemoryStream Saved;
        ASSERT_EQ(m_pComponent->WriteSaveGame(Saved), bEResult_Ok);
        EXPECT_EQ(CommandBytes(Saved), (std::vector<TSU8>{static_cast<TSU8>(bEnabled ? 1 : 0)}));
        // The switch is turned before the read, so the value found afterwards must come from the
        // saved byte.
        m_pComponent->AccessEnabled() = !bEnabled;
        Saved.Seek(0, bEStreamSeekMode_Begin);
        ASSERT_EQ(m_pComponent->ReadSaveGame(Saved), bEResult_Ok);
        EXPECT_EQ(m_pComponent->GetEnabled(), bEnabled);
    }
    bCMemoryStream Empty;
    EXPECT_NE(m_pComponent->ReadSaveGame(Empty), bEResult_Ok) << "a save without the flag";
    bCMemoryStream Own;
    ASSERT_TRUE(m_pComponent->OnWrite(Own));
    EXPECT_EQ(CommandBytes(Own), (std::vector<TSU8>{1, 0}));

    m_pComponent->AccessStatic() = true;
    m_pComponent->AccessEffect() = "fx_spawn";
    // A static component ignores frames. Entering the processing range starts its effect, and
    // leaving the range ends it.
    m_pComponent->OnProcess();
    EXPECT_EQ(m_pComponent->GetEffectHandle(), nullptr) << "a static component's frame does nothing";
    m_pComponent->EnterProcessingRange();
    EXPECT_NE(OwnEffect(), nullptr);
    m_pComponent->ExitProcessingRange();
    EXPECT_EQ(m_pComponent->GetEffectHandle(), nullptr);
}

// The script runs inside the component's own OnProcess and makes the entity drop the last
// reference to it. The rest of that call therefore has to get by without touching the component's
// members.
TEST_F(EffectComponent, AComponentDestroyedByItsOwnEffectsScriptTearsDownSafely)
{
    auto * pScript               = NewCommand<gCEffectCommandRunScript>();
    pScript->AccessStartScript() = bCString("FX_RemoveMe");
    AddEffect("fx_script", {pScript, SpawnList({0})});
    m_pComponent->AccessEffect() = "fx_script";
    m_pComponent->AccessLoopMode().SetValue(gEEffectLoopMode_Loop);
    m_Scripts.m_pfnHook = [&](std::string const & a_strName)
    {
        if (a_strName == "FX_RemoveMe")
            m_pEntity->RemovePropertySet(m_pComponent); // the entity's reference goes
    };
    // Counted before the start, so an effect left running without an owner would show as one too
    // many.
    TSI32 const   iBefore    = m_pSystem->GetRunningEffects().GetCount();
    gCEffect_PS * pComponent = m_pComponent;
    pComponent->OnProcess();
    // From here on m_pComponent points to an object that is gone; the checks go through the entity
    // and the system instead.
    m_Scripts.m_pfnHook = nullptr;
    EXPECT_EQ(m_pEntity->GetPropertySet(eEPropertySetType_Effect), nullptr);
    EXPECT_EQ(m_pSystem->GetRunningEffects().GetCount(), iBefore) << "its effect stopped with it";
}

// Three events end the running effect and clear the handle. The dependencies cover the plain
// effect name alone, although the effect that plays at high quality is another one.
TEST_F(EffectComponent, DecayCacheOutAndCopyStopTheEffectAndDependenciesNameEffectAlone)
{
    AddEffect("fx_script", {NewCommand<gCEffectCommandPlaySound>()});
    auto * pSound =
        static_cast<gCEffectCommandPlaySound *>(m_pSystem->GetItems().Find(bCString("fx_script"))->GetItem(0));
    pSound->AccessItems().Add(SoundItem("fx_dep_a", 1.0f));
    // The same sample is added twice to show that the list of resources is not cleared of repeats.
    pSound->AccessItems().Add(SoundItem("fx_dep_a", 1.0f));
    EXPECT_TRUE(pSound->Prefetch()) << "a sample without a resource is skipped";
    m_pComponent->AccessEffect()     = "fx_script";
    // The high name is what the component plays in the loop below, while the dependencies above it
    // come from "fx_script". That is why no template is reported, although "fx_spawn" uses one.
    m_pComponent->AccessEffectHigh() = "fx_spawn";
    bTObjArray<bCString>              arrResources, arrFiles;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    m_pComponent->GetDependencies(arrResources, arrFiles, arrTemplates);
    ASSERT_EQ(arrResources.GetCount(), 2) << "Effect's samples, repeats kept; not EffectHigh's templates";
    EXPECT_STREQ(arrResources.GetAt(1).GetText(), "fx_dep_a");
    EXPECT_EQ(arrTemplates.GetCount(), 0);

    m_pComponent->AccessLoopMode().SetValue(gEEffectLoopMode_Loop);
    struct SCase
    {
        char const * pcName;
        void (*pfnEvent)(gCEffect_PS &);
    };
    // Decay has to come last: a decayed component starts no effect, so a case after it could not
    // get a handle.
    SCase const arrCases[] = {
        {"cache-out", [](gCEffect_PS & a_Component) { a_Component.OnCacheOut(); }},
        {"copy", [](gCEffect_PS & a_Component) { a_Component.OnCopyFrom(a_Component); }},
        {"decay", [](gCEffect_PS & a_Component) { a_Component.Decay(); }},
    };
    for (SCase const & Case : arrCases)
    {
        // The loop mode starts a new effect here, since the event of the case before left the
        // component without one.
        m_pComponent->OnProcess();
        void * pHandle = m_pComponent->GetEffectHandle();
        ASSERT_NE(pHandle, nullptr) << Case.pcName;
        ASSERT_STREQ(m_pSystem->GetEffect(pHandle)->GetCommandSequence()->GetFileTitleA().GetText(), "fx_spawn")
            << Case.pcName << ": EffectHigh at the quality High";
        Case.pfnEvent(*m_pComponent);
        EXPECT_FALSE(m_pSystem->IsEffectValid(pHandle)) << Case.pcName;
        EXPECT_EQ(m_pComponent->GetEffectHandle(), nullptr) << Case.pcName;
    }
    // A decayed component starts nothing new.
    EXPECT_EQ(m_pComponent->GetDecayState(), eEDecayState_Decayed);
    m_pComponent->OnProcess();
    EXPECT_EQ(m_pComponent->GetEffectHandle(), nullptr);
}

// The sounds last 300 ms. A command asks its channel in each step, so it finishes in the first
// step after the sound has run out and not at the moment it does.
TEST_F(EffectSounds, ASoundOrVoiceWhoseChannelEndedFinishesInTheNextStep)
{
    WriteSounds({"effect_clank", "greeting_hero_01"});
    eCDynamicEntity * pSpeaker = nullptr;
    ASSERT_NE(MakeSpeaker("Hero", pSpeaker), nullptr);
    auto * pSound = NewCommand<gCEffectCommandPlaySound>();
    pSound->AccessItems().Add(SoundItem("effect_clank", 1.0f));
    auto * pVoice          = NewCommand<gCEffectCommandPlayVoice>();
    pVoice->AccessSample() = "greeting_(voice)_01";
    gCEffect & Effect      = Run({pSound, pVoice}, TSFalse, pSpeaker);
    for (TSI32 i = 0; i < 2; ++i)
    {
        ASSERT_NE(ChannelOf(Effect, i), nullptr) << i;
        // The effect drops its references when the commands finish; these extra ones keep both
        // channels available for the checks and are given back at the end.
        ChannelOf(Effect, i)->AddReference();
    }
    eCAudioChannel * pSoundChannel = ChannelOf(Effect, 0);
    eCAudioChannel * pVoiceChannel = ChannelOf(Effect, 1);
    EXPECT_TRUE(Effect.Process(0.1f)) << "both still play";
    FMOD::System * pLibrary = eCAudioModule::GetInstance()->GetSystem()->GetHandle();
    // Moves the test clock 400 ms on, past the end of both sounds. The update after it lets the
    // library notice that they are over.
    ASSERT_EQ(FMODTest_Advance(pLibrary, 400), FMOD_OK);
    ASSERT_EQ(pLibrary->update(), FMOD_OK);
    ASSERT_FALSE(pSoundChannel->IsPlaying());
    ASSERT_FALSE(pVoiceChannel->IsPlaying());
    // Both finish in this step, the voice after one more move to its speaker.
    Place(pSpeaker, bCVector(40.0f, 0.0f, 0.0f));
    // The answer is false because both commands are finished and the effect is not permanent.
    EXPECT_FALSE(Effect.Process(0.1f)) << "nothing runs any more";
    for (TSI32 i = 0; i < 2; ++i)
    {
        // The channel pointer is cleared with the end of the command, so a later stop has no
        // channel to touch.
        EXPECT_EQ(ChannelOf(Effect, i), nullptr) << i;
        EXPECT_EQ(Effect.GetCommandInstances().GetAt(i).m_u32State, gSEffectCommandInstance::ms_u32StateFinished) << i;
    }
    pSoundChannel->ReleaseReference();
    pVoiceChannel->ReleaseReference();
}
