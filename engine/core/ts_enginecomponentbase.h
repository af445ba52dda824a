#ifndef TS_ENGINECOMPONENTBASE_H_INCLUDED
#define TS_ENGINECOMPONENTBASE_H_INCLUDED

// eCEngineComponentBase: the base of every engine and game component (the
// "admins" and "modules"). Each component exists once per process and
// registers itself from its constructor with the module registry
// (eCModuleAdmin) under a level and a GUID (see ts_componenttable.h); the
// registry then starts, messages, renders, resets and stops it and streams
// its chunks of save games and preload data.
//
// Every operation of the base answers success (1) and does nothing, but
// EngineMessageProc, which turns the registry's messages into the calls of
// the same meaning. Render and post-render hooks reach only enabled
// components.
//
// A component leaves its registry when it is destroyed, so that the registry
// never holds a component that is gone.

#include "bedrock/kernel/ts_objectbase.h"
#include "engine/core/ts_enginemessage.h"
#include "engine_export.h"

class bCIStream;
class bCOStream;
class eCModuleAdmin;
class eCStatistic;

// Result codes of the engine beside bedrock's 0 (false) and 1 (success).
constexpr bEResult eEResult_NotInitialised = static_cast<bEResult>(2);
constexpr bEResult eEResult_Failed         = static_cast<bEResult>(5);

class ENGINE_EXPORT eCEngineComponentBase : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(eCEngineComponentBase, bCObjectRefBase)

public:
    // Enabled, the second flag set, level 0; not registered yet.
    eCEngineComponentBase();
    // Copies the flags and the level; the copy is not registered.
    eCEngineComponentBase(eCEngineComponentBase const & a_Source);
    eCEngineComponentBase & operator=(eCEngineComponentBase const & a_Source);
    ~eCEngineComponentBase() override;

public:
    TSU16    GetVersion() const override; // 1
    bEResult Create() override;
    // The flags back to enabled and set, the level to 0.
    void Destroy() override;

    virtual bEResult Initialize();
    virtual bEResult PostInitialize();
    virtual bEResult PreShutdown();
    virtual bEResult Shutdown();
    virtual void     OnAppInitialized();
    virtual void     ApplyConfiguration();
    virtual bEResult WorldActivate();
    virtual bEResult WorldDeactivate();
    virtual bEResult AfterWorldDeactivate();
    // Types 0, 1, 2 and 18 to 22 go to the operation of the same meaning;
    // every other type is ignored.
    virtual void          EngineMessageProc(eSEngineMessage & a_Message);
    virtual bEResult      ResetResources(TSBool a_bFull);
    virtual bEResult      RestoreResources(TSBool a_bFull);
    virtual void          Process();
    virtual void          OnBeginRenderSolid();
    virtual void          OnEndRenderSolid();
    virtual void          OnBeginRenderAlpha();
    virtual void          OnEndRenderAlpha();
    virtual void          OnPostRender();
    virtual eCStatistic * CreateStatistics(); // null
    virtual bEResult      OnReadPreLoadData(bCIStream & a_Stream);
    virtual bEResult      OnWritePreLoadData(bCOStream & a_Stream);
    virtual bEResult      ReadSaveGame(bCIStream & a_Stream);
    virtual bEResult      WriteSaveGame(bCOStream & a_Stream);

public:
    TSI32  GetModuleLevel() const { return m_iModuleLevel; }
    TSBool IsEnabled() const { return m_bEnabled; }
    void   Enable(TSBool a_bEnable) { m_bEnabled = a_bEnable; }
    // The call the component's processible makes every frame.
    void OnProcess() { Process(); }
    // The flags back to enabled and set, the level to 0.
    void Invalidate();

private:
    friend class eCModuleAdmin;

    TSBool          m_bEnabled;
    TSBool          m_bSecondFlag; // kept and copied; nothing reads it
    TSI32           m_iModuleLevel;
    eCModuleAdmin * m_pModuleAdmin; // the registry it is registered with
};

#endif
