#ifndef TS_DEPOTTOOL_H_INCLUDED
#define TS_DEPOTTOOL_H_INCLUDED

// The depot tool's command line and run:
//   kalder-depot --store <folder> --root <workspace> --client <name> --user <name> <command> [args]
// Each command runs one module operation and prints its result record and
// the status text. Exit codes: 0 the operation answered true, 1 false (the
// status on standard error), 2 a bad command line.

#include <cstdio>
#include <string>
#include <vector>

struct SDepotToolArgs
{
    std::string m_strStore;
    std::string m_strRoot;
    std::string m_strClient;
    std::string m_strUser;
    std::string m_strCommand;
    std::string m_strFile;
    std::string m_strText;        // change: the description
    int         m_iChange   = -1; // -c, submit's change, opened's change (-2: none)
    int         m_iRevision = -1; // sync's "#rev"
    int         m_iMaximum  = -1; // changes -m
    int         m_iStatus   = -1; // changes -s: 0 pending, 1 submitted
    int         m_iMode     = 0;  // resolve: 1 -am, 2 -ay, 3 -at
    bool        m_bForce    = false;
    bool        m_bLong     = false;
};

// False with the reason when the arguments (without the program name) do
// not make a command.
bool ParseDepotToolArgs(std::vector<std::string> const & a_arrArgs, SDepotToolArgs & a_Args, std::string & a_strError);
int  RunDepotTool(std::vector<std::string> const & a_arrArgs, std::FILE * a_pOut, std::FILE * a_pErr);

#endif
