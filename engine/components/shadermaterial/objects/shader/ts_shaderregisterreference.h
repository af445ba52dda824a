#ifndef TS_SHADERREGISTERREFERENCE_H_INCLUDED
#define TS_SHADERREGISTERREFERENCE_H_INCLUDED

// eSShaderRegisterReference: the registers an element keeps its numbers
// in: the pool of the material that last updated the element (not owned)
// and the first of its registers there, -1 for none. Copies share it until
// their own update; writes and names need a pool and a register.

#include "bedrock/kernel/ts_string.h"
#include "engine_export.h"

class bCMatrix3;
class bCVector;
class bCVector2;
class bCVector4;
class eCShaderConstantPool;

struct ENGINE_EXPORT eSShaderRegisterReference
{
    eCShaderConstantPool * m_pPool     = nullptr;
    TSI32                  m_iRegister = -1;

    // a_u32Count registers of a_Pool, or none when it has no room.
    void Take(eCShaderConstantPool & a_Pool, TSU32 a_u32Count = 1);
    bool IsSet() const { return m_pPool && m_iRegister >= 0; }
    // Nothing while no register is held. The two-float form sets x and y
    // and leaves z and w.
    void Write(bCVector4 const & a_vecValue) const;
    void Write(bCVector2 const & a_vecValue) const;
    // x, y and z; w stays.
    void Write(bCVector const & a_vecValue) const;
    // x alone, in place (the changed range widens to the register).
    void WriteX(TSF32 a_fValue) const;
    // Column k of the matrix into x, y and z of register k; w stays.
    void Write(bCMatrix3 const & a_matValue) const;
    // "pool[index]" of the register a_iOffset after the first, or the empty
    // string while no register is held.
    bCString GetName(TSI32 a_iOffset = 0) const;
};

#endif
