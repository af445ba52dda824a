#ifndef TS_SHADERCONSTANTPOOL_H_INCLUDED
#define TS_SHADERCONSTANTPOOL_H_INCLUDED

// eCShaderConstantPool: a named register block from which a material's
// elements allocate their registers, the name being the register array's
// name in the shader source ("g_ShaderData"). Allocation runs from a start
// to a cursor, both counted from the block's first register; a pool of
// count registers hands out at most count - 1 of them. A full upload sends
// only the allocated part, never the registers above the cursor.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/shadermaterial/admin/ts_shaderconstantregisters.h"

class ENGINE_EXPORT eCShaderConstantPool : public eCShaderConstantRegisters
{
public:
    explicit eCShaderConstantPool(TSU32 a_u32Kind);
    // A copy gets its own register values, equal to the source's, with the
    // source's name, changed range and allocation.
    eCShaderConstantPool(eCShaderConstantPool const & a_Source);
    eCShaderConstantPool & operator=(eCShaderConstantPool const & a_Source);

public:
    void Create(bCString const & a_strName, TSU8 a_u8First, TSU8 a_u8Count, TSU8 a_u8Start);
    void ResetAllocation() { m_u8Cursor = m_u8Start; }
    // The device register of n new registers, or -1 when cursor + n is not
    // below the count.
    TSI32    AllocRegisters(TSU32 a_u32Count);
    bCString GetRegisterName(TSI32 a_iRegister) const;
    bool     Execute(bool a_bAll);

    bCString const & GetName() const { return m_strName; }
    TSU8             GetStart() const { return m_u8Start; }
    TSU8             GetCursor() const { return m_u8Cursor; }

private:
    bCString m_strName;
    TSU8     m_u8Start  = 0;
    TSU8     m_u8Cursor = 0;
};

#endif
