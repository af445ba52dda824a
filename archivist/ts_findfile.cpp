#include "archivist/ts_findfile.h"

#include "archivist/ts_node.h"

namespace
{
    template <class T> void Assign(T *& a_pSlot, T * a_pNew)
    {
        if (a_pSlot == a_pNew)
            return;
        if (a_pNew)
            a_pNew->AddRef();
        T * pOld = a_pSlot;
        a_pSlot  = a_pNew;
        if (pOld)
            pOld->Release();
    }
} // namespace

CRKFindFile::CRKFindFile()
    : m_pDelegate(nullptr), m_pFolder(nullptr), m_pCurrent(nullptr), m_hFind(RK_INVALID_HANDLE_VALUE)
{
}

CRKFindFile::~CRKFindFile()
{
    CloseSystemFind();
    Assign<CRKNode>(m_pCurrent, nullptr);
    Assign<CRKNode>(m_pFolder, nullptr);
    Assign<CRKFolder>(m_pDelegate, nullptr);
}

void CRKFindFile::CloseSystemFind()
{
    if (g_RKIsValidFindHandle(m_hFind))
        g_RKFindClose(m_hFind);
    m_hFind = RK_INVALID_HANDLE_VALUE;
}

void CRKFindFile::SetDelegateFolder(CRKFolder * a_pFolder)
{
    Assign(m_pDelegate, a_pFolder);
}
void CRKFindFile::SetFolder(CRKNode * a_pFolder)
{
    Assign(m_pFolder, a_pFolder);
}
void CRKFindFile::SetCurrentNode(CRKNode * a_pNode)
{
    Assign(m_pCurrent, a_pNode);
}
