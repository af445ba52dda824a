// Reads arbitrary bytes as particle data; the first byte picks the reader:
// 0 an emitter's own block (any version; the emitter then cached in, bounded,
// drawn and cached out alone, then the same on an entity of the scene: cached
// in with it, processed for a few frames, bounded through the entity's
// inverse world matrix, drawn, cached out), 1 a float curve, 2 a vector
// curve, 3 a colour curve. Nothing may crash, hang or allocate from a count
// it was given; what an emitter or a curve keeps must write and read back
// the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/particles/ts_floatscale.h"
#include "engine/components/particles/ts_particle_ps.h"
#include "engine/components/particles/ts_vectorscale.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorscale.h"
#include "engine/core/ts_timer.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"
#include "fuzz/engine/ts_fuzzscene.h"

namespace
{
    TSF32 const g_arrParticleFuzzTimes[] = {-1.0f, 0.0f, 0.3f, 0.5f, 1.0f, 2.0f};

    TSU32 g_u32ParticleFuzzClock = 0;
    TSU32 ParticleFuzzClock(void *)
    {
        return g_u32ParticleFuzzClock;
    }
    void ParticleFuzzSleep(TSU32, void *) {}

    // The curve read and evaluated, then written and read into a fresh
    // one, which must be equal.
    template <typename SCALE, typename VALUE> void FuzzParticleScale(bCMemoryStream & a_Stream)
    {
        SCALE Scale;
        Scale.Read(a_Stream);
        for (TSF32 fTime : g_arrParticleFuzzTimes)
        {
            VALUE Value{};
            Scale.CalcValue(fTime, Value);
        }
        bCMemoryStream Written;
        Scale.Write(Written);
        Written.SetPosition(0, bEStreamSeekMode_Begin);
        SCALE Again;
        if (!Again.Read(Written) || !(Again == Scale))
            std::abort();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_uSize)
{
    g_PrepareFuzzRun();
    if (!a_uSize)
        return 0;
    bCMemoryStream Stream;
    if (a_uSize > 1)
        Stream.Write(a_pData + 1, static_cast<TSU32>(a_uSize - 1));
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    switch (a_pData[0] % 4)
    {
    case 0:
    {
        eCParticle_PS * pEmitter = static_cast<eCParticle_PS *>(eCParticle_PS::CreateObject());
        if (!pEmitter->OnRead(Stream))
            std::abort();
        // A read emitter is cached in, bounded and drawn into quads, then
        // cached out, without an entity or a device.
        pEmitter->OnCacheIn();
        bCBox Box;
        pEmitter->GetBoundary(Box, TSFalse);
        eCParticle_PS::SVertex arrQuad[4];
        bCMatrix               matIdentity;
        matIdentity.SetIdentity();
        if (pEmitter->WriteQuads(arrQuad, 1, matIdentity, matIdentity, 0.0f, 0.0f) > 1)
            std::abort();
        pEmitter->OnCacheOut();
        // On an entity away from the origin: what it spawns from the read
        // rates and counts is processed, bounded and drawn.
        {
            g_PrepareFuzzScene();
            eCDynamicEntity * const pEntity = new eCDynamicEntity;
            pEntity->Create();
            bCMatrix matPlace;
            matPlace.SetToTranslation(bCVector(10.0f, 0.0f, -5.0f));
            pEntity->SetLocalMatrix(matPlace);
            pEntity->AddPropertySet(pEmitter);
            pEntity->OnCacheIn();
            pEmitter->EnterProcessingRange();
            // Frames of 100 ms on a clock of the run's own, without sleeping.
            eCTimer & Timer = eCTimer::GetInstance();
            Timer.SetClock(&ParticleFuzzClock, nullptr);
            Timer.SetSleep(&ParticleFuzzSleep, nullptr);
            for (TSI32 iFrame = 0; iFrame < 4; ++iFrame)
            {
                g_u32ParticleFuzzClock += 100;
                Timer.Update(TSFalse);
                pEmitter->OnProcess();
            }
            Timer.SetClock(nullptr, nullptr);
            Timer.SetSleep(nullptr, nullptr);
            pEmitter->GetBoundary(Box, TSFalse);
            pEmitter->GetBoundary(Box, TSTrue);
            if (pEmitter->WriteQuads(arrQuad, 1, matPlace, matIdentity, 0.0f, 0.0f) > 1)
                std::abort();
            pEmitter->Render(1.0f);
            pEmitter->ExitProcessingRange();
            pEntity->OnCacheOut();
            pEntity->RemovePropertySet(pEmitter);
            pEntity->ReleaseReference();
        }
        // Its curves are evaluated over a particle's life, unsorted or not.
        for (TSF32 fRelative : {0.0f, 0.25f, 0.5f, 1.0f})
        {
            bCFloatAlphaColor Color;
            bCVector          vecFactor;
            TSF32             fFrame              = 0.0f;
            pEmitter->AccessUseColorScale()       = true;
            pEmitter->AccessUseSizeScale()        = true;
            pEmitter->AccessUseSubdivisionScale() = true;
            pEmitter->CalcColor(fRelative, Color);
            pEmitter->CalcSizeFactor(fRelative, vecFactor);
            pEmitter->CalcFrame(fRelative, fFrame);
        }
        bCMemoryStream Written;
        pEmitter->OnWrite(Written);
        Written.SetPosition(0, bEStreamSeekMode_Begin);
        // An empty curve leaves the keys a reader holds: the reader starts empty.
        eCParticle_PS * pAgain = static_cast<eCParticle_PS *>(eCParticle_PS::CreateObject());
        pAgain->AccessSubdivisionScale().RemoveAllItems();
        pAgain->AccessColorScale().RemoveAllItems();
        pAgain->OnRead(Written);
        if (Written.IsFailed() || !(pAgain->GetColorScale() == pEmitter->GetColorScale()) ||
            !(pAgain->GetSizeScale() == pEmitter->GetSizeScale()) ||
            !(pAgain->GetSubdivisionScale() == pEmitter->GetSubdivisionScale()))
            std::abort();
        pAgain->ReleaseReference();
        pEmitter->ReleaseReference();
        return 0;
    }
    case 1:
        FuzzParticleScale<eCFloatScale, TSF32>(Stream);
        return 0;
    case 2:
        FuzzParticleScale<eCVectorScale, bCVector>(Stream);
        return 0;
    default:
        FuzzParticleScale<eCColorScale, bCFloatAlphaColor>(Stream);
        return 0;
    }
}
