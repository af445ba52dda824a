#ifndef TS_SHADERELLEMENT_BASE_H_INCLUDED
#define TS_SHADERELLEMENT_BASE_H_INCLUDED

// eCShaderEllementBase: one node of a material's shader graph (the material
// itself, colour sources, texture-coordinate sources). An element has a
// token that links inside its material refer to, an editor layout, and the
// timed, switch and constants-pending flags. Its inputs are links
// (eCShaderEllementProxy); the walks of this base forward each question to
// the linked elements depth first.
//
// The graph a material holds after reading has no cycles: the material cuts
// every link that would close one, so these walks always end.

#include <cstddef>

#include "bedrock/kernel/ts_guid.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/math/ts_rect.h"
#include "engine_export.h"

class bCPoint;
class bCString;
class eCShaderBase;
class eCShaderConstantPool;
class eCShaderEllementProxy;
class eCShaderSamplerPool;
class eCTemplateEntityProxy;
struct eSShaderMaterialDeclaration;
template <typename T> class bTObjArray;

class ENGINE_EXPORT eCShaderEllementBase : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(eCShaderEllementBase, bCObjectRefBase)

public:
    struct bSEditorLayout
    {
        bCRect m_rctRect = bCRect(0, 0, 240, 168);
        bool   m_bFlag   = false;
    };

public:
    // Elements come from the memory admin; when it has no block the fatal
    // "Critical memory error" ends the process, so no element is ever
    // constructed on a null block (CreateObject allocates without source
    // information, which the report then names "(null)").
    static void * operator new(std::size_t a_Size) noexcept;
    static void   operator delete(void * a_pBlock) noexcept;
    static void * operator new(std::size_t a_Size, char const * a_pcTypeName, char const * a_pcObjectName,
                               char const * a_pcFile, TSI32 a_iLine) noexcept;
    static void   operator delete(void * a_pBlock, char const *, char const *, char const *, TSI32) noexcept;
    static void * operator new(std::size_t, void * a_pPlace) noexcept { return a_pPlace; }
    static void   operator delete(void *, void *) noexcept {}

    // A new element of the class T from the element allocator, with the
    // allocation information (null names, file and -1 when there is none),
    // bound to its property-object type; one reference for the caller.
    template <typename T>
    static T * NewEllement(char const * a_pcTypeName, char const * a_pcObjectName, char const * a_pcFile, TSI32 a_iLine)
    {
        T * pEllement = new (a_pcTypeName, a_pcObjectName, a_pcFile, a_iLine) T;
        pEllement->BindPOType();
        return pEllement;
    }

    // The module path and line the allocation failure is reported under
    // (texts of the report, not files of this tree); its message is UTF-8.
    static char const * const ms_pcModulePath;
    static constexpr TSI32    ms_iAllocationFailureLine = 83;

public:
    eCShaderEllementBase();
    ~eCShaderEllementBase() override;

public:
    TSU16    GetVersion() const override;
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;

    virtual bCString const &              GetEllementTypeName() const;
    virtual void                          SetSwitch(TSI32 a_iValue);
    virtual TSI32                         GetProxyCount() const;
    virtual eCShaderEllementProxy const * GetProxyAt(TSI32 a_iIndex) const;
    virtual bCString                      GetProxyNameAt(TSI32 a_iIndex);
    virtual void                          SetTime(TSF32 a_fSeconds);
    virtual bool                          IsVertexTexCoordUsed(TSI32 a_iIndex, bool a_bFlag) const;
    virtual bool                          IsVertexDiffuseUsed(bool a_bFlag) const;
    virtual bool                          IsVertexTangentUsed() const;
    virtual bCPoint                       GetPreviewSize(bCPoint const & a_ptSize);
    virtual bool                          IsEditorRelevant() const;
    // Each linked element whose constants are pending writes them, then its
    // flag is cleared.
    virtual void UpdateShaderConstants(eCShaderConstantPool & a_VertexPool, eCShaderConstantPool & a_PixelPool,
                                       eCShaderSamplerPool & a_Samplers);
    virtual bool GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                                 bool a_bAdvanced);
    // False when any linked element answered false; all are asked.
    virtual bool Prefetch(bool a_bAdvanced, TSI32 a_iParam);
    virtual void GetDependencies(bTObjArray<bCString> & a_arrFiles, bTObjArray<bCString> & a_arrMoreFiles,
                                 bTObjArray<eCTemplateEntityProxy> & a_arrTemplates);
    virtual void CleanupFileNames();

public:
    bCGuid const &         GetToken() const { return m_Token; }
    bSEditorLayout &       GetEditorLayout() { return m_EditorLayout; }
    bSEditorLayout const & GetEditorLayout() const { return m_EditorLayout; }
    bool                   IsTimed() const { return m_bTimed; }
    bool                   IsSwitch() const { return m_bSwitch; }
    void                   SetIsSwitch(bool a_bSwitch);
    bool                   IsConstantsPending() const { return m_bConstantsPending; }
    void                   SetConstantsPending(bool a_bPending) { m_bConstantsPending = a_bPending; }
    eCShaderBase *         GetOwner() const { return m_pOwner; }
    void                   SetOwner(eCShaderBase * a_pOwner) { m_pOwner = a_pOwner; }

    // Where timed elements are registered (the shader-material admin
    // installs it); an element registers itself while its timed flag is set.
    typedef void (*eFTimedRegistry)(eCShaderEllementBase * a_pEllement, bool a_bAdd);
    static void SetTimedRegistry(eFTimedRegistry a_pfnRegistry);

protected:
    void SetToken(bCGuid const & a_Token) { m_Token = a_Token; }
    void SetIsTimed(bool a_bTimed);
    void Invalidate();
    void DestroyLocal();

    // The linked element of input i, or null.
    eCShaderEllementBase * GetLinkedEllement(TSI32 a_iIndex) const;

private:
    bool           m_bTimed            = false;
    bool           m_bSwitch           = false;
    bool           m_bConstantsPending = false;
    bCGuid         m_Token;
    bSEditorLayout m_EditorLayout;
    eCShaderBase * m_pOwner = nullptr;
};

#endif
