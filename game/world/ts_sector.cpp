/*
 * Manages the dynamic layers of a sector: loading them from the list of names, adding, removing,
 * saving and switching them on and off. Two collections work together: the names say what
 * LoadLayers should bring in, and the pointer array holds the layers present, with one reference
 * each. Layers held only in memory are in the array but not in the names. The sector's enabled
 * state is passed on to each layer as it joins. Loading, lookup by name and insertion need an
 * active sector.
 */
#include "game/world/ts_sector.h"

#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/layers/ts_dynamiclayer.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCSector, eCProcessibleElement)
{
    TS_PROPERTY_MEMBER(gCSector, m_bIsSystemSector, "IsSystemSector");
    TS_PROPERTY_MEMBER(gCSector, m_arrLayerNames, "Layers");
}

namespace
{
    TSBool s_bSectorSpeedup    = TSTrue;
    TSBool s_bSectorActivation = TSTrue;
} // namespace

void gCSector::EnableSectorSpeedup(TSBool a_bEnable)
{
    s_bSectorSpeedup = a_bEnable;
}

TSBool gCSector::IsSectorSpeedupEnabled()
{
    return s_bSectorSpeedup;
}

// Only sets the switch. Layers that missed a change while it was off catch up at the next Enable
// call on their sector.
void gCSector::EnableSectorActivation(TSBool a_bEnable)
{
    s_bSectorActivation = a_bEnable;
}

TSBool gCSector::IsSectorActivationEnabled()
{
    return s_bSectorActivation;
}

gCSector::gCSector() = default;

gCSector::~gCSector()
{
    ReleaseLayers();
}

TSU16 gCSector::GetVersion() const
{
    return 1;
}

bCString gCSector::GetFileExt() const
{
    return bCString(".sec");
}

bCString gCSector::GetFileType() const
{
    return bCString("Sector");
}

TSU16 gCSector::GetFileVersion() const
{
    return 1;
}

TSBool gCSector::IsDataAvailable() const
{
    return IsActive();
}

TSBool gCSector::OnReleaseData()
{
    ReleaseLayers();
    return TSTrue;
}

// The list of names survives, so LoadLayers can bring the listed layers back; layers that were
// only in memory are gone from the sector.
void gCSector::ReleaseLayers()
{
    for (TSI32 i = m_arrLayers.GetCount() - 1; i >= 0; --i)
    {
        gCDynamicLayer * pLayer = m_arrLayers[i];
        pLayer->ReleaseData();
        pLayer->ReleaseReference();
    }
    m_arrLayers.RemoveAll();
}

TSBool gCSector::Save()
{
    TSBool bSaved = eCProcessibleElement::Save();
    // Save stands to the left of the && so that it runs for each persistable layer even after a
    // failure. If the first layer fails and the second succeeds, the second is still written and
    // the result is false.
    for (TSI32 i = 0; i < m_arrLayers.GetCount(); ++i)
        if (m_arrLayers[i]->GetIsPersistable())
            bSaved = m_arrLayers[i]->Save() && bSaved;
    return bSaved;
}

TSBool gCSector::LoadLayers(gFLayerProgress a_pfnProgress, void * a_pUser)
{
    // GetDynamicLayer answers null for an inactive sector, so without this test layers already
    // present would be loaded again.
    if (!IsActive())
        return TSFalse;
    TSBool bAll = TSTrue;
    for (TSI32 i = 0; i < m_arrLayerNames.GetCount(); ++i)
    {
        bCString const & strName = m_arrLayerNames[i];
        // Comes before the test for loaded layers, so the callback runs once per listed name,
        // whether or not anything has to be loaded.
        if (a_pfnProgress)
            a_pfnProgress(*this, strName, a_pUser);
        // This also covers repeated names: with "a", "b", "A" listed and nothing loaded, the third
        // entry finds the first layer, if that one loaded.
        if (GetDynamicLayer(strName))
            continue;
        gCDynamicLayer * pLayer = new gCDynamicLayer;
        pLayer->SetFileBaseName(strName);
        // LoadData is tried only after Load succeeds. Either failure drops this layer alone, and
        // the loop goes on.
        if (!pLayer->Load() || !pLayer->LoadData())
        {
            pLayer->ReleaseData();
            pLayer->ReleaseReference();
            bAll = TSFalse;
            continue;
        }
        pLayer->SetIsPersistable(TSTrue);
        pLayer->Enable(m_bEnabled);
        m_arrLayers.Add(pLayer);
    }
    return bAll;
}

