#ifndef TS_DEPOTSANDBOX_H_INCLUDED
#define TS_DEPOTSANDBOX_H_INCLUDED

// A store folder and workspaces in a fresh temporary folder, clients
// connected to it, and a listener that records what it is told.

#include "depotlink/ts_perforce.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/ts_tempfolder.h"

class CDepotSandbox
{
public:
    // A folder that cannot be made fails the test at once: its paths would
    // otherwise lie in the shared temporary folder itself. Synced files are
    // read-only; their folders are not, so the folder's removal works.
    CDepotSandbox() : m_Folder("kalder_depot_")
    {
        if (!m_Folder.IsMade())
            throw std::runtime_error("the depot sandbox's temporary folder could not be made");
        m_strBase = m_Folder.Path();
        // The store folder must exist before a client connects; a path to a missing one makes the
        // connection fail.
        std::filesystem::create_directories(Store());
    }
    CDepotSandbox(CDepotSandbox const &)             = delete;
    CDepotSandbox & operator=(CDepotSandbox const &) = delete;

    std::string Store() const { return m_strBase + "/store"; }
    std::string Root(std::string const & a_strClient) const { return m_strBase + "/ws_" + a_strClient; }

    // The caller owns the client. Two calls with different client names give two workspaces on one
    // store.
    std::unique_ptr<TSCPerforce> Connect(std::string const & a_strClient, std::string const & a_strUser = "user")
    {
        std::filesystem::create_directories(Root(a_strClient));
        auto pClient = std::make_unique<TSCPerforce>();
        pClient->GetApi().SetSetting("store", Store().c_str());
        pClient->GetApi().SetSetting("root", Root(a_strClient).c_str());
        pClient->GetApi().SetSetting("client", a_strClient.c_str());
        pClient->GetApi().SetSetting("user", a_strUser.c_str());
        pClient->Connect();
        return pClient;
    }

    void Write(std::string const & a_strClient, std::string const & a_strFile, std::string const & a_strText) const
    {
        std::string strPath = Root(a_strClient) + "/" + a_strFile;
        std::filesystem::create_directories(std::filesystem::path(strPath).parent_path());
        std::error_code Ignored;
        // Adds the write bit so that a synced, read-only file can be overwritten. For a new file
        // the call fails, and Ignored takes that error instead of an exception.
        std::filesystem::permissions(strPath, std::filesystem::perms::owner_write, std::filesystem::perm_options::add,
                                     Ignored);
        std::ofstream(strPath, std::ios::binary | std::ios::trunc) << a_strText;
    }

    // A missing file reads as an empty text, just like an empty one; use std::filesystem::exists
    // to tell them apart.
    static std::string ReadFile(std::string const & a_strPath)
    {
        std::ifstream     File(a_strPath, std::ios::binary);
        std::stringstream Text;
        Text << File.rdbuf();
        return Text.str();
    }
    std::string Read(std::string const & a_strClient, std::string const & a_strFile) const
    {
        return ReadFile(Root(a_strClient) + "/" + a_strFile);
    }

private:
    CScopedTempFolder m_Folder;
    std::string       m_strBase;
};

class CRecordingListener : public TSIDepotlinkClient
{
public:
    void  OnInfo(char, bCString const & a_strMessage) override { m_arrInfos.push_back(a_strMessage.GetText()); }
    void  OnError(bCString const & a_strMessage) override { m_arrErrors.push_back(a_strMessage.GetText()); }
    // Keeps the five paths of the latest merge in parameter order, so m_arrMerge[3] is the result
    // file, while m_iMerges counts them all. The result file is written only if m_strMergedText is
    // set; otherwise the test controls just the returned answer.
    TSI32 OnMerge(bCString const & a_strBase, bCString const & a_strSecond, bCString const & a_strFirst,
                  bCString const & a_strResult, bCString const & a_strTarget) override
    {
        m_arrMerge = {a_strBase.GetText(), a_strSecond.GetText(), a_strFirst.GetText(), a_strResult.GetText(),
                      a_strTarget.GetText()};
        ++m_iMerges;
        if (!m_strMergedText.empty())
            std::ofstream(a_strResult.GetText(), std::ios::binary | std::ios::trunc) << m_strMergedText;
        return m_iAnswer;
    }

    std::vector<std::string> m_arrInfos;
    std::vector<std::string> m_arrErrors;
    std::vector<std::string> m_arrMerge;
    int                      m_iMerges = 0;
    TSI32                    m_iAnswer = 1;
    std::string              m_strMergedText;
};

#endif
