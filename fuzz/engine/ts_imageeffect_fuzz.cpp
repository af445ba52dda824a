// Reads arbitrary bytes as an image effect document: after a first byte of
// 0 as one compiled document (LoadBinary), otherwise as the raw XML text
// that LoadRaw parses and deserialises. Whatever reads holds filters only
// (or empty entries), every input it connected names a filter of its own
// array, and it executes without drawing anything and writes its compiled
// form, which reads back with the same number of filters and links.
//
// A first byte of 2 or 3 reads the rest as the stored parameter block of an
// effect filter over a fixed test effect (records of every shape): 2 the
// binary block (OnRead), 3 its XML form (OnDeserialize). The filter keeps
// its records (the same count, each of its own shape), and what it then
// writes reads back into another such filter.
//
// The seeds are the compiled and the raw form of a "Bloom" document of our
// own, with a filter of every kind (scene, render target, copy, effect,
// image, image effect naming the document itself, texture, random texture,
// shadow mask); they are written into the folder named by KALDER_IMAGEEFFECT_SEEDS:
//
//   KALDER_IMAGEEFFECT_SEEDS=fuzz/corpus/imageeffect build/test/bin/fuzz_imageeffect -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <typeinfo>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "engine/components/gfx/ts_gfxcontext.h"
#include "engine/components/gfx/ts_gfxeffect.h"
#include "engine/components/imagefilter/ts_imageeffect.h"
#include "engine/components/imagefilter/ts_imageeffectparam.h"
#include "engine/components/imagefilter/ts_imagefilterbase.h"
#include "engine/components/imagefilter/ts_imagefiltercopy.h"
#include "engine/components/imagefilter/ts_imagefiltereffect.h"
#include "engine/components/imagefilter/ts_imagefilterimage.h"
#include "engine/components/imagefilter/ts_imagefilterrtbase.h"
#include "engine/components/imagefilter/ts_imagefilterscene.h"
#include "engine/components/imagefilter/ts_imagefiltershadowmask.h"
#include "engine/components/imagefilter/ts_imagefiltertexture.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "tests/support/ts_dx9devicesupport.h"

namespace
{
    void FuzzCheck(bool a_bCondition)
    {
        if (!a_bCondition)
            std::abort();
    }

