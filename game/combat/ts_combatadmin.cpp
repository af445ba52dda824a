/*
 * Keeps the map of combat species filled and current from start-up to shutdown. PostInitialize
 * fills it from the document archive and, outside the editor, registers a file listener that only
 * notes names in a locked list; Process takes that list and turns it into raw loads and reloads.
 * Lookups by name use a lower-case key, while adding and removing go by the species' own file key,
 * so a title must not change while its species sits in the map. The map holds references, and the
 * pointers handed out are borrowed from it.
 */
#include "game/combat/ts_combatadmin.h"

#include <vector>

#include "archivist/ts_node.h"
#include "bedrock/container/array/ts_refpropertyarray.h"
#include "bedrock/kernel/ts_criticalsection.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "corekit/ts_rkthread.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "engine/io/archivesystem/ts_xmlfile.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "game/admin/ts_gamecomponents.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCCombatAdmin, eCEngineComponentBase)

namespace
{
    // The names of changed raw species and their lock: shared with the
    // watcher thread and never destroyed, so that no static destructor can
    // pull them from under a late notification.
    struct SCombatChangedNames
    {
        // Held only while the list is scanned, extended, copied or swapped, never during file
        // access.
        bCCriticalSection     m_Lock;
        std::vector<bCString> m_arrNames;
    };

    SCombatChangedNames & CombatChangedNames()
    {
        // The language runs this initialisation once even if both threads arrive together, so
        // either of them may be the first caller.
        static SCombatChangedNames * s_pNames = new SCombatChangedNames;
        return *s_pNames;
    }

    // Holds no state; made once and never deleted, since the watcher thread
    // may still be inside a notification when the admin unregisters it.
    class CCombatFileChangeListener : public IRKFileChangeListener2
    {
    public:
        // Runs on the watcher thread, hence the call to a static method that touches no admin
        // instance.
        void OnFileChanged(SRKFileChangeEx const & a_Change) override { gCCombatAdmin::OnSpeciesFileChanged(a_Change); }
    };

    CCombatFileChangeListener & CombatFileChangeListener()
    {
        // Registering and unregistering must pass the same address, which this single object
        // provides.
        static CCombatFileChangeListener * s_pListener = new CCombatFileChangeListener;
        return *s_pListener;
    }

    bCString CombatSpeciesKey(bCString const & a_strName)
    {
        // ToLower works in place, so the key is made on a copy: "Wolf" and "WOLF" both give
        // "wolf".
        bCString strKey = a_strName;
        strKey.ToLower();
        return strKey;
    }
} // namespace

gCCombatAdmin * gCCombatAdmin::GetInstance()
{
    static eTModuleAccessor<gCCombatAdmin> s_Accessor("gCCombatAdmin");
    return s_Accessor.Get();
}

gCCombatAdmin::gCCombatAdmin()
{
    g_RegisterGameComponent(*this, "gCCombatAdmin");
    m_Processor.SetOwner(this);
}

gCCombatAdmin::~gCCombatAdmin()
{
    // Comes first, so that the processor cannot call Process on an admin whose map is being
    // emptied.
    eCProcessor::GetInstance().Unregister(&m_Processor);
    // Shutdown leaves this flag false, so the listener is not taken out a second time here.
    if (m_bWatching)
        eCVirtualFileSystem::GetInstance().UnregisterFileChangeListener(&CombatFileChangeListener());
    m_mapSpecies.RemoveAll();
}

bEResult gCCombatAdmin::Create()
{
    if (IsValid())
        return bEResult_Ok;
    return eCEngineComponentBase::Create();
}

void gCCombatAdmin::Destroy()
{
    // Gives up the map's references only; a species that someone else still references lives on.
    m_mapSpecies.RemoveAll();
    Invalidate();
    eCEngineComponentBase::Destroy();
}

bEResult gCCombatAdmin::Initialize()
{
    return IsValid() ? bEResult_Ok : eEResult_Failed;
}

bEResult gCCombatAdmin::PostInitialize()
{
    // A library that does not load leaves the map empty; fighters then find
    // no species.
    LoadSpecieses();
    // The flag stores what the registration answered: a refused one stays false and is not undone
    // later, and a second call does not register twice.
    if (!eCRuntimeState::sIsEditorRunning() && !m_bWatching)
        m_bWatching = eCVirtualFileSystem::GetInstance().RegisterFileChangeListener(&CombatFileChangeListener());
    return bEResult_Ok;
}

