/*
 * Looks up sampler images through the hook table that eSShaderSampler hands out, and turns one
 * file name into a single image or a numbered sequence. Resolve builds on Find and Exists and
 * stops at the first gap in the numbering. Prefetch alone reads the direct-loading flag, a
 * file-wide switch that holds for every sampler at once.
 */
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsamplerimages.h"

#include "bedrock/math/ts_point.h"
#include "engine/components/shadermaterial/admin/ts_shadersampler.h"
#include "engine/io/archivesystem/ts_archivemanager.h"

eCImageResource2 * eSColorSrcSamplerImages::Find(bCString const & a_strFile)
{
    eSShaderSampler::SImageHooks const & Hooks = eSShaderSampler::GetImageHooks();
    return Hooks.m_pfnFind ? Hooks.m_pfnFind(a_strFile) : nullptr;
}

bool eSColorSrcSamplerImages::Exists(eCImageResource2 * a_pImage)
{
    eSShaderSampler::SImageHooks const & Hooks = eSShaderSampler::GetImageHooks();
    return a_pImage && Hooks.m_pfnExists && Hooks.m_pfnExists(a_pImage);
}

void eSColorSrcSamplerImages::Resolve(bCString const & a_strFile, TSI32 a_iMaxImages, SSequence & a_Sequence)
{
    a_Sequence.m_arrImages.clear();
    a_Sequence.m_enuType = eEColorSrcSamplerType_Single;
    if (a_strFile.IsEmpty())
        return;
    eCImageResource2 * pImage = Find(a_strFile);
    a_Sequence.m_arrImages.push_back(pImage);
    // The entry is kept even when null or not existing, so a non-empty name always leaves one
    // element in the list.
    if (!Exists(pImage))
        return;
    bCString strTitle, strExtension;
    eCArchiveManager::GetInstance().SplitPath(a_strFile, nullptr, &strTitle, &strExtension);
    bCString const strEnd = strTitle.GetLength() >= 3 ? strTitle.Right(3) : bCString();
    if (strEnd.CompareNoCase("_a1") == 0)
        a_Sequence.m_enuType = eEColorSrcSamplerType_Animated;
    else if (strEnd.CompareNoCase("_s1") == 0)
        a_Sequence.m_enuType = eEColorSrcSamplerType_Switched;
    else
        return;
    // Only the final "1" is cut: "wall_a1" leaves "wall_a", and k = 2 asks for "wall_a2" plus the
    // extension. The folder was not taken from SplitPath, so these names carry none.
    bCString const strStem = strTitle.Left(strTitle.GetLength() - 1);
    for (TSI32 k = 2; static_cast<TSI32>(a_Sequence.m_arrImages.size()) < a_iMaxImages; ++k)
    {
        pImage = Find(bCString::GetFormattedString("%s%i%s", strStem.GetText(), k, strExtension.GetText()));
        if (!Exists(pImage))
            break;
        a_Sequence.m_arrImages.push_back(pImage);
    }
    if (a_Sequence.m_arrImages.size() < 2)
        a_Sequence.m_enuType = eEColorSrcSamplerType_Single;
}

TSI32 eSColorSrcSamplerImages::AnimationIndex(TSF32 a_fProduct, TSI32 a_iCount)
{
    TSI64 const i64Index = g_TruncToI32(a_fProduct);
    // The second modulo lifts negative remainders: -1.5 truncates to -1, and with 4 images (-1 +
    // 4) % 4 gives 3. The 64-bit type keeps the added count from overflowing.
    return static_cast<TSI32>(((i64Index % a_iCount) + a_iCount) % a_iCount);
}

namespace
{
    bool g_bSamplerImagesDirect = false;
} // namespace

void eSColorSrcSamplerImages::Prefetch(eCImageResource2 * a_pImage)
{
    eSShaderSampler::SImageHooks const & Hooks = eSShaderSampler::GetImageHooks();
    if (!a_pImage)
        return;
    // With no load hook, direct loading falls back to the queued prefetch.
    if (g_bSamplerImagesDirect && Hooks.m_pfnLoad)
        Hooks.m_pfnLoad(a_pImage);
    else if (Hooks.m_pfnPrefetch)
        Hooks.m_pfnPrefetch(a_pImage);
}

void eSColorSrcSamplerImages::SetLoadingDirectly(bool a_bOn)
{
    g_bSamplerImagesDirect = a_bOn;
}

bool eSColorSrcSamplerImages::IsLoadingDirectly()
{
    return g_bSamplerImagesDirect;
}

bool eSColorSrcSamplerImages::BareFileName(bCString const & a_strFile, bCString & a_strBare)
{
    TSI32 const iLast = a_strFile.ReverseFindOneOf("\\/");
    if (a_strFile.IsEmpty() || iLast < 0)
        return false;
    a_strBare = a_strFile.Mid(iLast + 1);
    return true;
}

bCPoint eSColorSrcSamplerImages::PreviewSize(eCImageResource2 * a_pImage, bCPoint const & a_ptSize)
{
    bCPoint                              ptSize = a_ptSize;
    eSShaderSampler::SImageHooks const & Hooks  = eSShaderSampler::GetImageHooks();
    if (!Exists(a_pImage) || !Hooks.m_pfnSize)
        return ptSize;
    TSI32 iWidth = 0, iHeight = 0;
    Hooks.m_pfnSize(a_pImage, iWidth, iHeight);
    // Each axis grows by itself: 64x64 with a 128x32 image gives 128x64.
    if (iWidth > ptSize.GetX())
        ptSize.SetX(iWidth);
    if (iHeight > ptSize.GetY())
        ptSize.SetY(iHeight);
    return ptSize;
}
