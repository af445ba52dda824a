/*
 * Gives the engine tests probe sets, recorders and a fixture whose results a test can read back as
 * text or plain records. Probe hooks write to the scene log, and the fields a test sets steer what
 * they save and read. DynamicTest makes the physics scene before the base fixture starts and
 * releases it before that fixture ends, through one file-level pointer that both g_ functions
 * share. ms_iAlive is a single count for the three probe classes, raised in
 * PostInitializeProperties and lowered in the destructor.
 */
#include "ts_geometrytesting.h"

#include "ts_enginetesting.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCProbe_PS, eCEntityPropertySet)
{
    // Of the probe's fields this one alone is a registered property; the others are plain members
    // that the test sets directly.
    TS_PROPERTY_MEMBER(gCProbe_PS, m_iValue, "Value");
}
TS_IMPLEMENT_PROPERTYOBJECT(gCProbeItem_PS, gCProbe_PS)
TS_IMPLEMENT_PROPERTYOBJECT(gCProbeParty_PS, gCProbe_PS)

TSI32 gCProbe_PS::ms_iAlive = 0;

// ---------------------------------------------------------------------------
// gCProbe_PS
// ---------------------------------------------------------------------------

bEResult gCProbe_PS::WriteSaveGame(bCOStream & a_Stream)
{
    // The cast fixes the width that ReadSaveGame expects. With m_iExtraBytes at 3 the set writes 2
    // + 4 + 3 = 9 bytes; a reader with m_iReadExtra at 1 then stops after 7 and leaves 2 unread.
    a_Stream.Write(static_cast<TSU16>(7));
    a_Stream.Write(m_iSaveValue);
    for (TSI32 i = 0; i < m_iExtraBytes; ++i)
        a_Stream.Write(static_cast<TSU8>(0xEE));
    return bEResult_Ok;
}

bEResult gCProbe_PS::ReadSaveGame(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    // Read to move the stream on to the value; the number itself is not compared with anything.
    a_Stream.Read(u16Version);
    a_Stream.Read(m_iSaveValue);
    for (TSI32 i = 0; i < m_iReadExtra; ++i)
    {
        TSU8 u8Byte = 0;
        a_Stream.Read(u8Byte);
    }
    Log("ReadSaveGame " + std::to_string(m_iSaveValue));
    return bEResult_Ok;
}

void gCProbe_PS::OnTrigger(eCEntity *, eCEntity *)
{
    Log("OnTrigger");
    // The log line is written first, so the outer trigger stands before whatever the nested call
    // logs. The pointer stays set, so a later trigger is passed on again.
    if (m_pRetrigger)
        m_pRetrigger->OnTrigger(nullptr, nullptr);
}

namespace
{
    // "<hook> <first shape visit>": whether the contacts were rewound.
    std::string ContactState(eCContactIterator & a_Contacts)
    {
        // Asking moves the iterator on, so the question itself uses up a shape: a second hook
        // given the same iterator sees what is left unless the contacts are rewound in between.
        return a_Contacts.GoNextShape() ? " fresh" : " used";
    }
} // namespace

void gCProbe_PS::OnTouch(eCEntity *, eCContactIterator & a_Contacts)
{
    Log("OnTouch" + ContactState(a_Contacts));
}

void gCProbe_PS::OnIntersect(eCEntity *, eCContactIterator & a_Contacts)
{
    Log("OnIntersect" + ContactState(a_Contacts));
}

void gCProbe_PS::OnUntouch(eCEntity *, eCContactIterator & a_Contacts)
{
    Log("OnUntouch" + ContactState(a_Contacts));
}

void gCProbe_PS::OnDamage(eCEntity *, eCEntity *, TSI32, TSI32, eCContactIterator & a_Contacts)
{
    Log("OnDamage" + ContactState(a_Contacts));
}

TSBool gCProbe_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    Log("event " + std::to_string(a_Event.m_enuEvent));
    return TSTrue;
}

// ---------------------------------------------------------------------------
// Casting rows
// ---------------------------------------------------------------------------

void SCasting::ApplyTo(eCIlluminated_PS & a_Set) const
{
    a_Set.SetShadowCasterType(m_enuType);
    a_Set.SetCastDirLightShadows(m_bDir);
    a_Set.SetCastPntLightShadows(m_bPnt);
    a_Set.SetCastStaticShadows(m_bStatic);
    a_Set.SetCastDirLightShadowsOverwrite(m_enuDir);
    a_Set.SetCastPntLightShadowsOverwrite(m_enuPnt);
    a_Set.SetCastStaticShadowsOverwrite(m_enuStatic);
}

