#ifndef TS_COMPRESSOR_H_INCLUDED
#define TS_COMPRESSOR_H_INCLUDED

// zlib compression between streams and buffers, the chunked sources and
// destinations that feed it, and the scrambler of packed volumes.

#include "corekit/ts_rkunknown.h"

class IRKFileStream2;
class CRKMemoryStream;
class CRKByteArray;

// {1AD3BDC7-2F38-48DA-AB4A-D536D8F15AD1}
constexpr RKGUID IID_IRKCompressor2 = {0x1AD3BDC7, 0x2F38, 0x48DA, {0xAB, 0x4A, 0xD5, 0x36, 0xD8, 0xF1, 0x5A, 0xD1}};

constexpr TSU32 RK_COMPRESSOR_CHUNK = 0x40000;

class IRKCompressor2 : public virtual IRKUnknown
{
public:
    virtual bool Compress(IRKFileStream2 * a_pSource, IRKFileStream2 * a_pDestination)   = 0;
    virtual bool Decompress(IRKFileStream2 * a_pSource, IRKFileStream2 * a_pDestination) = 0;

protected:
    ~IRKCompressor2() = default;
};

class CRKDataSource
{
public:
    virtual ~CRKDataSource()       = default;
    virtual const void * GetData() = 0;
    virtual TSU32        GetSize() = 0;
    virtual bool         HasMore() = 0;
};

class CRKDataDestination
{
public:
    virtual ~CRKDataDestination()          = default;
    virtual void * GetBuffer()             = 0;
    virtual TSU32  GetCapacity()           = 0;
    virtual TSU32  Commit(TSU32 a_Written) = 0;
};

class CRKCompressor : public CRKUnknown, public IRKCompressor2
{
public:
    TSU32 QueryInterface(const RKGUID & a_ID, void ** a_ppOut) override;
    bool  Compress(IRKFileStream2 * a_pSource, IRKFileStream2 * a_pDestination) override;
    bool  Decompress(IRKFileStream2 * a_pSource, IRKFileStream2 * a_pDestination) override;

    virtual bool CompressBuffer(const void * a_pData, TSU32 a_Size, CRKByteArray & a_Out)                        = 0;
    virtual bool DecompressBuffer(const void * a_pData, TSU32 a_Size, CRKByteArray & a_Out, TSU32 a_DecodedSize) = 0;
    virtual bool CompressStream(CRKDataSource & a_Source, CRKDataDestination & a_Destination)                    = 0;
    virtual bool DecompressStream(CRKDataSource & a_Source, CRKDataDestination & a_Destination)                  = 0;
};

class CRKZipCompressor : public CRKCompressor
{
public:
    // The buffer form's output room for a_Size input bytes.
    static TSU32 GetCompressBufferSize(TSU32 a_Size);

    bool CompressBuffer(const void * a_pData, TSU32 a_Size, CRKByteArray & a_Out) override;
    // True only when exactly a_DecodedSize bytes were produced.
    bool DecompressBuffer(const void * a_pData, TSU32 a_Size, CRKByteArray & a_Out, TSU32 a_DecodedSize) override;
    bool CompressStream(CRKDataSource & a_Source, CRKDataDestination & a_Destination) override;
    // True only when the zlib stream ended.
    bool DecompressStream(CRKDataSource & a_Source, CRKDataDestination & a_Destination) override;
};

class CRKDataSourceMemoryStream : public CRKDataSource
{
public:
    explicit CRKDataSourceMemoryStream(CRKMemoryStream & a_Stream);
    const void * GetData() override;
    TSU32        GetSize() override;
    bool         HasMore() override;

private:
    CRKMemoryStream & m_Stream;
    TSU32             m_Chunk;
    TSU32             m_Remaining;
};

class CRKDataSourceStream : public CRKDataSource
{
public:
    explicit CRKDataSourceStream(IRKFileStream2 & a_Stream);
    ~CRKDataSourceStream() override;
    CRKDataSourceStream(const CRKDataSourceStream &)             = delete;
    CRKDataSourceStream & operator=(const CRKDataSourceStream &) = delete;
    const void *          GetData() override;
    TSU32                 GetSize() override;
    bool                  HasMore() override;

private:
    IRKFileStream2 & m_Stream;
    TSU8 *           m_pBuffer;
    TSU32            m_Filled;
};

class CRKDataDestinationMemoryStream : public CRKDataDestination
{
public:
    explicit CRKDataDestinationMemoryStream(CRKMemoryStream & a_Stream);
    void * GetBuffer() override;
    TSU32  GetCapacity() override;
    TSU32  Commit(TSU32 a_Written) override;

private:
    CRKMemoryStream & m_Stream;
    TSU32             m_LengthMark;
    TSU64             m_Start;
};

class CRKDataDestinationStream : public CRKDataDestination
{
public:
    explicit CRKDataDestinationStream(IRKFileStream2 & a_Stream);
    ~CRKDataDestinationStream() override;
    CRKDataDestinationStream(const CRKDataDestinationStream &)             = delete;
    CRKDataDestinationStream & operator=(const CRKDataDestinationStream &) = delete;
    void *                     GetBuffer() override;
    TSU32                      GetCapacity() override;
    TSU32                      Commit(TSU32 a_Written) override;

private:
    IRKFileStream2 & m_Stream;
    TSU8 *           m_pBuffer;
};

class CRKEncryptor
{
public:
    virtual bool Encrypt(void * a_pBuffer, TSU32 a_Length) = 0;
    virtual bool Decrypt(void * a_pBuffer, TSU32 a_Length) = 0;
    virtual ~CRKEncryptor()                                = default;
};

// The volumes' scrambler. It hides bytes from a casual look only: there is
// no key, and anyone can undo it.
class CRKInternalEncryptor : public CRKEncryptor
{
public:
    bool Encrypt(void * a_pBuffer, TSU32 a_Length) override;
    bool Decrypt(void * a_pBuffer, TSU32 a_Length) override;
};

#endif
