#ifndef TS_SHADERMACROLIST_H_INCLUDED
#define TS_SHADERMACROLIST_H_INCLUDED

// eCShaderMacroList: the macro list a material hands to the shader
// compiler: name/value pairs sorted byte-wise by name, the first definition
// of a name winning, ending with a pair of nulls. It owns copies of its
// strings, so the list stays valid whatever becomes of the declarations it
// was built from (a version may rebuild them before it compiles).

#include <vector>

#include "engine/components/gfx/ts_gfxshadersource.h"
#include "engine_export.h"

struct eSShaderMaterialDeclaration;
template <typename T> class bTObjArray;

class ENGINE_EXPORT eCShaderMacroList
{
public:
    eCShaderMacroList() = default;
    // The entries point into the list's own storage: a copy would point
    // into the original's.
    eCShaderMacroList(eCShaderMacroList const &)             = delete;
    eCShaderMacroList & operator=(eCShaderMacroList const &) = delete;

    void Build(bTObjArray<eSShaderMaterialDeclaration> const & a_arrDeclarations);

    // The entries without the terminating pair.
    TSI32 GetCount() const { return static_cast<TSI32>(m_arrMacros.size()) - 1; }
    // GetCount() entries, then the pair of nulls.
    eCGfxShared::eSGfxMacro const * GetMacros() const { return m_arrMacros.data(); }

private:
    // Every kept name and value, each ending with a null, in one block.
    std::vector<char>                    m_arrStorage;
    std::vector<eCGfxShared::eSGfxMacro> m_arrMacros{eCGfxShared::eSGfxMacro()};
};

#endif
