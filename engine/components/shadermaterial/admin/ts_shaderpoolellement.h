#ifndef TS_SHADERPOOLELLEMENT_H_INCLUDED
#define TS_SHADERPOOLELLEMENT_H_INCLUDED

// eCShaderPoolEllement: one compiled shader function of the admin's pools,
// shared by every source that produces the same byte code. It is counted:
// the pool map holds the first reference, each proxy one more; the last
// Release frees it.
//
// Stream form (version 2): u16 2, the element key, the effect file name, the
// file time, the device shader's record and the u16 sampler mask; a
// version 1 body has no mask and it is worked out from the constant table.
//
// Main thread only.

#include "bedrock/kernel/ts_datetime.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/gfx/ts_gfxshared.h"
#include "engine_export.h"

class bCIStream;
class bCOStream;
class eCGfxHLSLShader;

class ENGINE_EXPORT eCShaderPoolEllement
{
public:
    typedef eCGfxShared G;

    static constexpr TSU16 ms_u16Version = 2;
    // Read answers this for a body whose effect file changed after it was
    // compiled (the file's time is newer than the stored one).
    static constexpr bEResult ms_enuStale = static_cast<bEResult>(9);

    eCShaderPoolEllement();
    ~eCShaderPoolEllement();
    eCShaderPoolEllement(eCShaderPoolEllement const &)             = delete;
    eCShaderPoolEllement & operator=(eCShaderPoolEllement const &) = delete;

    // Compiles the source: 1 with the key, file name, file time and sampler
    // mask set; otherwise the device's result (nothing held).
    bEResult Create(G::eSGfxHLSLShaderSrc const & a_Source);
    // The stream form; a failed or short read answers 0 (or the stale result
    // above, before the shader is read).
    bEResult Read(bCIStream & a_Stream);
    bEResult Write(bCOStream & a_Stream);

    bCPropertyID const & GetKey() const { return m_Key; }
    eCGfxHLSLShader *    GetShader() const { return m_pShader; }
    bCString const &     GetFileName() const { return m_strFileName; }
    bCDateTime const &   GetFileTime() const { return m_FileTime; }
    TSU32                GetDependencies() const { return m_u32Dependencies; }
    void                 SetDependencies(TSU32 a_u32Mask) { m_u32Dependencies = a_u32Mask; }
    void                 AddDependencies(TSU32 a_u32Mask) { m_u32Dependencies |= a_u32Mask; }
    TSU16                GetSamplerMask() const { return m_u16SamplerMask; }
    TSU16                GetReferenceCount() const { return m_u16References; }

    void AddReference() { ++m_u16References; }
    // At a count of 1 the element is freed; 0 does nothing.
    void Release();

    // Binds the shader unless it is the one set last for its kind; false
    // without a shader or when binding fails.
    bool Execute();
    // Forgets the shaders set last (every begin and end of a bracket).
    static void ResetLastShaders();

    // Device loss: the device shader goes, the byte code stays.
    bEResult DestroyDeviceShader();
    bEResult RestoreDeviceShader();

    // The element key of a byte code and file name.
    static bCPropertyID MakeKey(void const * a_pCode, TSU32 a_u32Size, bCString const & a_strFileName);
    // The time of the effect file as the file manager sees it; 0 when it
    // knows no such file.
    static bCDateTime GetCurrentFileTime(bCString const & a_strFileName);

private:
    void ReleaseShader();
    // Bit s for every sampler register s (0-15) any used constant covers.
    void ComputeSamplerMask();

private:
    bCPropertyID      m_Key;
    eCGfxHLSLShader * m_pShader = nullptr;
    bCString          m_strFileName;
    bCDateTime        m_FileTime;
    TSU32             m_u32Dependencies = 0;
    TSU16             m_u16References   = 1;
    TSU16             m_u16SamplerMask  = 0;
};

#endif
