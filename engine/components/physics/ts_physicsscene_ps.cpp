/*
 * Holds the physics settings of a scene entity and its two symmetric group tables, which say what
 * shape groups collide and what contact notifications a pair of collision groups gives. A new
 * object starts with open tables and default settings. A stream may then replace them, and
 * OnPostRead puts the ini file's tables over that and hands tables and settings to the
 * eCPhysicsScene instance. Without an ini file the built-in bit masks go to the scene, are read
 * back and become the new file. Later changes through the setters update the component, and for
 * tables and gravity the running scene too.
 */
#include "engine/components/physics/ts_physicsscene_ps.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "bedrock/kernel/ts_criticalsection.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/io/physical/ts_configfile.h"
#include "platform/physx/ts_physx.h"

// Only the scalar settings and gravity are registered as properties. The two group tables are not,
// so copying and reading old streams handle them by hand in OnCopyFrom and OnRead.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCPhysicsScene_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER(eCPhysicsScene_PS, m_bIsPhysicsEnabled, "IsPhysicsEnabled");
    // The property names are matched as text: the setters further down notify with the same words,
    // and the gravity update compares against "GravityVector". A name changed here has to change
    // there as well.
    TS_PROPERTY_MEMBER(eCPhysicsScene_PS, m_vecGravityVector, "GravityVector");
    TS_PROPERTY_MEMBER(eCPhysicsScene_PS, m_fDefaultSkinWidth, "DefaultSkinWidth");
    TS_PROPERTY_MEMBER(eCPhysicsScene_PS, m_fDefaultSleepLinVeloSquared, "DefaultSleepLinVeloSquared");
    TS_PROPERTY_MEMBER(eCPhysicsScene_PS, m_fDefaultSleepAngVeloSquared, "DefaultSleepAngVeloSquared");
    TS_PROPERTY_MEMBER(eCPhysicsScene_PS, m_fBounceTreshold, "BounceTreshold");
    TS_PROPERTY_MEMBER(eCPhysicsScene_PS, m_fDynFrictionScaling, "DynFrictionScaling");
    TS_PROPERTY_MEMBER(eCPhysicsScene_PS, m_fStatFrictionScaling, "StatFrictionScaling");
    TS_PROPERTY_MEMBER(eCPhysicsScene_PS, m_fMaximumAngularVelocity, "MaximumAngularVelocity");
    TS_PROPERTY_MEMBER(eCPhysicsScene_PS, m_fSimulationFPS, "SimulationFPS");
}

char const * const eCPhysicsScene_PS::ms_pcIniPath = "ini/Physics.ini";

// Defined only in this source file, so the constructor and the destructor that create and delete
// it must stay here too, where the type is complete.
struct eCPhysicsScene_PS::SIni
{
    eCConfigFile m_File;
};

namespace
{
    char const * const g_pcPhysicsScenePSSource = "engine/components/physics/propertyset/Scene/ts_ps_physics_scene";

    // The position in the list is the enum value, so the order must follow the enum. With
    // "_ShapeGroup" added these are also the section and key names in the ini; after a rename the
    // entries of an existing file are no longer found, and each such pair is reported and keeps
    // its old value.
    char const * const g_arrPhysicsPSShapeGroupNames[eCPhysicsScene_PS::ms_iShapeGroups]         = {"Undefined",
                                                                                                    "Static",
                                                                                                    "Dynamic",
                                                                                                    "Shield",
                                                                                                    "MeleeWeapon",
                                                                                                    "Projectile",
                                                                                                    "Movement",
                                                                                                    "WeaponTrigger",
                                                                                                    "ParadeSphere",
                                                                                                    "Tree_Trunk",
                                                                                                    "Tree_Branches",
                                                                                                    "Camera",
                                                                                                    "Movement_ZoneNPC",
                                                                                                    "HeightRepulsor",
                                                                                                    "Cloth",
                                                                                                    "PhysicalBodyPart",
                                                                                                    "KeyframedBodyPart",
                                                                                                    "Camera_Obstacle",
                                                                                                    "Projectile_Level",
                                                                                                    "Trigger",
                                                                                                    "Door"};
    // Indexed by enum value like the shape names, with "_CollisionGroup" added for the ini. The
    // differing suffixes keep names that occur in both lists, such as "Static" or "Camera", apart.
    char const * const g_arrPhysicsPSCollisionGroupNames[eCPhysicsScene_PS::ms_iCollisionGroups] = {
        "Undefined",     "Static",     "Dynamic",     "Player",        "NPC",
        "Item_Equipped", "Item_World", "Item_Attack", "Interactable",  "Trigger",
        "Zone",          "Camera",     "Tree",        "DownCharacter", "PlayerTrigger",
        "ObjectTrigger", "Ghost",      "Mover",       "RagDoll",       "CharacterTrigger"};

    // The built-in tables, one bit per partner group of each row. Both are
    // symmetric. Collision groups: full notification (start, end, touch)
    // for the pairs set, none for the others of groups 1 to 19, except
    // Dynamic-Dynamic and CharacterTrigger-CharacterTrigger, which are left
    // as the scene has them.
    constexpr TSU32 g_arrPhysicsPSDefaultFull[eCPhysicsScene_PS::ms_iCollisionGroups] = {
        0x0,     0x120c8, 0x8000, 0xa479a, 0xa0798, 0x80, 0x297c2, 0x2b37a, 0x28d8,  0x128d8,
        0x12858, 0x3700,  0x28c0, 0x85f82, 0x42008, 0xc4, 0x602,   0xd8,    0x84000, 0x42018};
    // Shape groups: the pairs set collide, the others of groups 1 to 20 do
    // not, except HeightRepulsor or Cloth with any of 13 to 20, which are
    // left as the scene has them.
    constexpr TSU32 g_arrPhysicsPSDefaultCollide[eCPhysicsScene_PS::ms_iShapeGroups] = {
        0x0,      0x4e87c,  0x19c23e, 0x1dc26e, 0x1dd3f6, 0x19939e, 0x18f2da, 0x10f0,   0x30,    0x4e07c, 0x800,
        0x120402, 0x1ce0f0, 0x1242,   0x125e,   0x15927e, 0x4803c,  0x800,    0x19921a, 0x4107c, 0x4987c};

