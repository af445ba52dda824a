#ifndef TS_GAMESCRIPT_PS_H_INCLUDED
#define TS_GAMESCRIPT_PS_H_INCLUDED

// gCGameScript_PS: the world entity's game scripts (type 100). Seven script
// properties name what runs at the turning points of a game: "OnGameInit"
// (after a new, loaded or quick-loaded game has prefetched), "OnGameStart"
// (after a new game, right after OnGameInit), "OnGameEnd", "OnGameProcess"
// (every frame while the game runs), "OnGamePauseStart",
// "OnGamePauseProcess" (on request only) and "OnGamePauseEnd". Each defaults
// to the script of its own name; a world's stream may name others.
//
// Each Run call runs its script with no entities and 0 and answers the
// script's result: 0 while no script admin runs, the name is bound to no
// script, or entity processing is off. Per frame (bucket 112, mask 16, while
// the entity is in the processing range and class processing is on) the
// OnGameProcess script runs while the game runs.
//
// Own stream data: u16 1 (read and ignored), then the base's. Nothing is
// saved; the empty save record counts as data.

#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_processor.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/npc/ts_componentproperty.h"
#include "game_export.h"

class GAME_EXPORT gCGameScript_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCGameScript_PS, eCEntityPropertySet, eEPropertySetType_GameScript)

public:
    // The component's entry in the per-frame processor.
    class GAME_EXPORT CProcessor : public eCProcessible
    {
    public:
        static constexpr TSU8  ms_u8Priority = 112;
        static constexpr TSU32 ms_u32Mask    = 16;

    public:
        CProcessor() = default;
        ~CProcessor() override;

    public:
        TSU8              GetProcessingPriority() const override { return ms_u8Priority; }
        TSU32             GetProcessingMask() const override { return ms_u32Mask; }
        void              OnProcess() override;
        void              SetOwner(gCGameScript_PS * a_pOwner) { m_pOwner = a_pOwner; }
        gCGameScript_PS * GetOwner() const { return m_pOwner; }

    private:
        gCGameScript_PS * m_pOwner = nullptr;
    };

public:
    gCGameScript_PS();
    // The seven scripts and the processible's owner.
    gCGameScript_PS & operator=(gCGameScript_PS const & a_Source);
    ~gCGameScript_PS() override;

public:
    TSU16                 GetVersion() const override; // 1
    TSBool                OnRead(bCIStream & a_Stream) override;
    TSBool                OnWrite(bCOStream & a_Stream) override;
    bEResult              Create() override;
    void                  Destroy() override {}
    bEResult              PostInitializeProperties() override;
    TSBool                IsReferencedByTemplate() const override { return TSFalse; }
    bEResult              ReadSaveGame(bCIStream & a_Stream) override;
    bEResult              WriteSaveGame(bCOStream & a_Stream) override;
    eEPSSaveGameRelevance GetSaveGameRelevance() override; // data
    TSBool                IsClassProcessible() const override { return TSTrue; }
    TSBool                IsClassProcessingEnabled() const override;
    void                  EnableClassProcessing(TSBool a_bEnable) override;
    void                  EnterProcessingRange() override;
    void                  ExitProcessingRange() override;
    void                  OnProcess() override;
    void                  OnPostRead() override {}

    TS_COMPONENT_PROPERTY(eCScriptProxyScript, OnGameInit, m_OnGameInit)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, OnGameStart, m_OnGameStart)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, OnGameEnd, m_OnGameEnd)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, OnGameProcess, m_OnGameProcess)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, OnGamePauseStart, m_OnGamePauseStart)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, OnGamePauseProcess, m_OnGamePauseProcess)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, OnGamePauseEnd, m_OnGamePauseEnd)

    TSI32 RunOnGameInitScript();
    TSI32 RunOnGameStartScript();
    TSI32 RunOnGameEndScript();
    TSI32 RunOnGameProcessScript();
    TSI32 RunOnGamePauseStartScript();
    TSI32 RunOnGamePauseProcessScript();
    TSI32 RunOnGamePauseEndScript();

    CProcessor const & GetProcessor() const { return m_Processor; }

private:
    eCScriptProxyScript m_OnGameInit;
    eCScriptProxyScript m_OnGameStart;
    eCScriptProxyScript m_OnGameEnd;
    eCScriptProxyScript m_OnGameProcess;
    eCScriptProxyScript m_OnGamePauseStart;
    eCScriptProxyScript m_OnGamePauseProcess;
    eCScriptProxyScript m_OnGamePauseEnd;
    CProcessor          m_Processor;
};

#endif
