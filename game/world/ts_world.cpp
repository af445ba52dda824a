/*
 * Brings a world to life from its files, keeps its sectors and makes entities in it. Activate
 * loads or creates the element's data, reads the ini files, loads the sectors, ensures a system
 * layer and a temporary layer, marks the world current and then makes the world entity.
 * OnReleaseData takes this down again and brackets the work with two engine messages. The
 * factories depend on that state: they refuse while entities are refused or the layer they need is
 * absent. Sectors are held by reference in one list, which the lookups, Save and EnumEntities all
 * walk.
 */
#include "game/world/ts_world.h"

#include "bedrock/kernel/ts_guid.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/environment/ts_precipitation_ps.h"
#include "engine/components/environment/ts_skydome_ps.h"
#include "engine/components/environment/ts_speedtreewind_ps.h"
#include "engine/components/physics/ts_physicsscene_ps.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_enginemessage.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "game/combat/ts_damage_ps.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/npc/ts_gamescript_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/world/ts_project.h"
#include "game/world/ts_sector.h"
#include "game/world/ts_sectorpersistence_ps.h"
#include "game/world/ts_worldeventsource.h"
#include "winframe/ts_inifile.h"
#include "winframe/ts_physicalfilesystem.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCWorld, eCProcessibleElement)

char const * const gCWorld::ms_pcWorldEntityName = "World_MCP";

namespace
{
    // Set late in Activate. OnReleaseData and the destructor clear it only when it still points to
    // their own world, so releasing an older world leaves a newer current one in place.
    gCWorld * s_pCurrentWorld = nullptr;

    // Indexed by the pass number that goes into the load event, so the order must match passes 0,
    // 1 and 2 in Activate.
    char const * const g_arrPassNames[gCWorld::ms_iPassCount] = {"World", "SystemSectors", "Sectors"};

    // The components every world entity carries, in the order they are added.
    struct SWorldComponent
    {
        eEPropertySetType m_enuType;
        bCObjectBase * (*m_pfnCreate)();
    };
    // A factory runs only when the entity lacks that type, so a component that is already there
    // keeps its values.
    SWorldComponent const g_arrWorldComponents[] = {
        {eEPropertySetType_Clock, &gCClock_PS::CreateObject},
        {eEPropertySetType_Skydome, &eCSkydome_PS::CreateObject},
        {eEPropertySetType_Precipitation, &eCPrecipitation_PS::CreateObject},
        {eEPropertySetType_SpeedTreeWind, &eCSpeedTreeWind_PS::CreateObject},
        {eEPropertySetType_ScriptRoutine, &gCScriptRoutine_PS::CreateObject},
        {eEPropertySetType_PhysicsScene, &eCPhysicsScene_PS::CreateObject},
        {eEPropertySetType_Damage, &gCDamage_PS::CreateObject},
        {eEPropertySetType_GameScript, &gCGameScript_PS::CreateObject},
        {eEPropertySetType_SectorPersistence, &gCSectorPersistence_PS::CreateObject},
    };

    // Without a runtime state the message is dropped. The parameter travels as an integer, so a
    // receiver has to cast it back to the pointer type that belongs to the message.
    void SendMessage(TSU32 a_u32Type, void const * a_pParameter)
    {
        eCRuntimeState * pRuntime = eCRuntimeState::GetInstance();
        if (!pRuntime)
            return;
        eSEngineMessage Message{a_u32Type, reinterpret_cast<std::uintptr_t>(a_pParameter)};
        pRuntime->SendEngineMessage(Message);
    }

    // A component of the named class, added when the class makes one and the
    // entity has none of its type.
    void AddComponent(eCEntity & a_Entity, bCObjectBase * a_pObject)
    {
        // Null is accepted so that callers can hand over the result of a class lookup directly.
        if (!a_pObject)
            return;
        if (a_pObject->IsKindOf(&eCEntityPropertySet::GetThisType()))
            a_Entity.AddPropertySet(static_cast<eCEntityPropertySet *>(a_pObject));
        // The creation reference is given up whether or not the object was added, so a caller must
        // not use its pointer afterwards; CreateWorldMCP asks the entity for the set again.
        static_cast<bCObjectRefBase *>(a_pObject)->ReleaseReference();
    }

