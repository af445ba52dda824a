#ifndef TS_SCRIPTADMIN_H_INCLUDED
#define TS_SCRIPTADMIN_H_INCLUDED

// gCScriptAdmin: the host of the game's script code (level 41, after every
// other game component). At post-initialisation it lists the script folder
// ("/Game/Workspace/ScriptFolder", default "Scripts") for libraries whose
// lower-case name holds "script_", loads each one (while
// "/Game/Workspace/ScriptAutoLoading" is on), asks it for its registration
// record through its one entry and binds every entry in the engine's script
// function map, where the first library to provide a name keeps it.
// Afterwards every AI state, AI function, AI callback and script runs
// through here: by record (no look-up) or by name (one look-up).
//
// Decisions of our own:
// - Libraries are loaded from the physical path the file system resolved
//   and their code stays mapped after an unload, so argument records and
//   other objects of a library that outlive it keep their code; an unload
//   only unbinds the names.
// - A library that does not load reports false (after its prompt); one
//   without the entry, or whose entry gives nothing or a malformed record,
//   is released again and registers nothing. Entries without a name or a
//   function are skipped with a fault line.
// - Unattended (no message-box sink of someone's own), the admin asks
//   nothing: a name no library provides is logged once per name as a
//   fault line and the call goes on as after Retry; a library that does not
//   load is logged and answered No. An interactive Abort ends the program
//   through the error admin's fatal path.
// - CallScript keeps the admin unit's self, other and integer of an outer
//   call: a script called by name while another runs sees its own values,
//   and the outer one finds its values again afterwards.
// - Each bound record counts the calls of its function made through here
//   (one increment on the call's path), for the report of the scripts a
//   run called (WriteCallReport).

#include <cstdint>

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/container/ts_objstack.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_processor.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/script/ts_scriptprocessingunit.h"
#include "game_export.h"

struct gSScriptRegistry;
struct gScriptRunTimeSingleState;
class gCScriptAdmin;

// A run of script calls for one self entity and no other, made from outside
// any script (a move's frame asking its fighter's scripts one after
// another): the script admin's unit takes the self's reference at the
// run's first call and gives it back at the run's end, so that the calls
// between neither take nor let go of it. Each call is otherwise the
// admin's CallScript: the processing switch asked, the call counted for the
// call report, the record's function as it is at that call (a script
// registered or removed between two calls included), the unit's integer
// set for the call and given back after it. A script that changes the
// unit's self or other, or destroys its self, leaves the run's reference
// to be taken anew at the next call. While the run lasts the unit holds
// its self: a call made elsewhere meanwhile runs as a nested one, which
// puts it aside and back. A call for another self, a run begun while a
// script's call holds the unit, or one begun while another run holds it,
// goes the admin's ordinary way; so does every call once a component left
// a registry after the run took the admin.
class GAME_EXPORT gCScriptCallRun
{
public:
    explicit gCScriptCallRun(eCEntity * a_pSelf) : m_pSelf(a_pSelf) {}
    ~gCScriptCallRun()
    {
        if (m_pAdmin)
            End();
    }
    gCScriptCallRun(gCScriptCallRun const &)             = delete;
    gCScriptCallRun & operator=(gCScriptCallRun const &) = delete;

    // The record's script with a_pSelf and no other entity; 0 without a
    // script admin.
    inline std::intptr_t Call(gSScript * a_pScript, eCEntity * a_pSelf, std::intptr_t a_iParam);

private:
    friend class gCScriptAdmin;
    std::intptr_t CallAnew(gSScript * a_pScript, eCEntity * a_pSelf, std::intptr_t a_iParam);
    // The unit lets go of the run's references.
    void End();

    eCEntity *      m_pSelf;
    gCScriptAdmin * m_pAdmin        = nullptr; // whose unit the run holds; null when none
    TSU32           m_u32Departures = 0;       // the registries' departures when it took the admin
};

typedef eSScriptBase gSScriptAIState;
typedef eSScriptBase gSScriptAIFunction;
typedef eSScriptBase gSScriptAICallback;

// One loaded script library and the records of the map it bound.
struct GAME_EXPORT gSScriptDLL
{
    void *                     m_hModule = nullptr;
    bCString                   m_strFileName; // the key of IsScriptDLLLoaded and UnloadScriptDLL
    bTPtrArray<eSScriptBase *> m_arrAIStates;
    bTPtrArray<eSScriptBase *> m_arrAIFunctions;
    bTPtrArray<eSScriptBase *> m_arrAICallbacks;
    bTPtrArray<eSScriptBase *> m_arrScripts;
};