    // Tells whether the defaults decide a collision-group pair at all. False for 2 with 2 and 19
    // with 19 only; the caller then leaves the pair alone or takes a new scene's answer.
    TSBool PhysicsPSDefaultCollisionSet(TSI32 i, TSI32 j)
    {
        return !(i == 2 && j == 2) && !(i == 19 && j == 19);
    }
    // False when one group is 13 or 14 and the other is 13 or above, in either order. So (13, 5)
    // and (15, 16) are decided by the mask, while (13, 15) and (20, 14) are left alone.
    TSBool PhysicsPSDefaultShapeSet(TSI32 i, TSI32 j)
    {
        TSBool const bI = i == 13 || i == 14, bJ = j == 13 || j == 14;
        return !((bI && j >= 13) || (bJ && i >= 13));
    }

    // Gravity to the SDK scene (× 0.01), between steps only: the scene is
    // not touched while one runs.
    void PhysicsPSApplyGravity(eCPhysicsScene & a_Scene, bCVector const & a_vecGravity)
    {
        // No SDK scene means nothing to update. The component still holds the value, and
        // OnPostRead applies it when it runs with a scene.
        NxScene * const pSDK = a_Scene.GetScene();
        if (!pSDK)
            return;
        // The writable test and the write sit under one lock, so that a step started by another
        // thread under the same lock cannot come between them. The factor turns the default of
        // -981 into -9.81 for the SDK.
        bCCriticalSection & Lock = eCPhysicsScene::GetCriticalSection();
        Lock.Acquire();
        if (pSDK->isWritable())
            pSDK->setGravity(
                NxVec3(a_vecGravity.GetX() * 0.01f, a_vecGravity.GetY() * 0.01f, a_vecGravity.GetZ() * 0.01f));
        Lock.Release();
    }

    // 0x0E sets bits 1 to 3, the start, end and touch notifications that the default tables call
    // full. Table defaults, padding and the ini word "full" all take it from here, so they cannot
    // drift apart.
    eCCollisionPairNotification PhysicsPSFull()
    {
        return eCCollisionPairNotification::FromFlags(0x0E);
    }

    // Every unit's folded form by its value: the ini's every section name,
    // key and value is folded as it is read, and a look-up costs no
    // comparison per character.
    struct SPhysicsPSFoldTable
    {
        // One entry for each value a byte can have. 'F' is 70 and becomes 70 - 65 + 97 = 102,
        // which is 'f'; digits, underscores and bytes from 128 up map to themselves.
        char m_arrFolded[256];
        constexpr SPhysicsPSFoldTable() : m_arrFolded()
        {
            for (int i = 0; i < 256; ++i)
                m_arrFolded[i] = static_cast<char>(i >= 'A' && i <= 'Z' ? i - 'A' + 'a' : i);
        }
    };
    // Built at compile time, so it is ready before any static object of another source file could
    // ask for a fold.
    constexpr SPhysicsPSFoldTable c_PhysicsPSFoldTable;

    // A name as the ini reader compares it: every unit, ASCII letters
    // without regard to case. Into the caller's string, whose room is kept
    // for the next name.
    void PhysicsPSFold(bCString const & a_strText, std::string & a_strFolded)
    {
        std::size_t const uLength = static_cast<std::size_t>(a_strText.GetLength());
        a_strFolded.assign(a_strText.GetText(), uLength);
        char * const pcFolded = a_strFolded.data();
        // The cast to unsigned char is needed where char is signed: a byte such as 0xE4 would
        // otherwise be a negative index and read in front of the table.
        for (std::size_t i = 0; i < uLength; ++i)
            pcFolded[i] = c_PhysicsPSFoldTable.m_arrFolded[static_cast<unsigned char>(pcFolded[i])];
    }

    // The groups' names as the ini's sections and keys give them, and the
    // groups by folded name, made once: every read of the ini asks for
    // them.
    struct SPhysicsPSGroupNames
    {
        struct SGroup
        {
            TSBool m_bShape;
            TSI32  m_iIndex;
        };
        // Both name lists are indexed by group number and keep the original spelling, for use in
        // error messages. The map holds the folded spelling, for look-ups.
        std::vector<std::string>                             m_arrCollision;
        std::vector<std::string>                             m_arrShape;
        // Holds a list for each name because nothing forbids two groups sharing one. With the
        // present names and suffixes each list has a single entry.
        std::unordered_map<std::string, std::vector<SGroup>> m_mapFolded;

        static SPhysicsPSGroupNames const & Get()
        {
            // Constructed on the first call, and the language guarantees that this happens once
            // even with several threads. Nothing changes it afterwards, so pointers returned by
            // Find stay valid until the program ends.
            static SPhysicsPSGroupNames const s_Names;
            return s_Names;
        }
        // The groups of that folded name, or null.
        std::vector<SGroup> const * Find(std::string const & a_strFolded) const
        {
            auto const it = m_mapFolded.find(a_strFolded);
            return it == m_mapFolded.end() ? nullptr : &it->second;
        }

    private:
        SPhysicsPSGroupNames()
        {
            std::string strFolded;
            for (TSI32 i = 0; i < eCPhysicsScene_PS::ms_iCollisionGroups; ++i)
            {
                bCString const strName =
                    eCPhysicsScene_PS::GetCollisionGroupStringByEnum(static_cast<eECollisionGroup>(i));
                m_arrCollision.emplace_back(strName.GetText(), static_cast<std::size_t>(strName.GetLength()));
                PhysicsPSFold(strName, strFolded);
                m_mapFolded[strFolded].push_back({TSFalse, i});
            }
            for (TSI32 i = 0; i < eCPhysicsScene_PS::ms_iShapeGroups; ++i)
            {
                bCString const strName = eCPhysicsScene_PS::GetShapeGroupStringByEnum(static_cast<eEShapeGroup>(i));
                m_arrShape.emplace_back(strName.GetText(), static_cast<std::size_t>(strName.GetLength()));
                PhysicsPSFold(strName, strFolded);
                m_mapFolded[strFolded].push_back({TSTrue, i});
            }
        }
    };