    class CFuzzEffectContexts : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    char const * const g_pcFuzzFilterEffect = R"(
float4 Tint = {1, 0, 0, 1};
float  Seconds : TIME;
float  Plain = 2;
bool   Flag = true;
int    Count = 3;
float2 Size : TEXTURESIZE0;
column_major float4x4 Columns;
row_major float4x4 Rows;
row_major float3x3 Small;
float  Floats[3] = {1, 2, 3};
float4 Vectors[2];
texture InputTexture : TEXTURE0;
texture Plate;
sampler2D InputSampler = sampler_state { Texture = <InputTexture>; };
float4 MainPS(float2 uv : TEXCOORD0) : COLOR
{
    return tex2D(InputSampler, uv) * Tint + Seconds + Plain + Floats[1] + Vectors[0] + Size.x + mul(float4(uv, 0, 1), Columns) + mul(float4(uv, 0, 1), Rows) + float4(mul(float3(uv, 1), Small), Count);
}
technique Main { pass P0 { PixelShader = compile ps_3_0 MainPS(); } }
technique Other { pass P0 { PixelShader = compile ps_3_0 MainPS(); } }
)";

    // A new effect filter over the fixed test effect; null without a device.
    // The effect is compiled once and shared: a filter only reads its
    // descriptions when it takes it (nothing here draws), and compiling it
    // for every filter cost most of each input.
    eCImageFilterEffect * NewFuzzEffectFilter()
    {
        static eCGfxEffect * const s_pEffect = []() -> eCGfxEffect *
        {
            eCDX9Device * pDevice = g_MakeDX9Device();
            CFuzzEffectContexts::SetDevice(pDevice);
            if (!pDevice)
                return nullptr;
            eCGfxEffect * pEffect = new eCGfxEffect;
            if (pEffect->Create(g_pcFuzzFilterEffect, static_cast<TSU32>(std::strlen(g_pcFuzzFilterEffect))) !=
                bEResult_Ok)
            {
                pEffect->ReleaseReference();
                return nullptr;
            }
            return pEffect; // kept for the process
        }();
        if (!s_pEffect)
            return nullptr;
        auto * pFilter = static_cast<eCImageFilterEffect *>(eCImageFilterEffect::CreateObject());
        pFilter->SetEffect(s_pEffect);
        return pFilter;
    }

    std::string FilterBlockBytes(eCImageFilterEffect & a_Filter)
    {
        bCMemoryStream Stream;
        a_Filter.OnWrite(Stream);
        return g_FuzzStreamBytes(Stream);
    }

    // The records' shapes: name and class of each, in order.
    std::string FilterShape(eCImageFilterEffect const & a_Filter)
    {
        std::string strShape;
        for (TSI32 i = 0; i < a_Filter.GetParameterCount(); ++i)
        {
            eSImageEffectParam * const pParam = a_Filter.GetParameterAt(i);
            strShape += std::string(pParam->m_Desc.m_strName.GetText()) + ":" + typeid(*pParam).name() + ";";
        }
        return strShape;
    }

    void FuzzEffectFilterBlock(bool a_bXML, std::string const & a_strBody)
    {
        eCImageFilterEffect * const pFilter = NewFuzzEffectFilter();
        if (!pFilter)
            return;
        std::string const strShape = FilterShape(*pFilter);
        if (a_bXML)
        {
            bCXMLParser Parser;
            FuzzCheck(Parser.Create(bCXMLParser::EEncoding_UTF8));
            if (bCXMLParserNode * pRoot = Parser.Parse(bCString(a_strBody.c_str())))
            {
                pFilter->OnDeserialize(pRoot);
                delete pRoot;
            }
        }
        else
        {
            bCMemoryStream Stream;
            if (!a_strBody.empty())
                Stream.Write(a_strBody.data(), static_cast<TSU32>(a_strBody.size()));
            Stream.SetPosition(0, bEStreamSeekMode_Begin);
            pFilter->OnRead(Stream);
        }
        FuzzCheck(FilterShape(*pFilter) == strShape);
        // What it holds now is written and read back by another such filter.
        eCImageFilterEffect * const pAgain = NewFuzzEffectFilter();
        FuzzCheck(pAgain != nullptr);
        bCMemoryStream Written;
        FuzzCheck(pFilter->OnWrite(Written));
        Written.SetPosition(0, bEStreamSeekMode_Begin);
        FuzzCheck(pAgain->OnRead(Written));
        FuzzCheck(!Written.IsFailed());
        FuzzCheck(FilterBlockBytes(*pAgain) == FilterBlockBytes(*pFilter));
        pFilter->ReleaseReference();
        pAgain->ReleaseReference();
    }

    std::string CompiledBytes(eCImageEffect & a_Effect)
    {
        bCMemoryStream Stream;
        bCAccessorPropertyObject(static_cast<bCObjectBase *>(&a_Effect)).Write(Stream);
        return g_FuzzStreamBytes(Stream);
    }

    eCImageEffect * ReadCompiled(std::string const & a_strBytes)
    {
        bCMemoryStream Stream;
        if (!a_strBytes.empty())
            Stream.Write(a_strBytes.data(), static_cast<TSU32>(a_strBytes.size()));
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        return eCImageEffect::LoadBinary(Stream);
    }

    TSI32 LinkCount(eCImageEffect const & a_Effect)
    {
        eCImageEffect::eCLinkArray arrLinks;
        a_Effect.CollectLinks(arrLinks);
        for (TSI32 i = 0; i < arrLinks.GetCount(); ++i)
            FuzzCheck(arrLinks[i].m_iSource >= 0); // sources are filters of the effect itself
        return arrLinks.GetCount();
    }

    void WriteSeeds(char const * a_pcFolder)
    {
        auto * pEffect = static_cast<eCImageEffect *>(eCImageEffect::CreateObject());
        pEffect->SetFileTitleA(bCString("Bloom"));
        auto * pScene  = static_cast<eCImageFilterBase *>(eCImageFilterScene::CreateObject());
        auto * pTarget = static_cast<eCImageFilterRTBase *>(eCImageFilterRTBase::CreateObject());
        pScene->SetName(bCString("Scene"));
        pTarget->SetName(bCString("Half"));
        pTarget->SetInputSizeScale(bCVector2(0.5f, 0.5f));
        pEffect->AccessImageFilter().Add(pScene);
        pEffect->AccessImageFilter().Add(pTarget);
        pScene->ReleaseReference();
        pTarget->ReleaseReference();
        // One filter of every other kind a document may hold, the copy and
        // the effect reading the scene.
        bCPropertyObjectTypeBase const * const arrKinds[] = {
            &eCImageFilterCopy::GetThisType(),      &eCImageFilterEffect::GetThisType(),
            &eCImageFilterImage::GetThisType(),     &eCImageFilterImageEffect::GetThisType(),
            &eCImageFilterTexture::GetThisType(),   &eCImageFilterTextureRandom::GetThisType(),
            &eCImageFilterShadowMask::GetThisType()};
        for (bCPropertyObjectTypeBase const * pKind : arrKinds)
        {
            auto * pFilter = static_cast<eCImageFilterBase *>(pKind->GetFactory()());
            if (!pFilter)
                continue;
            pFilter->SetName(pKind->GetClassName());
            pEffect->AccessImageFilter().Add(pFilter);
            pFilter->ReleaseReference();
        }
        static_cast<eCImageFilterImageEffect *>(pEffect->AccessImageFilter()[5])->SetImageEffectName(bCString("Bloom"));
        static_cast<eCImageFilterTextureRandom *>(pEffect->AccessImageFilter()[7])->SetWidth(16);
        pEffect->AccessImageFilter()[2]->SetInputAt(0, pScene, 0);
        pEffect->AccessImageFilter()[3]->SetInputAt(0, pScene, 0);
        g_WriteFuzzSeed(a_pcFolder, "bloom_compiled", std::string(1, '\0') + CompiledBytes(*pEffect));
        bCXMLParserNode Root;
        Root.SetTag(bCString("Document"));
        pEffect->Serialize(&Root);
        bCString const strText = Root.GetXML(0, TSTrue);
        g_WriteFuzzSeed(a_pcFolder, "bloom_raw", std::string("\x01") + strText.GetText());
        pEffect->ReleaseReference();
        if (eCImageFilterEffect * pFilter = NewFuzzEffectFilter())
        {
            pFilter->SetTechinque(bCString("Other"));
            g_WriteFuzzSeed(a_pcFolder, "effectfilter_block", std::string("\x02") + FilterBlockBytes(*pFilter));
            bCXMLParserNode Node;
            Node.SetTag(bCString("Value"));
            pFilter->OnSerialize(&Node);
            g_WriteFuzzSeed(a_pcFolder, "effectfilter_xml", std::string("\x03") + Node.GetXML(0, TSTrue).GetText());
            pFilter->ReleaseReference();
        }
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzScene();
    static bool const s_bSeeds = []
    {
        if (char const * pcFolder = std::getenv("KALDER_IMAGEEFFECT_SEEDS"))
            WriteSeeds(pcFolder);
        return true;
    }();
    (void)s_bSeeds;
    if (a_Size == 0)
        return 0;
    std::string const strBody(reinterpret_cast<char const *>(a_pData) + 1, a_Size - 1);
    if (a_pData[0] == 2 || a_pData[0] == 3)
    {
        FuzzEffectFilterBlock(a_pData[0] == 3, strBody);
        return 0;
    }
    eCImageEffect * pEffect = nullptr;
    if (a_pData[0] == 0)
        pEffect = ReadCompiled(strBody);
    else
    {
        bCXMLParser Parser;
        FuzzCheck(Parser.Create(bCXMLParser::EEncoding_UTF8));
        bCXMLParserNode * pRoot = Parser.Parse(bCString(strBody.c_str()));
        if (!pRoot)
            return 0;
        pEffect = static_cast<eCImageEffect *>(eCImageEffect::CreateObject());
        pEffect->Deserialize(pRoot);
        delete pRoot;
    }
    if (!pEffect)
        return 0;
    eCImageEffect::eCFilterArray const & arrFilters = pEffect->GetImageFilter();
    for (TSI32 i = 0; i < arrFilters.GetCount(); ++i)
        FuzzCheck(!arrFilters[i] || arrFilters[i]->IsKindOf(&eCImageFilterBase::GetThisType()));
    TSI32 const iLinks = LinkCount(*pEffect);
    pEffect->Execute();
    eCImageEffect * pAgain = ReadCompiled(CompiledBytes(*pEffect));
    FuzzCheck(pAgain != nullptr);
    FuzzCheck(pAgain->GetImageFilter().GetCount() == arrFilters.GetCount());
    FuzzCheck(LinkCount(*pAgain) == iLinks);
    for (eCImageEffect * pDone : {pEffect, pAgain})
    {
        for (TSI32 i = 0; i < pDone->GetImageFilter().GetCount(); ++i)
            if (eCImageFilterBase * pFilter = pDone->GetImageFilter()[i])
                pFilter->DisconnectAllInputs();
        pDone->ReleaseReference();
    }
    return 0;
}
