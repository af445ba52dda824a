#ifndef TS_GAMESCRIPTSFIXTURE_H_INCLUDED
#define TS_GAMESCRIPTSFIXTURE_H_INCLUDED

// A script admin for the game's tests: the game's own, registered while it
// lives, that records every script call through a proxy with its entities
// and argument and answers 0 (an unbound script's answer), or the answer the
// test set for that name, instead of running it.

#include <map>
#include <string>
#include <vector>

#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/script/ts_scriptadmin.h"

// Adds nothing to the class registry: its class name stays
// "gCScriptAdmin", so the engine's script proxies find it first when it
// registered before the application made the real one.
class gCRecordingScriptAdmin : public gCScriptAdmin
{
public:
    std::intptr_t CallScript(gSScript * a_pScript, eCEntity * a_pSelf, eCEntity * a_pOther,
                             std::intptr_t a_iParam) override
    {
        std::string const strName = a_pScript && a_pScript->m_pName ? a_pScript->m_pName->GetText() : "";
        m_arrCalls.push_back({strName, a_pSelf, a_pOther, static_cast<TSI32>(a_iParam)});
        auto const itAnswer = m_mapAnswers.find(strName);
        return itAnswer == m_mapAnswers.end() ? 0 : itAnswer->second;
    }

    struct SCall
    {
        std::string strName;
        eCEntity *  pSelf;
        eCEntity *  pOther;
        TSI32       iParam;
    };
    // The calls of that name.
    std::vector<SCall> Calls(char const * a_pcName) const
    {
        std::vector<SCall> arrFound;
        for (SCall const & Call : m_arrCalls)
            if (Call.strName == a_pcName)
                arrFound.push_back(Call);
        return arrFound;
    }
    std::vector<SCall>         m_arrCalls;
    std::map<std::string, int> m_mapAnswers;
};

#endif
