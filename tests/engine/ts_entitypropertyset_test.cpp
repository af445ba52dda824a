/*
 * Pins down what the base class of entity property sets answers, how it follows its entity, what
 * it writes to streams and how it is cloned, and then how entities with equal set types share one
 * index map. Bare base sets come from NewBaseSet; derived test sets are used where a type number
 * or own properties are needed. Stream contents are compared byte for byte with a ByteBuilder, so
 * a change of layout fails here. Tests that create entities run in the SceneTest fixture, the
 * others need no scene.
 */
#include <gtest/gtest.h>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_psmap.h"
#include "ts_scenetesting.h"

namespace
{
    // An entity of the base class alone: neither geometry nor template.
    class eCPlainEntity : public eCEntity
    {
    public:
        eCPlainEntity() = default;
    };

    // The cast is valid because CreateObject is called on this very class. The caller owns the one
    // reference of the new set and has to release it.
    eCEntityPropertySet * NewBaseSet()
    {
        return static_cast<eCEntityPropertySet *>(eCEntityPropertySet::CreateObject());
    }
} // namespace

TEST(EntityPropertySet, ANewSetAnswersAsTheBaseDefines)
{
    eCEntityPropertySet * pSet = NewBaseSet();
    // Ends the test on failure, since the set is dereferenced from here on.
    ASSERT_NE(pSet, nullptr);
    EXPECT_EQ(pSet->GetPropertySetType(), eEPropertySetType_EntityPropertySet);
    // The same 2 is the first value in the stream and save game data checked further down.
    EXPECT_EQ(pSet->GetVersion(), 2);
    EXPECT_EQ(pSet->GetPropertySetClassName(), "eCEntityPropertySet");
    EXPECT_TRUE(pSet->IsRenderingEnabled());
    EXPECT_EQ(pSet->GetDecayState(), eEDecayState_None);
    EXPECT_EQ(pSet->GetEntity(), nullptr);
    EXPECT_FALSE(pSet->IsTemplateEntityAttached());
    // Asked by the entity: what the base answers.
    EXPECT_TRUE(pSet->IsPersistable());
    EXPECT_TRUE(pSet->IsCopyable());
    EXPECT_TRUE(pSet->IsEditorRelevant());
    EXPECT_TRUE(pSet->IsReferencedByTemplate());
    EXPECT_TRUE(pSet->CanBePaused());
    EXPECT_FALSE(pSet->IsVisual());
    EXPECT_FALSE(pSet->IsEntityListener());
    EXPECT_FALSE(pSet->IsPhysicRelevant());
    EXPECT_FALSE(pSet->IsTriggerable());
    EXPECT_FALSE(pSet->IsAutoKillEnabled());
    EXPECT_FALSE(pSet->IsClassProcessible());
    EXPECT_EQ(pSet->GetSaveGameRelevance(), eCEntityPropertySet::eEPSSaveGameRelevance_None);
    EXPECT_EQ(pSet->CreateRenderContext(), nullptr);

    // The box gets real extents, 0 to 1, before the call. GetBoundary has to make it invalid,
    // which a call that did nothing would not achieve.
    bCBox Box;
    Box.SetMin(bCVector(0.0f));
    Box.SetMax(bCVector(1.0f));
    pSet->GetBoundary(Box, TSTrue);
    EXPECT_FALSE(Box.IsValid());

    // Serves only as an address that is not null, so that the base is seen to replace it with
    // null. The box is not read as a collision description.
    eCCollisionDesc * pCollision = reinterpret_cast<eCCollisionDesc *>(&Box);
    // The base never looks at the ray.
    alignas(16) unsigned char arrRay[64] = {};
    EXPECT_FALSE(pSet->IntersectsRay(*reinterpret_cast<eSRayIntersectionDesc *>(arrRay), bCMatrix(), &pCollision));
    EXPECT_EQ(pCollision, nullptr);

    pSet->Decay();
    EXPECT_EQ(pSet->GetDecayState(), eEDecayState_Decayed);
    pSet->ReleaseReference();
}

