/*
 * Builds the shader text and definitions for one link to a colour source, and streams the link
 * together with its component and modifier. Both numbers index the two tables below, and one out
 * of range counts as 0. Text is made recursively: the link asks its source, which may in turn ask
 * its own links, and each link wraps what it gets back.
 */
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcproxy.h"

#include "bedrock/container/array/ts_objarray.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"

namespace
{
    // Streams store positions in these two tables, so reordering entries would change the meaning
    // of saved materials. A new entry goes at the end and needs the matching count raised.
    char const * const g_arrSwizzles[eCColorSrcProxy::ms_u32ComponentCount] = {"", ".rgb", ".r", ".g", ".b", ".a"};
    char const * const g_arrModifiers[eCColorSrcProxy::ms_u32ModifierCount] = {"",     "-",     "1-",  "saturate",
                                                                               "ceil", "floor", "abs", "frac"};
} // namespace

eCColorSrcProxy::~eCColorSrcProxy()
{
    m_u32Component = 0;
    m_u32Modifier  = 0;
}

void eCColorSrcProxy::Read(bCIStream & a_Stream)
{
    TSU32 u32First = 0;
    a_Stream.Read(u32First);
    // Below the marker: the older form, the component alone.
    if (u32First >= ms_u32Marker)
    {
        // The values 666, 3, 2 give component 3 (".g") and modifier 2 ("1-"). A leading 3 without
        // the marker is already the component, which is why u32First is reused here and both forms
        // meet at SetColorComponent.
        TSU32 u32Modifier = 0;
        a_Stream.Read(u32First);
        a_Stream.Read(u32Modifier);
        SetColorModifier(u32Modifier);
    }
    SetColorComponent(u32First);
    eTShaderEllementProxy<eCColorSrcBase>::Read(a_Stream);
}

bCString eCColorSrcProxy::GetSwizzle() const
{
    return bCString(g_arrSwizzles[m_u32Component < ms_u32ComponentCount ? m_u32Component : 0]);
}

bCString eCColorSrcProxy::GetModifier() const
{
    return bCString(g_arrModifiers[m_u32Modifier < ms_u32ModifierCount ? m_u32Modifier : 0]);
}

bool eCColorSrcProxy::GetImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations,
                                        bCString & a_strCode, bool a_bAdvanced) const
{
    eCColorSrcBase * pSource = GetInstance();
    if (!pSource)
        return false;
    bCString strInner;
    if (!pSource->GetImplementation(a_arrDeclarations, strInner, a_bAdvanced))
        return false;
    // With component 3 and modifier 2 a source text x becomes "1-(x).g"; the swizzle binds tighter
    // than the minus, so the component is picked first. The parentheses keep a source text such as
    // a ?: expression whole.
    bCString strCode = GetModifier();
    strCode += "(";
    strCode += strInner;
    strCode += ")";
    strCode += GetSwizzle();
    a_strCode = strCode;
    return true;
}

void eCColorSrcProxy::Write(bCOStream & a_Stream)
{
    a_Stream.Write(ms_u32Marker);
    a_Stream.Write(m_u32Component);
    a_Stream.Write(m_u32Modifier);
    eTShaderEllementProxy<eCColorSrcBase>::Write(a_Stream);
}

void eCColorSrcProxy::SetColorComponent(TSU32 a_u32Component)
{
    m_u32Component = a_u32Component < ms_u32ComponentCount ? a_u32Component : 0;
}

void eCColorSrcProxy::SetColorModifier(TSU32 a_u32Modifier)
{
    m_u32Modifier = a_u32Modifier < ms_u32ModifierCount ? a_u32Modifier : 0;
}

bool eCColorSrcProxy::DeclareInput(char const * a_pcMacro, bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations,
                                   TSI32 & a_iCounter, bool a_bAdvanced) const
{
    eCColorSrcBase * pSource = GetInstance();
    if (!pSource)
        return false;
    bTObjArray<eSShaderMaterialDeclaration> arrLocal;
    TSI32                                   iCounter = a_iCounter;
    if (!pSource->GetDeclarations(arrLocal, iCounter, a_bAdvanced))
        return false;
    bCString strCode;
    // Runs after GetDeclarations because a source may settle there what its text refers to, as the
    // texture sampler does with its interpolator number. Entries added by this call go straight
    // into the caller's list, ahead of the macro.
    if (!GetImplementation(a_arrDeclarations, strCode, a_bAdvanced))
        return false;
    // The reference is used up before the loop adds more entries, as a growing array may move its
    // elements.
    eSShaderMaterialDeclaration & Declaration = a_arrDeclarations.AddNew();
    Declaration.m_strName                     = bCString(a_pcMacro);
    Declaration.m_strValue                    = strCode;
    for (TSI32 d = 0; d < arrLocal.GetCount(); ++d)
        a_arrDeclarations.Add(arrLocal[d]);
    a_iCounter = iCounter;
    return true;
}

bool eCColorSrcProxy::DeclareLinked(std::initializer_list<eCColorSrcProxy const *> a_Links,
                                    bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                                    bool a_bAdvanced)
{
    // All links are checked before the first source is asked, so an unconnected last link leaves
    // the list and the counter untouched.
    for (eCColorSrcProxy const * pLink : a_Links)
        if (!pLink->GetInstance())
            return false;
    for (eCColorSrcProxy const * pLink : a_Links)
        pLink->GetInstance()->GetDeclarations(a_arrDeclarations, a_iCounter, a_bAdvanced);
    return true;
}
