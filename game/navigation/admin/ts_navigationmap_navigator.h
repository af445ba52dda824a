#ifndef TS_NAVIGATIONMAP_NAVIGATOR_H_INCLUDED
#define TS_NAVIGATIONMAP_NAVIGATOR_H_INCLUDED

// gCNavigationMapNavigator: the path search over a navigation map. The
// admin runs one navigation step per character through it each frame and
// asks it to resolve the overlap of two characters' circles; the queries
// ask whether a character can reach a target or evade to a point.
//
// The way search itself is not built yet: a step changes nothing and
// answers success, an overlap is left as it is, and no target counts as
// reachable. The operations are virtual so that the way search (and the
// tests' navigators) replace them.

#include <cstddef>

#include "bedrock/kernel/ts_result.h"
#include "game_export.h"

class bCVector;
class eCEntity;
class gCCharacterMovement_PS;
class gCDynamicCollisionCircle_PS;
class gCNavigation_PS;
class gCNavigationAdmin;
class gCNavigationMap;

class GAME_EXPORT gCNavigationMapNavigator
{
public:
    explicit gCNavigationMapNavigator(gCNavigationMap & a_Map) : m_Map(a_Map) {}
    gCNavigationMapNavigator(gCNavigationMapNavigator const &)             = delete;
    gCNavigationMapNavigator & operator=(gCNavigationMapNavigator const &) = delete;
    virtual ~gCNavigationMapNavigator();
    // From the memory admin; no block is a fatal error (ts_navallocation.h).
    static void * operator new(std::size_t a_Size) noexcept;
    static void * operator new(std::size_t a_Size, char const * a_pcTypeName, char const * a_pcObjectName,
                               char const * a_pcFile, TSI32 a_iLine) noexcept;
    static void   operator delete(void * a_pBlock) noexcept;
    static void   operator delete(void * a_pBlock, char const *, char const *, char const *, TSI32) noexcept;

public:
    // One navigation step of the character; a_bInRange: it is in the
    // processing range (the movement carries the goal out), else its own
    // goal pose is set for the stepped movement.
    virtual bEResult RunNPCNavigation(gCNavigation_PS * a_pNavigation, gCCharacterMovement_PS * a_pMovement,
                                      TSBool a_bInRange);
    // Gives one of the two overlapping circles corrected poses; a_iIndex is
    // -1 when B is the player, else the index of A in the range list.
    virtual bEResult CorrectDCCPositions(gCNavigationAdmin * a_pAdmin, TSI32 a_iIndex, gCNavigation_PS * a_pNavA,
                                         gCDynamicCollisionCircle_PS * a_pCircleA, gCNavigation_PS * a_pNavB,
                                         gCDynamicCollisionCircle_PS * a_pCircleB);
    virtual TSBool CanGoto(eCEntity const & a_Entity, eCEntity const & a_Target, TSBool a_bA, TSBool a_bB, TSBool a_bC);
    virtual TSBool CanGoto(eCEntity const & a_Entity, bCVector const & a_vecPoint, eCEntity const * a_pTarget,
                           TSBool a_bA, TSBool a_bB, TSBool a_bC);
    virtual TSBool CanEvade(eCEntity const & a_Entity, bCVector const & a_vecPoint, TSBool a_bA);

    gCNavigationMap & GetMap() { return m_Map; }

private:
    gCNavigationMap & m_Map;
};

#endif