    // The tables as the scene answers them, or as a new scene would after
    // the defaults were set.
    struct SPhysicsPSTables
    {
        // Both tables are indexed by group number and include row and column 0, although the ini
        // leaves group 0 out.
        TSBool m_arrCollide[eCPhysicsScene_PS::ms_iShapeGroups][eCPhysicsScene_PS::ms_iShapeGroups];
        eCCollisionPairNotification m_arrNotify[eCPhysicsScene_PS::ms_iCollisionGroups]
                                               [eCPhysicsScene_PS::ms_iCollisionGroups];
    };

    // Turns the tables into ini text: one section per group and one key per partner, for groups 1
    // and up. That makes 19 × 19 = 361 collision pairs and 20 × 20 = 400 shape pairs.
    void PhysicsPSFillIni(eCConfigFile & a_File, SPhysicsPSTables const & a_Tables)
    {
        a_File.Clear();
        for (TSI32 i = 1; i < eCPhysicsScene_PS::ms_iCollisionGroups; ++i)
            for (TSI32 j = 1; j < eCPhysicsScene_PS::ms_iCollisionGroups; ++j)
            {
                eCCollisionPairNotification const & n      = a_Tables.m_arrNotify[i][j];
                // Only three states survive in the text. Disabled wins over the other flags, a
                // start notification stands for "full", and whatever is left becomes
                // "coll_no_notify", even if another flag such as impact is set.
                char const * const                  pcText = n.m_bDisabled             ? "disabled"
                                                             : n.m_bNotifyOnStartTouch ? "full"
                                                                                       : "coll_no_notify";
                bCString const                      strI =
                    eCPhysicsScene_PS::GetCollisionGroupStringByEnum(static_cast<eECollisionGroup>(i));
                bCString const strJ =
                    eCPhysicsScene_PS::GetCollisionGroupStringByEnum(static_cast<eECollisionGroup>(j));
                // Both directions are written because ReadConfigFromINI accepts a pair only if [A]
                // B and [B] A are both there and say the same.
                a_File.SetValue(strI, strJ, pcText);
                a_File.SetValue(strJ, strI, pcText);
            }
        for (TSI32 j = 1; j < eCPhysicsScene_PS::ms_iShapeGroups; ++j)
            for (TSI32 k = 1; k < eCPhysicsScene_PS::ms_iShapeGroups; ++k)
            {
                char const * const pcText = a_Tables.m_arrCollide[j][k] ? "on" : "off";
                bCString const     strJ   = eCPhysicsScene_PS::GetShapeGroupStringByEnum(static_cast<eEShapeGroup>(j));
                bCString const     strK   = eCPhysicsScene_PS::GetShapeGroupStringByEnum(static_cast<eEShapeGroup>(k));
                a_File.SetValue(strJ, strK, pcText);
                a_File.SetValue(strK, strJ, pcText);
            }
    }

    // Reads a table of the old stream form into a_pCell(row, column) with
    // a_u32CellBytes bytes a cell: u8, u32 rows, then per row u8, u32 cells
    // and the cells. More rows or cells than the table holds, or more bytes
    // than are left, fail the read.
    template <typename FCell>
    TSBool PhysicsPSReadOldTable(bCIStream & a_Stream, TSU32 a_u32Size, TSU32 a_u32CellBytes, FCell a_Cell)
    {
        TSU8  u8Unused = 0;
        TSU32 u32Rows  = 0;
        a_Stream.Read(u8Unused);
        a_Stream.Read(u32Rows);
        // The failure test comes first, since the row count means nothing if its read failed. The
        // limit keeps the row index inside the caller's array.
        if (a_Stream.IsFailed() || u32Rows > a_u32Size)
            return TSFalse;
        for (TSU32 r = 0; r < u32Rows; ++r)
        {
            TSU32 u32Cells = 0;
            a_Stream.Read(u8Unused);
            a_Stream.Read(u32Cells);
            // The size test runs before any cell is read: a collision row of 20 cells at 7 bytes
            // needs 140 bytes left. The product is made in 64 bits for the comparison with the
            // remaining size.
            if (a_Stream.IsFailed() || u32Cells > a_u32Size ||
                static_cast<TSI64>(u32Cells) * a_u32CellBytes > a_Stream.GetRemainingSize())
                return TSFalse;
            for (TSU32 c = 0; c < u32Cells; ++c)
            {
                // Seven bytes is the largest cell of the two callers, which pass 7 and 1. A larger
                // a_u32CellBytes would write past the array.
                TSU8 arrBytes[7] = {};
                for (TSU32 b = 0; b < a_u32CellBytes; ++b)
                    a_Stream.Read(arrBytes[b]);
                if (a_Stream.IsFailed())
                    return TSFalse;
                a_Cell(r, c, arrBytes);
            }
        }
        return TSTrue;
    }
} // namespace

// A constructed object holds the settings' defaults of
// PostInitializeProperties, as one the class registry made.
eCPhysicsScene_PS::eCPhysicsScene_PS()
    : m_bIsPhysicsEnabled(TSFalse), m_vecGravityVector(0.0f), m_fDefaultSkinWidth(0.0f),
      m_fDefaultSleepLinVeloSquared(0.0f), m_fDefaultSleepAngVeloSquared(0.0f), m_fBounceTreshold(0.0f),
      m_fDynFrictionScaling(0.0f), m_fStatFrictionScaling(0.0f), m_fMaximumAngularVelocity(0.0f),
      m_fSimulationFPS(0.0f), m_pIni(new SIni)
{
    // Must come before any use of the tables, because it gives the rows their full size. Other
    // methods index them by group number without looking at the count.
    Invalidate();
    // As the class registry's binding leaves a new object.
    eCPhysicsScene_PS::PostInitializeProperties();
}