    // An ini file beside the world's file, else found by name; empty when
    // there is none.
    void ReadIni(bCString const & a_strDir, bCString const & a_strName, CFXIniFile & a_Ini)
    {
        // A file in the world's own directory wins over one the archive manager finds. With an
        // empty directory this test is skipped, as the bare name would otherwise be tried as a
        // path.
        if (!a_strDir.IsEmpty() && CFXPhysicalFileSystem::GetInstance().PathExists(a_strDir + a_strName))
        {
            a_Ini.Read(a_strDir + a_strName);
            return;
        }
        eCArchiveFile File;
        if (eCArchiveManager::GetInstance().GetFile(a_strName, File) && File.Exists())
            a_Ini.Read(File.GetFilePath());
    }

    CFXIniFile::SSection const * FindSection(CFXIniFile const & a_Ini, char const * a_pcName)
    {
        // Section names compare without regard to case, and the first match wins: a second section
        // of the same name is not looked at.
        for (TSI32 i = 0; i < a_Ini.GetSectionCount(); ++i)
            if (a_Ini.GetSectionAt(i)->Name.CompareNoCase(a_pcName) == 0)
                return a_Ini.GetSectionAt(i);
        return nullptr;
    }
} // namespace

gCWorld * gCWorld::GetCurrentWorld()
{
    return s_pCurrentWorld;
}

gCWorld::gCWorld() = default;

gCWorld::~gCWorld()
{
    ReleaseData();
    // When OnReleaseData has already emptied the world, this finds a null temporary layer and an
    // empty list and does nothing.
    ReleaseSectors();
    if (s_pCurrentWorld == this)
        s_pCurrentWorld = nullptr;
}

TSU16 gCWorld::GetVersion() const
{
    return 1;
}

bCString gCWorld::GetFileExt() const
{
    return bCString(".wrl");
}

bCString gCWorld::GetFileType() const
{
    return bCString("World");
}

TSU16 gCWorld::GetFileVersion() const
{
    return 1;
}

TSBool gCWorld::IsActive() const
{
    // The element's own save asks whether the world holds its data.
    return m_bActivated || (m_bSaving && GetState() == eEState_DataPresent);
}

TSBool gCWorld::IsDataAvailable() const
{
    return m_bActivated;
}

// --- activation ---------------------------------------------------------------------------------

void gCWorld::SendLoadEvent(TSI32 a_iPass, TSI32 a_iItem, TSI32 a_iItemCount, char const * a_pcPass,
                            bCString const & a_strItem)
{
    // Items count from zero within their pass: the second of three ini files goes out as pass 0,
    // item 1 of 3.
    gSWorldEventLoad Event;
    Event.m_iPass       = a_iPass;
    Event.m_iPassCount  = ms_iPassCount;
    Event.m_iItem       = a_iItem;
    Event.m_iItemCount  = a_iItemCount;
    Event.m_strPassName = a_pcPass;
    Event.m_strItemName = a_strItem;
    gCWorldEventSource::GetInstance().SendWorldEvent(gEWorldEvent_Load, nullptr, &Event);
}

void gCWorld::ReadSettings()
{
    CFXIniFile Local;
    ReadIni(GetFileDir(), GetFileBaseName() + "_local.ini", Local);
    // All four values start at zero and both members are written on every call, so no start place
    // from an earlier activation stays behind.
    TSF32 fX = 0.0f, fY = 0.0f, fZ = 0.0f, fYaw = 0.0f;
    Local.GetValue(bCString("Start"), bCString("PositionX"), fX);
    Local.GetValue(bCString("Start"), bCString("PositionY"), fY);
    Local.GetValue(bCString("Start"), bCString("PositionZ"), fZ);
    Local.GetValue(bCString("Start"), bCString("Yaw"), fYaw);
    m_vecStartPosition = bCVector(fX, fY, fZ);
    m_fStartYaw        = fYaw;
}