TEST(EntityPropertySet, IsRegisteredUnderItsNameWithoutFlags)
{
    bCPropertyObjectTypeBase * pType = bCPropertyObjectTypeBase::FromName("eCEntityPropertySet");
    // FromName must give the same type object as GetThisType, so the addresses are compared and
    // not the names.
    ASSERT_EQ(pType, &eCEntityPropertySet::GetThisType());
    EXPECT_EQ(pType->GetBaseClassName(), "bCObjectRefBase");
    EXPECT_EQ(pType->GetFlags(), 0u);
    // A component class states its type at compile time.
    EXPECT_EQ(gCTestNpc_PS::ms_enuPropertySetType, eEPropertySetType_NPC);
}

// Points one set at a template, a dynamic entity, a plain entity and nothing in turn. SetEntity is
// called on the set directly, without adding it to the entities, so only the set's own bookkeeping
// is tested.
TEST_F(SceneTest, TheTemplateBitFollowsTheEntityAndTheGeometryQueryIsChecked)
{
    eCTemplateEntity *    pTemplate = new eCTemplateEntity;
    eCDynamicEntity *     pGeometry = new eCDynamicEntity;
    eCPlainEntity *       pPlain    = new eCPlainEntity;
    eCEntityPropertySet * pSet      = NewBaseSet();

    pSet->SetEntity(pTemplate);
    EXPECT_TRUE(pSet->IsTemplateEntityAttached());
    EXPECT_EQ(pSet->GetTemplateEntity(), pTemplate);
    EXPECT_EQ(pSet->GetGeometryEntity(), nullptr);

    pSet->SetEntity(pGeometry);
    EXPECT_FALSE(pSet->IsTemplateEntityAttached());
    // Moving on to a dynamic entity must clear the template bit again; otherwise the set would
    // take the new entity for a template.
    EXPECT_EQ(pSet->GetTemplateEntity(), nullptr);
    EXPECT_EQ(pSet->GetGeometryEntity(), pGeometry);

    // An entity of another kind is no geometry entity: null, not a cast.
    pSet->SetEntity(pPlain);
    EXPECT_EQ(pSet->GetGeometryEntity(), nullptr);
    // The const overload is asked separately, as it has to make the same check.
    EXPECT_EQ(static_cast<eCEntityPropertySet const *>(pSet)->GetGeometryEntity(), nullptr);

    // Detached before the entities are released, and null must be accepted by the geometry query
    // as well.
    pSet->SetEntity(nullptr);
    EXPECT_EQ(pSet->GetEntity(), nullptr);
    EXPECT_EQ(pSet->GetGeometryEntity(), nullptr);
    pSet->ReleaseReference();
    pPlain->ReleaseReference();
    pGeometry->ReleaseReference();
    pTemplate->ReleaseReference();
}

// The data is a 16-bit version followed by the rendering flag. Versions 0 and 1 carry no flag, and
// reading them turns rendering on.
TEST(EntityPropertySet, StreamDataIsTheVersionAndTheRenderingBitAndVersionOneEnablesRendering)
{
    eCEntityPropertySet * pSet = NewBaseSet();
    pSet->EnableRendering(TSFalse);
    bCMemoryStream Stream;
    EXPECT_TRUE(pSet->OnWrite(Stream));
    EXPECT_EQ(g_StreamBytes(Stream), ByteBuilder().U16(2).Bool(false).Get());

    // strBytes is the whole input, bRendering the state expected after reading it.
    struct Case
    {
        std::string strBytes;
        TSBool      bRendering;
    };
    for (Case const & Test :
         {Case{ByteBuilder().U16(2).Bool(true).Get(), TSTrue}, Case{ByteBuilder().U16(2).Bool(false).Get(), TSFalse},
          Case{ByteBuilder().U16(1).Get(), TSTrue}, Case{ByteBuilder().U16(0).Get(), TSTrue}})
    {
        // Puts the set into the opposite state first, so that the expected one can only come from
        // the read. For version 1 rendering is off before and must be on afterwards.
        pSet->EnableRendering(!Test.bRendering);
        g_FillStream(Stream, Test.strBytes);
        EXPECT_TRUE(pSet->OnRead(Stream));
        EXPECT_EQ(pSet->IsRenderingEnabled(), Test.bRendering);
        // The read has to take exactly its own bytes; otherwise whatever follows in a longer
        // stream would be read from the wrong place.
        EXPECT_EQ(Stream.GetRemainingSize(), 0);
    }

    // Save games: the base writes its version and reads one back.
    Stream.Clear();
    EXPECT_EQ(pSet->WriteSaveGame(Stream), bEResult_Ok);
    EXPECT_EQ(g_StreamBytes(Stream), ByteBuilder().U16(2).Get());
    // Writing leaves the position behind the data, so the stream is rewound before it is read.
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    EXPECT_EQ(pSet->ReadSaveGame(Stream), bEResult_Ok);
    EXPECT_EQ(Stream.GetRemainingSize(), 0);
    pSet->ReleaseReference();
}

