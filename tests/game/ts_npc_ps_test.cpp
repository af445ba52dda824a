// The character component: its properties, enumerations and tables, the
// dead and down questions, the save record, and the status effects timed on
// the world clock with their three scripts.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/resource/ts_resourcestream2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_processor.h"
#include "engine/ts_resourcetesting.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_scriptadmin.h"
#include "game/script/ts_scriptregistry.h"
#include "platform/emfx/ts_emfx.h"
#include "platform/emfx/ts_emfxfile.h"
#include "ts_gametesting.h"

namespace
{
    // Filled by the two hooks of CNotedNPC and shared by every instance of it, so a test has to
    // clear it right before the calls it wants to observe.
    std::vector<std::string> g_arrNPCNotes;

    // Records the change notifications its setters send.
    class CNotedNPC : public gCNPC_PS
    {
    public:
        // Puts the step and the property name in one string, so that a single comparison of the
        // vector checks both the names and the order of the hooks.
        TSBool OnNotifyPropertyValueChangedEnterEx(char const * a_pcName, TSBool) override
        {
            g_arrNPCNotes.push_back(std::string("enter ") + a_pcName);
            return TSTrue;
        }
        TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool) override
        {
            g_arrNPCNotes.push_back(std::string("exit ") + a_pcName);
            return TSTrue;
        }
    };

    // Owns the one reference that CreateObject hands out and gives it back at scope end, also when
    // an ASSERT leaves the test early. Do not copy it: a copy would release the same reference a
    // second time.
    struct CNewNPC
    {
        gCNPC_PS * m_pNPC = static_cast<gCNPC_PS *>(gCNPC_PS::CreateObject());
        ~CNewNPC() { m_pNPC->ReleaseReference(); }
        gCNPC_PS * operator->() const { return m_pNPC; }
    };

    // Takes the whole content of a stream, wherever its position stands, by rewinding first. The
    // position is left behind the last byte, so a later read from the same stream needs its own
    // Seek.
    std::string NPCBytes(bCMemoryStream & a_Stream)
    {
        std::string strBytes(static_cast<std::size_t>(a_Stream.GetSize()), '\0');
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        // An empty stream skips the read and gives an empty string.
        if (!strBytes.empty())
            a_Stream.Read(strBytes.data(), static_cast<TSU32>(strBytes.size()));
        return strBytes;
    }

    // Expects a freshly made stream. The rewind matters: after Write the position is at the end,
    // and ReadSaveGame would find nothing there.
    void NPCLoad(bCMemoryStream & a_Stream, std::string const & a_strBytes)
    {
        a_Stream.Write(a_strBytes.data(), static_cast<TSU32>(a_strBytes.size()));
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
    }

    // Searches the type's own property table by name and gives nullptr for a name that is not in
    // it. The result points into that table, so the caller neither owns nor releases it.
    bCPropertyTypeBase const * NPCProperty(char const * a_pcName)
    {
        bCPropertyObjectTypeBase const & Type = gCNPC_PS::GetThisType();
        for (TSI32 i = 0; i < Type.GetPropertyTypeCount(); ++i)
            if (Type.GetPropertyType(i).GetPropertyName() == a_pcName)
                return &Type.GetPropertyType(i);
        return nullptr;
    }
} // namespace