void gCWorld::ReadSectorList(bTObjArray<bCString> & a_arrSystem, bTObjArray<bCString> & a_arrSectors,
                             bTObjArray<TSBool> & a_arrEnabled)
{
    CFXIniFile List;
    ReadIni(GetFileDir(), GetFileBaseName() + "_sectors.ini", List);
    // Only the keys count in this section; whatever follows the equals sign is ignored. Lines
    // without a key are skipped.
    if (CFXIniFile::SSection const * pSystem = FindSection(List, "SystemSectors"))
        for (TSI32 i = 0; i < pSystem->Lines.GetCount(); ++i)
            if (!pSystem->Lines[i].Key.IsEmpty())
                a_arrSystem.Add(pSystem->Lines[i].Key);
    if (CFXIniFile::SSection const * pSectors = FindSection(List, "Sectors"))
        for (TSI32 i = 0; i < pSectors->Lines.GetCount(); ++i)
            if (!pSectors->Lines[i].Key.IsEmpty())
            {
                // The name and its enabled flag are added together, so index i means the same
                // sector in both arrays. Activate relies on this.
                a_arrSectors.Add(pSectors->Lines[i].Key);
                bCString strValue = pSectors->Lines[i].Value;
                strValue.Trim(" \t");
                // Only "true" in any case and "1" enable a sector. " TRUE " is trimmed and counts
                // as enabled, while "yes", "01" or an empty value leave it disabled.
                a_arrEnabled.Add(strValue.CompareNoCase("true") == 0 || strValue == "1");
            }
}

TSBool gCWorld::LoadSector(bCString const & a_strName, TSBool a_bSystem, TSBool a_bLayers)
{
    // A name that is already loaded counts as success and keeps its state. A sector listed under
    // both headings is thus loaded once, as a system sector, and its later entry changes nothing.
    if (GetSector(a_strName))
        return TSTrue;
    gCSector * pSector = new gCSector;
    pSector->SetFileBaseName(a_strName);
    if (!pSector->Load())
    {
        pSector->ReleaseReference();
        return TSFalse;
    }
    pSector->SetIsPersistable(TSTrue);
    if (a_bSystem)
        pSector->SetSysSector(TSTrue);
    // The sector joins the list before its layers load, so it stays in the world even when
    // LoadLayers fails and this method returns false.
    m_arrSectors.Add(pSector);
    if (!a_bLayers)
    {
        // A disabled sector is loaded and listed without its layers being requested here. It can
        // still be found by name, so SetSectorStatus can enable it later.
        pSector->Enable(TSFalse);
        return TSTrue;
    }
    return pSector->LoadLayers();
}

void gCWorld::EnsureSystemLayers()
{
    gCSector * pSystem = GetSystemSector();
    if (!pSystem)
    {
        pSystem = new gCSector;
        pSystem->SetSysSector(TSTrue);
        if (pSystem->Create(bCString(), GetFileBaseName() + "_System") != eCProcessibleElement::eEResult_Success)
        {
            pSystem->ReleaseReference();
            return;
        }
        // The reference from creation passes to the list. At the front, the sector comes before
        // all loaded ones in every walk over the list.
        m_arrSectors.InsertAt(0, pSystem);
    }
    // A system sector without a layer (none listed, or none loaded) gets one
    // in memory: a listed layer's file is never written over.
    if (pSystem->GetDynamicLayerCount() == 0)
    {
        gCDynamicLayer * pLayer = new gCDynamicLayer;
        if (pLayer->Create(bCString(), GetFileBaseName() + "_MemorySystemLayer") ==
            eCProcessibleElement::eEResult_Success)
            pSystem->AddDynamicLayer(pLayer);
        pLayer->ReleaseReference();
    }
    // The temporary layer belongs to the world and to no sector. Save, which goes through the
    // sectors, therefore does not reach it, and GetSectorForEntity does not find its entities.
    if (!m_pTempLayer)
    {
        m_pTempLayer = new gCDynamicLayer;
        if (m_pTempLayer->Create(bCString(), GetFileBaseName() + "_SystemTempLayer") !=
            eCProcessibleElement::eEResult_Success)
        {
            m_pTempLayer->ReleaseReference();
            m_pTempLayer = nullptr;
        }
    }
}

