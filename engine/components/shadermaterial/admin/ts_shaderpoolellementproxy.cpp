/*
 * Keeps one counted element and routes compile requests to the admin, which returns the element to
 * hold. Every change of element passes through Set, so the counts stay balanced. Compile also
 * works out which shader versions the variant serves and hands that mask to the admin.
 */
#include "engine/components/shadermaterial/admin/ts_shaderpoolellementproxy.h"

#include <algorithm>

#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/admin/ts_shaderpoolellement.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"

eCShaderPoolEllementProxy::~eCShaderPoolEllementProxy()
{
    Set(nullptr);
}

void eCShaderPoolEllementProxy::Set(eCShaderPoolEllement * a_pEllement)
{
    // Counting the new element first matters when it is the one already held: a count of 1 goes to
    // 2 and back, where the reverse order would free it.
    if (a_pEllement)
        a_pEllement->AddReference();
    if (m_pEllement)
        m_pEllement->Release();
    m_pEllement = a_pEllement;
}

// With version 0, highest version 1 and a slot at 1, bit 1 is left out but bits 2 and 3 are set,
// giving 13. With version 1, highest 3 and a slot only at 3, the result is bits 1 and 2, or 6.
TSU32 eCShaderPoolEllementProxy::GetVersionDependencies(TSI32 a_iVersion, TSI32 a_iMaxShaderVersion,
                                                        bool const * a_pbHasSlot)
{
    TSI32 const iVersion = std::clamp(a_iVersion, 0, 3);
    TSI32 const iMax     = std::clamp(a_iMaxShaderVersion, 0, 3);
    TSU32       u32Mask  = 1u << iVersion;
    bool        bTaken   = false;
    for (TSI32 i = iVersion + 1; i <= 3; ++i)
    {
        if (i > iMax)
        {
            // Above the material's highest version this variant always serves.
            u32Mask |= 1u << i;
            continue;
        }
        // Once a slot is found bTaken stays set, so the later versions up to iMax are left out
        // too.
        if (!bTaken && a_pbHasSlot)
            for (TSI32 s = iVersion + 1; s <= i && !bTaken; ++s)
                bTaken = a_pbHasSlot[s];
        if (!bTaken)
            u32Mask |= 1u << i;
    }
    return u32Mask;
}

bool eCShaderPoolEllementProxy::Compile(eCShaderBase * a_pMaterial, G::eSGfxHLSLShaderSrc const & a_Source,
                                        eEShaderMaterialVersion a_enuVersion, TSU32 a_u32Dependencies)
{
    // A higher version the material has a version object of its own for
    // compiles its own variants; the others fall back on this one.
    TSI32 const iMax          = a_pMaterial ? static_cast<TSI32>(a_pMaterial->GetMaxShaderVersion()) : 3;
    // Without a material no slot is set and the highest version is 3, so version 2 yields bits 2
    // and 3.
    bool        arrHasSlot[4] = {};
    for (TSI32 v = 0; a_pMaterial && v < 4; ++v)
        arrHasSlot[v] = a_pMaterial->GetShaderVersion(static_cast<eEShaderMaterialVersion>(v)) != nullptr;
    TSU32 const u32Mask =
        a_u32Dependencies | GetVersionDependencies(static_cast<TSI32>(a_enuVersion), iMax, arrHasSlot);
    eCShaderMaterialAdmin * pAdmin = eCShaderMaterialAdmin::GetInstance();
    Set(pAdmin ? pAdmin->CompileShaderPoolEllement(a_Source, a_enuVersion, u32Mask) : nullptr);
    return IsValid();
}

bool eCShaderPoolEllementProxy::CompilePreview(G::eSGfxHLSLShaderSrc const & a_Source)
{
    eCShaderMaterialAdmin * pAdmin = eCShaderMaterialAdmin::GetInstance();
    Set(pAdmin ? pAdmin->CompilePreviewShaderPoolEllement(a_Source) : nullptr);
    return IsValid();
}

bool eCShaderPoolEllementProxy::Execute()
{
    return m_pEllement && m_pEllement->Execute();
}
