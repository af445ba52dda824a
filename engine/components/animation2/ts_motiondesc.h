#ifndef TS_MOTIONDESC_H_INCLUDED
#define TS_MOTIONDESC_H_INCLUDED

// eAnimShared::eSMotionDesc: a motion resource reference with an owner code,
// kept per motion channel by animation components. A description holds
// exactly one lock on its motion for as long as it holds it: construction,
// copy and assignment take one, SetMotion, the destructor and reading an
// empty name give it back, so a motion in any description is never evicted
// and a copy never releases a lock it did not take. Taking a motion also
// requests its data asynchronously.
//
// Stream form: the motion's file name (compiled extension) as a bCString;
// the owner is not streamed.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/animation2/ts_animationshared.h"
#include "engine_export.h"

class bCIStream;
class bCOStream;
class eCMotionResource2;

namespace eAnimShared
{
    class ENGINE_EXPORT eSMotionDesc
    {
    public:
        // No motion, owner 2.
        eSMotionDesc();
        explicit eSMotionDesc(eCMotionResource2 * a_pMotion);
        // The motion resource of that name (none when there is no such motion).
        explicit eSMotionDesc(bCString const & a_strName);
        eSMotionDesc(eSMotionDesc const & a_Source);
        // Takes the source's motion; the owner stays.
        eSMotionDesc & operator=(eSMotionDesc const & a_Source);
        ~eSMotionDesc();

    public:
        void                      SetMotion(eCMotionResource2 * a_pMotion);
        void                      SetMotion(bCString const & a_strName);
        eCMotionResource2 *       GetMotion() { return m_pMotion; }
        eCMotionResource2 const * GetMotion() const { return m_pMotion; }
        TSBool                    IsValid() const { return m_pMotion != nullptr; }
        // The motion's file name with its compiled extension; empty without a motion.
        bCString      GetMotionFilename() const;
        void          SetMotionOwner(eEMotionOwner a_enuOwner) { m_enuOwner = a_enuOwner; }
        eEMotionOwner GetMotionOwner() const { return m_enuOwner; }

        // Writes the file name.
        bCOStream & operator>>(bCOStream & a_Stream) const;
        // Reads a file name: empty leaves no motion, any other goes through SetMotion.
        bCIStream & operator<<(bCIStream & a_Stream);

    private:
        eCMotionResource2 * m_pMotion  = nullptr;
        eEMotionOwner       m_enuOwner = eEMotionOwner_Engine;
    };
} // namespace eAnimShared

#endif
