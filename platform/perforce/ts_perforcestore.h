#ifndef TS_PERFORCESTORE_H_INCLUDED
#define TS_PERFORCESTORE_H_INCLUDED

// The server behind the client connection: commands run against a store
// folder of plain text tables and depot revisions.

#include <string>
#include <vector>

namespace perforce
{
    class ClientUser;
    class Error;
    class KeepAlive;

    namespace store
    {
        struct SContext
        {
            std::string const &              m_strStore;
            std::string const &              m_strRoot;
            std::string const &              m_strUser;
            std::string const &              m_strClient;
            std::vector<std::string> const & m_arrArgs;
            ClientUser *                     m_pUser;
            KeepAlive *                      m_pKeepAlive;
            Error *                          m_pWorst;
            int                              m_iErrors;
        };

        // Makes the store folder ready (its subfolders); false with the
        // reason when it does not exist or cannot be written.
        bool PrepareStore(std::string const & a_strStore, std::string & a_strReason);
        void RunCommand(SContext & a_Context, std::string const & a_strCommand);
    } // namespace store
} // namespace perforce

#endif
