/*
 * Gives the scene tests entities and property sets that write the hooks they receive to one shared
 * text log, plus the fixture they run in. An entity registers with the scene admin while it is
 * being constructed and unregisters in its destructor, so the admin has to outlive it. Live
 * counters for entities and sets let the fixture find leaks before it destroys the admin. Two
 * helpers turn memory streams into strings and back for byte comparisons.
 */
#include "ts_scenetesting.h"

#include <cstdlib>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_timer.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCTestSet_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER(gCTestSet_PS, m_iValue, "Value");
    TS_PROPERTY_MEMBER(gCTestSet_PS, m_strText, "Text");
    TS_PROPERTY_MEMBER(gCTestSet_PS, m_Target, "Target", "", "", bEPropertyType_Normal,
                       bCPropertyTypeBase::ms_u8AttributeNotStreamed);
}
TS_IMPLEMENT_PROPERTYOBJECT(gCTestNpc_PS, gCTestSet_PS)
TS_IMPLEMENT_PROPERTYOBJECT(gCTestTwin_PS, gCTestSet_PS)
TS_IMPLEMENT_PROPERTYOBJECT(gCTestItem_PS, gCTestSet_PS)
TS_IMPLEMENT_PROPERTYOBJECT(gCTestRogue_PS, gCTestSet_PS)
TS_IMPLEMENT_PROPERTYOBJECT(gCTestOwner_PS, gCTestSet_PS)
TS_IMPLEMENT_PROPERTYOBJECT(gCTestNotASet, bCObjectRefBase)

TSI32 gCTestSet_PS::ms_iAlive = 0;
TSI32 eCTestEntity::ms_iAlive = 0;

std::vector<std::string> & g_SceneLog()
{
    // Built on the first call, so logging works however early it starts. Callers share this one
    // vector by reference, which is how the fixture can empty it.
    static std::vector<std::string> s_arrLog;
    return s_arrLog;
}

void g_Log(std::string const & a_strLine)
{
    g_SceneLog().push_back(a_strLine);
}

// ---------------------------------------------------------------------------
// eCTestEntity
// ---------------------------------------------------------------------------

eCTestEntity::eCTestEntity() : m_pEntry(nullptr), m_pCreator(nullptr)
{
    ++ms_iAlive;
    // The identifier must exist before registration, which takes it as an argument. Afterwards
    // m_ID follows the returned entry, so the two agree. Without an admin, or when registration
    // returns null, the random identifier stays and m_pEntry is null.
    m_ID.CreateRandom();
    if (eCSceneAdmin * pAdmin = eCSceneAdmin::GetInstance())
        if ((m_pEntry = pAdmin->RegisterEntity(this, m_ID)) != nullptr)
            m_ID = m_pEntry->GetID();
}

eCTestEntity::eCTestEntity(char const * a_pcName) : eCTestEntity()
{
    // Set after the delegated constructor has registered the entity, so the name is not yet there
    // during RegisterEntity.
    m_strName = a_pcName;
}

eCTestEntity::~eCTestEntity()
{
    --ms_iAlive;
    if (m_pEntry)
        if (eCSceneAdmin * pAdmin = eCSceneAdmin::GetInstance())
            pAdmin->UnregisterEntity(m_pEntry);
}

eCNode * eCTestEntity::DoClone() const
{
    // The clone counts itself and registers under its own random identifier. Name, creator and
    // m_bLogHooks are not copied here, so a clone logs no hooks until a test turns them on.
    return new eCTestEntity;
}

void eCTestEntity::OnCacheIn()
{
    if (m_bLogHooks)
        g_Log(std::string(m_strName.GetText()) + ":OnCacheIn");
}

void eCTestEntity::OnCacheOut()
{
    if (m_bLogHooks)
        g_Log(std::string(m_strName.GetText()) + ":OnCacheOut");
}

void eCTestEntity::CacheOut()
{
    if (m_bLogHooks)
        g_Log(std::string(m_strName.GetText()) + ":CacheOut");
    // Cleared whether or not the call is logged.
    GetEntityFlags().Set(eSEntityFlags::ms_u32CachedIn, TSFalse);
}

void eCTestEntity::UpdateParentBoundaries()
{
    if (m_bLogHooks)
        g_Log(std::string(m_strName.GetText()) + ":UpdateParentBoundaries");
}

// ---------------------------------------------------------------------------
// gCTestSet_PS
// ---------------------------------------------------------------------------

TSBool gCTestSet_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    // "<label>:event <kind> <what> entity=<yes|no>"
    std::string strWhat = "0";
    // The event kind decides which type the parameter is read as. A set labelled "a" on an entity
    // that hears of an added set "b" logs "a:event", the kind's number, then "b attached". A set
    // of a foreign class shows as "?", a node without an entity as "node", and a missing parameter
    // leaves "0".
    if (a_Event.m_enuEvent == eSEntityListenerEvent::eEEvent_PropertySetAdded ||
        a_Event.m_enuEvent == eSEntityListenerEvent::eEEvent_PropertySetRemoved)
    {
        if (auto * pSet = a_Event.GetParameter<eCEntityPropertySet>())
            strWhat =
                pSet->IsKindOf(&gCTestSet_PS::GetThisType()) ? static_cast<gCTestSet_PS *>(pSet)->m_strLabel : "?";
    }
    else if (auto * pNode = a_Event.GetParameter<eCNode>())
        strWhat = pNode->QueryEntity() ? pNode->QueryEntity()->GetName().GetText() : "node";
    g_Log(m_strLabel + ":event " + std::to_string(a_Event.m_enuEvent) + " " + strWhat +
          (GetEntity() ? " attached" : " detached"));
    return TSTrue;
}

