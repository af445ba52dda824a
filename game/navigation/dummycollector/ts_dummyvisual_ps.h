#ifndef TS_DUMMYVISUAL_PS_H_INCLUDED
#define TS_DUMMYVISUAL_PS_H_INCLUDED

// The components of the navigation view's dummies (type 3, no properties):
// - gCDummyVisualBase_PS ties a dummy to the game entity it stands for and
//   to the collector that made it. Setting the game entity gives that
//   entity the game's editor component (once), through which it reports
//   its destruction and its moves to the dummy collector.
// - gCEntityDummyVisual_PS: the box over a game entity; it follows the
//   entity and never moves it.
// - gCPropertyDummyVisual_PS: a dummy of one collected component. Moving
//   it writes its placement back through the collector, unless the admin
//   is collecting or one of the two block flags is set (the collector
//   blocks an entry while it places the entry's dummies itself).

#include "engine/components/scene/propertysets/ts_editorentitypropertyset.h"
#include "game_export.h"

class eCDynamicEntity;
class gCDummyCollectorBase;

class GAME_EXPORT gCDummyVisualBase_PS : public eCEditorEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCDummyVisualBase_PS, eCEditorEntityPropertySet, eEPropertySetType_DummyVisualBase)

public:
    gCDummyVisualBase_PS();
    gCDummyVisualBase_PS(gCDummyVisualBase_PS const & a_Source);
    gCDummyVisualBase_PS & operator=(gCDummyVisualBase_PS const & a_Source);
    ~gCDummyVisualBase_PS() override;

public:
    // Both pointers cleared, then the editor component's destroy.
    void Destroy() override;

public:
    eCDynamicEntity * GetVisGameEntity() const { return m_pVisGameEntity; }
    // A non-null entity gets a gCEditorEntityPropertySet unless it carries
    // an editor component already, and is updated.
    void                   SetVisGameEntity(eCDynamicEntity * a_pEntity);
    gCDummyCollectorBase * GetVisCollector() const { return m_pVisCollector; }
    void                   SetVisCollector(gCDummyCollectorBase * a_pCollector) { m_pVisCollector = a_pCollector; }

protected:
    void Invalidate();

private:
    eCDynamicEntity *      m_pVisGameEntity = nullptr;
    gCDummyCollectorBase * m_pVisCollector  = nullptr;
};

class GAME_EXPORT gCEntityDummyVisual_PS : public gCDummyVisualBase_PS
{
    TS_DECLARE_PROPERTYSET(gCEntityDummyVisual_PS, gCDummyVisualBase_PS, eEPropertySetType_EntityDummyVisual)

public:
    gCEntityDummyVisual_PS();
    gCEntityDummyVisual_PS(gCEntityDummyVisual_PS const & a_Source);
    gCEntityDummyVisual_PS & operator=(gCEntityDummyVisual_PS const & a_Source);
    ~gCEntityDummyVisual_PS() override;

public:
    void Destroy() override;
    // The game entity stays where it is.
    void OnUpdatedWorldMatrix(bCMatrix const & a_matNew, bCMatrix const & a_matOld) override;

protected:
    void Invalidate();

private:
    TSBool m_bReEntry = TSFalse;
};

class GAME_EXPORT gCPropertyDummyVisual_PS : public gCDummyVisualBase_PS
{
    TS_DECLARE_PROPERTYSET(gCPropertyDummyVisual_PS, gCDummyVisualBase_PS, eEPropertySetType_PropertyDummyVisual)

public:
    gCPropertyDummyVisual_PS();
    gCPropertyDummyVisual_PS(gCPropertyDummyVisual_PS const & a_Source);
    gCPropertyDummyVisual_PS & operator=(gCPropertyDummyVisual_PS const & a_Source);
    ~gCPropertyDummyVisual_PS() override;

public:
    // The write-back (see above).
    void OnUpdatedWorldMatrix(bCMatrix const & a_matNew, bCMatrix const & a_matOld) override;

public:
    eEPropertySetType     GetVisPSType() const { return m_enuVisPSType; }
    void                  SetVisPSType(eEPropertySetType a_enuType) { m_enuVisPSType = a_enuType; }
    eCEntityPropertySet * GetVisPropertySet() const { return m_pVisPropertySet; }
    void                  SetVisPropertySet(eCEntityPropertySet * a_pSet) { m_pVisPropertySet = a_pSet; }
    TSBool                IsBlockApplyInternal() const { return m_bBlockApplyInternal; }
    void                  SetBlockApplyInternal(TSBool a_bBlock) { m_bBlockApplyInternal = a_bBlock; }
    TSBool                IsBlockApplyExternal() const { return m_bBlockApplyExternal; }
    void                  SetBlockApplyExternal(TSBool a_bBlock) { m_bBlockApplyExternal = a_bBlock; }

protected:
    void Invalidate();

private:
    eEPropertySetType     m_enuVisPSType        = static_cast<eEPropertySetType>(0);
    eCEntityPropertySet * m_pVisPropertySet     = nullptr;
    TSBool                m_bBlockApplyInternal = TSFalse;
    TSBool                m_bBlockApplyExternal = TSFalse;
};

#endif
