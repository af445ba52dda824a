#include "engine/components/shadermaterial/objects/shader/ts_shadermacrolist.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "bedrock/container/array/ts_objarray.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"

namespace
{
    // strcmp's order (bytes as unsigned values, a prefix first), in our own
    // loop: a library call is intercepted under the sanitizers and the
    // fuzzer, and the list sorts and compares some hundred names a variant.
    int CompareNames(char const * a_pcLeft, char const * a_pcRight)
    {
        unsigned char const * pLeft  = reinterpret_cast<unsigned char const *>(a_pcLeft);
        unsigned char const * pRight = reinterpret_cast<unsigned char const *>(a_pcRight);
        for (; *pLeft && *pLeft == *pRight; ++pLeft, ++pRight)
        {
        }
        return static_cast<int>(*pLeft) - static_cast<int>(*pRight);
    }
} // namespace

void eCShaderMacroList::Build(bTObjArray<eSShaderMaterialDeclaration> const & a_arrDeclarations)
{
    m_arrMacros.clear();
    m_arrStorage.clear();
    TSI32 const iCount = a_arrDeclarations.GetCount();
    // The declarations in byte-wise order of their names, equal names in
    // the order they came (so the first of a name is the first of its run);
    // the list is built once a variant, so it allocates a few blocks, not
    // a string and a set node per declaration.
    std::vector<TSI32> arrOrder(static_cast<std::size_t>(iCount));
    for (TSI32 i = 0; i < iCount; ++i)
        arrOrder[static_cast<std::size_t>(i)] = i;
    std::stable_sort(arrOrder.begin(), arrOrder.end(),
                     [&a_arrDeclarations](TSI32 a_iLeft, TSI32 a_iRight)
                     {
                         return CompareNames(a_arrDeclarations[a_iLeft].m_strName.GetText(),
                                             a_arrDeclarations[a_iRight].m_strName.GetText()) < 0;
                     });
    auto const Name = [&a_arrDeclarations](TSI32 a_i)
    {
        bCString const & strName = a_arrDeclarations[a_i].m_strName;
        return std::string_view(strName.GetText(), static_cast<std::size_t>(strName.GetLength()));
    };
    std::size_t uKept  = 0;
    std::size_t uBytes = 0;
    std::size_t uRun   = 0; // where the kept entries of the current name begin
    for (std::size_t u = 0; u < arrOrder.size(); ++u)
    {
        TSI32 const            i       = arrOrder[u];
        std::string_view const strName = Name(i);
        if (uKept > 0 && CompareNames(a_arrDeclarations[arrOrder[uKept - 1]].m_strName.GetText(), strName.data()) != 0)
            uRun = uKept;
        bool bTaken = false;
        for (std::size_t k = uRun; k < uKept && !bTaken; ++k)
            bTaken = Name(arrOrder[k]) == strName;
        if (bTaken)
            continue;
        arrOrder[uKept++] = i;
        uBytes += strName.size() + 1 + static_cast<std::size_t>(a_arrDeclarations[i].m_strValue.GetLength()) + 1;
    }
    m_arrStorage.resize(uBytes);
    m_arrMacros.reserve(uKept + 1);
    char * pcNext = m_arrStorage.data();
    auto   Copy   = [&pcNext](bCString const & a_strText)
    {
        char * const      pcCopy  = pcNext;
        std::size_t const uLength = static_cast<std::size_t>(a_strText.GetLength());
        if (uLength > 0)
            std::memcpy(pcCopy, a_strText.GetText(), uLength);
        pcCopy[uLength] = '\0';
        pcNext += uLength + 1;
        return pcCopy;
    };
    for (std::size_t u = 0; u < uKept; ++u)
    {
        eSShaderMaterialDeclaration const & Declaration = a_arrDeclarations[arrOrder[u]];
        eCGfxShared::eSGfxMacro             Macro;
        Macro.m_pcName       = Copy(Declaration.m_strName);
        Macro.m_pcDefinition = Copy(Declaration.m_strValue);
        m_arrMacros.push_back(Macro);
    }
    m_arrMacros.push_back(eCGfxShared::eSGfxMacro());
}