TSBool gCWorld::Activate()
{
    if (m_bActivated)
        return TSTrue;
    // A world without a file can be activated too: its data is then created in memory. Failure on
    // either path leaves the world inactive, before any sector is loaded.
    if (GetState() != eEState_DataPresent)
    {
        eCArchiveFile File;
        TSBool const  bHasFile = eCArchiveManager::GetInstance().GetFile(GetFileName(), File) && File.Exists();
        if (!(bHasFile ? Load() : CreateData()))
            return TSFalse;
    }
    // OnReleaseData leaves this flag set. It has to be cleared before CreateWorldMCP below, or a
    // world activated a second time could not make its entity.
    m_bRefuseEntities = TSFalse;
    // Pass -1 announces the start, before any of the three numbered passes.
    SendLoadEvent(-1, 0, 0, "", bCString());

    // Pass 0: the world's own data.
    bCString const       arrIni[3] = {GetFileBaseName() + "_local.ini", GetFileBaseName() + "_editor.ini",
                                      GetFileBaseName() + "_sectors.ini"};
    bTObjArray<bCString> arrSystem, arrSectors;
    bTObjArray<TSBool>   arrEnabled;
    for (TSI32 i = 0; i < 3; ++i)
    {
        SendLoadEvent(0, i, 3, g_arrPassNames[0], arrIni[i]);
        if (i == 0)
            ReadSettings();
        else if (i == 2)
            ReadSectorList(arrSystem, arrSectors, arrEnabled);
    }

    // Pass 1: the system sectors; pass 2: the enabled sectors of the list.
    for (TSI32 i = 0; i < arrSystem.GetCount(); ++i)
    {
        SendLoadEvent(1, i, arrSystem.GetCount(), g_arrPassNames[1], arrSystem[i]);
        // The result is not checked, so one sector that fails to load does not stop the
        // activation.
        LoadSector(arrSystem[i], TSTrue, TSTrue);
    }
    // The enabled sectors are counted first because each event carries the total. With five
    // sectors listed and three enabled, the events run from item 0 to item 2 of 3; the two
    // disabled ones are loaded without an event.
    TSI32 iEnabled = 0;
    for (TSI32 i = 0; i < arrEnabled.GetCount(); ++i)
        iEnabled += arrEnabled[i] ? 1 : 0;
    TSI32 iItem = 0;
    for (TSI32 i = 0; i < arrSectors.GetCount(); ++i)
    {
        if (arrEnabled[i])
            SendLoadEvent(2, iItem++, iEnabled, g_arrPassNames[2], arrSectors[i]);
        LoadSector(arrSectors[i], TSFalse, arrEnabled[i]);
    }

    // The order from here on matters. CreateWorldMCP makes its entity in the system layer, and
    // both GetWorldEntity and HasSystemLayers answer only once m_bActivated is set.
    EnsureSystemLayers();
    m_bActivated    = TSTrue;
    s_pCurrentWorld = this;
    if (m_pProject)
    {
        m_pProject->SetActiveWorld(GetFileBaseName());
        m_pProject->MakeCurrent();
    }
    CreateWorldMCP();
    // Sent last, so that receivers find the world current and its world entity complete.
    SendMessage(eEEngineMessageType_WorldActivated, this);
    return TSTrue;
}

TSBool gCWorld::Restart()
{
    // The release has to come first: Activate returns at once while the world is still active.
    ReleaseData();
    return Activate();
}

TSBool gCWorld::OnReleaseData()
{
    // Goes out while the sectors, the temporary layer and the current world pointer are still in
    // place, so receivers can still reach the world's entities.
    if (m_bActivated)
        SendMessage(eEEngineMessageType_WorldDeactivated, this);
    // m_bActivated stays true while the sectors are released, so this flag is what stops the
    // factories from adding entities to layers that are being taken down.
    m_bRefuseEntities = TSTrue;
    ReleaseSectors();
    if (s_pCurrentWorld == this)
        s_pCurrentWorld = nullptr;
    // Remembered because the flag is cleared before the second message goes out. A world that was
    // never activated sends neither message.
    TSBool const bWasActive = m_bActivated;
    m_bActivated            = TSFalse;
    if (bWasActive)
        SendMessage(eEEngineMessageType_AfterWorldDeactivated, this);
    return TSTrue;
}

