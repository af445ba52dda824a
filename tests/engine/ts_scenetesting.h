#ifndef TS_SCENETESTING_H_INCLUDED
#define TS_SCENETESTING_H_INCLUDED

// Shared pieces of the scene tests: an entity class that can be made and
// cloned, property-set classes whose answers a test sets, a log of what the
// sets heard, a fixture with an initialised application and a scene admin,
// and a little-endian byte builder for expected stream bytes.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/app/ts_startupcomponents.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "ts_enginetesting.h"

// What the test sets and entities heard, in order.
std::vector<std::string> & g_SceneLog();
void                       g_Log(std::string const & a_strLine);

// An entity that can be made, named, registered and cloned, and that keeps
// its creator. It registers its identifier with the scene admin when there
// is one.
class eCTestEntity : public eCEntity
{
public:
    eCTestEntity();
    explicit eCTestEntity(char const * a_pcName);
    ~eCTestEntity() override;

    bCPropertyID const &     GetID() const override { return m_ID; }
    bCString const &         GetName() const override { return m_strName; }
    void                     SetCreator(eCTemplateEntity * a_pTemplate) override { m_pCreator = a_pTemplate; }
    eCTemplateEntity const * GetCreator() const override { return m_pCreator; }
    eCNode *                 DoClone() const override;
    void                     OnCacheIn() override;
    void                     OnCacheOut() override;
    void                     CacheOut() override;
    void                     UpdateParentBoundaries() override;

    void SetName(char const * a_pcName) { m_strName = a_pcName; }
    void SetTime(TSU64 a_u64Time) { SetDataChangedTimeStamp(bCDateTime(a_u64Time)); }
    // Whether the entity writes its cache and boundary calls to the log.
    TSBool m_bLogHooks = TSFalse;

    // Entities alive right now.
    static TSI32 ms_iAlive;

protected:
    bCPropertyID       m_ID;
    eSEntityID *       m_pEntry;
    bCString           m_strName;
    eCTemplateEntity * m_pCreator;
};

// An entity that cannot be cloned.
class eCUnclonableEntity : public eCTestEntity
{
public:
    using eCTestEntity::eCTestEntity;
    eCNode * DoClone() const override { return nullptr; }
};

// The test sets: type 2, with the properties "Value" (long), "Text"
// (bCString) and "Target" (an entity reference, not streamed). Every answer
// the entity asks is a member a test sets; hooks go to the log under the
// set's label.
class gCTestSet_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCTestSet_PS, eCEntityPropertySet, eEPropertySetType_Mesh)

public:
    gCTestSet_PS() = default;
    ~gCTestSet_PS() override { --ms_iAlive; }
    // Counts itself once bound, so a test sees sets leak or go.
    bEResult PostInitializeProperties() override
    {
        ++ms_iAlive;
        return bEResult_Ok;
    }

    TSBool IsEntityListener() const override { return m_bListener; }
    TSBool IsVisual() const override { return Asked("IsVisual", m_bVisual); }
    TSBool IsPhysicRelevant() const override { return Asked("IsPhysicRelevant", m_bPhysic); }
    TSBool IsTriggerable() const override { return Asked("IsTriggerable", m_bTriggerable); }
    TSBool IsPersistable() const override { return m_bPersistable; }
    TSBool IsCopyable() const override { return m_bCopyable; }
    TSBool IsReferencedByTemplate() const override { return m_bReferenced; }
    TSBool IsEditorRelevant() const override { return m_bEditorRelevant; }
    TSBool OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;
    void   OnPostCopy(eCEntityPropertySet const & a_Source) override;
    void   OnPostRead() override { g_Log(m_strLabel + ":OnPostRead"); }
    void   OnUpdateInternals() override { g_Log(m_strLabel + ":OnUpdateInternals"); }
    void   OnPrefetch(bCVector const &) override { g_Log(m_strLabel + ":OnPrefetch"); }
    TSBool PickGizmo(eSRayIntersectionDesc &, eSGizmoPickInfo *, TSI32) override
    {
        g_Log(m_strLabel + ":PickGizmo");
        return m_bPick;
    }
    TSBool OnMoveGizmo(eSGizmoPickInfo const *, eCCameraBase *, bCPoint const &, TSF32, TSI32) override
    {
        g_Log(m_strLabel + ":OnMoveGizmo");
        return m_bMove;
    }

    TSI32         m_iValue = 0;
    bCString      m_strText;
    eCEntityProxy m_Target;

    std::string m_strLabel        = "set";
    TSBool      m_bListener       = TSFalse;
    TSBool      m_bVisual         = TSFalse;
    TSBool      m_bPhysic         = TSFalse;
    TSBool      m_bTriggerable    = TSFalse;
    TSBool      m_bPersistable    = TSTrue;
    TSBool      m_bCopyable       = TSTrue;
    TSBool      m_bReferenced     = TSTrue;
    TSBool      m_bEditorRelevant = TSTrue;
    TSBool      m_bPick           = TSFalse;
    TSBool      m_bMove           = TSFalse;

    static TSI32 ms_iAlive;