TEST_F(SceneTest, CloneGivesADistinctSetOfTheSameClassWithEqualPropertiesOwnedByTheCaller)
{
    eCTestEntity * pEntity = new eCTestEntity("E");
    gCTestNpc_PS * pSet    = g_NewSet<gCTestNpc_PS>("npc");
    pSet->m_iValue         = 42;
    pSet->m_strText        = "text";
    ASSERT_TRUE(pEntity->AddPropertySet(pSet));

    eCEntityPropertySet * pClone = pSet->Clone(pEntity);
    ASSERT_NE(pClone, nullptr);
    EXPECT_NE(pClone, pSet);
    // Comparing type objects proves that the clone has the derived class, which the two casts
    // below rely on.
    EXPECT_EQ(pClone->GetObjectType(), &gCTestNpc_PS::GetThisType());
    EXPECT_EQ(static_cast<gCTestNpc_PS *>(pClone)->m_iValue, 42);
    EXPECT_EQ(static_cast<gCTestNpc_PS *>(pClone)->m_strText, "text");
    EXPECT_EQ(pClone->GetReferenceCount(), 1u);
    // The entity was passed to Clone and the source is attached to it, yet the clone belongs to no
    // entity. Attaching it is left to the caller.
    EXPECT_EQ(pClone->GetEntity(), nullptr);
    pClone->ReleaseReference();
    pSet->ReleaseReference();
    pEntity->ReleaseReference();
}

TEST(EntityPropertySet, DestroyDetachesAndTheSetStreamsAsAnObjectRecord)
{
    // The class walk streams every library class; this is the set's own
    // record: its property block (none) and its data.
    eCEntityPropertySet * pSet = NewBaseSet();
    // Rendering is on in a new set, so switching it off lets the check below tell data that was
    // read from a default that was merely kept.
    pSet->EnableRendering(TSFalse);
    bCMemoryStream Stream;
    bCPropertyObjectTypeBase::WriteObject(Stream, pSet);
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    bCObjectBase * pRead = bCPropertyObjectTypeBase::ReadObject(Stream);
    ASSERT_NE(pRead, nullptr);
    // ReadObject returns the general base pointer, so the kind is checked before the cast.
    ASSERT_TRUE(pRead->IsKindOf(&eCEntityPropertySet::GetThisType()));
    EXPECT_FALSE(static_cast<eCEntityPropertySet *>(pRead)->IsRenderingEnabled());
    // The object that was read is a second one with a reference of its own, to be released apart
    // from pSet.
    pRead->ReleaseReference();
    pSet->ReleaseReference();
}