bEResult gCCombatAdmin::Shutdown()
{
    // Must precede Invalidate, which clears the flag tested here.
    if (m_bWatching)
        eCVirtualFileSystem::GetInstance().UnregisterFileChangeListener(&CombatFileChangeListener());
    Invalidate();
    Destroy();
    return bEResult_Ok;
}

// --- the library ----------------------------------------------------------------------

TSBool gCCombatAdmin::LoadSpecieses()
{
    eSDocArchiveConfig Config;
    Config.m_strCompiledFolder = "#K4:/data/compiled/library/";
    Config.m_strCompiledName   = "compiled_combatspecies";
    Config.m_strCompiledExt    = ".bin";
    Config.m_strRawFolder      = gCCombatSpecies::GetClassRawPath();
    Config.m_arrRawExts.Add(gCCombatSpecies::GetClassRawExt());
    eCDocArchive Archive;
    Archive.Create(Config);
    // Leaving before RemoveAll is what keeps the present map when the archive cannot be read.
    if (!Archive.Load())
        return TSFalse;
    m_mapSpecies.RemoveAll();
    bTRefPropertyArray<eCDocObject *> const & arrDocuments = Archive.GetDocuments();
    // From the last: a name already taken is a later document's.
    for (TSI32 i = arrDocuments.GetCount(); i-- > 0;)
    {
        eCDocObject * pDocument = arrDocuments[i];
        // The cast below is unchecked, so null entries and documents of other classes have to be
        // dropped here.
        if (!pDocument || !pDocument->IsKindOf(&gCCombatSpecies::GetThisType()))
            continue;
        // With documents A1, B, A2, where A1 and A2 share a name, A2 and B are added and A1 then
        // finds its key taken.
        if (!m_mapSpecies.Find(pDocument->GetFileKey()))
            m_mapSpecies.Add(static_cast<gCCombatSpecies *>(pDocument));
    }
    return TSTrue;
}

gCCombatSpecies * gCCombatAdmin::GetSpecies(bCString const & a_strName) const
{
    return m_mapSpecies.Find(CombatSpeciesKey(a_strName));
}

TSI32 gCCombatAdmin::GetSpeciesCount() const
{
    return m_mapSpecies.GetCount();
}

gCCombatAdmin::CIterator gCCombatAdmin::GetIteratorBegin() const
{
    // The iterators are plain pointers into the map's storage, so finish a walk before adding or
    // removing species.
    return m_mapSpecies.begin();
}

gCCombatAdmin::CIterator gCCombatAdmin::GetIteratorEnd() const
{
    return m_mapSpecies.end();
}

void gCCombatAdmin::AddSpecies(gCCombatSpecies * a_pSpecies, bCString const & a_strName)
{
    if (!a_pSpecies || a_strName.IsEmpty() || GetSpecies(a_strName))
        return;
    // The title is set before Add because the map is given no name and takes its key from the
    // species.
    a_pSpecies->SetFileTitleA(a_strName);
    m_mapSpecies.Add(a_pSpecies);
}

void gCCombatAdmin::RemoveSpecies(gCCombatSpecies * a_pSpecies)
{
    // Comparing the pointer, not just the key, keeps a foreign species of the same name from
    // throwing out the one held here.
    if (a_pSpecies && m_mapSpecies.Find(a_pSpecies->GetFileKey()) == a_pSpecies)
        m_mapSpecies.Remove(a_pSpecies->GetFileKey());
}

TSBool gCCombatAdmin::RenameSpecies(bCString const & a_strOldName, bCString const & a_strNewName)
{
    if (a_strOldName == a_strNewName || a_strNewName.IsEmpty())
        return TSFalse;
    gCCombatSpecies * pSpecies = GetSpecies(a_strOldName);
    // The lookup ignores case, so a new name that differs from the old one only in case finds the
    // species itself and is refused.
    if (!pSpecies || GetSpecies(a_strNewName))
        return TSFalse;
    // The map's reference may be the last one; this extra one keeps the species alive between
    // Remove and AddSpecies.
    pSpecies->AddReference();
    // Has to happen while the old title is still set, since the key comes from it.
    m_mapSpecies.Remove(pSpecies->GetFileKey());
    AddSpecies(pSpecies, a_strNewName);
    pSpecies->ReleaseReference();
    return TSTrue;
}