eCPhysicsScene_PS::~eCPhysicsScene_PS()
{
    // The object owns its ini storage alone: OnCopyFrom does not take over the pointer, so no two
    // components delete the same one.
    delete m_pIni;
}

// Opens both tables: every shape pair collides and every collision pair notifies in full, group 0
// included. A pair that neither the stream nor the ini settles keeps this value.
void eCPhysicsScene_PS::Invalidate()
{
    for (bTValArray<bool> & arrRow : m_arrShapeGroups)
    {
        arrRow.SetCount(ms_iShapeGroups);
        for (bool & bCell : arrRow)
            bCell = true;
    }
    for (bTValArray<eCCollisionPairNotification> & arrRow : m_arrCollisionGroups)
    {
        arrRow.SetCount(ms_iCollisionGroups);
        for (eCCollisionPairNotification & Cell : arrRow)
            Cell = PhysicsPSFull();
    }
}

eCConfigFile & eCPhysicsScene_PS::AccessIniFile()
{
    return m_pIni->m_File;
}

TSU16 eCPhysicsScene_PS::GetVersion() const
{
    return ms_u16Version;
}

// Sets the value each setting has until a stream or a setter changes it. Lengths follow the
// engine's scale, a hundred times the SDK's, in gravity. The sleep limits are squares: 0.0225 is
// 0.15 squared and 0.0196 is 0.14 squared.
bEResult eCPhysicsScene_PS::PostInitializeProperties()
{
    m_bIsPhysicsEnabled           = TSTrue;
    m_vecGravityVector            = bCVector(0.0f, -981.0f, 0.0f);
    m_fDefaultSkinWidth           = 0.001f;
    m_fDefaultSleepLinVeloSquared = 0.0225f;
    m_fDefaultSleepAngVeloSquared = 0.0196f;
    m_fBounceTreshold             = -2.0f;
    m_fDynFrictionScaling         = 1.0f;
    m_fStatFrictionScaling        = 1.0f;
    m_fMaximumAngularVelocity     = 7.0f;
    m_fSimulationFPS              = 60.0f;
    return bEResult_Ok;
}

TSBool eCPhysicsScene_PS::IsEditorRelevant() const
{
    return TSFalse;
}

TSBool eCPhysicsScene_PS::OnCopyFrom(bCObjectBase const & a_Source)
{
    eCEntityPropertySet::OnCopyFrom(a_Source);
    // A source of another type leaves the tables as they are, and the call still answers true. The
    // ini storage is not copied; each component reads the file into its own.
    if (eCPhysicsScene_PS const * pSource = dynamic_cast<eCPhysicsScene_PS const *>(&a_Source))
    {
        for (TSI32 i = 0; i < ms_iShapeGroups; ++i)
            m_arrShapeGroups[i] = pSource->m_arrShapeGroups[i];
        for (TSI32 i = 0; i < ms_iCollisionGroups; ++i)
            m_arrCollisionGroups[i] = pSource->m_arrCollisionGroups[i];
    }
    return TSTrue;
}

// Only the version number is stored. The tables live in the ini, so a stream written here holds
// nothing that OnRead would have to take from it beyond the number.
TSBool eCPhysicsScene_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(ms_u16Version);
    return !a_Stream.IsWriteFailed();
}

TSBool eCPhysicsScene_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    if (a_Stream.IsFailed())
        return TSFalse;
    // Streams of the current version or a newer one carry no tables, so reading ends after the
    // number. Going on would take bytes that belong to whatever follows in the stream.
    if (u16Version >= ms_u16Version)
        return TSTrue;
    // Old tables are read into copies: a table that fails leaves the
    // component's as they were.
    bTValArray<bool>                        arrShapes[ms_iShapeGroups];
    bTValArray<eCCollisionPairNotification> arrNotify[ms_iCollisionGroups];
    for (TSI32 i = 0; i < ms_iShapeGroups; ++i)
        arrShapes[i] = m_arrShapeGroups[i];
    for (TSI32 i = 0; i < ms_iCollisionGroups; ++i)
        arrNotify[i] = m_arrCollisionGroups[i];
    // The stream holds the collision table first and the shape table after it, so the order of the
    // two calls is fixed. If the first fails, the && keeps the second from reading at a wrong
    // position.
    TSBool const bRead = PhysicsPSReadOldTable(a_Stream, ms_iCollisionGroups, 7,
                                               [&arrNotify](TSU32 r, TSU32 c, TSU8 const * a_pBytes)
                                               {
                                                   eCCollisionPairNotification & n =
                                                       arrNotify[r][static_cast<TSI32>(c)];
                                                   // The seven bytes of a cell come in this fixed
                                                   // order, one flag each, and a byte other than zero
                                                   // means set. Changing the order would give old files
                                                   // another meaning.
                                                   n.m_bDisabled           = a_pBytes[0] != 0;
                                                   n.m_bNotifyOnStartTouch = a_pBytes[1] != 0;
                                                   n.m_bNotifyOnEndTouch   = a_pBytes[2] != 0;
                                                   n.m_bNotifyOnTouch      = a_pBytes[3] != 0;
                                                   n.m_bNotifyOnImpact     = a_pBytes[4] != 0;
                                                   n.m_bNotifyOnRoll       = a_pBytes[5] != 0;
                                                   n.m_bNotifyOnSlide      = a_pBytes[6] != 0;
                                               }) &&
                         PhysicsPSReadOldTable(a_Stream, ms_iShapeGroups, 1,
                                               [&arrShapes](TSU32 r, TSU32 c, TSU8 const * a_pBytes)
                                               { arrShapes[r][static_cast<TSI32>(c)] = a_pBytes[0] != 0; });
    if (!bRead)
        return TSFalse;
    // Up to version 51 the tables are of an older meaning: dropped.
    if (u16Version > 51)
    {
        for (TSI32 i = 0; i < ms_iShapeGroups; ++i)
            m_arrShapeGroups[i] = arrShapes[i];
        for (TSI32 i = 0; i < ms_iCollisionGroups; ++i)
            m_arrCollisionGroups[i] = arrNotify[i];
    }
    return TSTrue;
}

