#ifndef TS_FINDFILE_H_INCLUDED
#define TS_FINDFILE_H_INCLUDED

// The state of one find over the virtual file system. Folders fill it in and
// advance it; callers hold it as an opaque handle. The find keeps a reference
// on every node it points to, so a watcher thread that changes the tree
// between two steps of a find never leaves it with a freed node: a node that
// left the tree has no siblings, and the walk simply ends there.

#include "corekit/ts_rkfile.h"
#include "corekit/ts_rkunknown.h"

class CRKNode;
class CRKFolder;

class CRKFindFile : public CRKUnknown
{
public:
    CRKFindFile();
    ~CRKFindFile() override;

    // Ends the running system enumeration; the handle becomes invalid.
    void CloseSystemFind();

    const bCString & GetMask() const { return m_strMask; }
    void             SetMask(const bCString & a_strMask) { m_strMask = a_strMask; }

    CRKFolder * GetDelegateFolder() const { return m_pDelegate; }
    void        SetDelegateFolder(CRKFolder * a_pFolder);
    CRKNode *   GetFolder() const { return m_pFolder; }
    void        SetFolder(CRKNode * a_pFolder);
    CRKNode *   GetCurrentNode() const { return m_pCurrent; }
    void        SetCurrentNode(CRKNode * a_pNode);

    void * GetSystemFind() const { return m_hFind; }
    void   SetSystemFind(void * a_hFind) { m_hFind = a_hFind; }

private:
    bCString    m_strMask;
    CRKFolder * m_pDelegate;
    CRKNode *   m_pFolder;
    CRKNode *   m_pCurrent;
    void *      m_hFind;
};

#endif
