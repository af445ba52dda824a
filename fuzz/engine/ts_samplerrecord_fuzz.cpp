// Reads arbitrary bytes as a texture sampler's record: one property object,
// kept only when it is one of the three samplers. Whatever it holds, the
// sampler must answer its shader questions, take a sampler of a pool, follow
// any time and switch value inside its image list and write a form that
// reads back to a sampler writing the very same bytes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_point.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/shadermaterial/admin/ts_shaderconstantpool.h"
#include "engine/components/shadermaterial/admin/ts_shadersamplerpool.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrccubesampler.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsampler.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"
#include "fuzz/engine/ts_fuzzobjectcopies.h"

namespace
{
    // IsKindOf also accepts classes derived from these. The same test filters the first read and
    // the copies made at the end, so both agree on what counts as a sampler.
    bool IsSampler(bCObjectBase const & a_Object)
    {
        return a_Object.IsKindOf(&eCColorSrcSampler::GetThisType()) ||
               a_Object.IsKindOf(&eCColorSrcCubeSampler::GetThisType()) ||
               a_Object.IsKindOf(&eCColorSrcSkydomeSampler::GetThisType());
    }

    // Null means the bytes gave no object of an accepted kind, and the entry point then ends the
    // run without an error.
    eCColorSrcBase * ReadSampler(bCMemoryStream & a_Stream)
    {
        return g_FuzzReadObject<eCColorSrcBase>(a_Stream, &IsSampler);
    }

    // Runs the sampler through its calls in one fixed order. The time, switch value and file name
    // cleanup applied here stay in effect when the entry point compares copies afterwards.
    void Exercise(eCColorSrcBase & a_Sampler, std::uint8_t const * a_pData, std::size_t a_uSize)
    {
        eCShaderConstantPool Vertex(eCShaderConstantRegisters::EKind_Vertex);
        eCShaderConstantPool Pixel(eCShaderConstantRegisters::EKind_Pixel);
        eCShaderSamplerPool  Samplers;
        Vertex.Create(bCString("g_vShaderData"), 232, 20, 0);
        Pixel.Create(bCString("g_ShaderData"), 6, 8, 0);
        Samplers.Create(bCString("g_SamplerData"), 9, 7);
        bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
        TSI32                                   iCounter = 0;
        a_Sampler.GetDeclarations(arrDeclarations, iCounter, true);
        bCString strCode;
        // Uses the declarations collected by GetDeclarations just above, so the two calls cannot
        // swap places.
        a_Sampler.GetImplementation(arrDeclarations, strCode, true);
        a_Sampler.UpdateShaderConstants(Vertex, Pixel, Samplers);
        TSI32 iValue = 0;
        TSF32 fTime  = 0.0f;
        // The last eight bytes of the input serve a second time as switch value and time: with 20
        // bytes, the value comes from offset 12 and the time from offset 16. Shorter inputs use
        // zero for both.
        if (a_uSize >= 8)
        {
            // memcpy is used because the offset need not be aligned. Any bit pattern can arrive,
            // so the value may be negative and the time may be infinite or not a number.
            std::memcpy(&iValue, a_pData + a_uSize - 8, 4);
            std::memcpy(&fTime, a_pData + a_uSize - 4, 4);
        }
        a_Sampler.SetTime(fTime);
        a_Sampler.SetSwitch(iValue);
        a_Sampler.Prefetch(true, iValue);
        a_Sampler.GetPreviewSize(bCPoint(64, 64));
        bTObjArray<bCString>              arrFiles, arrMore;
        bTObjArray<eCTemplateEntityProxy> arrTemplates;
        a_Sampler.GetDependencies(arrFiles, arrMore, arrTemplates);
        a_Sampler.CleanupFileNames();
        // The image list checks need the eCColorSrcSampler interface, so the cast is made only
        // after this test. Samplers of the other accepted kinds skip them.
        if (a_Sampler.IsKindOf(&eCColorSrcSampler::GetThisType()))
        {
            eCColorSrcSampler & Sampler = static_cast<eCColorSrcSampler &>(a_Sampler);
            TSI32 const         iCount  = Sampler.GetImages().GetCount();
            if (iCount > eCColorSrcSampler::ms_iMaxSequenceImages)
                std::abort();
            // No image is an acceptable answer for a switch value. An image that is returned must
            // be in the list: with three images and a value of 7, the result has to be null or one
            // of those three.
            if (eCImageResource2 * pImage = Sampler.GetSwitchImage(iValue))
            {
                // Stays false for an empty list, so any image returned in that case aborts.
                bool bListed = false;
                for (TSI32 i = 0; i < iCount; ++i)
                    bListed = bListed || Sampler.GetImages()[i] == pImage;
                if (!bListed)
                    std::abort();
            }
        }
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_uSize)
{
    // Comes before the first read, so the shared fuzz set-up is done by the time an object is made
    // from the bytes.
    g_PrepareFuzzRun();
    bCMemoryStream Stream;
    if (a_uSize)
        Stream.Write(a_pData, static_cast<TSU32>(a_uSize));
    eCColorSrcBase * pSampler = ReadSampler(Stream);
    if (!pSampler)
        return 0;
    Exercise(*pSampler, a_pData, a_uSize);

    // Comes after Exercise, so the written form is tested on a sampler whose state has already
    // been changed, not on one fresh from the stream.
    if (!g_FuzzCopiesAgree(pSampler, &IsSampler))
        std::abort();
    return 0;
}