void eCPhysicsScene_PS::OnPostRead()
{
    eCEntityPropertySet::OnPostRead();
    eCPhysicsScene * const pScene = eCPhysicsScene::GetInstance();
    // With no scene, or with physics switched off in it, the ini is not read or created, and the
    // tables stay as the constructor or the stream left them.
    if (!pScene || !pScene->GetIsPhysicsEnabled())
        return;
    // Full size, keeping what was read.
    for (bTValArray<bool> & arrRow : m_arrShapeGroups)
        for (TSI32 i = arrRow.GetCount(); i < ms_iShapeGroups; ++i)
            arrRow.Add(true);
    for (bTValArray<eCCollisionPairNotification> & arrRow : m_arrCollisionGroups)
        for (TSI32 i = arrRow.GetCount(); i < ms_iCollisionGroups; ++i)
            arrRow.Add(PhysicsPSFull());
    eCConfigFile & File = m_pIni->m_File;
    if (!File.ReadFile(bCString(ms_pcIniPath)))
    {
        bCString strLine;
        // The escape ends after b4 because the t that follows is no hex digit. A letter from a to
        // f in that place would be drawn into the escape.
        strLine.Format("eCPhysicsScene_PS::OnPostRead() - can\xb4t open physics-file: '%s' in directory:'%s' !\n",
                       "physics.ini", "");
        g_OutputDebugString(strLine.GetText());
        eCArchiveFile Existing;
        // Separates a file that is absent from one that exists but cannot be read. Only the absent
        // one may be created; writing the defaults over an existing file would destroy its owner's
        // settings.
        if (eCArchiveManager::GetInstance().GetFile(bCString(ms_pcIniPath), Existing))
        {
            // There but unreadable: the defaults for this run, and the file
            // is left for its owner to mend.
            bCErrorAdmin::GetInstance().CallFaultError(
                "eCPhysicsScene_PS::OnPostRead(): physics.ini cannot be read; the built-in group tables apply",
                g_pcPhysicsScenePSSource, 0);
            // Sets the scene only. The component's own tables keep what they held, unlike in
            // CreateDefaultINI, which copies the result back.
            SetDefaultTables(*pScene);
            return;
        }
        CreateDefaultINI();
        return;
    }
    // Has to run before the loops below, which send the component's tables to the scene. Row and
    // column 0 go along too; the ini never changes those, so they carry the constructor's or the
    // stream's values.
    ReadConfigFromINI();
    for (TSI32 i = 0; i < ms_iShapeGroups; ++i)
        for (TSI32 j = 0; j < ms_iShapeGroups; ++j)
            pScene->SetGroupsCanCollide(static_cast<eEShapeGroup>(i), static_cast<eEShapeGroup>(j),
                                        m_arrShapeGroups[i][j]);
    for (TSI32 i = 0; i < ms_iCollisionGroups; ++i)
        for (TSI32 j = 0; j < ms_iCollisionGroups; ++j)
            pScene->SetCollisionGroupNotifications(static_cast<eECollisionGroup>(i), static_cast<eECollisionGroup>(j),
                                                   m_arrCollisionGroups[i][j]);
    pScene->SetIsPhysicsEnabled(m_bIsPhysicsEnabled);
    pScene->SetSimulationFPS(m_fSimulationFPS);
    // These limits and scalings belong to the SDK as a whole and not to one scene, hence the
    // separate test for the SDK pointer.
    if (NxPhysicsSDK * pSDK = pScene->GetSDK())
    {
        pSDK->setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, m_fDefaultSleepLinVeloSquared);
        pSDK->setParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED, m_fDefaultSleepAngVeloSquared);
        pSDK->setParameter(NX_DYN_FRICT_SCALING, m_fDynFrictionScaling);
        pSDK->setParameter(NX_STA_FRICT_SCALING, m_fStatFrictionScaling);
        pSDK->setParameter(NX_MAX_ANGULAR_VELOCITY, m_fMaximumAngularVelocity);
    }
    PhysicsPSApplyGravity(*pScene, m_vecGravityVector);
}

TSBool eCPhysicsScene_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // A value coming from a stream is not applied here, since OnPostRead does that once everything
    // has been read. A component without a geometry entity does not touch the scene either.
    if (a_bFromStream || !GetGeometryEntity())
        return TSTrue;
    // Gravity is the one setting this method passes on at once. A change to another setting stays
    // in the component until OnPostRead hands the settings over.
    if (a_pcName && bCString(a_pcName) == bCString("GravityVector"))
        if (eCPhysicsScene * pScene = eCPhysicsScene::GetInstance())
            PhysicsPSApplyGravity(*pScene, m_vecGravityVector);
    return eCEntityPropertySet::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

// NAME serves twice, as the end of the method's name and as the property name in both
// notifications. SetGravityVector thus announces "GravityVector" after the member is assigned, and
// the exit notification can read the new value and send it to the scene.
#define TS_PHYSICSSCENEPS_SETTER(TYPE, NAME, MEMBER)                                                                   \
    void eCPhysicsScene_PS::Set##NAME(TYPE const & a_Value)                                                            \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }
TS_PHYSICSSCENEPS_SETTER(TSBool, IsPhysicsEnabled, m_bIsPhysicsEnabled)
TS_PHYSICSSCENEPS_SETTER(bCVector, GravityVector, m_vecGravityVector)
TS_PHYSICSSCENEPS_SETTER(TSF32, DefaultSkinWidth, m_fDefaultSkinWidth)
TS_PHYSICSSCENEPS_SETTER(TSF32, DefaultSleepLinVeloSquared, m_fDefaultSleepLinVeloSquared)
TS_PHYSICSSCENEPS_SETTER(TSF32, DefaultSleepAngVeloSquared, m_fDefaultSleepAngVeloSquared)
TS_PHYSICSSCENEPS_SETTER(TSF32, BounceTreshold, m_fBounceTreshold)
TS_PHYSICSSCENEPS_SETTER(TSF32, DynFrictionScaling, m_fDynFrictionScaling)
TS_PHYSICSSCENEPS_SETTER(TSF32, StatFrictionScaling, m_fStatFrictionScaling)
TS_PHYSICSSCENEPS_SETTER(TSF32, MaximumAngularVelocity, m_fMaximumAngularVelocity)
TS_PHYSICSSCENEPS_SETTER(TSF32, SimulationFPS, m_fSimulationFPS)
#undef TS_PHYSICSSCENEPS_SETTER