void gCWorld::ReleaseSectors()
{
    if (m_pTempLayer)
    {
        m_pTempLayer->ReleaseData();
        m_pTempLayer->ReleaseReference();
        m_pTempLayer = nullptr;
    }
    for (TSI32 i = m_arrSectors.GetCount() - 1; i >= 0; --i)
    {
        gCSector * pSector = m_arrSectors[i];
        // The data goes explicitly, since another holder of a reference could keep the sector
        // object itself alive.
        pSector->ReleaseData();
        pSector->ReleaseReference();
    }
    m_arrSectors.RemoveAll();
}

TSBool gCWorld::Save()
{
    // While this is set, IsActive also answers true for a world that holds its data but was not
    // activated, so such a world can be saved. It covers only the base class's save, not the
    // sectors.
    m_bSaving     = TSTrue;
    TSBool bSaved = eCProcessibleElement::Save();
    m_bSaving     = TSFalse;
    for (TSI32 i = 0; i < m_arrSectors.GetCount(); ++i)
        if (m_arrSectors[i]->GetIsPersistable())
            bSaved = m_arrSectors[i]->Save() && bSaved;
    return bSaved;
}

// --- sectors ---------------------------------------------------------------------------------------

gCSector * gCWorld::GetSectorAt(TSI32 a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < m_arrSectors.GetCount() ? m_arrSectors[a_iIndex] : nullptr;
}

gCSector * gCWorld::GetSector(bCString const & a_strName) const
{
    for (TSI32 i = 0; i < m_arrSectors.GetCount(); ++i)
        if (m_arrSectors[i]->GetFileBaseName().CompareNoCase(a_strName) == 0)
            return m_arrSectors[i];
    return nullptr;
}

TSBool gCWorld::SetSectorStatus(bCString const & a_strName, TSBool a_bEnabled)
{
    gCSector * pSector = GetSector(a_strName);
    if (!pSector)
        return TSFalse;
    pSector->Enable(a_bEnabled);
    return TSTrue;
}

TSBool gCWorld::GetSectorStatus(bCString const & a_strName) const
{
    gCSector const * pSector = GetSector(a_strName);
    // An unknown name gives the same answer as a disabled sector; use GetSector to tell them
    // apart.
    return pSector && pSector->IsEnabled();
}

gCSector * gCWorld::GetSectorForEntity(eCEntity const * a_pEntity) const
{
    if (!a_pEntity)
        return nullptr;
    for (TSI32 i = 0; i < m_arrSectors.GetCount(); ++i)
        if (m_arrSectors[i]->ContainsEntity(*a_pEntity))
            return m_arrSectors[i];
    return nullptr;
}

gCSector * gCWorld::GetSystemSector() const
{
    // The first sector with the system mark is used, so with several listed system sectors new
    // entities go to the one loaded first.
    for (TSI32 i = 0; i < m_arrSectors.GetCount(); ++i)
        if (m_arrSectors[i]->IsSysSector())
            return m_arrSectors[i];
    return nullptr;
}

gCDynamicLayer * gCWorld::GetSystemLayer() const
{
    gCSector * pSystem = GetSystemSector();
    return pSystem && pSystem->IsActive() ? pSystem->GetDynamicLayerAt(0) : nullptr;
}

TSBool gCWorld::HasSystemLayers() const
{
    gCDynamicLayer * pLayer = GetSystemLayer();
    // CreateDynamicEntity calls GetSystemLayer without a null test and relies on this check having
    // passed.
    return m_bActivated && pLayer && pLayer->IsValid();
}

TSBool gCWorld::RemoveSector(gCSector * a_pSector)
{
    for (TSI32 i = 0; i < m_arrSectors.GetCount(); ++i)
        if (m_arrSectors[i] == a_pSector)
        {
            // Taken off the list before its data goes, so lookups made during the release no
            // longer find it. The world's reference is dropped last, and the pointer must not be
            // used after that unless the caller holds one of its own.
            m_arrSectors.RemoveAt(i);
            a_pSector->ReleaseData();
            a_pSector->ReleaseReference();
            return TSTrue;
        }
    return TSFalse;
}

