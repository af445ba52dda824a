#ifndef TS_HUDMODULE2_H_INCLUDED
#define TS_HUDMODULE2_H_INCLUDED

// gCHudModule2: the engine component (level 40, GUID
// {C85B78AB-4117-4943-8D59-570BA4706F53}) through which the HUD lives in
// the engine's life cycle. It owns the one HUD system (made and created at
// Initialize, destroyed at Shutdown), starts and stops the GUI entity
// renderer, runs the system's frame step through its processor (priority
// 112, mask 16: also while a load has just finished) and hands application
// state changes (engine message 23, new state in the low and previous
// state in the high 16 bits) to the save and load front end. The game
// reaches the HUD through GetSystem.

#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_processor.h"
#include "game_export.h"

class gCHudSystem2;

class GAME_EXPORT gCHudModule2 : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(gCHudModule2, eCEngineComponentBase)

public:
    class GAME_EXPORT CProcessor : public eCProcessible
    {
    public:
        static constexpr TSU8  ms_u8Priority = 112;
        static constexpr TSU32 ms_u32Mask    = 16;

    public:
        CProcessor() = default;
        ~CProcessor() override;
        CProcessor(CProcessor const &)             = delete;
        CProcessor & operator=(CProcessor const &) = delete;

    public:
        TSU8  GetProcessingPriority() const override { return ms_u8Priority; }
        TSU32 GetProcessingMask() const override { return ms_u32Mask; }
        void  OnProcess() override;
        // Registers with the engine processor (first unregistering).
        void           Attach(gCHudModule2 * a_pOwner);
        void           Detach();
        gCHudModule2 * GetOwner() const { return m_pOwner; }

    private:
        gCHudModule2 * m_pOwner = nullptr;
    };

    // Null while the application is not initialised or without the module;
    // a found module is kept from then on.
    static gCHudModule2 * GetInstance();
    // The instance's system; null without an instance or before Initialize
    // and after Shutdown.
    static gCHudSystem2 * GetSystem();

    gCHudModule2();
    ~gCHudModule2() override;

public:
    // The system made and created once; the entity renderer started (its
    // entity names drawn outside the editor).
    bEResult Initialize() override;
    // The renderer stopped, the save and load front end shut down, the
    // system destroyed and freed.
    bEResult Shutdown() override;
    void     OnAppInitialized() override;
    bEResult WorldActivate() override;
    void     EngineMessageProc(eSEngineMessage & a_Message) override;
    void     Process() override;

    gCHudSystem2 *     GetOwnedSystem() const { return m_pSystem; }
    CProcessor const & GetProcessor() const { return m_Processor; }

private:
    CProcessor     m_Processor;
    gCHudSystem2 * m_pSystem = nullptr;
};

#endif