void eCPhysicsScene_PS::SetGroupsCanCollide(eEShapeGroup a_enuA, eEShapeGroup a_enuB, TSBool a_bCollide)
{
    // The enum may hold a number outside the table, negative ones included, when it was cast from
    // data. Such a call changes neither the component nor the scene.
    if (a_enuA < 0 || a_enuA >= ms_iShapeGroups || a_enuB < 0 || a_enuB >= ms_iShapeGroups)
        return;
    // Both directions are written to keep the table symmetric, which the ini format depends on.
    // The change reaches the running scene but is not saved to the ini.
    m_arrShapeGroups[a_enuA][a_enuB] = m_arrShapeGroups[a_enuB][a_enuA] = a_bCollide;
    if (eCPhysicsScene * pScene = eCPhysicsScene::GetInstance())
        pScene->SetGroupsCanCollide(a_enuA, a_enuB, a_bCollide);
}

// Answers from the component's table, not from the scene. A group outside the range counts as not
// colliding.
TSBool eCPhysicsScene_PS::GetGroupsCanCollide(eEShapeGroup a_enuA, eEShapeGroup a_enuB) const
{
    if (a_enuA < 0 || a_enuA >= ms_iShapeGroups || a_enuB < 0 || a_enuB >= ms_iShapeGroups)
        return TSFalse;
    return m_arrShapeGroups[a_enuA][a_enuB];
}

void eCPhysicsScene_PS::SetCollisionGroupNotifications(eECollisionGroup a_enuA, eECollisionGroup a_enuB,
                                                       eCCollisionPairNotification const & a_Notification)
{
    if (a_enuA < 0 || a_enuA >= ms_iCollisionGroups || a_enuB < 0 || a_enuB >= ms_iCollisionGroups)
        return;
    // As with the shape groups, both directions get the same value, and the scene is told only if
    // one exists.
    m_arrCollisionGroups[a_enuA][a_enuB] = m_arrCollisionGroups[a_enuB][a_enuA] = a_Notification;
    if (eCPhysicsScene * pScene = eCPhysicsScene::GetInstance())
        pScene->SetCollisionGroupNotifications(a_enuA, a_enuB, a_Notification);
}

eCCollisionPairNotification eCPhysicsScene_PS::GetCollisionGroupNotifications(eECollisionGroup a_enuA,
                                                                              eECollisionGroup a_enuB) const
{
    // Out of range answers with a default-constructed notification rather than with the full one
    // that the tables start with.
    if (a_enuA < 0 || a_enuA >= ms_iCollisionGroups || a_enuB < 0 || a_enuB >= ms_iCollisionGroups)
        return eCCollisionPairNotification();
    return m_arrCollisionGroups[a_enuA][a_enuB];
}

// Gives the name used in the ini, for example "Door_ShapeGroup" for 20, and an empty string
// outside the range. GetShapeGroupEnumByString and the name map build on it, so its form must stay
// in step with existing files.
bCString eCPhysicsScene_PS::GetShapeGroupStringByEnum(eEShapeGroup a_enuGroup)
{
    if (a_enuGroup < 0 || a_enuGroup >= ms_iShapeGroups)
        return bCString();
    return bCString(g_arrPhysicsPSShapeGroupNames[a_enuGroup]) + "_ShapeGroup";
}

bCString eCPhysicsScene_PS::GetCollisionGroupStringByEnum(eECollisionGroup a_enuGroup)
{
    if (a_enuGroup < 0 || a_enuGroup >= ms_iCollisionGroups)
        return bCString();
    return bCString(g_arrPhysicsPSCollisionGroupNames[a_enuGroup]) + "_CollisionGroup";
}

eEShapeGroup eCPhysicsScene_PS::GetShapeGroupEnumByString(bCString const & a_strText)
{
    // The first 13 units are skipped unseen, and the rest must be a complete name with its suffix,
    // in any case. Thirteen units followed by "Door_ShapeGroup" give 20. A text of 13 units or
    // fewer leaves an empty string, which matches no group.
    bCString const strRest = a_strText.GetLength() > 13 ? a_strText.Mid(13) : bCString();
    for (TSI32 i = 0; i < ms_iShapeGroups; ++i)
        if (GetShapeGroupStringByEnum(static_cast<eEShapeGroup>(i)).CompareNoCase(strRest) == 0)
            return static_cast<eEShapeGroup>(i);
    return eEShapeGroup_Undefined;
}

eECollisionGroup eCPhysicsScene_PS::GetCollisionGroupEnumByString(bCString const & a_strText)
{
    // The same with 17 units: behind them "Tree_CollisionGroup" gives 12. No match gives 0, which
    // cannot be told from a text that names group 0.
    bCString const strRest = a_strText.GetLength() > 17 ? a_strText.Mid(17) : bCString();
    for (TSI32 i = 0; i < ms_iCollisionGroups; ++i)
        if (GetCollisionGroupStringByEnum(static_cast<eECollisionGroup>(i)).CompareNoCase(strRest) == 0)
            return static_cast<eECollisionGroup>(i);
    return static_cast<eECollisionGroup>(0);
}

