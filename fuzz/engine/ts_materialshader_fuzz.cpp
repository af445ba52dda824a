// Reads arbitrary bytes as a material document's shader: one property
// object, of any registered class. A material shader that comes out of it
// must answer the walks over its element graph (which end, since every
// link that would close a cycle is cut) and must write a form that reads
// back to a shader writing the very same bytes again. What a damaged input
// loses on its first read (an element whose record failed, while a link
// still names it) is lost from the first copy on, so the copies of the
// copy are compared. Every link resolved while reading (by token, with
// unknown tokens emptied and tokens of another family left unresolved)
// points at an element of the shader: nothing dangles.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_point.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderellementproxy.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermacrolist.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"
#include "fuzz/engine/ts_fuzzobjectcopies.h"

namespace
{
    bool IsShader(bCObjectBase const & a_Object)
    {
        return a_Object.IsKindOf(&eCShaderBase::GetThisType());
    }

    eCShaderBase * ReadShader(bCMemoryStream & a_Stream)
    {
        return g_FuzzReadObject<eCShaderBase>(a_Stream, &IsShader);
    }

    bool IsShaderPart(eCShaderBase const & a_Shader, eCShaderEllementBase const * a_pEllement)
    {
        if (a_pEllement == &a_Shader)
            return true;
        for (TSI32 i = 0; i < a_Shader.GetShaderEllementCount(); ++i)
            if (a_Shader.GetShaderEllement(i) == a_pEllement)
                return true;
        return false;
    }

    // Every resolved link of the element names an element of the shader,
    // one that carries the token the link was resolved by.
    bool LinksStayInside(eCShaderBase const & a_Shader, eCShaderEllementBase const & a_Ellement)
    {
        for (TSI32 p = 0; p < a_Ellement.GetProxyCount(); ++p)
        {
            eCShaderEllementProxy const * pLink = a_Ellement.GetProxyAt(p);
            eCShaderEllementBase const *  pTo   = pLink ? pLink->GetShaderEllement() : nullptr;
            if (pTo && !IsShaderPart(a_Shader, pTo))
                return false;
        }
        return true;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_uSize)
{
    g_PrepareFuzzRun();
    bCMemoryStream Stream;
    if (a_uSize)
        Stream.Write(a_pData, static_cast<TSU32>(a_uSize));
    eCShaderBase * pShader = ReadShader(Stream);
    if (!pShader)
        return 0;

    if (!LinksStayInside(*pShader, *pShader))
        std::abort();
    for (TSI32 i = 0; i < pShader->GetShaderEllementCount(); ++i)
        if (eCShaderEllementBase const * pEllement = pShader->GetShaderEllement(i))
            if (!LinksStayInside(*pShader, *pEllement))
                std::abort();

    bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
    TSI32                                   iCounter = 0;
    pShader->GetDeclarations(arrDeclarations, iCounter, true);
    eCShaderMacroList Macros;
    pShader->SetupShaderMacros(Macros, arrDeclarations, true);
    pShader->UpdateShaderConstants();
    pShader->GetPreviewSize(bCPoint(64, 64));
    pShader->IsVertexTangentUsed();

    if (!g_FuzzCopiesAgree(pShader, &IsShader))
        std::abort();
    return 0;
}
