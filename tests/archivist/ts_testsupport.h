/*
 * Supplies tests with objects of known lifetime and files of known content. TRef owns one
 * reference to a new object, CTempFolder writes and reads real files, and CFakePackedFile answers
 * a packed file's questions from values the test has set. A typical test fills Content, often from
 * g_MakeBytes, lets the code under test call LoadContent, and then looks at Loads.
 */
#ifndef TS_ARCHIVIST_TESTSUPPORT_H_INCLUDED
#define TS_ARCHIVIST_TESTSUPPORT_H_INCLUDED

// Helpers of the file-system module's tests: a temporary folder, counted
// references and a packed-file node that stands in for the node tree.

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "archivist/ts_filestream.h"
#include "archivist/ts_packedfile.h"
#include "bedrock/kernel/ts_string.h"
#include "support/ts_tempfolder.h"

// Holds one reference from construction to the end of the scope. The object outlives the TRef if
// someone else has added a reference.
template <class T> class TRef
{
public:
    TRef() : m_pObject(g_RKNewObject<T>()) { m_pObject->AddRef(); }
    template <class... A> explicit TRef(A &&... a_Args) : m_pObject(g_RKNewObject<T>(std::forward<A>(a_Args)...))
    {
        m_pObject->AddRef();
    }
    ~TRef() { m_pObject->Release(); }
    // A copy would release the same single reference a second time.
    TRef(const TRef &)             = delete;
    TRef & operator=(const TRef &) = delete;
    T *    operator->() const { return m_pObject; }
    T *    Get() const { return m_pObject; }

private:
    T * m_pObject;
};

class CTempFolder
{
public:
    CTempFolder() : m_Folder("archivist_test_") {}
    CTempFolder(const CTempFolder &)             = delete;
    CTempFolder & operator=(const CTempFolder &) = delete;
    std::string   Path(const char * a_pcName) const { return m_Folder.Path(a_pcName); }
    // An existing file is replaced, not extended. The path comes back whether or not the file
    // could be opened.
    std::string   Write(const char * a_pcName, const std::vector<TSU8> & a_Data) const
    {
        std::string strPath = Path(a_pcName);
        int         iFd     = ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (iFd >= 0)
        {
            [[maybe_unused]] ssize_t iWritten = ::write(iFd, a_Data.data(), a_Data.size());
            ::close(iFd);
        }
        return strPath;
    }
    // The whole file; empty when it cannot be read.
    std::string Read(const char * a_pcName) const
    {
        std::string strText;
        int         iFd = ::open(Path(a_pcName).c_str(), O_RDONLY);
        if (iFd < 0)
            return strText;
        char    acBuffer[4096];
        ssize_t iRead = 0;
        // Appends by length, so zero bytes in the file are kept. End of file and a read error both
        // end the loop.
        while ((iRead = ::read(iFd, acBuffer, sizeof(acBuffer))) > 0)
            strText.append(acBuffer, static_cast<std::size_t>(iRead));
        ::close(iFd);
        return strText;
    }

private:
    CScopedTempFolder m_Folder;
};

// A packed file as the node tree will offer it: offsets and sizes, codes,
// the volume file's stream and a prepared decoded content.
class CFakePackedFile : public CRKPackedFile
{
public:
    // The volume stream may be null. Otherwise the node holds a reference to it until its
    // destructor runs.
    CFakePackedFile(IRKFileStream2 * a_pVolume, TSU64 a_DataOffset, TSU32 a_StoredSize, TSU32 a_DecodedSize,
                    TSU32 a_Encryption = 0, TSU32 a_Compression = 0)
        : m_pVolume(a_pVolume), m_Encryption(a_Encryption), m_Compression(a_Compression)
    {
        // These members belong to the base class, so they cannot stand in the initializer list.
        m_DataOffset  = a_DataOffset;
        m_StoredSize  = a_StoredSize;
        m_DecodedSize = a_DecodedSize;
        if (m_pVolume)
            m_pVolume->AddRef();
    }
    ~CFakePackedFile() override
    {
        if (m_pVolume)
            m_pVolume->Release();
    }

    TSU32            GetEncryption() override { return m_Encryption; }
    TSU32            GetCompression() override { return m_Compression; }
    // Hands out the pointer without adding a reference, unlike LoadContent, whose result carries
    // one for the caller to release.
    IRKFileStream2 * GetVolumeStream() override { return m_pVolume; }

    CRKMemoryStream * LoadContent() override
    {
        // Counted before the failure check, so failed attempts show up in Loads too.
        ++Loads;
        if (FailLoad)
            return nullptr;
        CRKMemoryStream * pStream = g_RKNewObject<CRKMemoryStream>();
        pStream->AddRef();
        pStream->Write(Content.data(), static_cast<TSU32>(Content.size()));
        // Writing has moved the position to the end; without this a reader would find nothing.
        pStream->SetPosition(0, ERKFileSeek_Begin);
        return pStream;
    }

    bool GetFindData(SRKFileFind & a_Find) override
    {
        // Six different values, so that swapped times or swapped halves are noticed.
        a_Find.CreationTime   = SRKFileTime{1, 2};
        a_Find.LastAccessTime = SRKFileTime{3, 4};
        a_Find.LastWriteTime  = SRKFileTime{5, 6};
        a_Find.FileSizeHigh   = 0;
        a_Find.FileSizeLow    = m_DecodedSize;
        a_Find.Attributes     = 0x20020;
        a_Find.FileName       = "packed.bin";
        return true;
    }

    std::vector<TSU8> Content;
    bool              FailLoad = false;
    int               Loads    = 0;

private:
    IRKFileStream2 * m_pVolume;
    TSU32            m_Encryption;
    TSU32            m_Compression;
};

inline std::vector<TSU8> g_MakeBytes(std::size_t a_Size, TSU8 a_Seed = 1)
{
    std::vector<TSU8> Data(a_Size);
    // Multiplying by 31 alone would repeat every 256 bytes; the shifted term makes neighbouring
    // blocks differ. With seed 1, byte 0 is 1 and byte 256 is 2.
    for (std::size_t i = 0; i < a_Size; ++i)
        Data[i] = static_cast<TSU8>(i * 31 + a_Seed + (i >> 8));
    return Data;
}

#endif