// Sends the built-in masks to the given scene and leaves the component's tables alone. Group 0 is
// not touched.
void eCPhysicsScene_PS::SetDefaultTables(eCPhysicsScene & a_Scene)
{
    for (TSI32 i = 1; i < ms_iCollisionGroups; ++i)
        for (TSI32 j = i; j < ms_iCollisionGroups; ++j)
            if (PhysicsPSDefaultCollisionSet(i, j))
                a_Scene.SetCollisionGroupNotifications(
                    static_cast<eECollisionGroup>(i), static_cast<eECollisionGroup>(j),
                    (g_arrPhysicsPSDefaultFull[i] >> j) & 1u ? PhysicsPSFull()
                                                             : eCCollisionPairNotification::FromFlags(0));
    for (TSI32 i = 1; i < ms_iShapeGroups; ++i)
        for (TSI32 j = i; j < ms_iShapeGroups; ++j)
            if (PhysicsPSDefaultShapeSet(i, j))
                a_Scene.SetGroupsCanCollide(static_cast<eEShapeGroup>(i), static_cast<eEShapeGroup>(j),
                                            (g_arrPhysicsPSDefaultCollide[i] >> j) & 1u);
}

// Builds the text of a default ini without needing a scene, so the answer does not depend on what
// the running scene has been set to.
bCString eCPhysicsScene_PS::GetDefaultINIText()
{
    // A new scene collides every shape-group pair and notifies no pair: the
    // pairs the defaults leave alone read so.
    SPhysicsPSTables Tables;
    for (TSI32 i = 0; i < ms_iShapeGroups; ++i)
        for (TSI32 j = 0; j < ms_iShapeGroups; ++j)
            Tables.m_arrCollide[i][j] =
                PhysicsPSDefaultShapeSet(i, j) ? ((g_arrPhysicsPSDefaultCollide[i] >> j) & 1u) != 0 : TSTrue;
    for (TSI32 i = 0; i < ms_iCollisionGroups; ++i)
        for (TSI32 j = 0; j < ms_iCollisionGroups; ++j)
            Tables.m_arrNotify[i][j] = PhysicsPSDefaultCollisionSet(i, j) && ((g_arrPhysicsPSDefaultFull[i] >> j) & 1u)
                                           ? PhysicsPSFull()
                                           : eCCollisionPairNotification::FromFlags(0);
    eCConfigFile File;
    PhysicsPSFillIni(File, Tables);
    bCMemoryStream Stream;
    File.WriteContent(Stream);
    TSU32 const u32Size = static_cast<TSU32>(Stream.GetSize());
    // Writing leaves the stream at its end, so it goes back to the start before the buffer is
    // asked for. The size is taken first and passed on, as the bytes need not end in a zero. With
    // no content the result is an empty string.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    TSU8 const * pData = u32Size ? Stream.GetBuffer(u32Size) : nullptr;
    bCString     strText;
    if (pData)
        strText = bCString(reinterpret_cast<char const *>(pData), static_cast<TSI32>(u32Size));
    File.Clear();
    return strText;
}

void eCPhysicsScene_PS::CreateDefaultINI()
{
    eCPhysicsScene * const pScene = eCPhysicsScene::GetInstance();
    if (!pScene)
        return;
    // The defaults go in before the tables are read back. Pairs that the defaults leave alone then
    // come out with the scene's own current values, and the file records what is really in force.
    SetDefaultTables(*pScene);
    SPhysicsPSTables Tables;
    for (TSI32 i = 0; i < ms_iCollisionGroups; ++i)
        for (TSI32 j = 0; j < ms_iCollisionGroups; ++j)
            Tables.m_arrNotify[i][j] = pScene->GetCollisionGroupNotifications(static_cast<eECollisionGroup>(i),
                                                                              static_cast<eECollisionGroup>(j));
    for (TSI32 i = 0; i < ms_iShapeGroups; ++i)
        for (TSI32 j = 0; j < ms_iShapeGroups; ++j)
            Tables.m_arrCollide[i][j] =
                pScene->GetGroupsCanCollide(static_cast<eEShapeGroup>(i), static_cast<eEShapeGroup>(j));
    // The component keeps what the file says (rows and columns 1 on).
    for (TSI32 i = 1; i < ms_iCollisionGroups; ++i)
        for (TSI32 j = 1; j < ms_iCollisionGroups; ++j)
            m_arrCollisionGroups[i][j] = Tables.m_arrNotify[i][j];
    for (TSI32 i = 1; i < ms_iShapeGroups; ++i)
        for (TSI32 j = 1; j < ms_iShapeGroups; ++j)
            m_arrShapeGroups[i][j] = Tables.m_arrCollide[i][j];
    // Filled first, then written once (the archive manager writes beside
    // the old file and renames): an interrupted run leaves no half file.
    eCConfigFile & File = m_pIni->m_File;
    PhysicsPSFillIni(File, Tables);
    // A failed write is reported and nothing is undone: scene and component already hold the
    // defaults and go on with them.
    if (!File.WriteFile(bCString(ms_pcIniPath)))
        bCErrorAdmin::GetInstance().CallFaultError("eCPhysicsScene_PS::CreateDefaultINI(): physics.ini not written",
                                                   g_pcPhysicsScenePSSource, 0);
}

