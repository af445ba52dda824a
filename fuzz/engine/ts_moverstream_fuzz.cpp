// Reads arbitrary bytes as a mover's stream data: its animations (any
// property object, the key-framed ones with their interpolators), the base
// matrix and the base's data. Bad data must fail or be skipped, never
// crash, hang or allocate without bound; a stream that reads must write one
// that reads back to the same bytes, and every animation read must evaluate
// without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/mover/ts_mover_ps.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"

namespace
{
    std::vector<char> MoverFuzzBytes(bCMemoryStream & a_Stream)
    {
        std::vector<char> arrBytes(static_cast<std::size_t>(a_Stream.GetSize()));
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
        if (!arrBytes.empty())
            a_Stream.Read(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
        return arrBytes;
    }

    eCMover_PS * NewMover()
    {
        return static_cast<eCMover_PS *>(eCMover_PS::CreateObject());
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzRun();
    bCMemoryStream In;
    if (a_Size > 0)
        In.Write(a_pData, static_cast<TSU32>(a_Size));
    In.SetPosition(0, bEStreamSeekMode_Begin);
    eCMover_PS * pMover = NewMover();
    if (pMover->OnRead(In))
    {
        // Every animation evaluates at a few times, whatever its keys hold.
        for (TSI32 i = 0; i < pMover->GetAnimationCount(); ++i)
        {
            eCMoverAnimationBase * pAnimation = pMover->GetAnimationAt(i);
            for (TSF32 fTime : {-1.0f, 0.0f, 0.5f, 1e6f})
            {
                bCVector     vecPosition(0.0f, 0.0f, 0.0f);
                bCQuaternion quatRotation(0.0f, 0.0f, 0.0f, 1.0f);
                pAnimation->SetTime(fTime);
                pAnimation->Start();
                pAnimation->UpdateTime();
                pAnimation->UpdateMotion(vecPosition, quatRotation);
            }
        }
        bCMemoryStream Out;
        pMover->OnWrite(Out);
        eCMover_PS * pAgain = NewMover();
        Out.SetPosition(0, bEStreamSeekMode_Begin);
        if (!pAgain->OnRead(Out))
            std::abort();
        bCMemoryStream Out2;
        pAgain->OnWrite(Out2);
        if (MoverFuzzBytes(Out) != MoverFuzzBytes(Out2))
            std::abort();
        pAgain->ReleaseReference();
    }
    pMover->ReleaseReference();
    return 0;
}