gCCombatSpecies * gCCombatAdmin::LoadRawSpecies(bCString const & a_strName, TSBool a_bReload)
{
    if (gCCombatSpecies * pSpecies = GetSpecies(a_strName))
    {
        if (a_bReload)
            ReloadSpecies(*pSpecies);
        return pSpecies;
    }
    gCCombatSpecies * pSpecies = gCCombatSpecies::LoadRaw(a_strName + gCCombatSpecies::GetClassRawExt());
    if (!pSpecies)
        return nullptr;
    AddSpecies(pSpecies, a_strName);
    // Decided before the local reference is released: if AddSpecies refused, for example for an
    // empty name, the release may free the object and the pointer must not be returned.
    TSBool const bAdded = GetSpecies(a_strName) == pSpecies;
    pSpecies->ReleaseReference();
    return bAdded ? pSpecies : nullptr;
}

void gCCombatAdmin::ReloadSpecies(gCCombatSpecies & a_Species)
{
    if (a_Species.ReloadRaw())
        return;
    // A file that cannot be read leaves the species as it was; a readable
    // one of another class empties it.
    bCXMLParserNode * pRoot = nullptr;
    // ReloadRaw failed, so the file is parsed once more just to tell an unreadable file from a
    // readable one with other content.
    if (eCXMLFile::Load(a_Species.GetRawFileName(), pRoot) && pRoot)
    {
        // Saved across Destroy and Create and set again, so that the emptied species still matches
        // its key in the map.
        bCString const strTitle = a_Species.GetFileTitleA();
        a_Species.Destroy();
        a_Species.Create();
        a_Species.SetFileTitleA(strTitle);
        g_RKReportDataFault(bCString::GetFormattedString("gCCombatAdmin: the raw file %s holds no combat species; the "
                                                         "species \"%s\" is left without styles, moves and fight AIs",
                                                         a_Species.GetRawFileName().GetText(), strTitle.GetText()),
                            "game/combat/ts_combatadmin", __LINE__);
    }
    // The parsed tree belongs to this method; deleting null is harmless when nothing was read.
    delete pRoot;
}

TSBool gCCombatAdmin::SaveRawSpecies(bCString const & a_strName)
{
    gCCombatSpecies * pSpecies = GetSpecies(a_strName);
    return pSpecies && pSpecies->SaveRaw();
}

TSBool gCCombatAdmin::SaveRawSpeciesAs(bCString const & a_strName, bCString const & a_strFolder)
{
    gCCombatSpecies * pSpecies = GetSpecies(a_strName);
    return pSpecies && pSpecies->SaveRawAs(a_strName, a_strFolder);
}

// --- changes on disk ------------------------------------------------------------------

void gCCombatAdmin::OnSpeciesFileChanged(SRKFileChangeEx const & a_Change)
{
    bCString strTitle;
    bCString strExtension;
    if (!eCArchiveManager::GetInstance().SplitPath(a_Change.Name, nullptr, &strTitle, &strExtension))
        return;
    // CompareNoCaseFast is used as true for equal, so other extensions leave here.
    if (strTitle.IsEmpty() || !strExtension.CompareNoCaseFast(gCCombatSpecies::GetRawFileExtension()))
        return;
    SetSpeciesFileDirty(strTitle);
}

void gCCombatAdmin::SetSpeciesFileDirty(bCString const & a_strName)
{
    SCombatChangedNames & Names = CombatChangedNames();
    bCLockSystem          Lock(Names.m_Lock);
    for (bCString const & strName : Names.m_arrNames)
        if (strName == a_strName)
            return;
    Names.m_arrNames.push_back(a_strName);
}

std::vector<bCString> gCCombatAdmin::GetChangedSpeciesNames()
{
    SCombatChangedNames & Names = CombatChangedNames();
    bCLockSystem          Lock(Names.m_Lock);
    // Returns a copy made under the lock; the names stay noted for the next Process.
    return Names.m_arrNames;
}

void gCCombatAdmin::Process()
{
    std::vector<bCString> arrNames;
    {
        SCombatChangedNames & Names = CombatChangedNames();
        bCLockSystem          Lock(Names.m_Lock);
        // Swapping with an empty vector takes all names and clears the shared list in one short
        // step; the block then ends the lock before any file is read.
        arrNames.swap(Names.m_arrNames);
    }
    // A name without a species is loaded and added, so a raw file newly put into the folder
    // becomes a species too.
    for (bCString const & strName : arrNames)
        LoadRawSpecies(strName, TSTrue);
}