class GAME_EXPORT gCScriptAdmin : public eCScriptAdminBase
{
    TS_DECLARE_PROPERTYOBJECT(gCScriptAdmin, eCScriptAdminBase)

public:
    // The entry every script library exports.
    static char const * const ms_pcEntryName; // "ScriptInit"
    typedef gSScriptRegistry * (*gFScriptInit)();

    // Null while the application is not initialised or without the admin.
    static gCScriptAdmin * GetInstance();

    // The process-wide switch of the not-registered prompt (on at start; an
    // Ignore answer turns it off).
    static TSBool IsScriptErrorPromptEnabled();
    static void   EnableScriptErrorPrompt(TSBool a_bEnable);

    // Registers with the module registry and its processible (bucket 48,
    // mask 16).
    gCScriptAdmin();
    ~gCScriptAdmin() override;

public:
    bEResult Initialize() override;
    bEResult PostInitialize() override;
    bEResult Shutdown() override;
    // The new frame stamp for the processing units, then the tick sums move.
    void Process() override;

    std::intptr_t      CallScript(gSScript * a_pScript, eCEntity * a_pSelf, eCEntity * a_pOther,
                                  std::intptr_t a_iParam) override;
    virtual gSScript * RegisterScript(bCString const & a_strName);
    virtual TSBool     UnRegisterScript(gSScript * a_pScript);
    virtual TSU32      GetProfileLastTicksFirst() const;

    std::intptr_t CallScript(bCString const & a_strName, eCEntity * a_pSelf, eCEntity * a_pOther,
                             std::intptr_t a_iParam);
    std::intptr_t CallScriptFromScript(gSScript * a_pScript, void * a_pSelf, void * a_pOther, std::intptr_t a_iParam);
    // A call of a run (gCScriptCallRun) that holds this admin's unit.
    std::intptr_t CallScriptInRun(gSScript * a_pScript, gCScriptCallRun const & a_Run, std::intptr_t a_iParam);
    std::intptr_t CallScriptFromScript(bCString const & a_strName, void * a_pSelf, void * a_pOther,
                                       std::intptr_t a_iParam);

    // --- libraries -----------------------------------------------------------------------------------
    // True when it is loaded or loads with its record; false when it does
    // not load, has no entry or a record that cannot be read.
    TSBool              LoadScriptDLL(bCString const & a_strName);
    TSBool              UnloadScriptDLL(bCString const & a_strName); // always true
    void                ClearDLLList();                              // last loaded first
    TSBool              IsScriptDLLLoaded(bCString const & a_strName) const;
    TSI32               GetScriptDLLCount() const;
    gSScriptDLL const * GetScriptDLLAt(TSI32 a_iIndex) const; // null outside the list

    // Binds the entries of a record for the library (first provider of a
    // name keeps it); false, binding nothing, when an array of the record
    // cannot be read.
    TSBool RegisterScriptDLL(gSScriptDLL & a_DLL, gSScriptRegistry const & a_Registry);

    // --- look-ups (no registration) ------------------------------------------------------------------
    gSScriptAIState const *    GetScriptAIState(bCString const & a_strName) const;
    gSScriptAIFunction const * GetScriptAIFunction(bCString const & a_strName) const;
    gSScriptAICallback const * GetScriptAICallback(bCString const & a_strName) const;
    gSScript const *           GetScript(bCString const & a_strName) const;

    // --- running code --------------------------------------------------------------------------------
    // While entity processing is off: false (0 for scripts). A null record:
    // true (0). A record without function: the not-registered prompt, then
    // true (0). A finished AI function runs the unit's exit script and
    // leaves the stack, unless it is the only element.
    TSBool RunScriptState(gSScriptAIState * a_pState, bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                          gCScriptProcessingUnit * a_pUnit);
    TSBool RunScriptState(bCString const & a_strName, bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                          gCScriptProcessingUnit * a_pUnit);
    TSBool RunScriptFunction(gSScriptAIFunction * a_pFunction, bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                             gCScriptProcessingUnit * a_pUnit);
    TSBool RunScriptFunction(bCString const & a_strName, bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                             gCScriptProcessingUnit * a_pUnit);
    TSBool RunScriptCallback(gSScriptAICallback * a_pCallback, gCScriptProcessingUnit * a_pUnit);
    TSBool RunScriptCallback(bCString const & a_strName, gCScriptProcessingUnit * a_pUnit);
    TSI32  RunScript(gSScript * a_pScript, gCScriptProcessingUnit * a_pUnit);
    TSI32  RunScript(bCString const & a_strName, gCScriptProcessingUnit * a_pUnit);
    TSI32  RunScriptFromScript(gSScript * a_pScript, gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                               std::intptr_t a_iParam);
    TSI32  RunScriptFromScript(bCString const & a_strName, gCScriptProcessingUnit * a_pUnit, void * a_pSelf,
                               void * a_pOther, std::intptr_t a_iParam);

