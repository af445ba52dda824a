#ifndef TS_FOCUSSPAWNINDICATOR2_H_INCLUDED
#define TS_FOCUSSPAWNINDICATOR2_H_INCLUDED

// gCFocusSpawnIndicator2 marks the target point with an entity spawned from
// one of two templates: Valid while the target is valid (score above 0),
// Invalid otherwise. Each frame the marker is moved to the target and turned
// so that its up axis follows the surface normal (once within 0.05 rad it no
// longer turns); when the target's validity changes, the marker is let decay
// and one of the other template is spawned. Leaving the mode, and the
// indicator's end, let the marker decay.
//
// The score of the last spawn or keep is remembered even when no marker
// could be spawned for it, so a decaying marker that still resolves keeps
// being placed until it is gone. Without a current world, a template or a
// patchable entity nothing is spawned; the next frame tries again.

#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/focus/ts_focusindicator2.h"

class bCMatrix;
class bCVector;

class GAME_EXPORT gCFocusSpawnIndicator2 : public gCFocusIndicator2
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusSpawnIndicator2, gCFocusIndicator2)

public:
    gCFocusSpawnIndicator2();
    ~gCFocusSpawnIndicator2() override;

public:
    void Deactivate() override;
    void SetTargetCandidate(gSTargetCandidate const & a_Candidate) override;

    // Keeps the marker when it resolves and the score is on the same side of
    // 0 as the last one, else spawns one from the template of the score's
    // side; false when there is none afterwards.
    bool EnsureSpawned(TSF32 a_fScore);
    // The rotation that turns direction from onto direction to; false (and
    // the identity) when they are within 0.05 rad.
    static bool CalcAlignRotation(bCVector const & a_vecFrom, bCMatrix & a_matRotation, bCVector const & a_vecTo);

    eCTemplateEntityProxy & AccessValid() { return m_Valid; }
    eCTemplateEntityProxy & AccessInvalid() { return m_Invalid; }
    eCEntityProxy const &   GetSpawned() const { return m_Spawned; }
    TSF32                   GetLastScore() const { return m_fLastScore; }

private:
    void DecaySpawned();

    eCTemplateEntityProxy m_Valid;
    eCTemplateEntityProxy m_Invalid;
    eCEntityProxy         m_Spawned;
    TSF32                 m_fLastScore = 0.0f;
};

#endif
