#include "engine/components/shadermaterial/objects/shader/ts_shadermacrolist.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include "bedrock/container/array/ts_objarray.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"

void eCShaderMacroList::Build(bTObjArray<eSShaderMaterialDeclaration> const & a_arrDeclarations)
{
    m_arrStrings.clear();
    m_arrMacros.clear();
    TSI32 const iCount = a_arrDeclarations.GetCount();
    // Reserved whole, so the pointers taken below never move.
    m_arrStrings.reserve(static_cast<std::size_t>(iCount) * 2);
    std::unordered_set<std::string_view> setTaken;
    std::vector<std::size_t>             arrKept;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        eSShaderMaterialDeclaration const & Declaration = a_arrDeclarations[i];
        m_arrStrings.emplace_back(Declaration.m_strName.GetText(), Declaration.m_strName.GetLength());
        if (!setTaken.insert(m_arrStrings.back()).second)
        {
            m_arrStrings.pop_back();
            continue;
        }
        m_arrStrings.emplace_back(Declaration.m_strValue.GetText(), Declaration.m_strValue.GetLength());
        arrKept.push_back(m_arrStrings.size() - 2);
    }
    for (std::size_t u : arrKept)
    {
        eCGfxShared::eSGfxMacro Macro;
        Macro.m_pcName       = m_arrStrings[u].c_str();
        Macro.m_pcDefinition = m_arrStrings[u + 1].c_str();
        m_arrMacros.push_back(Macro);
    }
    std::sort(m_arrMacros.begin(), m_arrMacros.end(),
              [](eCGfxShared::eSGfxMacro const & a_Left, eCGfxShared::eSGfxMacro const & a_Right)
              { return std::strcmp(a_Left.m_pcName, a_Right.m_pcName) < 0; });
    m_arrMacros.push_back(eCGfxShared::eSGfxMacro());
}