TSBool gCSector::ContainsEntity(eCEntity const & a_Entity) const
{
    eCGeometryEntity const * pGeometry = const_cast<eCEntity &>(a_Entity).QueryGeometryEntity();
    // An entity without a context is turned away first; otherwise it would match a layer whose
    // context is null as well.
    if (!pGeometry || !pGeometry->GetContext())
        return TSFalse;
    for (TSI32 i = 0; i < m_arrLayers.GetCount(); ++i)
        if (m_arrLayers[i]->GetContext() == pGeometry->GetContext())
            return TSTrue;
    return TSFalse;
}

void gCSector::Enable(TSBool a_bEnable)
{
    // Stored even with activation switched off, because layers that join later take their state
    // from it.
    m_bEnabled = a_bEnable;
    if (!s_bSectorActivation)
        return;
    // A sector loaded disabled loads its layers when it is first enabled.
    if (a_bEnable && m_arrLayers.GetCount() == 0 && m_arrLayerNames.GetCount() != 0 && IsActive())
        LoadLayers();
    // Layers loaded just above already have this state and simply get it again. If none could be
    // loaded the array is still empty, so the next enabling tries again; if one of three loaded,
    // it does not.
    for (TSI32 i = 0; i < m_arrLayers.GetCount(); ++i)
        m_arrLayers[i]->Enable(a_bEnable);
}

gCDynamicLayer * gCSector::GetDynamicLayerAt(TSI32 a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < m_arrLayers.GetCount() ? m_arrLayers[a_iIndex] : nullptr;
}

gCDynamicLayer * gCSector::GetDynamicLayer(bCString const & a_strName) const
{
    if (!IsActive())
        return nullptr;
    for (TSI32 i = 0; i < m_arrLayers.GetCount(); ++i)
        if (m_arrLayers[i]->GetFileBaseName().CompareNoCase(a_strName) == 0)
            return m_arrLayers[i];
    return nullptr;
}

gCDynamicLayer * gCSector::InsertNewDynamicLayer(bCString const & a_strName, gEEntityType a_enuType)
{
    if (!IsActive() || a_strName.IsEmpty())
        return nullptr;
    // The existing layer is returned whatever its entity type; a_enuType counts only for a new
    // one.
    if (gCDynamicLayer * pExisting = GetDynamicLayer(a_strName))
        return pExisting;
    gCDynamicLayer * pLayer = new gCDynamicLayer;
    pLayer->SetEntityType(a_enuType);
    // Only a persistable sector with a folder gives the layer a place on disk. Otherwise the layer
    // is not marked persistable here.
    bCString const strDir = GetIsPersistable() ? GetFileDir() : bCString();
    if (!strDir.IsEmpty())
        pLayer->SetIsPersistable(TSTrue);
    if (pLayer->Create(strDir, a_strName) != eCProcessibleElement::eEResult_Success || !pLayer->IsValid())
    {
        pLayer->ReleaseData();
        pLayer->ReleaseReference();
        return nullptr;
    }
    pLayer->SetFileBaseName(a_strName);
    pLayer->Enable(m_bEnabled);
    m_arrLayers.Add(pLayer);
    // LoadLayers expects a file behind each listed name, so a layer that lives only in memory must
    // stay off the list.
    if (pLayer->GetIsPersistable())
        m_arrLayerNames.Add(a_strName);
    return pLayer;
}

TSBool gCSector::AddDynamicLayer(gCDynamicLayer * a_pLayer)
{
    // IsActive is tested before the lookup, so a null from GetDynamicLayer here really means that
    // the name is free.
    if (!a_pLayer || !a_pLayer->IsValid() || !IsActive() || GetDynamicLayer(a_pLayer->GetFileBaseName()))
        return TSFalse;
    a_pLayer->AddReference();
    a_pLayer->Enable(m_bEnabled);
    m_arrLayers.Add(a_pLayer);
    return TSTrue;
}

TSBool gCSector::RemoveDynamicLayer(gCDynamicLayer * a_pLayer)
{
    for (TSI32 i = 0; i < m_arrLayers.GetCount(); ++i)
        if (m_arrLayers[i] == a_pLayer)
        {
            // Runs before the release because it reads the layer's name. Going backwards keeps
            // RemoveAt from shifting unvisited entries: removing "x" from "x", "y", "X" drops
            // index 2, then index 0, and leaves "y".
            for (TSI32 j = m_arrLayerNames.GetCount() - 1; j >= 0; --j)
                if (m_arrLayerNames[j].CompareNoCase(a_pLayer->GetFileBaseName()) == 0)
                    m_arrLayerNames.RemoveAt(j);
            m_arrLayers.RemoveAt(i);
            a_pLayer->ReleaseData();
            a_pLayer->ReleaseReference();
            return TSTrue;
        }
    return TSFalse;
}