private:
    TSBool Asked(char const * a_pcQuestion, TSBool a_bAnswer) const
    {
        g_Log(m_strLabel + ":" + a_pcQuestion);
        return a_bAnswer;
    }
};

// Further types of the same kind of set.
class gCTestNpc_PS : public gCTestSet_PS
{
    TS_DECLARE_PROPERTYSET(gCTestNpc_PS, gCTestSet_PS, eEPropertySetType_NPC)
};

// The NPC's type under another class.
class gCTestTwin_PS : public gCTestSet_PS
{
    TS_DECLARE_PROPERTYSET(gCTestTwin_PS, gCTestSet_PS, eEPropertySetType_NPC)
};

// Class version 3.
class gCTestItem_PS : public gCTestSet_PS
{
    TS_DECLARE_PROPERTYSET(gCTestItem_PS, gCTestSet_PS, eEPropertySetType_Item)
public:
    TSU16 GetVersion() const override { return 3; }
};

// A class that reports a type no index map holds.
class gCTestRogue_PS : public gCTestSet_PS
{
    TS_DECLARE_PROPERTYOBJECT(gCTestRogue_PS, gCTestSet_PS)
public:
    eEPropertySetType GetPropertySetType() const override { return static_cast<eEPropertySetType>(200); }
};

// A set with an identifier that names an entity, shown as the native
// property "Owner" of type bCPropertyID.
class gCTestOwner_PS : public gCTestSet_PS
{
    TS_DECLARE_PROPERTYSET(gCTestOwner_PS, gCTestSet_PS, eEPropertySetType_Party)
public:
    TSI32                  GetNativePropertyCount() const override { return 1; }
    bCPropertyConverterPtr GetNativePropertyAt(TSI32 a_iIndex) override;

    bCPropertyID m_OwnerID;
};

// A reflective object that is no property set.
class gCTestNotASet : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCTestNotASet, bCObjectRefBase)
};

// A set made with new and bound, labelled.
template <typename T> T * g_NewSet(std::string const & a_strLabel)
{
    T * pSet         = static_cast<T *>(T::CreateObject());
    pSet->m_strLabel = a_strLabel;
    return pSet;
}

// The registered scene admin: the one the engine's start-up components made
// (a started application's or a SceneTest's). A test without one fails.
eCSceneAdmin & g_TestSceneAdmin();

// An initialised application with the engine's start-up components, made
// afresh for each test (the scene admin created); the log empty.
class SceneTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    eCTestApplication   m_App;
    eCStartupComponents m_Components;
    eCSceneAdmin *      m_pSceneAdmin = nullptr;
};

// Expected stream bytes, little-endian, field by field.
class ByteBuilder
{
public:
    ByteBuilder & U8(TSU8 a_u8Value)
    {
        m_strBytes.push_back(static_cast<char>(a_u8Value));
        return *this;
    }
    ByteBuilder & Bool(bool a_bValue) { return U8(a_bValue ? 1 : 0); }
    ByteBuilder & U16(TSU16 a_u16Value) { return U8(a_u16Value & 0xFF).U8(a_u16Value >> 8); }
    ByteBuilder & U32(TSU32 a_u32Value) { return U16(a_u32Value & 0xFFFF).U16(a_u32Value >> 16); }
    ByteBuilder & U64(TSU64 a_u64Value) { return U32(a_u64Value & 0xFFFFFFFFu).U32(a_u64Value >> 32); }
    ByteBuilder & Str(std::string const & a_strText)
    {
        U16(static_cast<TSU16>(a_strText.size()));
        m_strBytes += a_strText;
        return *this;
    }
    ByteBuilder & Raw(std::string const & a_strBytes)
    {
        m_strBytes += a_strBytes;
        return *this;
    }
    std::string const & Get() const { return m_strBytes; }
    TSU32               Size() const { return static_cast<TSU32>(m_strBytes.size()); }

private:
    std::string m_strBytes;
};

std::string g_StreamBytes(bCMemoryStream & a_Stream);
// A memory stream holding the bytes, positioned at 0.
void g_FillStream(bCMemoryStream & a_Stream, std::string const & a_strBytes);

#endif