// The 31 properties in order with their categories and attributes, the
// defaults (every enumeration at 0), the enumerations' names, the tables.
TEST(NPC, PropertiesDefaultsEnumerationsAndTables)
{
    // The rows stand in the order of the type's property table, since row i is compared with
    // property i. GuardPoint and GuardStatus are the two Memory rows that are neither patchable
    // nor read-only.
    struct
    {
        char const * pcName;
        char const * pcCategory;
        bool         bPatchable;
        bool         bReadOnly;
    } const arrProperties[] = {
        {"Voice", "Basics", true, false},
        {"RoleDescription", "Basics", true, false},
        {"Gender", "Basics", true, false},
        {"BraveryOverride", "Basics", true, false},
        {"Species", "Basics", true, false},
        {"AttitudeLock", "Basics", true, false},
        {"LastPlayerCrime", "Memory", false, true},
        {"LastPlayerComment", "Memory", false, true},
        {"Reason", "Memory", false, true},
        {"LastReason", "Memory", false, true},
        {"LastPlayerAR", "Memory", false, true},
        {"LastFightAgainstPlayer", "Memory", false, true},
        {"LastFightTimestamp", "Memory", false, true},
        {"PlayerWeaponTimestamp", "Memory", false, true},
        {"LastDistToTarget", "Memory", false, true},
        {"DefeatedByPlayer", "Memory", false, true},
        {"Ransacked", "Memory", false, true},
        {"Discovered", "Memory", false, true},
        {"CurrentTargetEntity", "Memory", false, true},
        {"CurrentAttackerEntity", "Memory", false, true},
        {"LastAttackerEntity", "Memory", false, true},
        {"GuardPoint", "Memory", false, false},
        {"GuardStatus", "Memory", false, false},
        {"LastDistToGuardPoint", "Memory", false, true},
        {"AnimationBearing", "Visual", true, false},
        {"SpellTarget", "Magic", false, true},
        {"DamageCalculationType", "Basics", true, false},
        {"Guild", "Basics", true, false},
        {"Group", "Basics", true, false},
        {"EffectSpecies", "Basics", true, false},
        {"EffectMaterial", "Basics", true, false},
    };
    bCPropertyObjectTypeBase const & Type = gCNPC_PS::GetThisType();
    // Has to be an ASSERT: the loop below indexes both tables up to 31, so a different count must
    // stop the test first. A new property needs a row above and a change of both numbers.
    ASSERT_EQ(Type.GetPropertyTypeCount(), 31);
    for (TSI32 i = 0; i < 31; ++i)
    {
        bCPropertyTypeBase const & Property = Type.GetPropertyType(i);
        EXPECT_STREQ(Property.GetPropertyName().GetText(), arrProperties[i].pcName) << i;
        EXPECT_STREQ(Property.GetPropertyCategory().GetText(), arrProperties[i].pcCategory) << i;
        EXPECT_TRUE(Property.GetPropertyDescription().IsEmpty()) << i;
        EXPECT_EQ(static_cast<bool>(Property.IsPatchable()), arrProperties[i].bPatchable) << i;
        EXPECT_EQ(static_cast<bool>(Property.IsReadOnly()), arrProperties[i].bReadOnly) << i;
    }

    // This component is never added to an entity, which is why the dead and down questions further
    // down must cope without one and answer false.
    CNewNPC NPC;
    EXPECT_EQ(NPC->GetPropertySetType(), eEPropertySetType_NPC);
    EXPECT_EQ(NPC->GetVersion(), 80);
    EXPECT_EQ(NPC->GetSaveGameRelevance(), eCEntityPropertySet::eEPSSaveGameRelevance_Data);
    EXPECT_FALSE(NPC->IsReferencedByTemplate());
    EXPECT_TRUE(NPC->IsClassProcessible());
    EXPECT_EQ(NPC->GetGender().GetValue(), gEGender_Male);
    EXPECT_EQ(NPC->GetGuardStatus().GetValue(), gEGuardStatus_Active);
    EXPECT_EQ(NPC->GetSpecies().GetValue(), gESpecies_None);
    EXPECT_EQ(NPC->GetReason().GetValue(), gEReason_None);
    EXPECT_EQ(NPC->GetGuild().GetValue(), gEGuild_None);
    EXPECT_EQ(NPC->GetDamageCalculationType().GetValue(), gEDamageCalculationType_Normal);
    EXPECT_TRUE(NPC->GetVoice().IsEmpty());
    EXPECT_TRUE(NPC->GetGroup().IsEmpty());
    EXPECT_EQ(NPC->GetCurrentTargetEntity().GetEntity(), nullptr);
    EXPECT_EQ(NPC->GetLastFightTimestamp(), 0.0f);
    EXPECT_FALSE(NPC->GetDiscovered());
    EXPECT_EQ(NPC->GetActiveStatusEffects(), 0u);
    EXPECT_FALSE(NPC->IsDead()) << "no entity";
    EXPECT_FALSE(NPC->IsDown());

    // One sampled entry per row: the size of the enumeration, an index into it and the name
    // expected there. Where an enumeration lists its Count entry, that entry is part of the size:
    // Species has 28 entries, with gESpecies_Count at index 27. LastPlayerAR and LastReason share
    // the names of Reason, hence 33 for each.
    struct
    {
        char const * pcProperty;
        TSI32        iCount;
        TSI32        iIndex;
        char const * pcName;
    } const arrNames[] = {
        {"Species", 28, 20, "gESpecies_Zezarodizev"},
        {"Species", 28, 26, "gESpecies_Ghost"},
        {"Species", 28, 27, "gESpecies_Count"},
        {"Reason", 33, 5, "gEReason_ImportantInfo"},
        {"LastPlayerAR", 33, 31, "gEReason_Kill"},
        {"LastReason", 33, 32, "gEReason_Count"},
        {"Guild", 9, 2, "gEGuild_Dig"},
        {"Guild", 9, 8, "gEGuild_Count"},
        {"LastPlayerCrime", 5, 4, "gECrime_Count"},
        {"LastPlayerComment", 6, 5, "gEComment_Count"},
        {"GuardStatus", 5, 4, "gEGuardStatus_Behind"},
        {"BraveryOverride", 3, 2, "gEBraveryOverride_Coward"},
        {"AttitudeLock", 5, 4, "gEAttitude_Hostile"},
        {"LastFightAgainstPlayer", 5, 4, "gEFight_Running"},
        {"Gender", 2, 1, "gEGender_Female"},
        {"DamageCalculationType", 3, 2, "gEDamageCalculationType_Immortal"},
    };
    for (auto const & Case : arrNames)
    {
        bCPropertyTypeBase const * pProperty = NPCProperty(Case.pcProperty);
        // The pointer is dereferenced right below, so a misspelt property name must end the test
        // here.
        ASSERT_NE(pProperty, nullptr) << Case.pcProperty;
        // Checked before the entry is fetched, so that the index is known to lie inside the
        // enumeration.
        ASSERT_EQ(pProperty->GetEnumCount(), Case.iCount) << Case.pcProperty;
        EXPECT_STREQ(pProperty->GetEnumEntry(Case.iIndex)->m_strName.GetText(), Case.pcName);
        // The value equals the index, which holds only while an enumeration counts up from 0
        // without gaps.
        EXPECT_EQ(pProperty->GetEnumEntry(Case.iIndex)->m_iValue, Case.iIndex) << Case.pcName;
    }

    // Indexed by the guild's value, and the texts differ from the enumerators' names: gEGuild_Dig
    // has the value 2 and gives "Guild_Digger".
    char const * const arrGuilds[] = {"Guild_None",    "Guild_Don",         "Guild_Digger", "Guild_Guard",
                                      "Guild_Citizen", "Guild_Inquisition", "Guild_Mage",   "Guild_Pirate"};
    for (TSI32 i = 0; i < 8; ++i)
        EXPECT_STREQ(g_GetGuildID(static_cast<gEGuild>(i)).GetText(), arrGuilds[i]);
    // Both ends of the range are tried: 8 is one past the last guild and -1 lies before the first.
    // Each gives an empty string instead of reading outside the table.
    EXPECT_TRUE(g_GetGuildID(gEGuild_Count).IsEmpty());
    EXPECT_TRUE(g_GetGuildID(static_cast<gEGuild>(-1)).IsEmpty());
    // The entry for no job comes last, at index 6, unlike the guilds, where none is index 0.
    char const * const arrJobs[] = {"JOB_Gladiator", "JOB_Thief", "JOB_Hunter", "JOB_Smith",
                                    "JOB_Alchemist", "JOB_Mage",  "JOB_None"};
    for (TSI32 i = 0; i < 7; ++i)
        EXPECT_STREQ(g_strStringIDJob[i].GetText(), arrJobs[i]);

    // Setters notify under the property's name; Access does not.
    CNotedNPC Noted;
    g_arrNPCNotes.clear();
    Noted.SetReason(gEReason_Murder);
    Noted.AccessReason() = gEReason_Kill;
    Noted.SetLastCommentTimestamp(3.0f);
    Noted.SetCurrentMovementAni(bCString("Walk"));
    EXPECT_EQ(g_arrNPCNotes, (std::vector<std::string>{"enter Reason", "exit Reason", "enter LastCommentTimestamp",
                                                       "exit LastCommentTimestamp"}));
    // The silent write did take effect: Kill has replaced the Murder that was announced.
    EXPECT_EQ(Noted.GetReason().GetValue(), gEReason_Kill);
    EXPECT_STREQ(Noted.GetCurrentMovementAni().GetText(), "Walk");
}