std::string SCasting::Describe() const
{
    // The digits run together in the order direction, point, static: switches 101 means that the
    // point switch alone is off.
    return "type " + std::to_string(m_enuType) + " switches " + std::to_string(m_bDir) + std::to_string(m_bPnt) +
           std::to_string(m_bStatic) + " overrides " + std::to_string(m_enuDir) + std::to_string(m_enuPnt) +
           std::to_string(m_enuStatic);
}

// ---------------------------------------------------------------------------
// Recording sink
// ---------------------------------------------------------------------------

void eCRecordingDebugSink::SetWorldMatrix(bCMatrix const & a_matWorld)
{
    SCall Call;
    // Keeps just the answer to the identity test, not the matrix.
    Call.m_strKind = a_matWorld.IsIdentity() ? "world identity" : "world other";
    m_arrCalls.push_back(Call);
}

bEResult eCRecordingDebugSink::DrawCone(bCVector const & a_vecPosition, TSF32 a_fSize, TSF32 a_fLength,
                                        bCVector const & a_vecDirection, TSU32 a_u32Colour, bCMatrix const &, TSBool,
                                        TSBool, TSBool)
{
    SCall Call;
    Call.m_strKind   = "cone";
    Call.m_u32Colour = a_u32Colour;
    Call.m_arrPoints = {a_vecPosition, a_vecDirection};
    Call.m_fSize     = a_fSize;
    Call.m_fLength   = a_fLength;
    m_arrCalls.push_back(Call);
    return bEResult_Ok;
}

bEResult eCRecordingDebugSink::DrawLineList(bTValArray<bCVector> const & a_arrPoints, TSU32 a_u32Colour, TSBool, TSBool)
{
    SCall Call;
    Call.m_strKind   = "lines";
    Call.m_u32Colour = a_u32Colour;
    // Copies the points, so the record stays valid after the caller's array is gone.
    for (TSI32 i = 0; i < a_arrPoints.GetCount(); ++i)
        Call.m_arrPoints.push_back(a_arrPoints[i]);
    m_arrCalls.push_back(Call);
    return bEResult_Ok;
}

// ---------------------------------------------------------------------------
// Fixture and helpers
// ---------------------------------------------------------------------------

void DynamicTest::SetUp()
{
    // The recording physics scene first, so that the engine's start-up
    // finds the class registered and makes no real scene beside it.
    g_PhysicsScene();
    SceneTest::SetUp();
    // Starts from zero, so that sets left over by a failed test are not counted against this one.
    gCProbe_PS::ms_iAlive = 0;
}

void DynamicTest::TearDown()
{
    // These checks need the scene admin and so come before the base tear-down. They are EXPECTs,
    // so a leak is reported and the releases below still run.
    EXPECT_EQ(m_pSceneAdmin->GetNumberOfDynamicEntities(), 0u) << "dynamic entities left alive";
    EXPECT_EQ(gCProbe_PS::ms_iAlive, 0) << "probe sets left alive";
    EXPECT_EQ(m_pSceneAdmin->GetDynamicEntityContextCount(), 0) << "contexts left alive";
    g_ReleasePhysicsScene();
    SceneTest::TearDown();
}

eCDynamicEntity * DynamicTest::NewEntity(char const * a_pcName)
{
    eCDynamicEntity * const pEntity = new eCDynamicEntity;
    pEntity->Create();
    // An empty name skips SetName. The pointer is dereferenced, so it must not be null.
    if (*a_pcName)
        pEntity->SetName(bCString(a_pcName));
    return pEntity;
}

namespace
{
    eCRecordingPhysicsScene * g_pPhysicsScene = nullptr;
} // namespace

eCRecordingPhysicsScene & g_PhysicsScene()
{
    if (!g_pPhysicsScene)
    {
        g_pPhysicsScene = new eCRecordingPhysicsScene;
        // The physics scene answers its accessor only once the application
        // is initialised, as in the program.
        eCTestApplication::SetInitialised(TSTrue);
    }
    return *g_pPhysicsScene;
}

void g_ReleasePhysicsScene()
{
    if (g_pPhysicsScene)
    {
        g_pPhysicsScene->ReleaseReference();
        eCTestApplication::SetInitialised(TSFalse);
    }
    // Cleared so that the next g_PhysicsScene() makes a new scene with empty recordings, and a
    // second release does nothing.
    g_pPhysicsScene = nullptr;
}

bCMatrix g_Translation(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ)
{
    bCMatrix matResult;
    matResult.SetToTranslation(bCVector(a_fX, a_fY, a_fZ));
    return matResult;
}

bCBox g_Box(TSF32 a_fMinX, TSF32 a_fMinY, TSF32 a_fMinZ, TSF32 a_fMaxX, TSF32 a_fMaxY, TSF32 a_fMaxZ)
{
    return bCBox(bCVector(a_fMinX, a_fMinY, a_fMinZ), bCVector(a_fMaxX, a_fMaxY, a_fMaxZ));
}