void gCTestSet_PS::OnPostCopy(eCEntityPropertySet const & a_Source)
{
    g_Log(m_strLabel + ":OnPostCopy from " +
          (a_Source.IsKindOf(&gCTestSet_PS::GetThisType()) ? static_cast<gCTestSet_PS const &>(a_Source).m_strLabel
                                                           : "?"));
}

namespace
{
    struct bCIdentifierText
    {
        static void   ValueToText(bCPropertyID const & a_ID, bCString & a_strText) { a_strText = a_ID.GetText(); }
        // Passes on the result of SetText, so the converter's caller learns whether the text was
        // accepted.
        static TSBool TextToValue(bCString const & a_strText, bCPropertyID & a_ID) { return a_ID.SetText(a_strText); }
    };

    // A member identifier as a property converter of the type "bCPropertyID".
    class eCOwnerConverter : public bTPropertyConverter<bCPropertyID, bCIdentifierText>
    {
    public:
        explicit eCOwnerConverter(gCTestOwner_PS * a_pSet) : m_pSet(a_pSet) {}
        bCString       GetPropertyName() const override { return bCString("Owner"); }
        bCString       GetValueTypeName() const override { return bCString("class bCPropertyID"); }
        void           GetPropertyCategory(bCString & a_strText) const override { a_strText.Clear(); }
        void           GetPropertyDescription(bCString & a_strText) const override { a_strText.Clear(); }
        TSBool         IsReadOnly() const override { return TSFalse; }
        TSBool         IsPatchable() const override { return TSFalse; }
        // Hands out the address inside the set, so writes through it change m_OwnerID directly.
        bCPropertyID * AccessTypedValue() override { return &m_pSet->m_OwnerID; }
        void           SetTypedValue(bCPropertyID const & a_ID) override { m_pSet->m_OwnerID = a_ID; }

    private:
        // Not owned: the converter must not be used after its set is gone.
        gCTestOwner_PS * m_pSet;
    };
} // namespace

bCPropertyConverterPtr gCTestOwner_PS::GetNativePropertyAt(TSI32 a_iIndex)
{
    // Index 0 is the only one, matching GetNativePropertyCount; any other gives an empty pointer.
    // Each call makes a new converter.
    return a_iIndex == 0 ? bCPropertyConverterPtr(new eCOwnerConverter(this)) : bCPropertyConverterPtr();
}

// ---------------------------------------------------------------------------
// Fixture and bytes
// ---------------------------------------------------------------------------

eCSceneAdmin & g_TestSceneAdmin()
{
    eCEngineComponentBase * const pModule = eCModuleAdmin::GetInstance().FindModule(bCString("eCSceneAdmin"));
    if (!pModule)
    {
        ADD_FAILURE() << "no scene admin: the engine's start-up components are not made";
        // ADD_FAILURE only records the failure and lets the function run on. With no object to
        // return a reference to, the process has to end here.
        std::abort();
    }
    return *static_cast<eCSceneAdmin *>(pModule);
}

void SceneTest::SetUp()
{
    // Each test starts with the engine's components made afresh.
    m_Components.CreateEngineComponents();
    eCTestApplication::SetInitialised(TSTrue);
    m_pSceneAdmin = eCSceneAdmin::GetInstance();
    ASSERT_NE(m_pSceneAdmin, nullptr);
    // The lookup by name and the one by instance must find the same admin, since tests may use
    // either.
    ASSERT_EQ(&g_TestSceneAdmin(), m_pSceneAdmin);
    // Cleared last, so lines logged while the components were made don't reach the test.
    g_SceneLog().clear();
}

void SceneTest::TearDown()
{
    // A test has to release its entities before it ends. Nothing resets the counter, so one leaked
    // entity leaves it at 1 and also fails later fixture tests in the same process.
    EXPECT_EQ(eCTestEntity::ms_iAlive, 0) << "entities left alive";
    // Sets count up in PostInitializeProperties but down in the destructor, so one destroyed
    // without that call leaves -1.
    EXPECT_EQ(gCTestSet_PS::ms_iAlive, 0) << "property sets left alive";
    m_pSceneAdmin->Destroy();
    eCTestApplication::SetInitialised(TSFalse);
    m_Components.Destroy();
    // Tests of the scene run frames on the process's timer: the next test
    // finds it as the application's shut-down leaves it.
    eCTimer::GetInstance().Restart();
}

std::string g_StreamBytes(bCMemoryStream & a_Stream)
{
    // Remembered and restored below, so looking at the bytes doesn't disturb a test that is
    // partway through the stream.
    TSI64 const i64Position = a_Stream.GetPosition();
    TSU32 const u32Size     = static_cast<TSU32>(a_Stream.GetSize());
    a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
    TSU8 const * pBytes = a_Stream.GetBuffer(u32Size);
    // The explicit length keeps zero bytes, which would otherwise end the string early. A null
    // buffer gives an empty string.
    std::string  strBytes(pBytes ? reinterpret_cast<char const *>(pBytes) : "", pBytes ? u32Size : 0);
    a_Stream.SetPosition(i64Position, bEStreamSeekMode_Begin);
    return strBytes;
}

void g_FillStream(bCMemoryStream & a_Stream, std::string const & a_strBytes)
{
    // Drops the old content first, so shorter bytes leave no tail of it behind.
    a_Stream.Clear();
    a_Stream.Write(a_strBytes.data(), static_cast<TSU32>(a_strBytes.size()));
    a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
}
