#ifndef TS_INFOSYSTEM_H_INCLUDED
#define TS_INFOSYSTEM_H_INCLUDED

// gCInfoSystem: the dialogue runtime, owned by the info module and reached
// through gCInfoModule::GetInstance()->GetSystem(). Only what the workspace
// and the game already call is here: Load, which the workspace database
// calls when it is created, and the game variables that Load clears. The
// library of infos is not read yet (there is no document archive for it), so
// Load empties the state and answers true, as it does when its library
// cannot be read. The dialogue issue completes the class. Main thread only.

#include "bedrock/kernel/ts_string.h"
#include "game_export.h"

class GAME_EXPORT gCInfoSystem
{
public:
    gCInfoSystem();
    gCInfoSystem(gCInfoSystem const &)             = delete;
    gCInfoSystem & operator=(gCInfoSystem const &) = delete;
    virtual ~gCInfoSystem();

public:
    // Clears the state (running dialogue, game variables) and loads the
    // library; always true.
    bool Load();
    // For a new game and before a save is read: the game variables go and
    // no dialogue runs.
    void Reset();
    // No dialogue runs while the library is not read.
    bool IsRunning() const { return m_bRunning; }

    // Game variables: names compare case-sensitively.
    bool SetGameVariable(bCString const & a_strName, int a_iValue); // true
    bool GetGameVariable(bCString const & a_strName, int & a_iValue) const;
    bool GameVariableExists(bCString const & a_strName) const;
    void ClearGameVariables();

private:
    struct gSVariables;
    gSVariables * m_pVariables = nullptr;
    bool          m_bRunning   = false;
};

#endif
