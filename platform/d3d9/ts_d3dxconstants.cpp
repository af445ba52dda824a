// The constant table of a compiled shader (descriptions, handles and the
// setters that write device registers) and the shader assembler of the
// stand-in.

#include "ts_d3d9device.h"
#include "ts_d3dxcompileinternal.h"
#include "ts_d3dxlexer.h"
#include "ts_d3dxshadercode.h"
#include "ts_shaderassemble.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace d3d9
{
    namespace
    {
        // Turns the CTAB comment of a shader container into an object that can be queried and
        // written through, and turns assembly text into such a container. For a table, the
        // constants are read and checked first. Each handle given out is then the address of an
        // entry in the table's own list, and the setters lead through a lookup of that address to
        // one routine that lays out values as registers and calls the device. Assembling runs in
        // stages: preprocessing, a check of each line's form, then encoding for models 2.0 and up.
        // Both exported functions pass their work through a CCall, which can replace the result
        // before anything is done.
        constexpr TSU32 s_u32NoSampler = 0xFFFFFFFFu;

        // What one handle names: a whole constant (all its elements) or one
        // element of an array.
        struct SHandle
        {
            // Index into m_arrConstants, and also the index in m_arrHandles of the handle for the
            // whole constant.
            TSU32 m_u32Constant = 0;
            TSU32 m_u32First    = 0; // first element
            TSU32 m_u32Count    = 1; // elements
        };

        // How the values given to a setter are laid out.
        enum class EShape
        {
            // Sources are counted tightly in this shape: a float3 array takes three values per
            // element, where Vector takes four and skips the last.
            Flat,   // scalars filling each element in turn, a matrix row by row
            Vector, // four floats per element
            Matrix  // a 4x4 matrix per element
        };

        // The methods don't change the members after construction; the setters keep no copy of the
        // values, which go straight to the device passed in. A caller that writes through
        // GetBufferPointer alters only the raw tokens, since descriptions and setters work from
        // m_arrConstants.
        class CConstantTable : public TObject<ID3DXConstantTable>
        {
        public:
            // Handles for whole constants come first, so a constant and its whole handle share an
            // index; GetConstant, GetConstantByName and the tests for element handles rely on
            // that. The element handles follow. With A not an array and B an array of 3, handles 0
            // and 1 are A and B, handles 2 to 4 are B's elements, and m_arrFirstElementHandle is
            // {2, 2}.
            CConstantTable(TSU32 a_u32Version, std::vector<SShaderConstant> a_arrConstants,
                           std::vector<TSU32> a_arrTable)
                : m_u32Version(a_u32Version), m_arrConstants(std::move(a_arrConstants)),
                  m_arrTable(std::move(a_arrTable))
            {
                // The handles never move once made: their addresses are what
                // callers hold.
                for (TSU32 c = 0; c < m_arrConstants.size(); ++c)
                {
                    // Zero elements marks a constant that is not an array. Its whole handle still
                    // counts one element, so the size sums in the setters don't come out as zero.
                    TSU32 const u32Elements = m_arrConstants[c].m_u16Elements;
                    m_arrHandles.push_back({c, 0, std::max<TSU32>(1, u32Elements)});
                }
                for (TSU32 c = 0; c < m_arrConstants.size(); ++c)
                {
                    // Recorded for constants without elements too, to keep this list parallel to
                    // m_arrConstants. GetConstantElement returns before using such an entry.
                    m_arrFirstElementHandle.push_back(static_cast<TSU32>(m_arrHandles.size()));
                    for (TSU32 e = 0; e < m_arrConstants[c].m_u16Elements; ++e)
                        m_arrHandles.push_back({c, e, 1});
                }
            }

            void * GetBufferPointer() override { return m_arrTable.empty() ? nullptr : m_arrTable.data(); }
            // The size is in bytes, four for each token.
            TSU32  GetBufferSize() override { return static_cast<TSU32>(m_arrTable.size() * 4); }

            HRESULT GetDesc(D3DXCONSTANTTABLE_DESC * a_pDesc) override
            {
                if (!a_pDesc)
                    return D3DERR_INVALIDCALL;
                a_pDesc->Creator   = "Kalder shader compiler";
                a_pDesc->Version   = m_u32Version;
                a_pDesc->Constants = static_cast<TSU32>(m_arrConstants.size());
                return D3D_OK;
            }

            // A handle names exactly one constant here, so the count is 1 on success, and a null
            // a_pDesc is a valid way to ask for the count alone. The count pointer itself is
            // required.
            HRESULT GetConstantDesc(D3DXHANDLE a_hConstant, D3DXCONSTANT_DESC * a_pDesc, TSU32 * a_pu32Count) override
            {
                SHandle const * pHandle = Resolve(a_hConstant);
                if (!pHandle || !a_pu32Count)
                    return D3DERR_INVALIDCALL;
                *a_pu32Count = 1;
                if (!a_pDesc)
                    return D3D_OK;
                SShaderConstant const & Constant = m_arrConstants[pHandle->m_u32Constant];
                // Told apart by address, because the fields can be equal: element 0 of an array
                // and a constant that is not an array both have first 0 and count 1.
                bool const              bElement = pHandle != &m_arrHandles[pHandle->m_u32Constant];
                TSU32 const             u32Each  = RegistersPerElement(Constant);
                // The pointer refers to the table's own string, so it is good only while the table
                // lives. An element handle reports the name of its array, without an index.
                a_pDesc->Name                    = Constant.m_strName.c_str();
                a_pDesc->RegisterSet             = static_cast<D3DXREGISTER_SET>(Constant.m_u16RegisterSet);
                // For an array of 4x4 matrices starting at register 10, element 2 is reported at
                // 10 + 2 * 4 = 18 with 4 registers, while the whole handle reports 10 and the full
                // register count.
                a_pDesc->RegisterIndex = Constant.m_u16RegisterIndex + (bElement ? pHandle->m_u32First * u32Each : 0);
                a_pDesc->RegisterCount = bElement ? u32Each : Constant.m_u16RegisterCount;
                a_pDesc->Class         = static_cast<D3DXPARAMETER_CLASS>(Constant.m_u16Class);
                a_pDesc->Type          = static_cast<D3DXPARAMETER_TYPE>(Constant.m_u16Type);
                a_pDesc->Rows          = Constant.m_u16Rows;
                a_pDesc->Columns       = Constant.m_u16Columns;
                a_pDesc->Elements      = pHandle->m_u32Count;
                a_pDesc->StructMembers = 0;
                // Each scalar counts four bytes whatever registers it ends up in: a float3 array
                // of 2 gives 4 * 1 * 3 * 2 = 24.
                a_pDesc->Bytes         = 4 * Constant.m_u16Rows * Constant.m_u16Columns * pHandle->m_u32Count;
                a_pDesc->DefaultValue  = nullptr;
                return D3D_OK;
            }

            // An element handle gives the register of that element, so with an array at sampler 2,
            // element 3 gives 5. A whole handle has first 0 and gives the start of the array. An
            // unknown handle or a constant in another register set gives s_u32NoSampler.
            TSU32 GetSamplerIndex(D3DXHANDLE a_hConstant) override
            {
                SHandle const * pHandle = Resolve(a_hConstant);
                if (!pHandle)
                    return s_u32NoSampler;
                SShaderConstant const & Constant = m_arrConstants[pHandle->m_u32Constant];
                if (Constant.m_u16RegisterSet != EShaderRegisterSet_Sampler)
                    return s_u32NoSampler;
                return Constant.m_u16RegisterIndex + pHandle->m_u32First;
            }

            // Constants form one flat list with no members below them, so a lookup under a parent
            // finds nothing.
            D3DXHANDLE GetConstant(D3DXHANDLE a_hParent, TSU32 a_u32Index) override
            {
                if (a_hParent || a_u32Index >= m_arrConstants.size())
                    return nullptr;
                return ToHandle(m_arrHandles[a_u32Index]);
            }

            // The whole name has to match, case included, and the first match wins. Text such as
            // "a[1]" is not split into a name and an index; elements are reached through
            // GetConstantElement.
            D3DXHANDLE GetConstantByName(D3DXHANDLE a_hParent, char const * a_pcName) override
            {
                if (a_hParent || !a_pcName)
                    return nullptr;
                for (TSU32 c = 0; c < m_arrConstants.size(); ++c)
                    if (m_arrConstants[c].m_strName == a_pcName)
                        return ToHandle(m_arrHandles[c]);
                return nullptr;
            }

            D3DXHANDLE GetConstantElement(D3DXHANDLE a_hConstant, TSU32 a_u32Index) override
            {
                SHandle const * pHandle = Resolve(a_hConstant);
                // An element has no elements of its own, so only the handle of a whole constant is
                // accepted.
                if (!pHandle || pHandle != &m_arrHandles[pHandle->m_u32Constant])
                    return nullptr;
                TSU32 const u32Elements = m_arrConstants[pHandle->m_u32Constant].m_u16Elements;
                // A constant that is not an array acts as its own element 0, and the same handle
                // comes back. An array of one element differs: its element 0 has a separate
                // handle.
                if (u32Elements == 0)
                    return a_u32Index == 0 ? a_hConstant : nullptr;
                if (a_u32Index >= u32Elements)
                    return nullptr;
                return ToHandle(m_arrHandles[m_arrFirstElementHandle[pHandle->m_u32Constant] + a_u32Index]);
            }

            // Reads raw 32-bit values by the constant's declared type, widens them to double and
            // passes them on as Flat. D3DX_DEFAULT takes as many bytes as the handle's shape
            // needs; a larger size is cut to that, and a size that is not a multiple of four loses
            // its odd tail. A double holds each float and each 32-bit integer exactly, so the
            // detour costs no precision.
            HRESULT SetValue(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant, void const * a_pData,
                             TSU32 a_u32Bytes) override
            {
                SHandle const * pHandle = Resolve(a_hConstant);
                if (!pHandle || !a_pData)
                    return D3DERR_INVALIDCALL;
                SShaderConstant const & Constant = m_arrConstants[pHandle->m_u32Constant];
                TSU32 const             u32Count =
                    a_u32Bytes == D3DX_DEFAULT ? Size(Constant) * pHandle->m_u32Count : a_u32Bytes / 4;
                // The bytes hold values of the constant's own type.
                std::vector<double> arrValues(std::min(u32Count, Size(Constant) * pHandle->m_u32Count));
                for (size_t i = 0; i < arrValues.size(); ++i)
                {
                    if (Constant.m_u16Type == D3DXPT_FLOAT)
                    {
                        TSF32 fValue = 0;
                        // Copied by bytes because a_pData carries no promise of alignment or of
                        // its real type.
                        std::memcpy(&fValue, static_cast<TSU8 const *>(a_pData) + 4 * i, 4);
                        arrValues[i] = fValue;
                    }
                    else
                    {
                        TSI32 iValue = 0;
                        std::memcpy(&iValue, static_cast<TSU8 const *>(a_pData) + 4 * i, 4);
                        arrValues[i] = iValue;
                    }
                }
                return Write(a_pDevice, *pHandle, arrValues, EShape::Flat);
            }

            HRESULT SetBool(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant, TSI32 a_iValue) override
            {
                // The single setters pass the address of their argument as an array of one, so
                // they share the checks and the clamping of the array forms.
                return SetBoolArray(a_pDevice, a_hConstant, &a_iValue, 1);
            }
            HRESULT SetBoolArray(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant, TSI32 const * a_piValues,
                                 TSU32 a_u32Count) override
            {
                // Any nonzero value becomes exactly 1, so a bool of 5 stored in a float register
                // reads 1.0 and not 5.0.
                return WriteArray(a_pDevice, a_hConstant, a_piValues, a_u32Count, EShape::Flat,
                                  [](TSI32 a_iValue) { return a_iValue != 0 ? 1.0 : 0.0; });
            }
            HRESULT SetInt(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant, TSI32 a_iValue) override
            {
                return SetIntArray(a_pDevice, a_hConstant, &a_iValue, 1);
            }
            HRESULT SetIntArray(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant, TSI32 const * a_piValues,
                                TSU32 a_u32Count) override
            {
                return WriteArray(a_pDevice, a_hConstant, a_piValues, a_u32Count, EShape::Flat,
                                  [](TSI32 a_iValue) { return static_cast<double>(a_iValue); });
            }
            HRESULT SetFloat(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant, TSF32 a_fValue) override
            {
                return SetFloatArray(a_pDevice, a_hConstant, &a_fValue, 1);
            }
            HRESULT SetFloatArray(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant, TSF32 const * a_pfValues,
                                  TSU32 a_u32Count) override
            {
                return WriteArray(a_pDevice, a_hConstant, a_pfValues, a_u32Count, EShape::Flat,
                                  [](TSF32 a_fValue) { return static_cast<double>(a_fValue); });
            }
            HRESULT SetVector(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant, TSF32 const * a_pfVector4) override
            {
                return SetVectorArray(a_pDevice, a_hConstant, a_pfVector4, 1);
            }
            HRESULT SetVectorArray(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant, TSF32 const * a_pfVectors4,
                                   TSU32 a_u32Count) override
            {
                // The count is limited before it is multiplied by 4, which would otherwise wrap:
                // 0x40000001 * 4 is 4 in 32 bits. The limit loses nothing, since the element count
                // of a constant is a 16-bit number.
                if (a_u32Count > 0xFFFFu)
                    a_u32Count = 0xFFFFu;
                return WriteArray(a_pDevice, a_hConstant, a_pfVectors4, a_u32Count * 4, EShape::Vector,
                                  [](TSF32 a_fValue) { return static_cast<double>(a_fValue); });
            }
            HRESULT SetMatrix(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant,
                              D3DMATRIX const * a_pMatrix) override
            {
                // A null matrix arrives as a null entry of a list of one, and Matrices rejects it
                // there.
                return SetMatrixPointerArray(a_pDevice, a_hConstant, &a_pMatrix, 1);
            }
            HRESULT SetMatrixArray(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant, D3DMATRIX const * a_pMatrices,
                                   TSU32 a_u32Count) override
            {
                return Matrices(a_pDevice, a_hConstant, a_pMatrices, nullptr, a_u32Count, false);
            }
            HRESULT SetMatrixPointerArray(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant,
                                          D3DMATRIX const * const * a_ppMatrices, TSU32 a_u32Count) override
            {
                return Matrices(a_pDevice, a_hConstant, nullptr, a_ppMatrices, a_u32Count, false);
            }
            HRESULT SetMatrixTranspose(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant,
                                       D3DMATRIX const * a_pMatrix) override
            {
                return SetMatrixTransposePointerArray(a_pDevice, a_hConstant, &a_pMatrix, 1);
            }
            HRESULT SetMatrixTransposeArray(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant,
                                            D3DMATRIX const * a_pMatrices, TSU32 a_u32Count) override
            {
                return Matrices(a_pDevice, a_hConstant, a_pMatrices, nullptr, a_u32Count, true);
            }
            HRESULT SetMatrixTransposePointerArray(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant,
                                                   D3DMATRIX const * const * a_ppMatrices, TSU32 a_u32Count) override
            {
                return Matrices(a_pDevice, a_hConstant, nullptr, a_ppMatrices, a_u32Count, true);
            }

        private:
            D3DXHANDLE ToHandle(SHandle const & a_Handle) const { return reinterpret_cast<D3DXHANDLE>(&a_Handle); }

            // The table's handle at that address; null for any other pointer
            // (compared as numbers, so a foreign pointer is never read).
            SHandle const * Resolve(D3DXHANDLE a_hConstant) const
            {
                if (m_arrHandles.empty())
                    return nullptr;
                std::uintptr_t const Address = reinterpret_cast<std::uintptr_t>(a_hConstant);
                std::uintptr_t const Begin   = reinterpret_cast<std::uintptr_t>(m_arrHandles.data());
                std::uintptr_t const End     = Begin + m_arrHandles.size() * sizeof(SHandle);
                if (Address < Begin || Address >= End || (Address - Begin) % sizeof(SHandle) != 0)
                    return nullptr;
                return &m_arrHandles[(Address - Begin) / sizeof(SHandle)];
            }

            // Scalars in one element, not bytes: 12 for a 4x3 matrix.
            static TSU32 Size(SShaderConstant const & a_Constant)
            {
                return static_cast<TSU32>(a_Constant.m_u16Rows) * a_Constant.m_u16Columns;
            }

            // The stride from one element to the next in registers. A bool register holds a single
            // scalar, so a bool2x2 needs 4. A matrix stored by columns takes one register per
            // column and one stored by rows takes one per row, so a 4x3 matrix needs 3 or 4.
            // Scalars and vectors take one.
            static TSU32 RegistersPerElement(SShaderConstant const & a_Constant)
            {
                if (a_Constant.m_u16RegisterSet == EShaderRegisterSet_Sampler)
                    return 1;
                if (a_Constant.m_u16RegisterSet == EShaderRegisterSet_Bool)
                    return Size(a_Constant);
                if (a_Constant.m_u16Class == D3DXPC_MATRIX_COLUMNS)
                    return a_Constant.m_u16Columns;
                if (a_Constant.m_u16Class == D3DXPC_MATRIX_ROWS)
                    return a_Constant.m_u16Rows;
                return 1;
            }

            static bool IsMatrix(SShaderConstant const & a_Constant)
            {
                return a_Constant.m_u16Class == D3DXPC_MATRIX_ROWS || a_Constant.m_u16Class == D3DXPC_MATRIX_COLUMNS;
            }

            // Checks the handle and the data, widens the values with a_fnConvert and leaves the
            // layout to Write.
            template <typename T, typename F>
            HRESULT WriteArray(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant, T const * a_pValues,
                               TSU32 a_u32Count, EShape a_enuShape, F a_fnConvert)
            {
                SHandle const * pHandle = Resolve(a_hConstant);
                if (!pHandle || !a_pValues)
                    return D3DERR_INVALIDCALL;
                // No more values than the largest shape of the handle takes.
                TSU32 const         u32Most  = 16 * pHandle->m_u32Count;
                TSU32 const         u32Count = std::min(a_u32Count, u32Most);
                std::vector<double> arrValues;
                arrValues.reserve(u32Count);
                for (TSU32 i = 0; i < u32Count; ++i)
                    arrValues.push_back(a_fnConvert(a_pValues[i]));
                return Write(a_pDevice, *pHandle, arrValues, a_enuShape);
            }

            // Exactly one of the two sources is set: a_pMatrices for matrices lying side by side,
            // a_ppMatrices for a list of pointers. Both are flattened to 16 values per matrix, so
            // Write sees a single layout.
            HRESULT Matrices(IDirect3DDevice9 * a_pDevice, D3DXHANDLE a_hConstant, D3DMATRIX const * a_pMatrices,
                             D3DMATRIX const * const * a_ppMatrices, TSU32 a_u32Count, bool a_bTranspose)
            {
                SHandle const * pHandle = Resolve(a_hConstant);
                if (!pHandle || (!a_pMatrices && !a_ppMatrices))
                    return D3DERR_INVALIDCALL;
                // Entries past the handle's elements are not looked at, so a null pointer among
                // them does no harm.
                TSU32 const         u32Count = std::min(a_u32Count, pHandle->m_u32Count);
                std::vector<double> arrValues;
                arrValues.reserve(u32Count * 16);
                for (TSU32 m = 0; m < u32Count; ++m)
                {
                    D3DMATRIX const * pMatrix = a_pMatrices ? a_pMatrices + m : a_ppMatrices[m];
                    // All matrices are gathered before Write runs, so a null entry fails the call
                    // with no register changed.
                    if (!pMatrix)
                        return D3DERR_INVALIDCALL;
                    // Transposing swaps the indices here, on the full 4x4, before Write cuts the
                    // matrix to the constant's rows and columns. For a 4x3 constant it is
                    // therefore the source's fourth row that is dropped, not its fourth column.
                    for (TSU32 i = 0; i < 4; ++i)
                        for (TSU32 j = 0; j < 4; ++j)
                            arrValues.push_back(a_bTranspose ? pMatrix->m[j][i] : pMatrix->m[i][j]);
                }
                return Write(a_pDevice, *pHandle, arrValues, EShape::Matrix);
            }

            // The registers of the elements the values reach, written whole.
            HRESULT Write(IDirect3DDevice9 * a_pDevice, SHandle const & a_Handle,
                          std::vector<double> const & a_arrValues, EShape a_enuShape)
            {
                // Each setter that gets past the handle and data checks comes through here, so one
                // injection point serves them all. An injected result returns with no register
                // written.
                CCall Call(ECall::ConstantTable_Set, a_Handle.m_u32Constant);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                SShaderConstant const & Constant = m_arrConstants[a_Handle.m_u32Constant];
                // Samplers have no value to write. Vectors don't go into matrices and matrices go
                // only into matrices, while Flat values fit any shape. This test comes before the
                // one for zero elements, so a null device fails even with nothing to write.
                if (!a_pDevice || Constant.m_u16RegisterSet == EShaderRegisterSet_Sampler ||
                    (a_enuShape == EShape::Vector && IsMatrix(Constant)) ||
                    (a_enuShape == EShape::Matrix && !IsMatrix(Constant)))
                    return Call.Invalid();
                TSU32 const u32Rows     = Constant.m_u16Rows;
                TSU32 const u32Cols     = Constant.m_u16Columns;
                // Source values per element, which can be more than the constant uses: a float3
                // set as Vector steps by 4 and reads the first three.
                TSU32 const u32Each     = a_enuShape == EShape::Flat     ? u32Rows * u32Cols
                                          : a_enuShape == EShape::Vector ? 4
                                                                         : 16;
                // Rounded up, so a partly given element is still written. Four Flat values for a
                // float3 array give (4 + 2) / 3 = 2 elements; the second gets its x from the
                // fourth value and zeros for the rest.
                TSU32 const u32Elements = std::min<TSU32>(
                    a_Handle.m_u32Count, static_cast<TSU32>((a_arrValues.size() + u32Each - 1) / u32Each));
                if (u32Elements == 0)
                    return Call.Done(D3D_OK);
                TSU32 const u32PerElement = RegistersPerElement(Constant);
                bool const  bBool         = Constant.m_u16RegisterSet == EShaderRegisterSet_Bool;
                TSU32 const u32Width      = bBool ? 1 : 4;
                // Each element's scalars, row by row, into its registers.
                std::vector<double> arrRegisters(static_cast<size_t>(u32Elements) * u32PerElement * u32Width, 0.0);
                for (TSU32 e = 0; e < u32Elements; ++e)
                    for (TSU32 i = 0; i < u32Rows; ++i)
                        for (TSU32 j = 0; j < u32Cols; ++j)
                        {
                            // The row is left out for Vector, whose elements are one row of four.
                            // Matrix steps by 4 per row even for narrower constants, since the
                            // source is always a full 4x4.
                            size_t const uSource =
                                static_cast<size_t>(e) * u32Each + (a_enuShape == EShape::Flat     ? i * u32Cols + j
                                                                    : a_enuShape == EShape::Vector ? j
                                                                                                   : i * 4 + j);
                            if (uSource >= a_arrValues.size())
                                continue;
                            size_t uTarget = static_cast<size_t>(e) * u32PerElement * u32Width;
                            // The target depends on the register set and class, not on the source
                            // shape. Row 1, column 2 of a 4x3 matrix lands at 2 * 4 + 1 = 9 when
                            // stored by columns (third register, y) and at 1 * 4 + 2 = 6 when
                            // stored by rows (second register, z).
                            if (bBool)
                                uTarget += i * u32Cols + j;
                            else if (Constant.m_u16Class == D3DXPC_MATRIX_COLUMNS)
                                uTarget += j * 4 + i;
                            else
                                uTarget += i * 4 + j;
                            arrRegisters[uTarget] = a_arrValues[uSource];
                        }
                // A table from elsewhere may promise fewer registers than its
                // shape: nothing is written past its own.
                TSU32 const u32First = a_Handle.m_u32First * u32PerElement;
                if (u32First >= Constant.m_u16RegisterCount)
                    return Call.Done(D3D_OK);
                TSU32 const u32Count =
                    std::min<TSU32>(u32Elements * u32PerElement, Constant.m_u16RegisterCount - u32First);
                TSU32 const u32Start = Constant.m_u16RegisterIndex + u32First;
                // The high half of the version token is 0xFFFF for pixel shaders and 0xFFFE for
                // vertex shaders. It decides which of the device's two sets of constant registers
                // is written.
                bool const  bPixel   = (m_u32Version & 0xFFFF0000u) == 0xFFFF0000u;
                HRESULT     Result   = D3D_OK;
                // The register set picks the device call and the declared type only adjusts the
                // value. An int constant kept in float registers takes 5 as 5.0, and a bool there
                // becomes 1.0 or 0.0.
                if (Constant.m_u16RegisterSet == EShaderRegisterSet_Float4)
                {
                    std::vector<TSF32> arrFloats(static_cast<size_t>(u32Count) * 4);
                    for (size_t i = 0; i < arrFloats.size(); ++i)
                        arrFloats[i] = Constant.m_u16Type == D3DXPT_BOOL ? (arrRegisters[i] != 0 ? 1.0f : 0.0f)
                                                                         : static_cast<TSF32>(arrRegisters[i]);
                    Result = bPixel ? a_pDevice->SetPixelShaderConstantF(u32Start, arrFloats.data(), u32Count)
                                    : a_pDevice->SetVertexShaderConstantF(u32Start, arrFloats.data(), u32Count);
                }
                else
                {
                    // The device counts registers, not scalars: an integer register is four values
                    // and a bool register one, hence u32Width.
                    std::vector<TSI32> arrInts(static_cast<size_t>(u32Count) * u32Width);
                    // Bools are compared with zero before any truncation, so 0.5 sets a bool,
                    // although it would become 0 in an integer register.
                    for (size_t i = 0; i < arrInts.size(); ++i)
                        arrInts[i] = bBool ? (arrRegisters[i] != 0 ? 1 : 0) : ToInt(arrRegisters[i]);
                    if (bBool)
                        Result = bPixel ? a_pDevice->SetPixelShaderConstantB(u32Start, arrInts.data(), u32Count)
                                        : a_pDevice->SetVertexShaderConstantB(u32Start, arrInts.data(), u32Count);
                    else
                        Result = bPixel ? a_pDevice->SetPixelShaderConstantI(u32Start, arrInts.data(), u32Count)
                                        : a_pDevice->SetVertexShaderConstantI(u32Start, arrInts.data(), u32Count);
                }
                return Call.Done(Result);
            }

            // Drops the fraction and limits the range before the cast, because casting a double
            // outside the integer's range is undefined. 2.9 gives 2, -2.9 gives -2 and 3e9 gives
            // 2147483647. NaN has no place in a range, so it is caught first and gives 0.
            static TSI32 ToInt(double a_dValue)
            {
                if (std::isnan(a_dValue))
                    return 0;
                return static_cast<TSI32>(std::clamp(std::trunc(a_dValue), -2147483648.0, 2147483647.0));
            }

            // The container's first token, kept for GetDesc and for choosing between vertex and
            // pixel registers.
            TSU32                        m_u32Version;
            std::vector<SShaderConstant> m_arrConstants;
            std::vector<TSU32>           m_arrTable;
            // Must not grow after the constructor: moving the entries would invalidate each handle
            // a caller holds.
            std::vector<SHandle>         m_arrHandles;
            // For each constant, the index in m_arrHandles of its element 0.
            std::vector<TSU32>           m_arrFirstElementHandle;
        };

        // Run on each constant before a table is built. At least one row and column keeps the
        // values per element above zero, which Write divides by, and at most four of each lets a
        // row or column of a matrix fit one register of four components.
        bool IsValidConstant(SShaderConstant const & a_Constant)
        {
            if (a_Constant.m_u16RegisterSet > EShaderRegisterSet_Sampler || a_Constant.m_u16Class > D3DXPC_STRUCT ||
                a_Constant.m_u16Type > D3DXPT_VERTEXSHADER)
                return false;
            return a_Constant.m_u16Rows >= 1 && a_Constant.m_u16Rows <= 4 && a_Constant.m_u16Columns >= 1 &&
                   a_Constant.m_u16Columns <= 4;
        }

        // --- the assembler ---

        // The version token of a version line ("vs_2_0", "ps.1.4", "ps_2_x"),
        // 0 for anything else.
        TSU32 VersionOf(std::string const & a_strLine)
        {
            static struct
            {
                char const * m_pcName;
                TSU32        m_u32Token;
            } const s_arrVersions[] = {{"vs_1_1", 0xFFFE0101u}, {"vs_2_0", 0xFFFE0200u}, {"vs_2_x", 0xFFFE0201u},
                                       {"vs_3_0", 0xFFFE0300u}, {"ps_1_1", 0xFFFF0101u}, {"ps_1_2", 0xFFFF0102u},
                                       {"ps_1_3", 0xFFFF0103u}, {"ps_1_4", 0xFFFF0104u}, {"ps_2_0", 0xFFFF0200u},
                                       {"ps_2_x", 0xFFFF0201u}, {"ps_3_0", 0xFFFF0300u}};
            std::string strName     = a_strLine;
            std::replace(strName.begin(), strName.end(), '.', '_');
            for (auto const & Version : s_arrVersions)
                if (strName == Version.m_pcName)
                    return Version.m_u32Token;
            return 0;
        }

        // Checks only the form of an operand, not whether the register or swizzle exists. "-c[a0.x
        // + 3].xyz" and "1-r0" pass; "c[1" fails for its open bracket and "r0)" for its character.
        // An empty operand fails, which is how stray commas are found.
        bool IsOperand(std::string const & a_strOperand)
        {
            if (a_strOperand.empty())
                return false;
            size_t uAt = 0;
            if (a_strOperand[0] == '-' || a_strOperand[0] == '+')
                ++uAt;
            if (a_strOperand.compare(uAt, 2, "1-") == 0)
                uAt += 2;
            if (uAt >= a_strOperand.size())
                return false;
            // What follows the sign or "1-" must be a letter, a digit or a dot, so a number such
            // as ".5" is accepted but a second sign is not.
            char const cFirst = a_strOperand[uAt];
            if (!std::isalnum(static_cast<unsigned char>(cFirst)) && cFirst != '.')
                return false;
            TSI32 iDepth = 0;
            for (size_t i = uAt; i < a_strOperand.size(); ++i)
            {
                char const c = a_strOperand[i];
                if (c == '[')
                    ++iDepth;
                else if (c == ']')
                {
                    // Fails at the first unmatched bracket, since a final count alone would accept
                    // "c]0[".
                    if (--iDepth < 0)
                        return false;
                }
                else if (!std::isalnum(static_cast<unsigned char>(c)) && !std::strchr("_.+- ", c))
                    return false;
            }
            return iDepth == 0;
        }

        // Walks the text once, checking the form of each line and collecting instructions with
        // their line numbers, and then has the collected lines assembled. It stops at the first
        // error it finds. a_arrCode is assigned only on success.
        bool AssembleText(std::string const & a_strText, std::vector<TSU32> & a_arrCode, std::string & a_strErrors)
        {
            TSU32                      u32Version = 0;
            TSU32                      u32Line    = 0;
            size_t                     uStart     = 0;
            std::vector<SAssemblyLine> arrLines;
            // Reads u32Line by reference, so a message carries the number of the line being
            // handled. Lines are counted in the preprocessed text. It returns false to let callers
            // report and leave in one statement.
            auto const                 Error = [&](std::string const & a_strMessage)
            {
                a_strErrors += "(source)(" + std::to_string(u32Line) + "): error: " + a_strMessage + "\n";
                return false;
            };
            // The bound includes the text's size, so empty text still makes one pass. On the last
            // line uStart becomes size + 1, which ends the loop.
            while (uStart <= a_strText.size())
            {
                size_t uEnd = a_strText.find('\n', uStart);
                if (uEnd == std::string::npos)
                    uEnd = a_strText.size();
                std::string strLine = a_strText.substr(uStart, uEnd - uStart);
                uStart              = uEnd + 1;
                ++u32Line;
                // Either mark starts a comment, and the earlier one wins. When a mark is absent,
                // find gives npos, the largest value, so min picks the other.
                size_t const uComment = std::min(strLine.find("//"), strLine.find(';'));
                if (uComment != std::string::npos)
                    strLine.resize(uComment);
                strLine = Trim(strLine);
                if (strLine.empty())
                    continue;
                TSU32 const u32LineVersion = VersionOf(strLine);
                if (u32LineVersion)
                {
                    // Even a repeat of the same version is refused, since one text makes one
                    // shader.
                    if (u32Version)
                        return Error("a second version line");
                    u32Version = u32LineVersion;
                    continue;
                }
                if (!u32Version)
                    return Error("a version line (vs_2_0, ps_1_4, ...) must come first, not '" + strLine + "'");
                // The instruction's name (a leading + pairs it with the one
                // before), then its operands.
                size_t uAt = strLine[0] == '+' ? 1 : 0;
                if (uAt >= strLine.size() || !std::isalpha(static_cast<unsigned char>(strLine[uAt])))
                    return Error("instruction expected, not '" + strLine + "'");
                while (uAt < strLine.size() &&
                       (std::isalnum(static_cast<unsigned char>(strLine[uAt])) || strLine[uAt] == '_'))
                    ++uAt;
                std::string const strOperands = Trim(strLine.substr(uAt));
                // The line is stored without its leading '+', so the pairing is not passed on to
                // the assembler. It is kept with the line number because blank, comment and
                // version lines leave gaps in the list.
                arrLines.push_back({u32Line, strLine.substr(strLine[0] == '+' ? 1 : 0)});
                if (strOperands.empty())
                    continue;
                // The name ends at the first character that is not a letter, digit or underscore,
                // and a blank must follow: "mov-r0, c0" is an error. This comes after the test for
                // empty operands, so uAt is known to lie inside the line.
                if (strLine[uAt] != ' ' && strLine[uAt] != '\t')
                    return Error("instruction expected, not '" + strLine + "'");
                size_t uOperand = 0;
                // The bound includes the size here too, so that a trailing comma yields one last
                // empty operand: "r0," is read as "r0" and "", and the second is refused.
                while (uOperand <= strOperands.size())
                {
                    size_t uComma = strOperands.find(',', uOperand);
                    if (uComma == std::string::npos)
                        uComma = strOperands.size();
                    std::string const strOperand = Trim(strOperands.substr(uOperand, uComma - uOperand));
                    if (!IsOperand(strOperand))
                        return Error("invalid operand '" + strOperand + "'");
                    uOperand = uComma + 1;
                }
            }
            if (!u32Version)
            {
                // The loop has left the number of the last line here; the missing version belongs
                // at the start of the text.
                u32Line = 1;
                return Error("the text has no version line");
            }
            // Covers the whole preprocessed text, comments and blanks included, so a change of
            // layout alone gives another hash.
            TSU64 const u64Hash = HashShaderSource(a_strText.data(), a_strText.size());
            // Models 2.0 and 3.0 run on the shader machine; the older ones
            // keep the container without a program.
            if (((u32Version >> 8) & 0xFF) < 2)
            {
                a_arrCode = BuildShaderCode(u32Version, {}, u64Hash);
                return true;
            }
            SShaderProgram Program;
            std::string    strWhy;
            // u32Line is handed over as well, and the message uses whatever number it holds after
            // the call.
            if (!AssembleShaderProgram(u32Version, arrLines, Program, u32Line, strWhy))
                return Error(strWhy);
            std::vector<TSU32> const arrProgram = EncodeShaderProgram(Program);
            // Tested before the container is built, so a program over the limit ends as an error
            // line and not as a container.
            if (arrProgram.size() > g_u32MaxCommentBody)
                return Error("the program is too long");
            a_arrCode = BuildShaderCode(u32Version, {}, u64Hash, &arrProgram);
            return true;
        }
    } // namespace

    // On success the caller owns the new buffer and releases it. Empty code gives a buffer of size
    // 0 and skips the copy.
    HRESULT MakeCodeBuffer(std::vector<TSU32> const & a_arrCode, ID3DXBuffer ** a_ppBuffer)
    {
        HRESULT const Result = D3DXCreateBuffer(static_cast<TSU32>(a_arrCode.size() * 4), a_ppBuffer);
        if (SUCCEEDED(Result) && !a_arrCode.empty())
            std::memcpy((*a_ppBuffer)->GetBufferPointer(), a_arrCode.data(), a_arrCode.size() * 4);
        return Result;
    }

    // Both pointers must be valid, which D3DXGetShaderConstantTable checks beforehand. *a_ppTable
    // is written only on success. The table takes its own copy of the tokens, so its buffer
    // doesn't depend on a_pFunction staying alive.
    HRESULT CreateConstantTable(TSU32 const * a_pFunction, ID3DXConstantTable ** a_ppTable)
    {
        std::vector<SShaderConstant> arrConstants;
        TSU32                        u32Tokens = 0;
        TSU32 const * const          pTable    = FindShaderComment(a_pFunction, 0x42415443u /* "CTAB" */, u32Tokens);
        if (!pTable || !ReadShaderConstants(a_pFunction, arrConstants))
            return D3DXERR_INVALIDDATA;
        // One constant out of range refuses the whole table, so the table's methods can use these
        // fields without checking them again.
        for (SShaderConstant const & Constant : arrConstants)
            if (!IsValidConstant(Constant))
                return D3DXERR_INVALIDDATA;
        *a_ppTable =
            new CConstantTable(a_pFunction[0], std::move(arrConstants), std::vector<TSU32>(pTable, pTable + u32Tokens));
        return D3D_OK;
    }
} // namespace d3d9