// A copy takes every property but no status effect and none of the members
// that are no properties.
TEST(NPC, ACopyTakesThePropertiesOnly)
{
    // Guild, Voice and GuardStatus are in the property table; the comment timestamp and the
    // movement animation are not. All five get values unlike their defaults, so the copy shows for
    // each whether it was taken over.
    CNewNPC NPC;
    NPC->SetGuild(gEGuild_Mag);
    NPC->SetVoice(bCString("Voice_01"));
    NPC->SetGuardStatus(gEGuardStatus_Behind);
    NPC->SetLastCommentTimestamp(5.0f);
    NPC->SetCurrentMovementAni(bCString("Run"));
    // Made by the copy constructor. For the two members that are no properties the copy shows the
    // defaults of a new component, 0 and an empty string.
    gCNPC_PS const Copy(*NPC.m_pNPC);
    EXPECT_EQ(Copy.GetGuild().GetValue(), gEGuild_Mag);
    EXPECT_STREQ(Copy.GetVoice().GetText(), "Voice_01");
    EXPECT_EQ(Copy.GetGuardStatus().GetValue(), gEGuardStatus_Behind);
    EXPECT_EQ(Copy.GetLastCommentTimestamp(), 0.0f);
    EXPECT_TRUE(Copy.GetCurrentMovementAni().IsEmpty());
    EXPECT_TRUE(Copy.GetStatusEffects().IsEmpty());
}

namespace
{
    // An inventory holding one entity in each hand.
    class CHandsInventory : public gCInventory_PS
    {
    public:
        // Answers for the two hands and gives nullptr for every other slot. It stands in for a
        // filled inventory through the virtual call that GetWeapon makes.
        eCGeometryEntity * GetStackFromSlot(gESlot a_enuSlot) const override
        {
            return a_enuSlot == gESlot_RightHand ? m_pRight : a_enuSlot == gESlot_LeftHand ? m_pLeft : nullptr;
        }
        // Plain pointers without a reference: whoever sets them keeps the entities alive and
        // releases them.
        eCGeometryEntity * m_pRight = nullptr;
        eCGeometryEntity * m_pLeft  = nullptr;
    };
} // namespace

// Dead and down are the routine component's AI mode; without one neither.
// The weapons are the inventory's hand slots.
TEST(NPC, DeadAndDownComeFromTheRoutine)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    auto * pEntity = new eCDynamicEntity;
    pEntity->Create();
    auto * pNPC = static_cast<gCNPC_PS *>(gCNPC_PS::CreateObject());
    // The entity holds its own reference from here on. The creator's is released next, and pNPC
    // stays usable for as long as the entity keeps the component.
    ASSERT_TRUE(pEntity->AddPropertySet(pNPC));
    pNPC->ReleaseReference();
    EXPECT_FALSE(pNPC->IsDead()) << "no routine component";
    auto * pRoutine = new gCScriptRoutine_PS;
    ASSERT_TRUE(pEntity->AddPropertySet(pRoutine));
    pRoutine->ReleaseReference();
    // The third row matters as much as the others: a routine in an ordinary mode such as Attack
    // makes the character neither dead nor down.
    struct
    {
        gEAIMode enuMode;
        bool     bDead, bDown;
    } const arrCases[] = {{gEAIMode_Dead, true, false}, {gEAIMode_Down, false, true}, {gEAIMode_Attack, false, false}};
    for (auto const & Case : arrCases)
    {
        // The same routine is switched from mode to mode, so the answers must follow its present
        // mode; a value remembered from an earlier row would fail the next one.
        pRoutine->SetAIMode(Case.enuMode);
        EXPECT_EQ(pNPC->IsDead(), Case.bDead) << Case.enuMode;
        EXPECT_EQ(pNPC->IsDown(), Case.bDown) << Case.enuMode;
    }
    bTObjArray<bCString>              arrResources, arrFiles;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    // No animation bearing has been set yet, so nothing may be appended; the three counts are
    // summed to check the lists at once.
    pNPC->GetDependencies(arrResources, arrFiles, arrTemplates);
    EXPECT_EQ(arrResources.GetCount() + arrFiles.GetCount() + arrTemplates.GetCount(), 0) << "no bearing, nothing";

    EXPECT_EQ(pNPC->GetWeapon(true), nullptr) << "no inventory";
    EXPECT_EQ(pNPC->GetWeapon(false), nullptr) << "no inventory";
    {
        // The inventory as it stands holds no stacks: a character carrying
        // it has no weapon in either hand, as one without an inventory.
        auto * pCarrier = new eCDynamicEntity;
        pCarrier->Create();
        auto * pCarrierNPC = static_cast<gCNPC_PS *>(gCNPC_PS::CreateObject());
        ASSERT_TRUE(pCarrier->AddPropertySet(pCarrierNPC));
        pCarrierNPC->ReleaseReference();
        auto * pLeast = new gCInventory_PS;
        ASSERT_TRUE(pCarrier->AddPropertySet(pLeast));
        pLeast->ReleaseReference();
        // Makes sure that the inventory is found under its type; otherwise the null weapons below
        // would merely repeat the case of a missing inventory.
        ASSERT_EQ(pCarrier->GetPropertySet(eEPropertySetType_Inventory), pLeast);
        EXPECT_EQ(pCarrierNPC->GetWeapon(true), nullptr) << "an inventory without stacks";
        EXPECT_EQ(pCarrierNPC->GetWeapon(false), nullptr) << "an inventory without stacks";
        // Walks the slot values from None up to and including Magic, so both ends of the range are
        // asked as well.
        for (TSI32 iSlot = gESlot_None; iSlot <= gESlot_Magic; ++iSlot)
            EXPECT_EQ(pLeast->GetStackFromSlot(static_cast<gESlot>(iSlot)), nullptr) << iSlot;
        pCarrier->Destroy();
        pCarrier->ReleaseReference();
    }
    auto * pInventory = new CHandsInventory;
    ASSERT_TRUE(pEntity->AddPropertySet(pInventory));
    pInventory->ReleaseReference();
    // The inventory is there but its two pointers are still null, and GetWeapon passes that null
    // on.
    EXPECT_EQ(pNPC->GetWeapon(true), nullptr) << "empty hands";
    auto * pSword  = new eCDynamicEntity;
    auto * pShield = new eCDynamicEntity;
    pSword->Create();
    pShield->Create();
    pInventory->m_pRight = pSword;
    pInventory->m_pLeft  = pShield;
    // True asks for the right hand and false for the left. Two different entities are used, so
    // swapped hands would show.
    EXPECT_EQ(pNPC->GetWeapon(true), pSword);
    EXPECT_EQ(pNPC->GetWeapon(false), pShield);
    EXPECT_EQ(gCInventory_PS().GetStackFromSlot(gESlot_RightHand), nullptr) << "the inventory holds no stacks yet";
    // The inventory took no reference to the items, so the test destroys and releases them itself.
    for (eCDynamicEntity * pItem : {pSword, pShield})
    {
        pItem->Destroy();
        pItem->ReleaseReference();
    }
    pEntity->Destroy();
    pEntity->ReleaseReference();
}