TSBool gCWorld::AddSector(gCSector * a_pSector)
{
    // Names stay unique in the list, ignoring case, because GetSector returns just the first
    // match.
    if (!a_pSector || GetSector(a_pSector->GetFileBaseName()))
        return TSFalse;
    // The world takes its own reference and the caller keeps its one. RemoveSector or
    // ReleaseSectors gives the world's back.
    a_pSector->AddReference();
    m_arrSectors.Add(a_pSector);
    return TSTrue;
}

namespace
{
    // The walk of persistent entities: the caller's callback for every
    // entity that is not marked temporary.
    struct gSPersistentWalk
    {
        eCContextBase::eFEnumEntities m_pfnCallback;
        void *                        m_pUser;

        static bool Visit(eCEntity * a_pEntity, void * a_pWalk)
        {
            auto const * pWalk = static_cast<gSPersistentWalk const *>(a_pWalk);
            // Returning true goes on with the walk, so a temporary entity is passed over without
            // ending it. The result of the caller's callback is handed on unchanged.
            if (a_pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32Temporary))
                return true;
            return pWalk->m_pfnCallback(a_pEntity, pWalk->m_pUser);
        }
    };
} // namespace

TSBool gCWorld::EnumEntities(eCContextBase::eFEnumEntities a_pfnCallback, void * a_pUser, TSU32 a_u32Flags) const
{
    if (!a_pfnCallback)
        return TSFalse;
    TSBool const     bPersistent = (a_u32Flags & ms_u32EnumPersistentOnly) != 0;
    gSPersistentWalk Walk{a_pfnCallback, a_pUser};
    // Gives false only when the walk was cut short. A layer with no context or no graph has
    // nothing to visit and counts as finished, so the next layer follows.
    auto const       Enum = [&](eCContextBase * a_pContext) -> bool
    {
        if (!a_pContext || !a_pContext->HasGraph())
            return true;
        return bPersistent ? a_pContext->EnumEntities(&gSPersistentWalk::Visit, &Walk)
                           : a_pContext->EnumEntities(a_pfnCallback, a_pUser);
    };
    for (TSI32 i = 0; i < m_arrSectors.GetCount(); ++i)
    {
        gCSector const * pSector = m_arrSectors[i];
        for (TSI32 j = 0; j < pSector->GetDynamicLayerCount(); ++j)
            if (!Enum(pSector->GetDynamicLayerAt(j)->GetContext()))
                return TSFalse;
    }
    // The temporary layer comes last and is left out entirely when only persistent entities are
    // wanted.
    if (m_pTempLayer && !bPersistent)
        return Enum(m_pTempLayer->GetContext());
    return TSTrue;
}

// --- the world entity and the factories ---------------------------------------------------------

eCDynamicEntity * gCWorld::GetWorldEntity() const
{
    eCSceneAdmin *         pScene = eCSceneAdmin::GetInstance();
    bTPtrArray<eCEntity *> arrFound;
    // The name lookup covers the whole scene, so it can return entities of the same name from
    // elsewhere. The loop below accepts only a dynamic one that is not killed and lies in a sector
    // of this world.
    if (!m_bActivated || !pScene || !pScene->GetEntitiesByName(bCString(ms_pcWorldEntityName), arrFound))
        return nullptr;
    for (TSI32 i = 0; i < arrFound.GetCount(); ++i)
    {
        eCDynamicEntity * pEntity = arrFound[i]->QueryDynamicEntity();
        if (pEntity && !pEntity->IsKilled() && GetSectorForEntity(pEntity))
            return pEntity;
    }
    return nullptr;
}

