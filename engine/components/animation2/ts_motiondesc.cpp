/*
 * Keeps a counted lock on a motion resource for as long as a description refers to it.
 * Constructors and SetMotion that bring in a motion go through Take, which locks it and asks for
 * its data; copying and assigning only lock. The name and stream forms resolve to a resource first
 * and end in the pointer form of SetMotion.
 */
#include "engine/components/animation2/ts_motiondesc.h"

#include "bedrock/kernel/ts_stream.h"
#include "engine/components/resource/ts_motionresource2.h"

namespace eAnimShared
{
    namespace
    {
        // Null is accepted, so a name lookup that finds nothing can be passed straight in.
        void Take(eCMotionResource2 * a_pMotion)
        {
            if (!a_pMotion)
                return;
            a_pMotion->Lock();
            a_pMotion->RequestData(eEResourceLoadMode_Lazy);
        }
    } // namespace

    eSMotionDesc::eSMotionDesc() = default;

    eSMotionDesc::eSMotionDesc(eCMotionResource2 * a_pMotion) : m_pMotion(a_pMotion)
    {
        Take(m_pMotion);
    }

    eSMotionDesc::eSMotionDesc(bCString const & a_strName)
    {
        SetMotion(a_strName);
    }

    // No data request here: the source's motion went through Take when it first entered a
    // description.
    eSMotionDesc::eSMotionDesc(eSMotionDesc const & a_Source)
        : m_pMotion(a_Source.m_pMotion), m_enuOwner(a_Source.m_enuOwner)
    {
        if (m_pMotion)
            m_pMotion->Lock();
    }

    eSMotionDesc & eSMotionDesc::operator=(eSMotionDesc const & a_Source)
    {
        // With equal motions both descriptions already hold their own lock, so no count changes.
        if (this != &a_Source && m_pMotion != a_Source.m_pMotion)
        {
            if (a_Source.m_pMotion)
                a_Source.m_pMotion->Lock();
            if (m_pMotion)
                m_pMotion->Unlock();
            m_pMotion = a_Source.m_pMotion;
        }
        return *this;
    }

    eSMotionDesc::~eSMotionDesc()
    {
        if (m_pMotion)
            m_pMotion->Unlock();
    }

    void eSMotionDesc::SetMotion(eCMotionResource2 * a_pMotion)
    {
        // The new lock first: setting the same motion again keeps it locked throughout.
        Take(a_pMotion);
        if (m_pMotion)
            m_pMotion->Unlock();
        m_pMotion = a_pMotion;
    }

    void eSMotionDesc::SetMotion(bCString const & a_strName)
    {
        SetMotion(eCResource2::GetMotion(a_strName));
    }

    bCString eSMotionDesc::GetMotionFilename() const
    {
        return m_pMotion ? m_pMotion->GetFileName() : bCString();
    }

    bCOStream & eSMotionDesc::operator>>(bCOStream & a_Stream) const
    {
        a_Stream << GetMotionFilename();
        return a_Stream;
    }

    bCIStream & eSMotionDesc::operator<<(bCIStream & a_Stream)
    {
        bCString strName;
        a_Stream >> strName;
        // A failed read returns before the current motion is touched, so the description keeps its
        // motion and lock.
        if (a_Stream.IsFailed())
            return a_Stream;
        // The cast selects the pointer overload of SetMotion.
        if (strName.IsEmpty())
            SetMotion(static_cast<eCMotionResource2 *>(nullptr));
        else
            SetMotion(strName);
        return a_Stream;
    }
} // namespace eAnimShared