// Works on the file content already loaded into m_pIni, so ReadFile must have succeeded before. It
// changes the component's tables only; OnPostRead sends them to the scene afterwards.
void eCPhysicsScene_PS::ReadConfigFromINI()
{
    eCConfigFile &               File  = m_pIni->m_File;
    SPhysicsPSGroupNames const & Names = SPhysicsPSGroupNames::Get();
    // The value of a pair (section group, key group) is the first of the
    // section group's sections, in the file's order, that holds the key (as
    // FindValue answers it), with its text folded once. The sections are
    // found in one walk over the file; each key is folded once and named by
    // the group it names, so that the pairs look their values up by the
    // groups' numbers (a search by name for each of the pairs walked every
    // section of the file again, and folded the name asked for each time).
    struct SValue
    {
        // Points into the loaded file, so the file must not be changed or cleared while these
        // entries are in use. Null means the pair has no entry, which is different from an entry
        // with empty text.
        bCString const * m_pText = nullptr;
        std::string      m_strLower;
    };
    std::vector<SValue> arrCollision(static_cast<std::size_t>(ms_iCollisionGroups * ms_iCollisionGroups));
    std::vector<SValue> arrShape(static_cast<std::size_t>(ms_iShapeGroups * ms_iShapeGroups));
    // Flat tables, row by section group: collision section 3 with key 4 is 3 * 20 + 4 = 64. The
    // references it returns stay valid because neither vector is resized after this.
    auto const          Values = [&](TSBool a_bShape, TSI32 a_iSection, TSI32 a_iKey) -> SValue &
    {
        return a_bShape ? arrShape[static_cast<std::size_t>(a_iSection * ms_iShapeGroups + a_iKey)]
                        : arrCollision[static_cast<std::size_t>(a_iSection * ms_iCollisionGroups + a_iKey)];
    };
    std::string strFolded;
    for (eCConfigFile_SectionObject const & Section : File.GetSectionArray())
    {
        PhysicsPSFold(Section.GetSectionName(), strFolded);
        // The result points to the map's own list and not to strFolded, so the same string can be
        // reused for the keys below.
        std::vector<SPhysicsPSGroupNames::SGroup> const * const pSectionGroups = Names.Find(strFolded);
        if (!pSectionGroups)
            continue;
        for (TSI32 i = 0; i < Section.GetKeyCount(); ++i)
        {
            eCConfigFile_KeyObject const * const pKey = Section.GetKeyObject(i);
            if (!pKey || pKey->GetKey().IsEmpty())
                continue;
            PhysicsPSFold(pKey->GetKey(), strFolded);
            std::vector<SPhysicsPSGroupNames::SGroup> const * const pKeyGroups = Names.Find(strFolded);
            if (!pKeyGroups)
                continue;
            for (SPhysicsPSGroupNames::SGroup const & SectionGroup : *pSectionGroups)
                for (SPhysicsPSGroupNames::SGroup const & KeyGroup : *pKeyGroups)
                {
                    // A shape group's section counts only keys that name shape groups, and
                    // likewise for collision groups. A key of the other kind is passed over
                    // without a report.
                    if (KeyGroup.m_bShape != SectionGroup.m_bShape)
                        continue;
                    SValue & Value = Values(SectionGroup.m_bShape, SectionGroup.m_iIndex, KeyGroup.m_iIndex);
                    // The first entry found wins, even an empty one: a later section with a usable
                    // value does not replace it, and the pair is then reported as empty.
                    if (Value.m_pText)
                        continue;
                    Value.m_pText = &pKey->GetValue();
                    PhysicsPSFold(pKey->GetValue(), Value.m_strLower);
                }
        }
    }
    // The pair's two texts, lower-cased; false (reported, the pair kept)
    // when one is missing or empty or they differ.
    std::string strMessage;
    // Tests in order for a missing value, a missing mirror and a difference, and reports the first
    // that applies. On success a_pValue points to the folded text, which lives as long as the
    // arrays above. A group paired with itself is its own mirror.
    auto const  Pair = [&](TSBool a_bShape, TSI32 a_iA, TSI32 a_iB, TSI32 a_iLineEmpty, TSI32 a_iLineMirror,
                          TSI32 a_iLineDiffer, std::string const *& a_pValue)
    {
        SValue const & Value  = Values(a_bShape, a_iA, a_iB);
        SValue const & Mirror = Values(a_bShape, a_iB, a_iA);
        TSI32          iLine  = 0;
        if (!Value.m_pText || Value.m_pText->IsEmpty())
            iLine = a_iLineEmpty;
        else if (!Mirror.m_pText || Mirror.m_pText->IsEmpty())
            iLine = a_iLineMirror;
        else if (Value.m_strLower != Mirror.m_strLower)
            iLine = a_iLineDiffer;
        if (iLine)
        {
            std::vector<std::string> const & arrNames = a_bShape ? Names.m_arrShape : Names.m_arrCollision;
            strMessage.assign("C:eCPhysicsScene_PS::ReadConfigFromINI()... see tracelog! [")
                .append(arrNames[static_cast<std::size_t>(a_iA)])
                .append("] ")
                .append(arrNames[static_cast<std::size_t>(a_iB)]);
            // The number passed as the line tells the three causes apart in the report. As both
            // orders of a pair are visited, one missing entry gives two reports: as the value for
            // one order and as the mirror for the other.
            bCErrorAdmin::GetInstance().CallFaultError(strMessage.c_str(), g_pcPhysicsScenePSSource, iLine);
            return TSFalse;
        }
        a_pValue = &Value.m_strLower;
        return TSTrue;
    };
    std::string const * pValue = nullptr;
    for (TSI32 i = 1; i < ms_iCollisionGroups; ++i)
        for (TSI32 j = 1; j < ms_iCollisionGroups; ++j)
        {
            if (!Pair(TSFalse, i, j, 718, 723, 732, pValue))
                continue;
            // Starts from no notification, so "coll_no_notify" and any other text that is neither
            // "full" nor "disabled" end there. Group 0 is skipped, as in the file that
            // PhysicsPSFillIni makes.
            eCCollisionPairNotification n = eCCollisionPairNotification::FromFlags(0);
            if (*pValue == "full")
                n = PhysicsPSFull();
            else if (*pValue == "disabled")
                n.m_bDisabled = TSTrue;
            // A rejected pair never gets here and keeps its earlier value in both cells. An
            // accepted one is set twice, once for each order, with the same result, since both
            // texts were equal.
            m_arrCollisionGroups[i][j] = m_arrCollisionGroups[j][i] = n;
        }
    for (TSI32 i = 1; i < ms_iShapeGroups; ++i)
        for (TSI32 k = 1; k < ms_iShapeGroups; ++k)
        {
            if (!Pair(TSTrue, i, k, 768, 774, 783, pValue))
                continue;
            // Unlike the collision groups, a text that is neither "on" nor "off" changes nothing:
            // the pair keeps the value it had before.
            if (*pValue == "on")
                m_arrShapeGroups[i][k] = m_arrShapeGroups[k][i] = true;
            else if (*pValue == "off")
                m_arrShapeGroups[i][k] = m_arrShapeGroups[k][i] = false;
        }
}