using namespace d3d9;

// The output is cleared before a_pFunction is tested, so a null function leaves a null table
// behind and not an old pointer. The caller releases the table it gets.
extern "C" HRESULT D3DXGetShaderConstantTable(TSU32 const * a_pFunction, ID3DXConstantTable ** a_ppConstantTable)
{
    CCall Call(ECall::D3DXGetShaderConstantTable, reinterpret_cast<std::uintptr_t>(a_pFunction));
    if (Call.Injected())
        return Call.Done(Call.Injection());
    if (!a_ppConstantTable)
        return Call.Invalid();
    *a_ppConstantTable = nullptr;
    if (!a_pFunction)
        return Call.Invalid();
    return Call.Done(CreateConstantTable(a_pFunction, a_ppConstantTable));
}

extern "C" HRESULT D3DXAssembleShader(char const * a_pcSource, TSU32 a_u32SourceLength, D3DXMACRO const * a_pDefines,
                                      ID3DXInclude * a_pInclude, TSU32, ID3DXBuffer ** a_ppShader,
                                      ID3DXBuffer ** a_ppErrors)
{
    CCall Call(ECall::D3DXAssembleShader, a_u32SourceLength);
    if (Call.Injected())
        return Call.Done(Call.Injection());
    if (a_ppShader)
        *a_ppShader = nullptr;
    if (a_ppErrors)
        *a_ppErrors = nullptr;
    // Null source is allowed when the length is 0; the text then fails later for want of a version
    // line. a_ppErrors is optional, a_ppShader is not.
    if (!a_ppShader || (!a_pcSource && a_u32SourceLength))
        return Call.Invalid();
    std::string        strText;
    std::string        strErrors;
    std::vector<TSU32> arrCode;
    // Assembling starts only if preprocessing succeeded, and both add to the same error text. A
    // failure gives E_FAIL with a_ppShader null, and the error lines go into a buffer if the
    // caller asked for one.
    if (!PreprocessText(a_pcSource, a_u32SourceLength, a_pDefines, a_pInclude, strText, strErrors) ||
        !AssembleText(strText, arrCode, strErrors))
    {
        if (a_ppErrors)
            MakeTextBuffer(strErrors, a_ppErrors);
        return Call.Done(E_FAIL);
    }
    return Call.Done(MakeCodeBuffer(arrCode, a_ppShader));
}
