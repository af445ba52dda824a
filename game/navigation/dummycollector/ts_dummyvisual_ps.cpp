/*
 * Links a dummy to a game entity and a collector, and turns the movement of a property dummy into
 * a write-back to the component it shows. SetVisGameEntity also equips the entity with an editor
 * component; OnUpdatedWorldMatrix later reads both links and hands the entity to the collector's
 * Apply. The links are plain pointers: copies share them, and clearing them deletes nothing. Both
 * must be set before a move has an effect.
 */
#include "game/navigation/dummycollector/ts_dummyvisual_ps.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/navigation/dummycollector/ts_dummycollectorbase.h"
#include "game/navigation/dummycollector/ts_editorentitypropertyset.h"
#include "game/navigation/ts_dummycollectoradmin.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCDummyVisualBase_PS, eCEditorEntityPropertySet)
TS_IMPLEMENT_PROPERTYOBJECT(gCEntityDummyVisual_PS, gCDummyVisualBase_PS)
TS_IMPLEMENT_PROPERTYOBJECT(gCPropertyDummyVisual_PS, gCDummyVisualBase_PS)

// --- gCDummyVisualBase_PS ------------------------------------------------------------------

gCDummyVisualBase_PS::gCDummyVisualBase_PS() = default;

// The copy takes the links over directly, not through SetVisGameEntity, so copying neither adds an
// editor component nor updates the entity.
gCDummyVisualBase_PS::gCDummyVisualBase_PS(gCDummyVisualBase_PS const & a_Source)
    : eCEditorEntityPropertySet(a_Source), m_pVisGameEntity(a_Source.m_pVisGameEntity),
      m_pVisCollector(a_Source.m_pVisCollector)
{
}

gCDummyVisualBase_PS & gCDummyVisualBase_PS::operator=(gCDummyVisualBase_PS const & a_Source)
{
    if (this != &a_Source)
    {
        eCEditorEntityPropertySet::operator=(a_Source);
        m_pVisGameEntity = a_Source.m_pVisGameEntity;
        m_pVisCollector  = a_Source.m_pVisCollector;
    }
    return *this;
}

gCDummyVisualBase_PS::~gCDummyVisualBase_PS() = default;

void gCDummyVisualBase_PS::Destroy()
{
    m_pVisGameEntity = nullptr;
    m_pVisCollector  = nullptr;
    eCEditorEntityPropertySet::Destroy();
}

// Null just cuts the link. The entity linked before keeps its editor component, since nothing here
// takes it away.
void gCDummyVisualBase_PS::SetVisGameEntity(eCDynamicEntity * a_pEntity)
{
    m_pVisGameEntity = a_pEntity;
    if (!a_pEntity)
        return;
    // Several dummies can stand for one entity; the check by type keeps a second one from adding
    // another component.
    if (!a_pEntity->HasPropertySet(eEPropertySetType_EditorEntityPropertySet))
    {
        gCEditorEntityPropertySet * const pEditor = new gCEditorEntityPropertySet;
        a_pEntity->AddPropertySet(pEditor);
        // Gives up the reference held since the new, after the entity has been handed the
        // component; pEditor is not used past this point.
        pEditor->ReleaseReference();
    }
    a_pEntity->UpdateAll(TSFalse);
}

void gCDummyVisualBase_PS::Invalidate()
{
    m_pVisGameEntity = nullptr;
    m_pVisCollector  = nullptr;
}

// --- gCEntityDummyVisual_PS ----------------------------------------------------------------

gCEntityDummyVisual_PS::gCEntityDummyVisual_PS() = default;

gCEntityDummyVisual_PS::gCEntityDummyVisual_PS(gCEntityDummyVisual_PS const & a_Source)
    : gCDummyVisualBase_PS(a_Source), m_bReEntry(a_Source.m_bReEntry)
{
}

gCEntityDummyVisual_PS & gCEntityDummyVisual_PS::operator=(gCEntityDummyVisual_PS const & a_Source)
{
    if (this != &a_Source)
    {
        gCDummyVisualBase_PS::operator=(a_Source);
        m_bReEntry = a_Source.m_bReEntry;
    }
    return *this;
}

gCEntityDummyVisual_PS::~gCEntityDummyVisual_PS() = default;

void gCEntityDummyVisual_PS::Destroy()
{
    m_bReEntry = TSFalse;
    gCDummyVisualBase_PS::Destroy();
}

void gCEntityDummyVisual_PS::OnUpdatedWorldMatrix(bCMatrix const &, bCMatrix const &) {}

// Hides the base's Invalidate without calling it, so the two links stay; Destroy clears them
// through the base.
void gCEntityDummyVisual_PS::Invalidate()
{
    m_bReEntry = TSFalse;
}

// --- gCPropertyDummyVisual_PS --------------------------------------------------------------

gCPropertyDummyVisual_PS::gCPropertyDummyVisual_PS() = default;

gCPropertyDummyVisual_PS::gCPropertyDummyVisual_PS(gCPropertyDummyVisual_PS const & a_Source)
    : gCDummyVisualBase_PS(a_Source), m_enuVisPSType(a_Source.m_enuVisPSType),
      m_pVisPropertySet(a_Source.m_pVisPropertySet), m_bBlockApplyInternal(a_Source.m_bBlockApplyInternal),
      m_bBlockApplyExternal(a_Source.m_bBlockApplyExternal)
{
}

gCPropertyDummyVisual_PS & gCPropertyDummyVisual_PS::operator=(gCPropertyDummyVisual_PS const & a_Source)
{
    if (this != &a_Source)
    {
        gCDummyVisualBase_PS::operator=(a_Source);
        m_enuVisPSType        = a_Source.m_enuVisPSType;
        m_pVisPropertySet     = a_Source.m_pVisPropertySet;
        m_bBlockApplyInternal = a_Source.m_bBlockApplyInternal;
        m_bBlockApplyExternal = a_Source.m_bBlockApplyExternal;
    }
    return *this;
}

gCPropertyDummyVisual_PS::~gCPropertyDummyVisual_PS() = default;

void gCPropertyDummyVisual_PS::OnUpdatedWorldMatrix(bCMatrix const &, bCMatrix const &)
{
    // While the admin collects, dummies move because they are being placed, and a write-back would
    // feed that placement into the component. A missing admin does not stop the write-back.
    gCDummyCollectorAdmin const * const pAdmin = gCDummyCollectorAdmin::GetInstance();
    if (pAdmin && pAdmin->IsCollecting())
        return;
    gCDummyCollectorBase * const pCollector = GetVisCollector();
    eCDynamicEntity * const      pEntity    = GetVisGameEntity();
    if (!pCollector || !pEntity || m_bBlockApplyInternal || m_bBlockApplyExternal)
        return;
    // If Apply moves this dummy, the change comes back to this method; the nested call finds the
    // flag set and returns at the check above instead of applying again. The flag is lowered after
    // Apply whatever it returns.
    m_bBlockApplyInternal = TSTrue;
    pCollector->Apply(*pEntity);
    m_bBlockApplyInternal = TSFalse;
}

void gCPropertyDummyVisual_PS::Invalidate()
{
    m_enuVisPSType        = static_cast<eEPropertySetType>(0);
    m_pVisPropertySet     = nullptr;
    m_bBlockApplyInternal = TSFalse;
    m_bBlockApplyExternal = TSFalse;
}
