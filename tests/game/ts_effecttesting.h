#ifndef TS_EFFECTTESTING_H_INCLUDED
#define TS_EFFECTTESTING_H_INCLUDED

// Test doubles of the effect tests:
//   - gCTestEffectCommand: a command that records OnStart, OnProcess and
//     OnStop with its name and the effect's clock, answers OnProcess with
//     a chosen result (or true for a number of steps), and can stop a
//     chosen effect (its own or another) from OnProcess through the
//     system;
//   - gCTestEntityCommand: an entity command that opens the protected
//     spawn and kill operations;
//   - helpers that make commands and sequences.

#include <cstdio>
#include <string>
#include <vector>

#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/effects/ts_effect.h"
#include "game/effects/ts_effectcommand.h"
#include "game/effects/ts_effectcommandsequence2.h"
#include "game/effects/ts_effectsystem.h"

inline std::vector<std::string> g_arrEffectCalls;

class gCTestEffectCommand : public gCEffectCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCTestEffectCommand, gCEffectCommand)

public:
    bCString GetCommandString() const override { return bCString("Test"); }
    TSI32    GetCommandPriority() const override { return m_iPriority; }
    TSBool   Prefetch() override { return m_bReady; }

    std::string      m_strName;
    TSI32            m_iPriority  = 0;
    TSI32            m_iSteps     = 0; // OnProcess answers true this often
    TSBool           m_bReady     = TSTrue;
    gCEffectSystem * m_pSystem    = nullptr;
    mutable void *   m_pStopOwn   = nullptr; // handles stopped from OnProcess
    mutable void *   m_pStopOther = nullptr;
    mutable TSI32    m_iStepsDone = 0;

protected:
    void   OnStart(gSEffectCommandInstance & a_Instance) const override { Record("start", a_Instance); }
    void   OnStop(gSEffectCommandInstance & a_Instance) const override { Record("stop", a_Instance); }
    TSBool OnProcess(gSEffectCommandInstance & a_Instance) const override
    {
        Record("process", a_Instance);
        if (m_pSystem && m_pStopOther)
        {
            void * pHandle = m_pStopOther;
            m_pStopOther   = nullptr;
            m_pSystem->StopEffect(pHandle, TSFalse);
        }
        if (m_pSystem && m_pStopOwn)
        {
            void * pHandle = m_pStopOwn;
            m_pStopOwn     = nullptr;
            m_pSystem->StopEffect(pHandle, TSFalse);
        }
        return m_iStepsDone++ < m_iSteps;
    }

private:
    void Record(char const * a_pcWhat, gSEffectCommandInstance const & a_Instance) const
    {
        char acTime[32];
        std::snprintf(acTime, sizeof(acTime), "%g", a_Instance.m_pEffect ? a_Instance.m_pEffect->GetTime() : -1.0);
        g_arrEffectCalls.push_back(m_strName + ":" + a_pcWhat + "@" + acTime);
    }
};

class gCTestEntityCommand : public gCEffectCommandEntity
{
    TS_DECLARE_PROPERTYOBJECT(gCTestEntityCommand, gCEffectCommandEntity)

public:
    using gCEffectCommandEntity::Kill;
    using gCEffectCommandEntity::KillAll;
    using gCEffectCommandEntity::KillRange;
    using gCEffectCommandEntity::Spawn;
};

inline gCTestEffectCommand * g_NewTestCommand(char const * a_pcName, TSF32 a_fOffset, TSI32 a_iSteps = 0,
                                              TSI32 a_iPriority = 0)
{
    auto * pCommand         = static_cast<gCTestEffectCommand *>(gCTestEffectCommand::CreateObject());
    pCommand->m_strName     = a_pcName;
    pCommand->m_fTimeOffset = a_fOffset;
    pCommand->m_iSteps      = a_iSteps;
    pCommand->m_iPriority   = a_iPriority;
    return pCommand;
}

// A new sequence (one reference for the caller) titled as given, holding
// the commands (it takes a reference of its own on each).
inline gCEffectCommandSequence2 * g_NewSequence(char const *                           a_pcTitle,
                                                std::vector<gCEffectCommand *> const & a_arrCommands)
{
    auto * pSequence = static_cast<gCEffectCommandSequence2 *>(gCEffectCommandSequence2::CreateObject());
    pSequence->SetFileTitleA(bCString(a_pcTitle));
    for (gCEffectCommand * pCommand : a_arrCommands)
    {
        pSequence->InsertItem(pCommand);
        pCommand->ReleaseReference();
    }
    return pSequence;
}

#endif
