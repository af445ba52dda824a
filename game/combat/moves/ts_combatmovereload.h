#ifndef TS_COMBATMOVERELOAD_H_INCLUDED
#define TS_COMBATMOVERELOAD_H_INCLUDED

// gCCombatMoveReload: the archer's reload. One animation on the archer's
// overlay track 5, fitted into the speed-scaled ReloadDuration, the bow's
// animation on its track 0 at the archer's speed, and at ItemLinkFrame
// (scaled like the animation) the script that links the item to the hand.
// It ends itself when the archer's animation has played out. A reload that
// cannot play its animation links the item at once and does not start.
//
// ItemLinkFrame and ReloadDuration start at 0 for a move made without
// stored data. Stored data: the combat object's properties, then the seven
// below in registration order.

#include "bedrock/math/ts_range.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/combat/ts_combatmove.h"
#include "game/npc/ts_componentproperty.h"
#include "game_export.h"

class eCAnimation_PS;
class eCWrapper_emfx3ActorInstance;
class gCInventory_PS;

class GAME_EXPORT gCCombatMoveReload : public gCCombatMove
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatMoveReload, gCCombatMove)

public:
    // One run: the time of the previous update and the run time at which
    // the item is linked.
    struct GAME_EXPORT gSCombatMoveInstanceReload : public gSCombatMoveInstance
    {
        gSCombatMoveInstanceReload();
        ~gSCombatMoveInstanceReload() override;

        TSF32 m_fPreviousTime = 0.0f;
        TSF32 m_fLinkTime     = 0.0f;
    };

    // What every call works on, built afresh from the record each time. A
    // missing source leaves its field and those depending on it null.
    struct gSCombatMoveInstanceReloadData
    {
        gSCombatMoveInstance *         m_pInstance        = nullptr;
        eCGeometryEntity *             m_pArcher          = nullptr;
        eCAnimation_PS *               m_pArcherAnimation = nullptr;
        eCWrapper_emfx3ActorInstance * m_pArcherActor     = nullptr;
        gCInventory_PS *               m_pArcherInventory = nullptr;
        eCGeometryEntity *             m_pBow             = nullptr;
        eCAnimation_PS *               m_pBowAnimation    = nullptr;
        eCWrapper_emfx3ActorInstance * m_pBowActor        = nullptr;

        bool IsArcherReady() const { return m_pArcher && m_pArcherAnimation && m_pArcherActor; }
        bool IsBowReady() const { return m_pBow && m_pBowAnimation && m_pBowActor; }
    };

public:
    gCCombatMoveReload();
    gCCombatMoveReload(gCCombatMoveReload const & a_Source);
    gCCombatMoveReload & operator=(gCCombatMoveReload const & a_Source);
    ~gCCombatMoveReload() override;

public:
    gECombatAction GetCombatAction() const override; // None
    // Null, having linked the item (OnLinkItem), when the archer's
    // animation cannot play.
    gSCombatMoveInstance * Start(gCCombatSystem_PS * a_pOwner, gCCombatStyle * a_pStyle,
                                 gSComboData * a_pComboData) override;
    void                   Stop(gSCombatMoveInstance * a_pInstance) override;   // finishes
    void                   Finish(gSCombatMoveInstance * a_pInstance) override; // the archer's track 5 stops
    // Links the item once the time crosses the link time; false (having
    // finished) once the archer's animation stopped or the archer lost its
    // body.
    TSBool Update(gSCombatMoveInstance * a_pInstance) override;
    // "OnGetFAIWeight" answers the weight x 100; 1 without a present script.
    TSF32 GetFAIWeight(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pTarget, gSFAIMoveDesc & a_Desc,
                       gSComboData * a_pComboData) override;
    // The bow's animation, then the archer's.
    void GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrNames,
                         bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;

public:
    static gSCombatMoveInstanceReload * GetReloadInstance(gSCombatMoveInstance * a_pInstance);

public:
    TS_COMPONENT_PROPERTY(bCString, BowAnimationFile, m_strBowAnimationFile)
    TS_COMPONENT_PROPERTY(bCString, ReloadAnimationFile, m_strReloadAnimationFile)
    TS_COMPONENT_PROPERTY(TSF32, ItemLinkFrame, m_fItemLinkFrame)
    TS_COMPONENT_PROPERTY(bCRange1, ReloadDuration, m_ReloadDuration)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, OnLinkItem, m_OnLinkItem)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, OnGetFAIWeight, m_OnGetFAIWeight)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, OnGetSpeedFactor, m_OnGetSpeedFactor)

private:
    void  BuildReloadData(gSCombatMoveInstance * a_pInstance, gSCombatMoveInstanceReloadData & a_Data) const;
    bool  StartArcher(gSCombatMoveInstanceReloadData & a_Data);
    void  StartBow(gSCombatMoveInstanceReloadData & a_Data);
    bool  UpdateArcher(gSCombatMoveInstanceReloadData & a_Data);
    void  StopArcher(gSCombatMoveInstanceReloadData & a_Data);
    void  StopBow(gSCombatMoveInstanceReloadData & a_Data); // the bow plays out
    void  LinkItem(eCGeometryEntity * a_pArcher) const;
    TSF32 GetSpeedFactor(gCCombatSystem_PS * a_pOwner) const;
    TSF32 GetSpeedScaledValue(gCCombatSystem_PS * a_pOwner, bCRange1 const & a_Range) const;

private:
    bCString            m_strBowAnimationFile;
    bCString            m_strReloadAnimationFile;
    TSF32               m_fItemLinkFrame = 0.0f;
    bCRange1            m_ReloadDuration;
    eCScriptProxyScript m_OnLinkItem;
    eCScriptProxyScript m_OnGetFAIWeight;
    eCScriptProxyScript m_OnGetSpeedFactor;
};

#endif