namespace
{
    // A GUID from the world's name (case folded), two FNV-1a hashes.
    bCGuid WorldEntityID(bCString const & a_strWorld)
    {
        // Folding the case makes "Island" and "ISLAND" give the same identifier.
        bCString strName = a_strWorld;
        strName.ToLower();
        // Both hashes read the same characters and differ only in their start value; the second is
        // the first with its 32-bit halves swapped. The multiplications wrap at 64 bits, which is
        // intended in this hash. Changing either constant changes the identifier of every world
        // entity made here, and existing save games would no longer match.
        TSU64 u64A = 0xCBF29CE484222325ull, u64B = 0x84222325CBF29CE4ull;
        for (char const * pc = strName.GetText(); *pc; ++pc)
        {
            u64A = (u64A ^ static_cast<TSU8>(*pc)) * 0x100000001B3ull;
            u64B = (u64B ^ static_cast<TSU8>(*pc)) * 0x100000001B3ull;
        }
        // The first hash fills the first three groups, the second the last two. With u64A =
        // 0x1122334455667788 and u64B = 0x99AABBCCDDEEFF00 the text is
        // {11223344-5566-7788-99AA-BBCCDDEEFF00}.
        return bCGuid(bCString::GetFormattedString(
            "{%08X-%04X-%04X-%04X-%04X%08X}", static_cast<unsigned>(u64A >> 32),
            static_cast<unsigned>((u64A >> 16) & 0xFFFF), static_cast<unsigned>(u64A & 0xFFFF),
            static_cast<unsigned>(u64B >> 48), static_cast<unsigned>((u64B >> 32) & 0xFFFF),
            static_cast<unsigned>(u64B & 0xFFFFFFFF)));
    }
} // namespace

eCDynamicEntity * gCWorld::CreateWorldMCP()
{
    // An entity that came with the world's files is reused and keeps its identifier; only the
    // components it lacks are added below.
    eCDynamicEntity * pEntity = GetWorldEntity();
    if (!pEntity)
    {
        pEntity = CreateDynamicEntity();
        if (!pEntity)
            return nullptr;
        pEntity->SetName(bCString(ms_pcWorldEntityName));
        // Made again by every activation of a world whose files lack it: its
        // identifier comes from the world's name, and it counts as the
        // world's own, so a save game's record of it finds it again.
        pEntity->SetID(bCPropertyID(WorldEntityID(GetFileBaseName())));
        pEntity->SetNativeSaveGameEntity(TSTrue);
    }
    for (SWorldComponent const & Component : g_arrWorldComponents)
        if (!pEntity->HasPropertySet(Component.m_enuType))
        {
            AddComponent(*pEntity, Component.m_pfnCreate());
            // A world whose files lack the physics settings still hands
            // them (and physics.ini) to the physics scene, as a read one does.
            if (Component.m_enuType == eEPropertySetType_PhysicsScene)
                if (eCEntityPropertySet * pSet = pEntity->GetPropertySet(eEPropertySetType_PhysicsScene))
                    pSet->OnPostRead();
        }
    pEntity->UpdateAll(TSFalse);
    return pEntity;
}

eCDynamicEntity * gCWorld::CreateDynamicEntity()
{
    if (m_bRefuseEntities || !HasSystemLayers())
        return nullptr;
    return GetSystemLayer()->CreateDynamicEntity();
}

eCDynamicEntity * gCWorld::CreateDynamicEntity(bTObjArray<bCString> const & a_arrPropertySetClasses)
{
    eCDynamicEntity * pEntity = CreateDynamicEntity();
    if (!pEntity)
        return nullptr;
    for (TSI32 i = 0; i < a_arrPropertySetClasses.GetCount(); ++i)
    {
        bCObjectBase * pObject = bCPropertyObjectTypeBase::QueryNewObject(a_arrPropertySetClasses[i].GetText());
        // A class the registry does not know is skipped, with a line that names it.
        if (!pObject)
            g_RKTraceF("gCWorld::CreateDynamicEntity - no class \"%s\", its property set is skipped",
                       a_arrPropertySetClasses[i].GetText());
        AddComponent(*pEntity, pObject);
    }
    return pEntity;
}

eCDynamicEntity * gCWorld::CreateTempDynamicEntity()
{
    // Needs only the temporary layer, so unlike CreateDynamicEntity it does not ask for a system
    // layer.
    if (m_bRefuseEntities || !m_bActivated || !m_pTempLayer)
        return nullptr;
    eCDynamicEntity * pEntity = m_pTempLayer->CreateDynamicEntity();
    if (pEntity)
        pEntity->SetTemporary();
    return pEntity;
}

