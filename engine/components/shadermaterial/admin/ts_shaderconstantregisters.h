#ifndef TS_SHADERCONSTANTREGISTERS_H_INCLUDED
#define TS_SHADERCONSTANTREGISTERS_H_INCLUDED

// eCShaderConstantRegisters: a CPU-side copy of consecutive 4-float shader
// registers of one program kind (0 vertex, 1 pixel) with the range of
// registers changed since the last upload, so that an upload sends exactly
// that range in one device call.
//
// Register numbers given to the operations are device numbers; the index
// within the block is (number - first) modulo 256. A write that would reach
// outside the block (an element whose allocation failed holds -1) is
// ignored and counted, so a failed allocation never writes past the storage;
// AccessRegister and GetRegister then hand out a scratch register.

#include "bedrock/kernel/ts_types.h"
#include "bedrock/math/ts_vector4.h"
#include "engine_export.h"

class bCMatrix;
class bCMatrix3;
class bCVector;
class bCVector2;

class ENGINE_EXPORT eCShaderConstantRegisters
{
public:
    enum EKind : TSU32
    {
        EKind_Vertex = 0,
        EKind_Pixel  = 1
    };

public:
    eCShaderConstantRegisters();
    explicit eCShaderConstantRegisters(TSU32 a_u32Kind);
    eCShaderConstantRegisters(eCShaderConstantRegisters const &)             = delete;
    eCShaderConstantRegisters & operator=(eCShaderConstantRegisters const &) = delete;
    ~eCShaderConstantRegisters();

public:
    void Init(TSU32 a_u32Kind);
    void Init(TSU32 a_u32Kind, TSU8 a_u8First, TSU8 a_u8Count);
    void Create(TSU8 a_u8First, TSU8 a_u8Count);
    void Free();
    // Its own block with the source's kind, range, values and changed range.
    void CopyFrom(eCShaderConstantRegisters const & a_Source);

    // Each answers the block index one past what it covered.
    TSU32 MarkChanged(TSU32 a_u32Register, TSU32 a_u32Count);
    TSU32 SetRegister(TSU32 a_u32Register, bCVector4 const & a_vecValue);
    TSU32 SetRegisters(TSU32 a_u32Register, TSU32 a_u32Count, bCVector4 const * a_pValues);
    // x, y and z; w stays.
    TSU32 SetRegister(TSU32 a_u32Register, bCVector const & a_vecValue);
    // x and y; z and w stay.
    TSU32 SetVector2(TSU32 a_u32Register, bCVector2 const & a_vecValue);
    // Register k gets column k of the matrix (rows 0 to 3).
    TSU32 SetMatrix4x4Transposed(TSU32 a_u32Register, bCMatrix const & a_matValue);
    TSU32 SetMatrix3x4Transposed(TSU32 a_u32Register, bCMatrix const & a_matValue);
    // x, y, z of register k get rows 0 to 2 of column k; w stays.
    TSU32 SetMatrix4x3Transposed(TSU32 a_u32Register, bCMatrix const & a_matValue);
    TSU32 SetMatrix3x3Transposed(TSU32 a_u32Register, bCMatrix3 const & a_matValue);

    // Widens the changed range to the register.
    bCVector4 *       AccessRegister(TSU32 a_u32Register);
    bCVector4 const * GetRegister(TSU32 a_u32Register) const;

    // Sends the changed range (all registers with a_bAll) in one call and
    // empties the range. True.
    bool Execute(bool a_bAll);

public:
    TSU32 GetKind() const { return m_u32Kind; }
    TSU8  GetFirst() const { return m_u8First; }
    TSU8  GetCount() const { return m_u8Count; }
    TSU32 GetChangedFrom() const { return m_u32ChangedFrom; }
    TSU32 GetChangedTo() const { return m_u32ChangedTo; }
    // Writes refused because they fell outside the block.
    TSU32 GetRefusedWriteCount() const { return m_u32RefusedWrites; }

protected:
    // The block index of a device register, or -1 (counted) when n
    // registers from there do not fit.
    TSI32 IndexOf(TSU32 a_u32Register, TSU32 a_u32Count);
    // x, y, z of register k get rows 0 to 2 of column k of a_matValue.
    template <typename M> TSU32 SetColumns3(TSU32 a_u32Register, M const & a_matValue);
    void                        Widen(TSU32 a_u32From, TSU32 a_u32To);
    void                        Upload(TSU32 a_u32From, TSU32 a_u32To);

protected:
    TSU32       m_u32Kind        = EKind_Vertex;
    TSU8        m_u8First        = 0;
    TSU8        m_u8Count        = 0;
    TSU32       m_u32ChangedFrom = 255;
    TSU32       m_u32ChangedTo   = 0;
    bCVector4 * m_pRegisters     = nullptr;

private:
    TSU32     m_u32RefusedWrites = 0;
    bCVector4 m_vecScratch       = bCVector4(0.0f, 0.0f, 0.0f, 0.0f);
};

#endif