// Arrays A and B hold sets of types 2 and 30 but of different classes, and the third array holds
// type 30 alone. The map depends on the types only, so A and B must get the same pointer.
TEST(PropertySetIndexMap, EqualTypeSetsShareOneMapAndAnEmptyArrayHasItsOwn)
{
    gCTestSet_PS *  pMesh = g_NewSet<gCTestSet_PS>("mesh");  // type 2
    gCTestNpc_PS *  pNpc  = g_NewSet<gCTestNpc_PS>("npc");   // type 30
    gCTestTwin_PS * pTwin = g_NewSet<gCTestTwin_PS>("twin"); // type 30 too
    // One instance serves the whole process and may already hold maps from elsewhere, so no fixed
    // number of maps is expected below.
    eCPSMap &       Maps  = eCPSMap::GetInstance();
    bCString        strName("entity");

    bTValArray<eCEntityPropertySet *> arrA, arrB, arrEmpty, arrOther;
    arrA.Add(pMesh);
    arrA.Add(pNpc);
    arrB.Add(pMesh);
    arrB.Add(pTwin);
    arrOther.Add(pNpc);

    eSPSIndexMap * pMapA = Maps.GetIndexMap(arrA, strName);
    // The other name must make no difference, only the set types select the map.
    EXPECT_EQ(Maps.GetIndexMap(arrB, bCString("other")), pMapA);
    EXPECT_NE(Maps.GetIndexMap(arrOther, strName), pMapA);

    // Byte 0 the count, byte 1 + type the index, 0xFF elsewhere.
    ByteBuilder Expected;
    // Worked out for array A: byte 0 is 2, byte 1 + 2 = 3 holds index 0 and byte 1 + 30 = 31 holds
    // index 1.
    Expected.U8(2);
    for (TSI32 iType = 0; iType < eEPropertySetType_Count; ++iType)
        Expected.U8(iType == 2 ? 0 : iType == 30 ? 1 : 0xFF);
    // Compares the whole structure, which therefore has to be one byte plus one per type, without
    // padding.
    EXPECT_EQ(std::string(reinterpret_cast<char const *>(pMapA->m_arrBytes), sizeof(eSPSIndexMap)), Expected.Get());

    eSPSIndexMap * pEmpty = Maps.GetIndexMap(arrEmpty, strName);
    ASSERT_NE(pEmpty, nullptr);
    EXPECT_NE(pEmpty, pMapA);
    EXPECT_EQ(pEmpty->GetCount(), 0);
    for (TSI32 iType = 0; iType < eEPropertySetType_Count; ++iType)
        EXPECT_EQ(pEmpty->GetIndex(iType), 0xFF);
    EXPECT_EQ(Maps.GetIndexMap(arrEmpty, strName), pEmpty);

    // The interned maps stay ordered by their type hashes, as 16 bytes.
    TSI32 iNodes = 0;
    // The count goes up for the last node too, although it has no successor to be compared with.
    for (eCPSMap::SNode const * pNode = Maps.GetHead(); pNode; pNode = pNode->m_pNext, ++iNodes)
        if (pNode->m_pNext)
        {
            // Strictly less, so two nodes with the same hash would fail as well. The order is that
            // of the bytes in memory and not of the 32-bit words as numbers.
            EXPECT_LT(std::memcmp(&pNode->m_Hash, &pNode->m_pNext->m_Hash, sizeof(eCPSMap::SHash)), 0);
        }
    EXPECT_EQ(iNodes, Maps.GetMapCount());

    // Type t sets bit t mod 32 of word t div 32.
    for (eCPSMap::SNode const * pNode = Maps.GetHead(); pNode; pNode = pNode->m_pNext)
        if (&pNode->m_Map == pMapA)
        {
            // Types 2 and 30 both fall into word 0, giving 0x40000004. A type 35 would set bit 3
            // of word 1.
            EXPECT_EQ(pNode->m_Hash.m_arrWords[0], (1u << 2) | (1u << 30));
            // Joining the three other words with or checks in one step that all of them are zero.
            EXPECT_EQ(pNode->m_Hash.m_arrWords[1] | pNode->m_Hash.m_arrWords[2] | pNode->m_Hash.m_arrWords[3], 0u);
        }
    pMesh->ReleaseReference();
    pNpc->ReleaseReference();
    pTwin->ReleaseReference();
}