    // --- the calls made ------------------------------------------------------------------------------
    // Every record the libraries bound, one a line in the order they bound
    // them after a first line "# kalder script report",
    //   <calls>\t<kind>\t<name>\t<source file>
    // the calls of its function made through here since its library bound
    // it (each run of a state, function, callback or script counts one;
    // a call that finds no function counts none), its kind ("AI state",
    // "AI function", "AI callback" or "script"), its name and the source
    // file that registered it (tabs and line ends of a field written as
    // spaces). False with the reason when the file cannot be written whole.
    TSBool WriteCallReport(char const * a_pcPath, bCString & a_strError) const;

    // --- profiling -----------------------------------------------------------------------------------
    void AddProfileTicks(TSU32 a_u32Ticks) { m_u32FrameTicks += a_u32Ticks; }

    gCScriptProcessingUnit & GetUnit() { return m_Unit; }

protected:
    TSBool LoadAllScriptDLLs(); // always true
    TSBool UnloadAllScriptDLLs();

    // The record of the name in its kind's map (made when missing), with one
    // more reference; and the release of one reference (the map deletes a
    // record at zero).
    gSScriptAIState *    RegisterScriptAIState(bCString const & a_strName);
    gSScriptAIFunction * RegisterScriptAIFunction(bCString const & a_strName);
    gSScriptAICallback * RegisterScriptAICallback(bCString const & a_strName);
    TSBool               UnRegisterScriptAIState(gSScriptAIState * a_pState);
    TSBool               UnRegisterScriptAIFunction(gSScriptAIFunction * a_pFunction);
    TSBool               UnRegisterScriptAICallback(gSScriptAICallback * a_pCallback);

private:
    // The forwarders above by kind (0 states, 1 functions, 2 callbacks, 3
    // scripts).
    eSScriptBase * RegisterOfKind(TSI32 a_iKind, bCString const & a_strName);
    void           UnRegisterOfKind(TSI32 a_iKind, eSScriptBase * a_pRecord);
    static TSBool  IsEntityProcessingEnabled();
    // RunScript once entity processing is known to be on; the script's
    // whole result (an address for the scripts that answer one). Not
    // exported, so that the admin's own calls reach it directly.
    GAME_NO_EXPORT std::intptr_t RunScriptProcessing(gSScript * a_pScript, gCScriptProcessingUnit * a_pUnit);
    static TSBool                IsGameRunning();
    // The not-registered prompt (see the class comment for unattended runs).
    static void PromptNotRegistered(char const * a_pcPrefix, bCString const & a_strName, char const * a_pcCaption);

    friend class gCScriptCallRun;

    eTOwnedProcessible<gCScriptAdmin> m_Processor{48, 16};
    gCScriptProcessingUnit            m_Unit;
    bTPtrArray<gSScriptDLL *>         m_arrModules;
    TSU32                             m_u32LastFrameTicks = 0;
    TSU32                             m_u32FrameTicks     = 0;
};

// The script admin's one accessor, shared by every library, so that each
// caller checks its kept answer inline instead of calling out.
GAME_EXPORT extern eTModuleAccessor<gCScriptAdmin> g_ScriptAdminAccessor;

inline gCScriptAdmin * gCScriptAdmin::GetInstance()
{
    return g_ScriptAdminAccessor.Get();
}

inline std::intptr_t gCScriptCallRun::Call(gSScript * a_pScript, eCEntity * a_pSelf, std::intptr_t a_iParam)
{
    if (m_pAdmin && a_pSelf == m_pSelf && m_u32Departures == __atomic_load_n(&g_u32ModuleDepartures, __ATOMIC_ACQUIRE))
        return m_pAdmin->CallScriptInRun(a_pScript, *this, a_iParam);
    return CallAnew(a_pScript, a_pSelf, a_iParam);
}

#endif
