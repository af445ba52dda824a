// Reads arbitrary bytes as a rigid body's run-time block (the data after its
// properties). A short block leaves the stream failed and the fields it did
// not reach as they were; nothing crashes, hangs or leaks, the step poses
// hold no value that is not a number, and a block that was read whole writes
// a block that reads back to the same bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/physics/ts_rigidbody_ps.h"

namespace
{
    std::vector<char> Bytes(bCMemoryStream & a_Stream)
    {
        std::vector<char> arrBytes(static_cast<std::size_t>(a_Stream.GetSize()));
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
        if (!arrBytes.empty())
            a_Stream.Read(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
        return arrBytes;
    }

    bool IsFinite(eCRigidBody_PS::SStepPose const & a_Pose)
    {
        bCVector const &     vec  = a_Pose.m_vecPosition;
        bCQuaternion const & quat = a_Pose.m_quatRotation;
        return std::isfinite(vec.GetX()) && std::isfinite(vec.GetY()) && std::isfinite(vec.GetZ()) &&
               std::isfinite(quat.GetX()) && std::isfinite(quat.GetY()) && std::isfinite(quat.GetZ()) &&
               std::isfinite(quat.GetW());
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, std::size_t a_Size)
{
    bCMemoryStream In;
    if (a_Size > 0)
        In.Write(a_pData, static_cast<TSU32>(a_Size));
    In.SetPosition(0, bEStreamSeekMode_Begin);
    auto * pBody = static_cast<eCRigidBody_PS *>(eCRigidBody_PS::CreateObject());
    if (!pBody->OnRead(In))
        std::abort();
    if (!IsFinite(pBody->GetCurrentStepPose()) || !IsFinite(pBody->GetPreviousStepPose()))
        std::abort();
    if (!In.IsFailed())
    {
        bCMemoryStream Out;
        pBody->OnWrite(Out);
        Out.SetPosition(0, bEStreamSeekMode_Begin);
        auto * pAgain = static_cast<eCRigidBody_PS *>(eCRigidBody_PS::CreateObject());
        pAgain->OnRead(Out);
        bCMemoryStream Out2;
        pAgain->OnWrite(Out2);
        if (Out.IsWriteFailed() || Bytes(Out) != Bytes(Out2))
            std::abort();
        pAgain->ReleaseReference();
    }
    pBody->ReleaseReference();
    return 0;
}
