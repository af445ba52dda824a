/*
 * Tests eCTemplateEntity from both ends: as a tree stored in a template file and as a pattern that
 * patches scene entities. The file tests mount a sandbox folder, then either save real templates
 * or write a file field by field with the fixture's helpers, and load the result in two steps,
 * headers first and property sets on demand. The damaged files run through the same helpers and
 * must end in a reported fault. The patch tests stay in memory and follow reference templates,
 * instances, native properties and copies. References are counted by hand throughout: a test
 * releases what it creates unless a parent has taken it over, and the file fixture checks at the
 * end that no test property set is left alive.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_configadmin.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "support/ts_datafaulttesting.h"
#include "ts_filesandbox.h"
#include "ts_scenetesting.h"

namespace
{
    // Engine path of the folder that SetUp makes in the sandbox as data/templates. The tests load
    // through this path, but read the raw bytes back through the sandbox by the relative one.
    char const * const g_pcFolder = "#K4:/data/templates/";

    // A mounted data folder, an initialised application and the scene
    // admin, over either kind of test.
    template <typename BASE> class TemplateFixture : public BASE
    {
    protected:
        // The order matters: the folder has to exist before it is mounted, and the components are
        // created before the application counts as initialised. The last check makes sure the
        // engine's own singleton is the test scene admin, since the tests look templates up
        // through m_pSceneAdmin while the engine registers them by itself.
        void SetUp() override
        {
            BASE::SetUp();
            m_Sandbox.MakeFolder("data/templates");
            ASSERT_TRUE(m_Sandbox.Mount(CEngineFileSandbox::DataMountList()));
            m_Components.CreateEngineComponents();
            eCTestApplication::SetInitialised(TSTrue);
            m_pSceneAdmin = &g_TestSceneAdmin();
            ASSERT_EQ(eCSceneAdmin::GetInstance(), m_pSceneAdmin);
        }
        void TearDown() override
        {
            // Counted before the scene admin is destroyed, so a set kept alive by a template that
            // a test forgot to release is reported even if the steps below would free it.
            EXPECT_EQ(gCTestSet_PS::ms_iAlive, 0) << "property sets left alive";
            m_pSceneAdmin->Destroy();
            eCTestApplication::SetInitialised(TSFalse);
            m_Components.Destroy();
            BASE::TearDown();
        }

        static bCString Path(char const * a_pcName) { return bCString((std::string(g_pcFolder) + a_pcName).c_str()); }

        static eCTemplateEntity * NewTemplate(char const * a_pcName)
        {
            eCTemplateEntity * const pTemplate = eCTemplateEntity::CreateNewEntity();
            pTemplate->SetName(bCString(a_pcName));
            return pTemplate;
        }
        // The entity takes its own reference in AddPropertySet, so the one from creation is given
        // up here. The returned pointer is borrowed: it is good as long as the entity keeps the
        // set.
        template <typename T> static T * AddSet(eCEntity * a_pEntity, TSI32 a_iValue, char const * a_pcText)
        {
            T * const pSet  = g_NewSet<T>(a_pcText);
            pSet->m_iValue  = a_iValue;
            pSet->m_strText = a_pcText;
            a_pEntity->AddPropertySet(pSet);
            pSet->ReleaseReference();
            return pSet;
        }
        // Hands the child over to the parent. After this the caller holds no reference, so
        // releasing the root of a tree is enough to let the whole tree go, and the child must not
        // be released again.
        static void Attach(eCNode * a_pParent, eCNode * a_pChild)
        {
            a_pParent->AttachChild(a_pChild);
            a_pChild->ReleaseReference();
        }
        // Counts from zero and gives null when there are fewer children, or when the node found is
        // no template. The node passed in must not be null, so a nested call such as
        // Child(Child(p, 1), 0) needs the inner child to exist.
        static eCTemplateEntity * Child(eCNode * a_pNode, TSI32 a_iIndex)
        {
            eCNode * pChild = a_pNode->GetFirstChild();
            for (TSI32 i = 0; pChild && i < a_iIndex; ++i)
                pChild = pChild->GetNextNeighbour();
            return pChild ? pChild->QueryTemplateEntity() : nullptr;
        }
        // Walks depth first and puts each child in brackets, its own children inside after its
        // name. The node passed in is left out, so a root with the children blade and hilt, and
        // guard below hilt, gives "(blade)(hilt(guard))". Every node below must be a template, as
        // the query's result is used unchecked.
        static std::string Shape(eCNode * a_pNode)
        {
            std::string strShape;
            for (eCNode * p = a_pNode->GetFirstChild(); p; p = p->GetNextNeighbour())
                strShape.append("(").append(p->QueryTemplateEntity()->GetName().GetText()).append(Shape(p)).append(")");
            return strShape;
        }
        // The cast is unchecked. The NPC set is read through it as well, which relies on
        // gCTestNpc_PS being usable as a gCTestSet_PS.
        static gCTestSet_PS * Set(eCEntity * a_pEntity, eEPropertySetType a_enuType)
        {
            return static_cast<gCTestSet_PS *>(a_pEntity->GetPropertySet(a_enuType));
        }

        // A file written field by field: the archive file is handed over
        // open for writing, with its header.
        static void WriteFile(char const * a_pcName, std::function<void(eCArchiveFile &)> const & a_fnWriter)
        {
            eCArchiveFile File;
            // A failed assertion leaves just this function, not the test that called it, so the
            // test still goes on to its load.
            ASSERT_TRUE(eCArchiveManager::GetInstance().CreateFileA(Path(a_pcName), File));
            ASSERT_TRUE(File.Open(bEArchiveFileAccessMode_Write));
            a_fnWriter(File);
            ASSERT_TRUE(File.Close());
        }
        // Version and count are written as given and compared with nothing, which lets a test
        // claim more records than it writes. The two magic codes make 8 bytes, the version 2 and
        // the count 4, so the first record starts at byte 14 of the body.
        static void WritePreamble(eCArchiveFile & a_File, TSU16 a_u16Version, TSU32 a_u32Count)
        {
            a_File.Write(eCTemplateEntity::GetMagicCode1());
            a_File.Write(eCTemplateEntity::GetMagicCode2());
            a_File.Write(a_u16Version);
            a_File.Write(a_u32Count);
        }
        // Each pair is a parent's record index followed by its child's, counted from zero in file
        // order: {0, 1} and {0, 2} hang records 1 and 2 below record 0. A pair of ms_u32NoLink
        // ends the list. Files with a single record are written without any list, not even the end
        // pair.
        static void WriteLinks(eCArchiveFile & a_File, std::vector<std::pair<TSU32, TSU32>> const & a_arrLinks)
        {
            for (auto const & Link : a_arrLinks)
            {
                a_File.Write(Link.first);
                a_File.Write(Link.second);
            }
            a_File.Write(eCTemplateEntity::ms_u32NoLink);
            a_File.Write(eCTemplateEntity::ms_u32NoLink);
        }
        // One content block; the size is the data's unless given.
        static void WriteBlock(eCArchiveFile & a_File, TSU16 a_u16Version, char const * a_pcClass,
                               std::function<void(eCArchiveFile &)> const & a_fnData, TSU32 a_u32Marker = 0xDEADC0DE,
                               TSI64 a_i64Size = -1)
        {
            a_File.Write(a_u16Version);
            a_File.Write(bCString(a_pcClass));
            TSI64 const i64SizeAt = a_File.GetPosition();
            // Holds the place of the size, which is known only once the data has been written.
            a_File.Write(static_cast<TSU32>(0));
            a_fnData(a_File);
            TSI64 const i64End = a_File.GetPosition();
            a_File.Seek(i64SizeAt, bEStreamSeekMode_Begin);
            // The four bytes taken off are the size field itself. With the field at position 100
            // and 9 bytes of data the end is 113, and 113 - 100 - 4 gives 9. A size of zero or
            // more from the caller replaces this, so a test can claim a size the data does not
            // have.
            a_File.Write(static_cast<TSU32>(a_i64Size >= 0 ? a_i64Size : i64End - i64SizeAt - 4));
            // Back behind the data; without this the marker would overwrite the data's first four
            // bytes.
            a_File.Seek(i64End, bEStreamSeekMode_Begin);
            a_File.Write(a_u32Marker);
        }
        // Fills a short-lived set and writes it through the property accessor, so the bytes have
        // the engine's own form without being spelled out here. The set is released at once, as
        // TearDown expects none alive.
        static void WriteSetData(eCArchiveFile & a_File, TSI32 a_iValue, char const * a_pcText)
        {
            gCTestSet_PS * const pSet = g_NewSet<gCTestSet_PS>("data");
            pSet->m_iValue            = a_iValue;
            pSet->m_strText           = a_pcText;
            bCAccessorPropertyObject(static_cast<bCObjectBase *>(pSet)).Write(a_File);
            pSet->ReleaseReference();
        }
        // A record of a fresh template named so, with the blocks given.
        static void WriteRecord(eCArchiveFile & a_File, char const * a_pcName,
                                std::function<void(eCArchiveFile &)> const & a_fnBlocks, TSU32 a_u32Blocks)
        {
            eCTemplateEntity * const pTemplate = NewTemplate(a_pcName);
            pTemplate->WriteHeader(a_File);
            // Releasing the template before the file is loaded frees its identifier, so the loaded
            // record can take it over.
            pTemplate->ReleaseReference();
            // The count is the caller's claim and is not taken from what a_fnBlocks writes.
            // BlockCount.tple uses this to promise blocks that are not there.
            a_File.Write(a_u32Blocks);
            a_fnBlocks(a_File);
        }
        // For records without property sets; goes with a block count of 0, or with a false one.
        static void NoBlocks(eCArchiveFile &) {}

        CEngineFileSandbox  m_Sandbox;
        eCTestApplication   m_App;
        eCStartupComponents m_Components;
        // Borrowed from g_TestSceneAdmin and set near the end of SetUp. TearDown empties it with
        // Destroy but does not delete it.
        eCSceneAdmin *      m_pSceneAdmin = nullptr;
    };

    using TemplateFile = TemplateFixture<testing::Test>;
} // namespace

// Saves four templates, lets them go and loads them again, checking after each step what is there:
// first tree, settings and references, then the sets. The settings given to the blade are picked
// to be told apart from one another, so a field read in the wrong place shows up.
TEST_F(TemplateFile, ASavedTreeLoadsHeadersFirstThenItsContentAndSavesToTheSameBytes)
{
    eCTemplateEntity * const pRoot = NewTemplate("root");
    pRoot->SetAsHelperParent();
    eCTemplateEntity * const pBlade = NewTemplate("blade");
    AddSet<gCTestSet_PS>(pBlade, 7, "sharp");
    AddSet<gCTestNpc_PS>(pBlade, -3, "npc");
    pBlade->SetRenderAlphaValue(0.5f);
    pBlade->SetViewRange(30.0f);
    pBlade->SetScaleGridPercentage(25);
    pBlade->SetIsGameRelevant(TSTrue);
    pBlade->SetPosition(bCVector(1.0f, 2.0f, 3.0f));
    pBlade->SetInsertType(eCEntity::eEInsertType_Wall);
    pBlade->GetEntityFlags().Set(eSEntityFlags::ms_u32IgnoreProcessingRange, TSTrue);
    pBlade->GetEntityFlags().Set(eSEntityFlags::ms_u32PickingEnabled, TSFalse);
    eCTemplateEntity * const pHilt  = NewTemplate("hilt");
    eCTemplateEntity * const pGuard = NewTemplate("guard");
    // The guard refers to a template in another branch of the same file, so loading has to find
    // the blade again by its identifier and not by its place in the tree.
    pGuard->SetRefTemplate(*pBlade);
    Attach(pRoot, pBlade);
    Attach(pRoot, pHilt);
    Attach(pHilt, pGuard);
    // Copied now because the templates are gone before the loaded ones are compared with them.
    bCPropertyID const RootID  = pRoot->GetID();
    bCPropertyID const BladeID = pBlade->GetID();
    bCPropertyID const GuardID = pGuard->GetID();

    ASSERT_EQ(pRoot->Save(Path("Sword.tple")), bEResult_Ok);
    // Saving under a path renames the root to the file name; "root" is not kept. The other
    // templates keep their names.
    EXPECT_STREQ(pRoot->GetName().GetText(), "Sword.tple");
    std::string const strFirst = m_Sandbox.Read("data/templates/Sword.tple");
    {
        // The body starts with the magic, the version and the record count.
        eCArchiveFile File;
        ASSERT_TRUE(eCArchiveManager::GetInstance().GetFile(bCString("Sword.tple"), File));
        ASSERT_TRUE(File.Open(bEArchiveFileAccessMode_Read));
        // Eight bytes are read into nine, so the last one stays zero and ends the string for the
        // comparison.
        char  acMagic[9] = {};
        TSU16 u16Version = 0;
        TSU32 u32Count   = 0;
        File.Read(acMagic, 8);
        File.Read(u16Version);
        File.Read(u32Count);
        EXPECT_STREQ(acMagic, "TESSELTP");
        EXPECT_EQ(u16Version, 219);
        // One record each for root, blade, hilt and guard.
        EXPECT_EQ(u32Count, 4u);
    }
    pRoot->ReleaseReference();
    // The first tree must really be gone. Otherwise its identifiers would still be in use and the
    // loaded templates would get fresh ones, and the comparisons below would fail.
    ASSERT_EQ(m_pSceneAdmin->GetEntity(BladeID, eEEntityType_Template), nullptr);

    eCTemplateEntity * const pLoaded = eCTemplateEntity::Load(Path("Sword.tple"), TSFalse);
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(pLoaded->GetID(), RootID);
    EXPECT_TRUE(pLoaded->IsHelperParent());
    EXPECT_EQ(Shape(pLoaded), "(blade)(hilt(guard))");
    eCTemplateEntity * const pLoadedBlade = Child(pLoaded, 0);
    eCTemplateEntity * const pLoadedGuard = Child(Child(pLoaded, 1), 0);
    EXPECT_EQ(pLoadedBlade->GetID(), BladeID);
    EXPECT_EQ(pLoadedGuard->GetID(), GuardID);
    EXPECT_EQ(m_pSceneAdmin->GetEntity(BladeID, eEEntityType_Template), pLoadedBlade);
    // Headers only: no template has its sets yet.
    EXPECT_FALSE(pLoadedBlade->IsContentLoaded());
    EXPECT_EQ(pLoadedBlade->GetPropertySetCount(), 0);
    EXPECT_EQ(pLoadedBlade->GetRenderAlphaValue(), 0.5f);
    EXPECT_EQ(pLoadedBlade->GetViewRange(), 30.0f);
    EXPECT_EQ(pLoadedBlade->GetScaleGridPercentage(), 25);
    EXPECT_TRUE(pLoadedBlade->GetIsGameRelevant());
    EXPECT_EQ(pLoadedBlade->GetPosition(), bCVector(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(pLoadedBlade->GetInsertType(), eCEntity::eEInsertType_Wall);
    EXPECT_TRUE(pLoadedBlade->GetEntityFlags().Has(eSEntityFlags::ms_u32IgnoreProcessingRange));
    EXPECT_FALSE(pLoadedBlade->IsPickingEnabled());
    EXPECT_TRUE(pLoadedGuard->IsReferencedTemplateEntity());
    EXPECT_EQ(pLoadedGuard->GetRefTemplate(), pLoadedBlade);

    // A second load of the name is the template already there.
    EXPECT_EQ(eCTemplateEntity::Load(Path("Sword.tple"), TSFalse), pLoaded);

    // The content arrives for the whole tree at the first need.
    EXPECT_EQ(pLoadedGuard->ReadAll(), bEResult_Ok);
    // ReadAll was called on the guard, a leaf without sets, yet the blade in the other branch is
    // filled too: content is read for the whole file and not for one template.
    EXPECT_TRUE(pLoadedBlade->IsContentLoaded());
    ASSERT_EQ(pLoadedBlade->GetPropertySetCount(), 2);
    EXPECT_EQ(Set(pLoadedBlade, eEPropertySetType_Mesh)->m_iValue, 7);
    EXPECT_STREQ(Set(pLoadedBlade, eEPropertySetType_Mesh)->m_strText.GetText(), "sharp");
    // The two sets are told apart by their type: the mesh slot holds 7 and the NPC slot -3.
    EXPECT_EQ(Set(pLoadedBlade, eEPropertySetType_NPC)->m_iValue, -3);
    EXPECT_EQ(pLoadedGuard->GetPropertySetCount(), 0);

    // Written again, the tree makes the same file.
    ASSERT_EQ(pLoaded->Save(), bEResult_Ok);
    // The header holds the identifiers and the time of the last change, so equal bytes also show
    // that a load followed by a save leaves these as they were.
    EXPECT_EQ(m_Sandbox.Read("data/templates/Sword.tple"), strFirst);
    pLoaded->ReleaseReference();
}

// Covers a file with a single record, where there is no tree to link, and the results for paths
// that lead to nothing.
TEST_F(TemplateFile, OneTemplateLoadsWithoutItsContentAndAReadAllFlagReadsIt)
{
    eCTemplateEntity * const pOne = NewTemplate("one");
    AddSet<gCTestSet_PS>(pOne, 11, "only");
    ASSERT_EQ(pOne->Save(Path("One.tple")), bEResult_Ok);
    pOne->ReleaseReference();

    eCTemplateEntity * const pLoaded = eCTemplateEntity::Load(Path("One.tple"), TSFalse);
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_STREQ(pLoaded->GetName().GetText(), "One.tple");
    EXPECT_FALSE(pLoaded->IsContentLoaded());
    // The flag works on a template that is already loaded: the same object comes back, now with
    // its sets.
    EXPECT_EQ(eCTemplateEntity::Load(Path("One.tple"), TSTrue), pLoaded);
    EXPECT_TRUE(pLoaded->IsContentLoaded());
    EXPECT_EQ(Set(pLoaded, eEPropertySetType_Mesh)->m_iValue, 11);
    pLoaded->ReleaseReference();

    EXPECT_EQ(eCTemplateEntity::Load(Path("Missing.tple"), TSTrue), nullptr);
    eCTemplateEntity * const pUnsaved = NewTemplate("");
    // Pins the two failure values: an empty path gives 3, and a save without a path on a template
    // that never had a file gives 10. The order checks too that the first failure leaves no file
    // behind for the second call to use.
    EXPECT_EQ(pUnsaved->Save(bCString()), static_cast<bEResult>(3));
    EXPECT_EQ(pUnsaved->Save(), static_cast<bEResult>(10));
    pUnsaved->ReleaseReference();
}

// The saved template is released first so that its identifier is free; the holder then takes it
// over by SetID. When the file is loaded the stored identifier is taken, and the newcomer has to
// give way, not the template already in the scene.
TEST_F(TemplateFile, AStoredIdentifierInUseGivesTheLoadedTemplateAFreshOne)
{
    eCTemplateEntity * const pSaved  = NewTemplate("saved");
    bCPropertyID const       SavedID = pSaved->GetID();
    ASSERT_EQ(pSaved->Save(Path("Taken.tple")), bEResult_Ok);
    pSaved->ReleaseReference();
    eCTemplateEntity * const pHolder = NewTemplate("holder");
    pHolder->SetID(SavedID);
    ASSERT_EQ(pHolder->GetID(), SavedID);

    eCTemplateEntity * const pLoaded = eCTemplateEntity::Load(Path("Taken.tple"), TSFalse);
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_NE(pLoaded->GetID(), SavedID);
    // Looks from the registry's side: the old identifier still leads to the holder and the new one
    // to the loaded template, so neither entry has replaced the other.
    EXPECT_EQ(m_pSceneAdmin->GetEntity(SavedID, eEEntityType_Template), pHolder);
    EXPECT_EQ(m_pSceneAdmin->GetEntity(pLoaded->GetID(), eEEntityType_Template), pLoaded);
    pLoaded->ReleaseReference();
    pHolder->ReleaseReference();
}

// Builds one raw header for each version from 210 to 219 and reads it into a template that already
// has values. This tells apart a field that is read, one that is reset because the version lacks
// it, and one that is left alone.
TEST_F(TemplateFile, HeadersOfEveryVersionReadTheirOwnFields)
{
    // The header fields by version, built from the documented layout.
    auto Header = [](TSU16 a_u16Version)
    {
        ByteBuilder B;
        B.U16(a_u16Version);
        B.Raw(std::string(16, '\x11')).U32(0); // identifier
        B.Bool(true).Bool(true).Bool(false);   // enabled, rendering, reserved
        // The version limits overlap. Version 213 has this reserved flag but no game relevant one,
        // 214 has both, and 215 has just the game relevant one. A wrong limit moves every later
        // field by a byte.
        if (a_u16Version < 215)
            B.Bool(true);                               // reserved
        B.Bool(false).Bool(true).Bool(true).Bool(true); // picking, collision, ignore range, helper
        if (a_u16Version >= 214)
            B.Bool(true);  // game relevant
        B.U8(0);           // no reference template
        B.U32(0x3F000000); // alpha 0.5
        if (a_u16Version >= 213)
            B.U32(0x41F00000); // view range 30
        B.U16(4);              // insert type
        if (a_u16Version < 213)
            B.U8(9);
        B.Str("head");
        B.U32(0x3F800000).U32(0).U32(0);        // position (1, 0, 0)
        B.U32(0).U32(0).U32(0).U32(0x40000000); // rotation (0, 0, 0, 2): normalised on reading
        if (a_u16Version < 213)
            B.U32(0).Bool(true);
        if (a_u16Version < 212)
            B.Bool(true);
        if (a_u16Version < 213)
            B.U32(0x42C80000);
        B.U64(1234); // modification time
        if (a_u16Version < 213)
            B.Bool(true);
        if (a_u16Version < 217)
            B.U32(0);
        if (a_u16Version < 213)
            B.Bool(true).Bool(true);
        // The middle flag differs from its neighbours, so reading the three in a shifted order is
        // noticed below.
        B.Bool(true).Bool(false).Bool(true); // flags 0x10000, 0x8000, 0x4000
        if (a_u16Version >= 211)
            B.U8(40);
        if (a_u16Version >= 218)
            B.Bool(false); // save-game relevant
        // Read back right after the header. If ReadHeader takes one byte too many or too few, this
        // number comes out wrong, even where the fields themselves look right.
        B.U32(0xA5A5A5A5); // what follows the header
        return B.Get();
    };
    for (TSU16 u16Version = 210; u16Version <= 219; ++u16Version)
    {
        SCOPED_TRACE(u16Version);
        eCTemplateEntity * const pTemplate = NewTemplate("before");
        // These two values show what happens to a field the version does not have. Up to version
        // 212 the view range goes from 5 to 0, so it is reset; in version 210 the scale grid stays
        // at 7, so it is left as it was.
        pTemplate->SetViewRange(5.0f);
        pTemplate->SetScaleGridPercentage(7);
        bCMemoryStream Stream;
        g_FillStream(Stream, Header(u16Version));
        TSU16 u16Read = 0;
        ASSERT_TRUE(pTemplate->ReadHeader(Stream, u16Read, TSTrue));
        EXPECT_EQ(u16Read, u16Version);
        TSU32 u32Next = 0;
        Stream.Read(u32Next);
        EXPECT_EQ(u32Next, 0xA5A5A5A5u) << "the header ends where its fields end";
        EXPECT_EQ(pTemplate->GetViewRange(), u16Version >= 213 ? 30.0f : 0.0f);
        EXPECT_EQ(pTemplate->GetIsGameRelevant(), u16Version >= 214);
        // The header built here says true in every version, but the flag arrives from 219 on.
        // Before that the byte is read and its value dropped.
        EXPECT_EQ(pTemplate->GetEntityFlags().Has(eSEntityFlags::ms_u32IgnoreProcessingRange), u16Version >= 219);
        EXPECT_EQ(pTemplate->GetScaleGridPercentage(), u16Version >= 211 ? 40 : 7);
        // The stored value is false, and it exists from version 218 on. Older headers have no such
        // field and the template counts as relevant.
        EXPECT_EQ(pTemplate->IsSaveGameRelevant(), u16Version < 218);
        EXPECT_EQ(pTemplate->GetRenderAlphaValue(), 0.5f);
        EXPECT_EQ(pTemplate->GetInsertType(), eCEntity::eEInsertType_Wall);
        EXPECT_TRUE(pTemplate->IsHelperParent());
        EXPECT_FALSE(pTemplate->IsPickingEnabled());
        // The stored quaternion (0, 0, 0, 2) has the length 2; divided by it, it becomes (0, 0, 0,
        // 1).
        EXPECT_EQ(pTemplate->GetRotation(), bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
        EXPECT_EQ(pTemplate->GetDataChangedTimeStamp(), bCDateTime(1234));
        EXPECT_TRUE(pTemplate->GetEntityFlags().Has(eSEntityFlags::ms_u32WorldTreeBoundaryValid));
        EXPECT_FALSE(pTemplate->GetEntityFlags().Has(eSEntityFlags::ms_u32WorldNodeBoundaryValid));
        // With the identifier skipped the template keeps its name.
        EXPECT_STREQ(pTemplate->GetName().GetText(), "before");
        pTemplate->ReleaseReference();
    }
}

// Puts two blocks that cannot be used in front of one that can. The last one is read correctly
// only if both were stepped over by exactly their stored size and marker.
TEST_F(TemplateFile, BlocksOfUnknownOrNewerClassesArePassedOverByTheirSize)
{
    WriteFile("Skips.tple",
              [](eCArchiveFile & a_File)
              {
                  WritePreamble(a_File, 219, 1);
                  WriteRecord(
                      a_File, "skips",
                      [](eCArchiveFile & a_Blocks)
                      {
                          WriteBlock(a_Blocks, 1, "gCNoSuchClass_PS",
                                     [](eCArchiveFile & a_Data) { a_Data.Write("\xDE\xAD\xC0\xDE junk", 9); });
                          // The version 4 marks this block as newer than its class. Were it read
                          // all the same, the template would end up with two sets instead of one.
                          WriteBlock(a_Blocks, 4, "gCTestItem_PS",
                                     [](eCArchiveFile & a_Data) { WriteSetData(a_Data, 99, "newer"); });
                          WriteBlock(a_Blocks, 1, "gCTestSet_PS",
                                     [](eCArchiveFile & a_Data) { WriteSetData(a_Data, 5, "kept"); });
                      },
                      3);
              });
    eCTemplateEntity * const pLoaded = eCTemplateEntity::Load(Path("Skips.tple"), TSTrue);
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_TRUE(pLoaded->IsContentLoaded());
    ASSERT_EQ(pLoaded->GetPropertySetCount(), 1);
    EXPECT_EQ(Set(pLoaded, eEPropertySetType_Mesh)->m_iValue, 5);
    EXPECT_STREQ(Set(pLoaded, eEPropertySetType_Mesh)->m_strText.GetText(), "kept");
    pLoaded->ReleaseReference();
}

// Headers and content are read at different times, so the file may have changed in between. The
// loaded tree has two records; the file is then replaced by one with three, and ReadAll has to
// refuse it instead of giving sets to the wrong templates.
TEST_F(TemplateFile, ContentIsReadOnlyFromAFileThatStillHoldsTheLoadedTree)
{
    eCTemplateEntity * const pRoot = NewTemplate("root");
    Attach(pRoot, NewTemplate("a"));
    AddSet<gCTestSet_PS>(Child(pRoot, 0), 1, "a");
    ASSERT_EQ(pRoot->Save(Path("Grows.tple")), bEResult_Ok);
    pRoot->ReleaseReference();
    eCTemplateEntity * const pLoaded = eCTemplateEntity::Load(Path("Grows.tple"), TSFalse);
    ASSERT_NE(pLoaded, nullptr);

    // Meanwhile the file gained a record.
    WriteFile("Grows.tple",
              [](eCArchiveFile & a_File)
              {
                  WritePreamble(a_File, 219, 3);
                  for (char const * pcName : {"root", "a", "b"})
                      WriteRecord(a_File, pcName, NoBlocks, 0);
                  WriteLinks(a_File, {{0, 1}, {0, 2}});
              });
    EXPECT_EQ(pLoaded->ReadAll(), bEResult_False);
    EXPECT_FALSE(Child(pLoaded, 0)->IsContentLoaded());
    pLoaded->ReleaseReference();
}

// ---------------------------------------------------------------------------
// Damaged files
// ---------------------------------------------------------------------------

namespace
{
    // The file fixture over DataFaultTest, which brings ExpectDataFault and Logged. It is a class
    // of its own because the test below is a TEST_P and needs a suite that can be instantiated.
    class TemplateFileFault : public TemplateFixture<DataFaultTest>
    {
    };

    // One damaged file and the place where its damage has to be noticed.
    struct SDamagedFile
    {
        // Used as the file's name and looked for in the log, as a report has to name the file it
        // is about. Each case has its own name, since loading a name again gives the template
        // already there.
        char const *                         m_pcName;
        std::function<void(eCArchiveFile &)> m_fnWriter;
        // Whether the headers load (the damage is in the content).
        bool         m_bHeadersLoad;
        // A part of the message that the fault report must contain, chosen to tell this fault from
        // the others.
        char const * m_pcReport;
    };
} // namespace

// Each case writes a file with one thing wrong. Damage in headers or links must make Load return
// null; damage in the content must let Load succeed and make ReadAll fail, leaving the template
// without sets.
TEST_P(TemplateFileFault, DamagedFilesFailTheirLoadWithAFaultReport)
{
    // Writes the preamble and as many empty records named "r" as it claims, but no links; those
    // are up to the caller.
    auto Records = [](eCArchiveFile & a_File, TSU32 a_u32Count)
    {
        WritePreamble(a_File, 219, a_u32Count);
        for (TSU32 i = 0; i < a_u32Count; ++i)
            WriteRecord(a_File, "r", NoBlocks, 0);
    };
    auto Tree = [Records](std::vector<std::pair<TSU32, TSU32>> a_arrLinks)
    {
        // The writer runs after Tree has returned, so it must hold the links by value; a reference
        // to the parameter would dangle. The same goes for the copies taken in OneBlock.
        return [Records, a_arrLinks](eCArchiveFile & a_File)
        {
            Records(a_File, 3);
            WriteLinks(a_File, a_arrLinks);
        };
    };
    // The number of records decides when the damage is found. With one record nothing follows the
    // block, so the headers load and ReadAll meets the fault. With two, Load has to step over the
    // first block to reach the second header and fails there. A size of -1 stands for the true
    // one.
    auto OneBlock = [](TSU32 a_u32Count, TSU32 a_u32Marker, TSI64 a_i64Size)
    {
        return [=](eCArchiveFile & a_File)
        {
            WritePreamble(a_File, 219, a_u32Count);
            for (TSU32 i = 0; i < a_u32Count; ++i)
                WriteRecord(
                    a_File, "r",
                    [=](eCArchiveFile & a_Blocks)
                    {
                        WriteBlock(
                            a_Blocks, 1, "gCTestSet_PS", [](eCArchiveFile & a_Data) { WriteSetData(a_Data, 1, "x"); },
                            a_u32Marker, a_i64Size);
                    },
                    1);
            if (a_u32Count > 1)
                WriteLinks(a_File, {{0, 1}});
        };
    };
    // Tree files have the records 0 to 2, with 0 as the root. In Orphan.tple record 2 has no
    // parent. In OutOfOrder.tple each record but the root has one, 0 to 2 and 2 to 1, but record 1
    // comes before its parent in the file, and that is refused as well. In Cycle.tple records 1
    // and 2 hold each other and never reach the root. Where a report shows a pair, it is the link
    // that was refused.
    std::vector<SDamagedFile> const arrCases = {
        {"Magic.tple",
         [](eCArchiveFile & a_File)
         {
             // Differs from the right magic in its last letter alone, so all eight bytes have to
             // be compared.
             a_File.Write("TESSELTX", 8);
             a_File.Write(static_cast<TSU16>(219));
             a_File.Write(static_cast<TSU32>(1));
             WriteRecord(a_File, "r", NoBlocks, 0);
         },
         false, "is no template file"},
        {"Version209.tple",
         [](eCArchiveFile & a_File)
         {
             // One below 210, the oldest version that is read; the next case is one above 219, the
             // newest.
             WritePreamble(a_File, 209, 1);
             WriteRecord(a_File, "r", NoBlocks, 0);
         },
         false, "has the version 209"},
        {"Version220.tple",
         [](eCArchiveFile & a_File)
         {
             WritePreamble(a_File, 220, 1);
             WriteRecord(a_File, "r", NoBlocks, 0);
         },
         false, "has the version 220"},
        {"HugeCount.tple",
         [](eCArchiveFile & a_File)
         {
             // The number in the report shows that the count is handled as unsigned; read as
             // signed it would be -1.
             WritePreamble(a_File, 219, 0xFFFFFFFF);
             WriteRecord(a_File, "r", NoBlocks, 0);
         },
         false, "claims 4294967295 records"},
        {"CountBeyondFile.tple",
         [](eCArchiveFile & a_File)
         {
             // A count that looks reasonable by itself, but one record is all the file holds.
             WritePreamble(a_File, 219, 5);
             WriteRecord(a_File, "r", NoBlocks, 0);
         },
         false, "is damaged"},
        {"RecordVersion.tple",
         [](eCArchiveFile & a_File)
         {
             WritePreamble(a_File, 219, 2);
             WriteRecord(a_File, "r", NoBlocks, 0);
             // The file's own version is fine and the second record's is not, so each record's
             // version is checked too. The zeros after it leave enough data that the version is
             // what fails and not the end of the file.
             a_File.Write(static_cast<TSU16>(209));
             a_File.Write(std::string(40, '\0').data(), 40);
         },
         false, "internal fileversion must be >= 210"},
        {"LinkOutOfRange.tple", Tree({{0, 1}, {0, 7}}), false, "(0, 7)"},
        {"LinkToSelf.tple", Tree({{0, 1}, {2, 2}}), false, "(2, 2)"},
        {"LinkToRoot.tple", Tree({{0, 1}, {1, 2}, {2, 0}}), false, "(2, 0)"},
        {"DoubleParent.tple", Tree({{0, 1}, {0, 2}, {1, 2}}), false, "(1, 2)"},
        {"Cycle.tple", Tree({{1, 2}, {2, 1}}), false, "(2, 1)"},
        {"Orphan.tple", Tree({{0, 1}}), false, "do not make one tree"},
        {"OutOfOrder.tple", Tree({{0, 2}, {2, 1}}), false, "do not make one tree"},
        {"LinksCut.tple",
         [Records](eCArchiveFile & a_File)
         {
             // Half a pair follows the records: a parent without its child, and no end of the
             // list.
             Records(a_File, 2);
             a_File.Write(static_cast<TSU32>(0));
         },
         false, "LinksCut.tple"},
        {"SkippedBlockTooLarge.tple", OneBlock(2, 0xDEADC0DE, 0x7FFFFFF0), false, "illegal block detected"},
        {"SkippedBlockMarker.tple", OneBlock(2, 0xDEADBEEF, -1), false, "illegal block detected"},
        {"BlockTooLarge.tple", OneBlock(1, 0xDEADC0DE, 0x7FFFFFF0), true, "ReadContent - illegal block detected"},
        {"BlockMarker.tple", OneBlock(1, 0xDEADBEEF, -1), true, "ReadContent - illegal block detected"},
        {"BlockCount.tple",
         [](eCArchiveFile & a_File)
         {
             // Claims 268435456 blocks and holds none. The header load succeeds all the same,
             // because with a single record the count matters only when the content is read.
             WritePreamble(a_File, 219, 1);
             WriteRecord(a_File, "r", NoBlocks, 0x10000000);
         },
         true, "propertyset count of"},
    };
    for (SDamagedFile const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        WriteFile(Case.m_pcName, Case.m_fnWriter);
        // Loaded without content, so that a fault in the headers and one in the sets show at
        // different calls.
        eCTemplateEntity * const pLoaded = eCTemplateEntity::Load(Path(Case.m_pcName), TSFalse);
        if (!Case.m_bHeadersLoad)
            EXPECT_EQ(pLoaded, nullptr);
        else
        {
            ASSERT_NE(pLoaded, nullptr);
            EXPECT_EQ(pLoaded->ReadAll(), bEResult_False);
            EXPECT_FALSE(pLoaded->IsContentLoaded());
            // No half-read content may stay. In BlockMarker.tple the set's data is whole and just
            // the marker behind it is wrong, yet the set must not be kept.
            EXPECT_EQ(pLoaded->GetPropertySetCount(), 0);
            pLoaded->ReleaseReference();
        }
        ExpectDataFault({Case.m_pcReport});
        EXPECT_TRUE(Logged({Case.m_pcName})) << "a report names the file";
    }
    // Nothing of the refused files stays registered.
    EXPECT_EQ(m_pSceneAdmin->GetTemplateEntityByName(bCString("r"), TSTrue, TSTrue, TSTrue), nullptr);
}

// The body of a TEST_P runs only for an instantiated suite, so the damaged files would go untested
// without this line.
KALDER_DATA_FAULT_TEST_SUITE(TemplateFileFault);

// ---------------------------------------------------------------------------
// Patching with reference templates
// ---------------------------------------------------------------------------

namespace
{
    // Works on templates and entities in memory, without the file sandbox. Its NewTemplate differs
    // from the file fixture's: it adds the mesh set as well.
    class TemplatePatch : public SceneTest
    {
    protected:
        void SetUp() override
        {
            SceneTest::SetUp();
            // Both layers are created before the value is set in the override layer. TearDown
            // drops them again, so the setting does not reach the tests that follow.
            eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Global);
            eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Override);
            eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Override, bCString("/Engine/Scene/TemplateLoading"), 1);
        }
        void TearDown() override
        {
            SceneTest::TearDown();
            eCConfigAdmin::GetInstance().DropLayers();
        }
        // A negative value means no property set at all, which is how a template that merely
        // refers to another is made. The caller owns the template returned.
        static eCTemplateEntity * NewTemplate(char const * a_pcName, TSI32 a_iValue)
        {
            eCTemplateEntity * const pTemplate = eCTemplateEntity::CreateNewEntity();
            pTemplate->SetName(bCString(a_pcName));
            if (a_iValue >= 0)
            {
                gCTestSet_PS * const pSet = g_NewSet<gCTestSet_PS>(a_pcName);
                pSet->m_iValue            = a_iValue;
                pTemplate->AddPropertySet(pSet);
                pSet->ReleaseReference();
            }
            return pTemplate;
        }
        // Gives -1 for an entity without a mesh set. That cannot be mistaken for a stored value,
        // as NewTemplate makes no set for negative numbers, so the tables can use -1 for "none" on
        // both sides.
        static TSI32 MeshValue(eCEntity * a_pEntity)
        {
            auto * const pSet = static_cast<gCTestSet_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_Mesh));
            return pSet ? pSet->m_iValue : -1;
        }
    };
} // namespace

// The referring template has no sets, so the value 8 can come from the target alone, while the
// cleared collision flag was set on the referring one alone. The entity must show both.
TEST_F(TemplatePatch, AReferencingTemplatePatchesWithItsTargetThenGivesItsOwnPrivateData)
{
    eCTemplateEntity * const pTarget = NewTemplate("target", 8);
    pTarget->SetRenderAlphaValue(0.25f);
    eCTemplateEntity * const pRef = NewTemplate("ref", -1);
    pRef->SetRefTemplate(*pTarget);
    pRef->GetEntityFlags().Set(eSEntityFlags::ms_u32CollisionEnabled, TSFalse);

    eCTestEntity * const pEntity = new eCTestEntity("E");
    pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32Temporary, TSTrue);
    EXPECT_EQ(pRef->PatchEntity(pEntity, TSTrue, TSFalse), bEResult_Ok);
    EXPECT_EQ(MeshValue(pEntity), 8);
    // The creator is the template at the end of the reference, not the one that PatchEntity was
    // called on.
    EXPECT_EQ(pEntity->GetCreator(), pTarget);
    EXPECT_FALSE(pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32CollisionEnabled));
    pEntity->ReleaseReference();
    pRef->ReleaseReference();
    pTarget->ReleaseReference();
}

// Reference templates may point back at themselves or in a ring, and following them must stop.
// Without any sets on the way there is nothing to patch with: the result is 3 and the entity stays
// without a mesh set. With sets, the last template reached before the chain repeats wins: A with 4
// leads to B with 6, B leads back to A, and the entity gets 6.
TEST_F(TemplatePatch, ChainsOfReferenceTemplatesThatComeBackEndInsteadOfRecursing)
{
    struct SCase
    {
        char const * m_pcName;
        TSI32        m_iFirstValue; // -1: no sets of its own
        // In the cases where A refers to itself, B is created but not linked, so its value plays
        // no part.
        TSI32        m_iSecondValue;
        bool         m_bSelf;
        bEResult     m_enuResult;
        TSI32        m_iValue;
    };
    SCase const arrCases[] = {
        {"A->A, no sets", -1, -1, true, static_cast<bEResult>(3), -1},
        {"A->B->A, no sets", -1, -1, false, static_cast<bEResult>(3), -1},
        {"A->A with sets", 4, -1, true, bEResult_Ok, 4},
        {"A->B->A with sets", 4, 6, false, bEResult_Ok, 6},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        eCTemplateEntity * const pA = NewTemplate("A", Case.m_iFirstValue);
        eCTemplateEntity * const pB = NewTemplate("B", Case.m_iSecondValue);
        if (Case.m_bSelf)
            pA->SetRefTemplate(*pA);
        else
        {
            pA->SetRefTemplate(*pB);
            pB->SetRefTemplate(*pA);
        }
        eCTestEntity * const pEntity = new eCTestEntity("E");
        EXPECT_EQ(pA->PatchEntity(pEntity, TSTrue, TSFalse), Case.m_enuResult);
        EXPECT_EQ(MeshValue(pEntity), Case.m_iValue);
        pEntity->ReleaseReference();
        pA->ReleaseReference();
        pB->ReleaseReference();
    }
}

// Two entities below one root are made from different templates. Both PatchInstances and
// DeleteInstances walk from that root and may touch just the entity whose creator is the template
// they are called on.
TEST_F(TemplatePatch, InstancesArePatchedAgainOrKilled)
{
    eCTemplateEntity * const pTemplate = NewTemplate("T", 1);
    eCTemplateEntity * const pOther    = NewTemplate("O", 2);
    eCTestEntity * const     pRoot     = new eCTestEntity("root");
    eCTestEntity * const     pMade     = new eCTestEntity("made");
    eCTestEntity * const     pForeign  = new eCTestEntity("foreign");
    // Attached without giving up the test's own references, unlike Attach in the file fixture.
    // This keeps both entities readable after they have been killed, and is why each is released
    // at the end.
    pRoot->AttachChild(pMade);
    pRoot->AttachChild(pForeign);
    ASSERT_TRUE(pMade->CreateFromTemplate(*pTemplate));
    ASSERT_TRUE(pForeign->CreateFromTemplate(*pOther));

    // Changes the template's set in place, which does not reach the entity already made from it.
    // The old time set next is what makes that entity out of date, so PatchInstances brings it
    // from 1 to 10.
    static_cast<gCTestSet_PS *>(pTemplate->GetPropertySet(eEPropertySetType_Mesh))->m_iValue = 10;
    pMade->SetTime(1); // made from an older state of the template
    EXPECT_TRUE(pTemplate->PatchInstances(pRoot));
    EXPECT_EQ(MeshValue(pMade), 10);
    EXPECT_EQ(MeshValue(pForeign), 2);

    pTemplate->DeleteInstances(pRoot);
    // Deleting comes in two steps. DeleteInstances marks the entity as killed and clears its
    // creator; it leaves the tree when KillEntities runs below.
    EXPECT_TRUE(pMade->IsKilled());
    EXPECT_EQ(pMade->GetCreator(), nullptr);
    EXPECT_FALSE(pForeign->IsKilled());
    m_pSceneAdmin->GetAccessToEntityAdmin().KillEntities();
    EXPECT_EQ(pMade->GetParent(), nullptr);
    pMade->ReleaseReference();
    pForeign->ReleaseReference();
    pRoot->ReleaseReference();
    pTemplate->ReleaseReference();
    pOther->ReleaseReference();
}

// Reads each property's texts and sets a new value from a string, then checks the template through
// its own getters. This shows that the properties work on the template itself and not on a copy.
TEST_F(TemplatePatch, NativePropertiesShowTheTemplatesSettings)
{
    eCTemplateEntity * const pTemplate = NewTemplate("T", -1);
    struct SCase
    {
        // Place in the template's list of native properties. The table fixes these numbers, so a
        // property added or moved in front of one of them makes the test fail.
        TSI32        m_iIndex;
        char const * m_pcName;
        char const * m_pcCategory;
        char const * m_pcDescription;
        char const * m_pcText;
    };
    SCase const arrCases[] = {
        {1, "Name", "General", "Entity's name", "Renamed"},
        {9, "AlphaValue", "Rendering", "Entity's alpha value", "0.75"},
        {14, "ViewRange", "Culling", "Entity's culling factor", "12"},
        {18, "ScaleGridSizePercent", "Scaling", "Entity's scale grid size in percent", "30"},
        {19, "IsGameRelevant", "General", "Determines weather this template is game relevant or not", "true"},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        bCPropertyConverterPtr pProperty = pTemplate->GetNativePropertyAt(Case.m_iIndex);
        ASSERT_TRUE(pProperty.GetInstance());
        EXPECT_STREQ(pProperty->GetPropertyName().GetText(), Case.m_pcName);
        bCString strText;
        pProperty->GetPropertyCategory(strText);
        EXPECT_STREQ(strText.GetText(), Case.m_pcCategory);
        pProperty->GetPropertyDescription(strText);
        EXPECT_STREQ(strText.GetText(), Case.m_pcDescription);
        EXPECT_TRUE(pProperty->SetValueFromString(bCString(Case.m_pcText)));
    }
    EXPECT_STREQ(pTemplate->GetName().GetText(), "Renamed");
    // 0.75 has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(pTemplate->GetRenderAlphaValue(), 0.75f);
    EXPECT_EQ(pTemplate->GetViewRange(), 12.0f);
    EXPECT_EQ(pTemplate->GetScaleGridPercentage(), 30);
    EXPECT_TRUE(pTemplate->GetIsGameRelevant());
    pTemplate->ReleaseReference();
}

// The entity's creator is A, A refers to B and B back to A. Following the chain has to end at B,
// the last template before it repeats.
TEST_F(TemplatePatch, CopiesReferToTheEndOfTheCreatorsChainEvenWhenItComesBack)
{
    eCTemplateEntity * const pA = NewTemplate("A", 3);
    eCTemplateEntity * const pB = NewTemplate("B", 4);
    pA->SetRefTemplate(*pB);
    pB->SetRefTemplate(*pA);
    eCDynamicEntity * const pEntity = new eCDynamicEntity;
    pEntity->Create();
    pEntity->SetCreator(pA);

    // Passed as an eCEntity here and as an eCDynamicEntity below, so the call is made with both
    // static types.
    eCTemplateEntity * const pFollowed = eCTemplateEntity::CreateEntityCopy(static_cast<eCEntity *>(pEntity), TSTrue);
    ASSERT_NE(pFollowed, nullptr);
    EXPECT_EQ(pFollowed->GetRefTemplate(), pB);
    eCTemplateEntity * const pPlain = eCTemplateEntity::CreateEntityCopy(pEntity, TSFalse);
    EXPECT_FALSE(pPlain->IsReferencedTemplateEntity());

    // A template's copy carries its sets, settings and name, and needs no file.
    pA->SetIsGameRelevant(TSTrue);
    eCTemplateEntity * const pCopy = eCTemplateEntity::CreateEntityCopy(static_cast<eCEntity *>(pA), TSFalse);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_TRUE(pCopy->IsContentLoaded());
    EXPECT_EQ(MeshValue(pCopy), 3);
    EXPECT_TRUE(pCopy->GetIsGameRelevant());
    // This reference is A's own, copied along with its settings. It is there although the second
    // argument is TSFalse, which just keeps the copy from referring to the end of a creator's
    // chain.
    EXPECT_EQ(pCopy->GetRefTemplate(), pB);
    EXPECT_STREQ(pCopy->GetName().GetText(), "A");
    EXPECT_NE(pCopy->GetID(), pA->GetID());

    // The element type is spelled out because the pointers are of different classes, from which no
    // common type could be deduced. Everything created or copied in this test is released here
    // once.
    for (eCNode * pNode : std::initializer_list<eCNode *>{pCopy, pPlain, pFollowed, pEntity, pA, pB})
        pNode->ReleaseReference();
}

// Uses no fixture, as it needs a process without a scene admin. The first check fails if an
// earlier test has left one behind.
TEST(TemplateWithoutScene, WithoutARegistryEntryTheIdentifierIsAFatalErrorAndEmptyWhenItReturns)
{
    ASSERT_EQ(eCSceneAdmin::GetInstance(), nullptr);
    struct Case
    {
        char const * m_pcAnswer;
        // For "continue" the child process reports by itself: 0 if both identifiers are empty, 1
        // if not.
        TSI32        m_iExitCode;
    } const arrCases[] = {
        {"default", bCErrorAdmin::ms_iTerminateExitCode}, // a fatal error ends the process
        {"continue", 0},                                  // answered to go on, the identifier is empty
    };
    for (Case const & c : arrCases)
    {
        SCOPED_TRACE(c.m_pcAnswer);
        // The block runs in a child process, so neither the changed environment nor the ending of
        // the process reaches the other tests. Both answers must leave the message in the error
        // output. _Exit ends the child without running static destructors, so its code is the one
        // given here.
        EXPECT_EXIT(
            {
                setenv("KALDER_DIALOG_ANSWER", c.m_pcAnswer, 1);
                eCTemplateEntity * const pTemplate = eCTemplateEntity::CreateNewEntity();
                TSBool const             bEmpty    = !pTemplate->GetEntityID() && !pTemplate->GetID().IsValid();
                std::_Exit(bEmpty ? 0 : 1);
            },
            testing::ExitedWithCode(c.m_iExitCode), "eCTemplateEntity::GetID - no valid id found !");
    }
}