// The motion files of the animation bearing: every motion the animation
// module finds by that prefix (case-blind, in the module's order) is
// appended to the resources under its file's own name, after what they held and duplicates kept; the
// other two lists stay as they were, and a bearing without motions adds
// nothing.
TEST(NPC, TheBearingsMotionFilesAreItsDependencies)
{
    CGameSandbox Game;
    Game.Files().MakeFolder("data/compiled/animations/hum");
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    eCAnimation2Admin * pAdmin = eCAnimation2Admin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    {
        // The smallest motion that serves here: one bone with two position keys, at times 0 and 1.
        // Its bytes are written once and reused for the five files, because the test depends on
        // the file names and not on the movement.
        auto *                       pMotion = AnimKit::New<AnimKit::SkeletalMotion>(AnimKit::MemoryCategory_Default);
        AnimKit::SkeletalSubMotion & Sub     = pMotion->AddSubMotion("Bone_Root");
        Sub.m_arrPosKeys.push_back(AnimKit::PositionKey{0.0f, AnimKit::Vec3(0, 0, 0)});
        Sub.m_arrPosKeys.push_back(AnimKit::PositionKey{1.0f, AnimKit::Vec3(0, 10, 0)});
        // Finalize comes after the last key and before the motion is written out.
        ASSERT_TRUE(pMotion->Finalize());
        AnimKit::ByteArray arrBytes;
        AnimKit::WriteSkeletalMotion(*pMotion, arrBytes);
        // Pairs with AnimKit::New. The bytes have been written to arrBytes by now, so the motion
        // is no longer needed.
        AnimKit::Delete(pMotion);
        // The names are chosen to separate the rules. Two spellings of the prefix test the case,
        // orc_walk lies outside the hum folder, and xhum_sit contains "hum" but does not begin
        // with it. They are saved in an order other than the expected one, so the result cannot
        // simply be the order of writing.
        for (char const * pcFile :
             {"animations/hum/Hum_Walk_01._xmot", "animations/hum/hum_run._xmot", "animations/orc_walk._xmot",
              "animations/hum/hum_jump._xmot", "animations/xhum_sit._xmot"})
        {
            eCMotionResource2       Resource;
            eCResourceOutputStream2 Data;
            Data.Write(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
            ASSERT_TRUE(eCResource2TestAccess::Save(Resource, bCString("#K4:/data/compiled/") + pcFile, "",
                                                    SRKFileTime{}, Data))
                << pcFile;
        }
    }
    // The files were saved after the game had started, so the folder is mounted again before the
    // admin looks for motions in PostInitialize. The count of 5 then proves that each file was
    // found, and an absence in the cases below comes from the prefix rule.
    ASSERT_TRUE(CFXVirtualFileSystem::GetInstance().RemountDirectory(
        bCString("#K4:/data/compiled"), Game.Files().PathText("data/compiled"), RK_MOUNT_NO_WATCH));
    ASSERT_EQ(pAdmin->PostInitialize(), bEResult_Ok);
    ASSERT_EQ(pAdmin->GetMotionCount(), 5);

    auto * pEntity = new eCDynamicEntity;
    pEntity->Create();
    auto * pNPC = static_cast<gCNPC_PS *>(gCNPC_PS::CreateObject());
    ASSERT_TRUE(pEntity->AddPropertySet(pNPC));
    pNPC->ReleaseReference();
    // "HUM" finds three motions, listed as jump, run, walk without regard to case. "hum_w" narrows
    // that to one, which shows that the bearing is a plain prefix and need not end at an
    // underscore. "elf" matches nothing.
    struct
    {
        char const *             pcBearing;
        std::vector<std::string> arrAdded;
    } const arrCases[] = {
        {"HUM", {"hum_jump._xmot", "hum_run._xmot", "Hum_Walk_01._xmot"}},
        {"hum_w", {"Hum_Walk_01._xmot"}},
        {"Orc", {"orc_walk._xmot"}},
        {"elf", {}},
    };
    for (auto const & Case : arrCases)
    {
        // The bearing is replaced on the same component in each round, so the result must depend
        // on the present bearing and carry nothing over from the round before.
        pNPC->SetAnimationBearing(bCString(Case.pcBearing));
        bTObjArray<bCString>              arrResources, arrFiles;
        bTObjArray<eCTemplateEntityProxy> arrTemplates;
        // Each list starts with one entry, so that clearing a list or appending to the wrong one
        // would be noticed.
        arrTemplates.Add(eCTemplateEntityProxy());
        // Deliberately the name of a motion that "HUM" finds too. That case must end with four
        // entries, hum_run._xmot standing at index 0 and again at index 2.
        arrResources.Add(bCString("hum_run._xmot"));
        arrFiles.Add(bCString("kept"));
        pNPC->GetDependencies(arrResources, arrFiles, arrTemplates);
        std::vector<std::string> arrSeen;
        for (TSI32 i = 0; i < arrResources.GetCount(); ++i)
            arrSeen.emplace_back(arrResources[i].GetText());
        std::vector<std::string> arrExpected{"hum_run._xmot"};
        arrExpected.insert(arrExpected.end(), Case.arrAdded.begin(), Case.arrAdded.end());
        EXPECT_EQ(arrSeen, arrExpected) << Case.pcBearing;
        ASSERT_EQ(arrFiles.GetCount(), 1) << Case.pcBearing;
        EXPECT_STREQ(arrFiles[0].GetText(), "kept");
        EXPECT_EQ(arrTemplates.GetCount(), 1) << Case.pcBearing;
    }
    pEntity->Destroy();
    pEntity->ReleaseReference();
}

// A fresh component's save record is 94 bytes in the record's order; a
// round trip restores the memory, Guild and Group and leaves what the record
// does not hold; cut records and counts the bytes cannot hold fail.
TEST(NPC, TheSaveRecord)
{
    CNewNPC        NPC;
    bCMemoryStream Stream;
    ASSERT_EQ(NPC->WriteSaveGame(Stream), bEResult_Ok);
    // An enumeration at 0 takes 6 bytes and a proxy without an entity takes 3. The lengths are
    // passed explicitly because the literals contain zero bytes, at which a string made from the
    // bare pointer would end.
    std::string const strEnum("\xC9\x00\x00\x00\x00\x00", 6);
    std::string const strProxy("\x01\x00\x00", 3);
    // The expected size adds up as 42 bytes for seven enumerations, 12 and 3 zero bytes, 9 for
    // three proxies, then 6, 4 and 12, and at the end 2 for the empty group and 4 for the number
    // of effects: 94 in all.
    std::string       strWant;
    for (int i = 0; i < 7; ++i)
        strWant += strEnum;
    strWant += std::string(12, '\0') + std::string(3, '\0') + strProxy + strProxy + strProxy;
    strWant += strEnum + std::string(4, '\0') + strEnum + strEnum;
    strWant += std::string("\x00\x00", 2) + std::string(4, '\0');
    std::string const strFresh = NPCBytes(Stream);
    EXPECT_EQ(strFresh.size(), 94u);
    EXPECT_EQ(strFresh, strWant);

    // Each value differs from its default, so a field that is lost on the way shows up after
    // reading. Species and the comment timestamp are set for the opposite reason: they must not
    // arrive.
    NPC->SetLastPlayerAR(gEReason_Theft);
    NPC->SetLastFightTimestamp(12.5f);
    NPC->SetPlayerWeaponTimestamp(7.0f);
    NPC->SetDefeatedByPlayer(true);
    NPC->SetRansacked(true);
    NPC->SetDiscovered(true);
    NPC->SetGuild(gEGuild_Pir);
    NPC->SetGroup(bCString("Bandits"));
    NPC->SetGuardStatus(gEGuardStatus_Inactive);
    NPC->SetSpecies(gESpecies_Wolf);
    NPC->SetLastCommentTimestamp(99.0f);
    bCMemoryStream Full;
    ASSERT_EQ(NPC->WriteSaveGame(Full), bEResult_Ok);
    std::string const strFull = NPCBytes(Full);
    {
        // A new component, so whatever it shows after the read has come from the record.
        CNewNPC        Read;
        bCMemoryStream In;
        NPCLoad(In, strFull);
        ASSERT_EQ(Read->ReadSaveGame(In), bEResult_Ok);
        EXPECT_EQ(Read->GetLastPlayerAR().GetValue(), gEReason_Theft);
        EXPECT_EQ(Read->GetLastFightTimestamp(), 12.5f);
        EXPECT_EQ(Read->GetPlayerWeaponTimestamp(), 7.0f);
        EXPECT_TRUE(Read->GetDefeatedByPlayer());
        EXPECT_TRUE(Read->GetRansacked());
        EXPECT_TRUE(Read->GetDiscovered());
        EXPECT_EQ(Read->GetGuild().GetValue(), gEGuild_Pir);
        EXPECT_STREQ(Read->GetGroup().GetText(), "Bandits");
        EXPECT_EQ(Read->GetGuardStatus().GetValue(), gEGuardStatus_Inactive);
        EXPECT_EQ(Read->GetSpecies().GetValue(), gESpecies_None) << "not in the record";
        EXPECT_EQ(Read->GetLastCommentTimestamp(), 0.0f) << "not in the record";
        // The reader must use up the record exactly; stopping short or running past the end would
        // put whatever follows in the same stream out of step.
        EXPECT_EQ(In.GetPosition(), static_cast<TSI64>(strFull.size()));
    }
    {
        // Cut inside the group: what came before is kept, the read fails.
        CNewNPC        Cut;
        bCMemoryStream In;
        // The record ends with the group's 7 letters and the 4-byte count of effects. Taking 8
        // bytes off removes the count and the last four letters, so the stream ends after "Ban".
        // Guild was read before that and stays set, while the group stays empty.
        NPCLoad(In, strFull.substr(0, strFull.size() - 8));
        EXPECT_EQ(Cut->ReadSaveGame(In), bEResult_False);
        EXPECT_EQ(Cut->GetGuild().GetValue(), gEGuild_Pir);
        EXPECT_TRUE(Cut->GetGroup().IsEmpty());
    }
    // From a single effect up to the largest 32-bit value. Just 10 bytes follow the count, too few
    // even for one effect, so a reader that trusted the larger counts would reserve or loop for
    // effects that are not there.
    for (TSU32 u32Count : {1u, 5000u, 0xFFFFFFFFu})
    {
        // A count of effects the bytes left cannot hold.
        std::string strBad = strFresh.substr(0, 90);
        // Appends the count with its lowest byte first: 5000 is 0x1388 and becomes 88 13 00 00.
        for (TSI32 i = 0; i < 4; ++i)
            strBad += static_cast<char>((u32Count >> (8 * i)) & 0xFF);
        CNewNPC        Bad;
        bCMemoryStream In;
        NPCLoad(In, strBad + std::string(10, '\0'));
        EXPECT_EQ(Bad->ReadSaveGame(In), bEResult_False) << u32Count;
        // The failure is reported twice, by the result and by the stream itself, and no half-read
        // effect may remain in the component.
        EXPECT_TRUE(In.IsFailed()) << u32Count;
        EXPECT_TRUE(Bad->GetStatusEffects().IsEmpty()) << u32Count;
    }
}

namespace
{
    // Holds the script calls in order, from every character of the running test. SetUp empties it,
    // and the tests clear it again before each step they check.
    std::vector<std::string> g_arrEffectCalls;
    // What SE_End returns: 1 lets the effect end, 0 refuses.
    TSI32                    g_iEndAnswer = 1;

    // Builds one line per call from the step, the kind and the name of the other entity, for
    // example "begin 8 Mage". A dash stands for an effect without another entity, and also for a
    // missing unit.
    std::string EffectCall(char const * a_pcWhat, gCScriptProcessingUnit * a_pUnit, std::intptr_t a_iKind)
    {
        eCEntity *        pOther = a_pUnit ? a_pUnit->GetOtherEntity() : nullptr;
        std::string const strOther(pOther ? pOther->GetName().GetText() : "-");
        return std::string(a_pcWhat) + " " + std::to_string(a_iKind) + " " + strOther;
    }

    // The kind arrives as the fourth argument; the two pointers between are not used. All three
    // scripts share this signature, since they are registered through a cast that hides any
    // mismatch from the compiler.
    std::intptr_t SE_Begin(gCScriptProcessingUnit * a_pUnit, void *, void *, std::intptr_t a_iKind)
    {
        g_arrEffectCalls.push_back(EffectCall("begin", a_pUnit, a_iKind));
        return 1;
    }

    std::intptr_t SE_Process(gCScriptProcessingUnit * a_pUnit, void *, void *, std::intptr_t a_iKind)
    {
        g_arrEffectCalls.push_back(EffectCall("process", a_pUnit, a_iKind));
        return 1;
    }

    std::intptr_t SE_End(gCScriptProcessingUnit * a_pUnit, void *, void *, std::intptr_t a_iKind)
    {
        g_arrEffectCalls.push_back(EffectCall("end", a_pUnit, a_iKind));
        return g_iEndAnswer;
    }

    // The registry stores functions under one common pointer type, hence the cast. A function kept
    // this way may be called only after it has been cast back to its real type.
    template <typename F> gSScriptRegistryEntry EffectEntry(char const * a_pcName, F a_pfnFunction)
    {
        gSScriptRegistryEntry Result;
        Result.m_strName       = a_pcName;
        Result.m_strSourcePath = __FILE__;
        Result.m_pfnFunction   = reinterpret_cast<gFScriptRegistryFunction>(a_pfnFunction);
        return Result;
    }

    // A started game with a world (its clock gives "now") and the three
    // effect scripts bound.
    class NPCStatusEffects : public ::testing::Test
    {
    protected:
        // The two globals outlive a test and are reset first. No world is made here, because one
        // test needs to begin an effect while there is no clock.
        void SetUp() override
        {
            g_arrEffectCalls.clear();
            g_iEndAnswer = 1;
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            m_Game.App().SetGameRunning(TSTrue);
            gCScriptAdmin * pAdmin = gCScriptAdmin::GetInstance();
            ASSERT_NE(pAdmin, nullptr);
            m_Own.m_arrScripts.Add(EffectEntry("SE_Begin", &SE_Begin));
            m_Own.m_arrScripts.Add(EffectEntry("SE_Process", &SE_Process));
            m_Own.m_arrScripts.Add(EffectEntry("SE_End", &SE_End));
            // Binds the entries of m_Own and keeps their records in m_OwnDLL, through which
            // TearDown takes them out again.
            ASSERT_TRUE(pAdmin->RegisterScriptDLL(m_OwnDLL, m_Own));
        }
        // Undoes the set-up from the outside in: entities, then the world, then the scripts, and
        // the game last, so that nothing is taken down while something that may use it still
        // exists.
        void TearDown() override
        {
            for (eCDynamicEntity * pEntity : m_arrEntities)
            {
                pEntity->Destroy();
                pEntity->ReleaseReference();
            }
            m_pWorld.reset();
            // The function map is a single instance shared beyond this fixture, so each record has
            // to leave it before the fixture and the records go. The function and module pointers
            // are cleared first.
            for (TSI32 i = 0; i < m_OwnDLL.m_arrScripts.GetCount(); ++i)
            {
                eSScriptBase * pRecord   = m_OwnDLL.m_arrScripts[i];
                pRecord->m_pfnFunction   = nullptr;
                pRecord->m_pScriptModule = nullptr;
                eCScriptFunctionMap::GetInstance().UnRegisterScript(pRecord);
            }
            m_OwnDLL.m_arrScripts.RemoveAll();
            m_Own.Destroy();
            // The switch belongs to the class and not to one component, so a temporary object is
            // enough to turn it back on. Without this, a test that left it off would stop the
            // effects in the tests after it.
            gCNPC_PS().EnableClassProcessing(TSTrue);
            m_Game.Stop();
        }
        void MakeWorld(TSF64 a_dSeconds)
        {
            m_pWorld = std::make_unique<CTestWorld>();
            ASSERT_TRUE(m_pWorld->IsActivated());
            SetClock(a_dSeconds);
        }
        // Sets the world's time to a whole second of the day and drops any fraction. For example
        // 1003 becomes hour 0, minute 16, second 43, and the stamp read back must be 1003 again.
        // Values have to stay below 86400, since no day is set.
        void SetClock(TSF64 a_dSeconds)
        {
            auto * pClock =
                static_cast<gCClock_PS *>(m_pWorld->World().GetWorldEntity()->GetPropertySet(eEPropertySetType_Clock));
            ASSERT_NE(pClock, nullptr);
            // At factor 1 the time stamp is the world's second of the day.
            TSU32 const u32Seconds = static_cast<TSU32>(a_dSeconds);
            pClock->SetFactor(1.0f);
            pClock->SetHour(u32Seconds / 3600u);
            pClock->SetMinute((u32Seconds % 3600u) / 60u);
            pClock->SetSecond(u32Seconds % 60u);
            ASSERT_EQ(pClock->GetTimeStampInSeconds(), u32Seconds);
        }
        // The fixture keeps the entity and releases it in TearDown, so the returned component must
        // not be released by the caller and is valid until then.
        gCNPC_PS * MakeNPC(char const * a_pcName)
        {
            auto * pEntity = new eCDynamicEntity;
            pEntity->Create();
            pEntity->SetName(bCString(a_pcName));
            auto * pNPC = static_cast<gCNPC_PS *>(gCNPC_PS::CreateObject());
            // An EXPECT, because the fatal ASSERT macros of GoogleTest can be used only in
            // functions that return void.
            EXPECT_TRUE(pEntity->AddPropertySet(pNPC));
            pNPC->ReleaseReference();
            m_arrEntities.push_back(pEntity);
            return pNPC;
        }
        // The kind is a plain integer here so that tests can also pass combined bits such as 12.
        // The name stays "Burning" for every kind, and UserData is 77 so that its loss through a
        // save record can be seen.
        static gSNPCStatusEffect Burning(TSI32 a_iKind, TSU32 a_u32Duration, eCEntity * a_pOther = nullptr)
        {
            gSNPCStatusEffect Effect;
            Effect.m_enuStatusEffect = static_cast<gEStatusEffect>(a_iKind);
            Effect.m_strName         = "Burning";
            Effect.m_OnBeginScript.SetScript(bCString("SE_Begin"));
            Effect.m_OnProcessScript.SetScript(bCString("SE_Process"));
            Effect.m_OnEndScript.SetScript(bCString("SE_End"));
            Effect.m_Other.SetEntity(a_pOther);
            Effect.m_u32Duration = a_u32Duration;
            Effect.m_u32UserData = 77;
            return Effect;
        }
        // Runs one processor step. Effects take their time from the world clock, so a test moves
        // them on with SetClock and calls this to have them looked at.
        static void Frame() { eCProcessor::GetInstance().Process(16); }

        // Declared first and therefore destroyed last, after the world and the script records that
        // depend on a started game.
        CGameSandbox                   m_Game;
        gSScriptRegistry               m_Own{};
        gSScriptDLL                    m_OwnDLL;
        std::unique_ptr<CTestWorld>    m_pWorld;
        std::vector<eCDynamicEntity *> m_arrEntities;
    };
} // namespace

// Begin and end by kind: a kind runs once at a time, kind 0 never begins,
// nothing begins without a world clock; the end script may refuse and is
// asked again on every frame; an expired effect ends; the scripts get the
// entity, the effect's other and the kind.
TEST_F(NPCStatusEffects, BeginEndExpiryAndTheScripts)
{
    gCNPC_PS * pNPC = MakeNPC("Bandit");
    // The refusal comes before the begin script, as the empty list of calls shows.
    EXPECT_FALSE(pNPC->BeginStatusEffect(Burning(8, 10), 0)) << "no world clock";
    EXPECT_TRUE(g_arrEffectCalls.empty());
    MakeWorld(1000.0);
    gCNPC_PS * pCause = MakeNPC("Mage");
    // The second argument is the time the effect has already run. With the clock at 1000 and 4
    // seconds behind it, its start is set back to 996.
    ASSERT_TRUE(pNPC->BeginStatusEffect(Burning(8, 10, pCause->GetEntity()), 4));
    EXPECT_EQ(g_arrEffectCalls, (std::vector<std::string>{"begin 8 Mage"}));
    EXPECT_TRUE(pNPC->HasStatusEffect(gEStatusEffect(8)));
    // The question is whether all bits of the asked kind are active. With 8 active, 0 asks for no
    // bits and is true, while 9 is 8 plus 1 and fails for the missing 1.
    EXPECT_TRUE(pNPC->HasStatusEffect(gEStatusEffect(0)));
    EXPECT_FALSE(pNPC->HasStatusEffect(gEStatusEffect(9)));
    gSNPCStatusEffect * pEffect = pNPC->GetStatusEffect(gEStatusEffect(8));
    ASSERT_NE(pEffect, nullptr);
    EXPECT_EQ(pEffect->m_u32StartTime, 996u);
    EXPECT_EQ(pEffect->m_u32Time, 4u);
    EXPECT_EQ(pEffect->m_u8Running, 1);
    EXPECT_EQ(pEffect->m_u32UserData, 77u);
    EXPECT_EQ(pNPC->GetStatusEffect(gEStatusEffect(9)), nullptr);
    g_arrEffectCalls.clear();
    // Neither refusal may reach the begin script; the list is checked to be empty after both.
    EXPECT_FALSE(pNPC->BeginStatusEffect(Burning(8, 10), 0)) << "already running";
    EXPECT_FALSE(pNPC->BeginStatusEffect(Burning(0, 10), 0)) << "kind 0";
    EXPECT_TRUE(g_arrEffectCalls.empty());
    // Duration 0 is accepted at the beginning; the effect stays active until a frame finds it
    // expired.
    ASSERT_TRUE(pNPC->BeginStatusEffect(Burning(4, 0), 0));
    EXPECT_EQ(pNPC->GetActiveStatusEffects(), 12u);
    EXPECT_TRUE(pNPC->HasStatusEffect(gEStatusEffect(12)));
    // HasStatusEffect looks at the combined bits, 8 and 4 making 12, whereas GetStatusEffect looks
    // for a record whose kind is equal to the asked one.
    EXPECT_EQ(pNPC->GetStatusEffect(gEStatusEffect(12)), nullptr) << "no record of exactly that kind";

    // Processing in range: the effect of duration 0 ends at once, the other
    // is processed with its time on the world clock.
    pNPC->EnterProcessingRange();
    g_arrEffectCalls.clear();
    // At 1003 kind 8 has run 1003 - 996 = 7 of its 10 seconds and is processed. Kind 4 has run 3
    // seconds with a duration of 0 and ends.
    SetClock(1003.0);
    Frame();
    EXPECT_EQ(g_arrEffectCalls, (std::vector<std::string>{"process 8 Mage", "end 4 -"}));
    EXPECT_EQ(pNPC->GetStatusEffects().GetCount(), 1);
    EXPECT_EQ(pNPC->GetActiveStatusEffects(), 8u) << "the ended kind's bits are cleared";
    EXPECT_EQ(pNPC->GetStatusEffect(gEStatusEffect(8))->m_u32Time, 7u);

    // A refusing end script keeps the effect, asked on every frame.
    g_iEndAnswer = 0;
    g_arrEffectCalls.clear();
    // Now 1006 - 996 = 10 equals the duration, and that already counts as expired. The frame calls
    // the end script and no longer the process script.
    SetClock(1006.0);
    Frame();
    Frame();
    EXPECT_EQ(g_arrEffectCalls, (std::vector<std::string>{"end 8 Mage", "end 8 Mage"}));
    EXPECT_TRUE(pNPC->HasStatusEffect(gEStatusEffect(8)));
    // A direct call is refused by the script in the same way as the expiry; there is no forced end
    // through this method.
    EXPECT_FALSE(pNPC->EndStatusEffect(gEStatusEffect(8)));
    g_iEndAnswer = 1;
    // Takes effect at once, without waiting for a frame.
    EXPECT_TRUE(pNPC->EndStatusEffect(gEStatusEffect(8)));
    EXPECT_FALSE(pNPC->HasStatusEffect(gEStatusEffect(8)));
    EXPECT_TRUE(pNPC->GetStatusEffects().IsEmpty());
    EXPECT_FALSE(pNPC->EndStatusEffect(gEStatusEffect(8))) << "not running";

    // A kind that shares only some bits with a running one begins; ending it
    // clears all its bits, the other kind's too.
    ASSERT_TRUE(pNPC->BeginStatusEffect(Burning(8, 100), 0));
    // Kind 12 consists of the bits 8 and 4. With only 8 active it does not count as running, so it
    // may begin beside the first effect.
    ASSERT_TRUE(pNPC->BeginStatusEffect(Burning(12, 100), 0));
    EXPECT_TRUE(pNPC->EndStatusEffect(gEStatusEffect(12)));
    EXPECT_EQ(pNPC->GetActiveStatusEffects(), 0u);
    // The record of kind 8 is still in the list although its bit is gone, so the list and the
    // active bits can disagree after overlapping kinds.
    EXPECT_EQ(pNPC->GetStatusEffects().GetCount(), 1);
    pNPC->ExitProcessingRange();
}

// A loaded effect is restored, not running: invisible until the next
// processed frame, which begins it again with its time and UserData 0;
// class processing off holds every effect, on again ends them on the world
// clock's time.
TEST_F(NPCStatusEffects, RestoredEffectsBeginAgainAndClassProcessingHoldsThem)
{
    MakeWorld(500.0);
    gCNPC_PS * pNPC = MakeNPC("Bandit");
    ASSERT_TRUE(pNPC->BeginStatusEffect(Burning(8, 30), 0));
    // Ten seconds after the start at 500. The frame below stores that time in the effect, and this
    // is the value the save record must contain.
    SetClock(510.0);
    pNPC->EnterProcessingRange();
    Frame();
    bCMemoryStream Save;
    ASSERT_EQ(pNPC->WriteSaveGame(Save), bEResult_Ok);
    std::string const strSave = NPCBytes(Save);
    // Takes the first character out of processing, so that the later frame shows the calls of the
    // loaded one alone.
    pNPC->ExitProcessingRange();
    // The record's tail: count 1, kind 8, "Burning", the three scripts,
    // no other, duration 30, time 10.
    std::string strTail = std::string("\x01\x00\x00\x00\x08\x00\x00\x00\x07\x00", 10) + "Burning";
    for (char const * pcScript : {"SE_Begin", "SE_Process", "SE_End"})
        strTail += std::string("\x01\x00\x01", 3) + static_cast<char>(std::strlen(pcScript)) + '\0' + pcScript;
    // 0x1E is the duration of 30 and 0x0A the time of 10. Neither the start time nor UserData is
    // in the record, so the start has to be worked out again after loading.
    strTail += std::string("\x01\x00\x00", 3) + std::string("\x1E\x00\x00\x00\x0A\x00\x00\x00", 8);
    // Without this check a shorter record would make the subtraction below wrap around, and substr
    // would throw.
    ASSERT_GE(strSave.size(), strTail.size());
    EXPECT_EQ(strSave.substr(strSave.size() - strTail.size()), strTail);

    gCNPC_PS *     pLoaded = MakeNPC("Loaded");
    bCMemoryStream In;
    NPCLoad(In, strSave);
    ASSERT_EQ(pLoaded->ReadSaveGame(In), bEResult_Ok);
    ASSERT_EQ(pLoaded->GetStatusEffects().GetCount(), 1);
    // The effect is in the list but marked as not running. The questions for its kind and the
    // attempt to end it therefore act as if it were not there.
    EXPECT_EQ(pLoaded->GetStatusEffects()[0].m_u8Running, 0);
    EXPECT_EQ(pLoaded->GetStatusEffects()[0].m_u32UserData, 0u);
    EXPECT_FALSE(pLoaded->HasStatusEffect(gEStatusEffect(8))) << "restored, not running";
    EXPECT_EQ(pLoaded->GetStatusEffect(gEStatusEffect(8)), nullptr);
    EXPECT_FALSE(pLoaded->EndStatusEffect(gEStatusEffect(8)));
    pLoaded->EnterProcessingRange();
    g_arrEffectCalls.clear();
    Frame();
    // The frame that begins a restored effect again does not process it as well: a single call is
    // recorded.
    EXPECT_EQ(g_arrEffectCalls, (std::vector<std::string>{"begin 8 -"}));
    gSNPCStatusEffect * pEffect = pLoaded->GetStatusEffect(gEStatusEffect(8));
    ASSERT_NE(pEffect, nullptr);
    EXPECT_EQ(pEffect->m_u8Running, 1);
    EXPECT_EQ(pEffect->m_u32Time, 10u) << "the time goes on from the record";
    // The clock still shows 510, and 510 less the 10 seconds from the record gives the original
    // start of 500.
    EXPECT_EQ(pEffect->m_u32StartTime, 500u);
    EXPECT_EQ(pEffect->m_u32UserData, 0u);

    // Class processing off holds both; on again, the effects that ran out
    // meanwhile end.
    pNPC->EnterProcessingRange();
    // Called on one component, yet it holds the effects of both, as the switch is shared by the
    // class.
    pNPC->EnableClassProcessing(TSFalse);
    g_arrEffectCalls.clear();
    // Both effects started at 500 and last 30 seconds, so at 560 they are 30 seconds overdue. The
    // frame run while processing is off must not call any script.
    SetClock(560.0);
    Frame();
    EXPECT_TRUE(g_arrEffectCalls.empty());
    pNPC->EnableClassProcessing(TSTrue);
    Frame();
    // One line for each character; the two are equal because both effects have kind 8 and no other
    // entity.
    EXPECT_EQ(g_arrEffectCalls, (std::vector<std::string>{"end 8 -", "end 8 -"}));
    EXPECT_FALSE(pNPC->HasStatusEffect(gEStatusEffect(8)));
    EXPECT_FALSE(pLoaded->HasStatusEffect(gEStatusEffect(8)));
    // A reset (after a read) drops every effect without a script.
    ASSERT_TRUE(pNPC->BeginStatusEffect(Burning(2, 30), 0));
    g_arrEffectCalls.clear();
    // Unlike EndStatusEffect this asks nobody: the list and the active bits are emptied together,
    // and the end script does not get a chance to refuse.
    pNPC->OnPostRead();
    EXPECT_TRUE(pNPC->GetStatusEffects().IsEmpty());
    EXPECT_EQ(pNPC->GetActiveStatusEffects(), 0u);
    EXPECT_TRUE(g_arrEffectCalls.empty());
    pNPC->ExitProcessingRange();
    pLoaded->ExitProcessingRange();
}