eCDynamicEntity * gCWorld::CreateTempDynamicEntity(bCString const & a_strClassName)
{
    eCDynamicEntity * pEntity = CreateTempDynamicEntity();
    // If no object of that class can be made, the entity is still returned, just without the
    // component.
    if (pEntity)
        AddComponent(*pEntity, bCPropertyObjectTypeBase::QueryNewObject(a_strClassName.GetText()));
    return pEntity;
}

eCDynamicEntity * gCWorld::CreateChildEntityFromTemplate(eCEntity * a_pParent, eCTemplateEntity const * a_pTemplate)
{
    if (!a_pParent || !a_pTemplate || m_bRefuseEntities)
        return nullptr;
    eCGeometryEntity * pParent = a_pParent->QueryGeometryEntity();
    if (!pParent)
        return nullptr;
    eCDynamicEntity * pChild = nullptr;
    // The first choice is an entity made in the parent's own context, so that parent and child
    // share it.
    if (eCContextBase * pContext = pParent->GetContext())
        if (eCNode * pNode = pContext->CreateSpecificEntity())
        {
            pChild                 = pNode->QueryDynamicEntity();
            TSBool const bAttached = pChild && pParent->AttachChild(pChild);
            // The creation reference is dropped here. After a failed attach nothing else is known
            // to hold the node, so the pointer is nulled and the second way is tried.
            pNode->ReleaseReference();
            if (!bAttached)
                pChild = nullptr;
        }
    if (!pChild)
    {
        // No context to make it: made in the system layer, moved under the
        // parent (held across the move).
        pChild = CreateDynamicEntity();
        if (!pChild)
            return nullptr;
        // Between DetachChild and AttachChild no parent holds the child; without this reference
        // the detach could destroy it.
        pChild->AddReference();
        if (eCNode * pOld = pChild->GetParent())
            pOld->DetachChild(pChild);
        TSBool const bAttached = pParent->AttachChild(pChild);
        pChild->ReleaseReference();
        if (!bAttached)
            return nullptr;
    }
    pChild->CreateFromTemplate(*a_pTemplate);
    // SetCreator takes a non-const pointer, hence the cast.
    pChild->SetCreator(const_cast<eCTemplateEntity *>(a_pTemplate));
    // The template's matrix is the child's place under its parent. A local
    // matrix equal to the new entity's own (the identity, an item in a hand)
    // changes nothing, so the world matrix would stay at the origin until
    // the parent next moved: a bolt shot from a crossbow taken up by a
    // player standing still flew from there.
    pChild->UpdateChildDependencies();
    return pChild;
}

// A given matrix wins over the reference entity. With neither, or with a reference that is not a
// geometry entity, no placement is made here and the entity stays where the template left it.
eCDynamicEntity * gCWorld::Spawn(eCTemplateEntity const * a_pTemplate, eCEntity const * a_pReference,
                                 bCString const & a_strName, bCMatrix const * a_pMatrix)
{
    if (!a_pTemplate)
        return nullptr;
    eCDynamicEntity * pEntity = CreateDynamicEntity();
    if (!pEntity)
        return nullptr;
    pEntity->CreateFromTemplate(*a_pTemplate);
    pEntity->SetCreator(const_cast<eCTemplateEntity *>(a_pTemplate));
    // Set after the template is applied, so the given name is the one that stays; an empty name
    // leaves the entity's name alone.
    if (!a_strName.IsEmpty())
        pEntity->SetName(a_strName);
    // Placed through its local matrix, which its boxes and every later
    // update of its dependencies follow: set only as the world matrix, its
    // boxes stayed where the template's were (at the origin, where the
    // focus looked for it) and the next update put it back there.
    if (a_pMatrix)
        pEntity->SetToWorldMatrix(*a_pMatrix);
    else if (a_pReference)
        if (eCGeometryEntity const * pReference = const_cast<eCEntity *>(a_pReference)->QueryGeometryEntity())
            pEntity->SetToWorldMatrix(pReference->GetWorldMatrix());
    return pEntity;
}
