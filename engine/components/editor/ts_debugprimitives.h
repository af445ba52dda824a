#ifndef TS_DEBUGPRIMITIVES_H_INCLUDED
#define TS_DEBUGPRIMITIVES_H_INCLUDED

// The fixed debug shapes of lights, weather zones and state graphs: each
// class only fills a line or triangle list in the shape's own unit space;
// drawing, picking and volume tests are the list's, and the owning component
// supplies the world matrix (position, rotation, and the scale that turns
// the unit shape into the radius or extents it shows).
//
// The components keep class-wide instances of them. Their table (owner,
// member, class, arguments) is data here; each library builds the instances
// of its own owners once, in table order, from one function-local registry
// (never in the order the static initialisers of its files happen to run),
// and the owners take theirs from it by owner and member name.
//
// Main thread only: the instances are shared.

#include "bedrock/container/array/ts_objarray.h"
#include "engine/components/editor/ts_iteratorprimitive.h"

class eCEntityProxy;
class eCGeometryEntity;

// A star: the three axes and three of the cube diagonals, length 20.
class ENGINE_EXPORT eCPrimitivePointLightCenter : public eCIteratorPrimitiveLineList
{
public:
    explicit eCPrimitivePointLightCenter(TSU32 a_u32Colour);
    ~eCPrimitivePointLightCenter() override;
};

// Three unit circles of n segments each (the y-z, x-z and x-y planes), each
// closed by a line from its last point back to its first.
class ENGINE_EXPORT eCPrimitivePointLightRadius : public eCIteratorPrimitiveLineList
{
public:
    eCPrimitivePointLightRadius(TSU32 a_u32Segments, TSU32 a_u32Colour);
    ~eCPrimitivePointLightRadius() override;
};

// A spot light's housing: a box 10 by 10 by 15 behind the origin with two
// flaps opening forward above and below.
class ENGINE_EXPORT eCPrimitiveSpotLight : public eCIteratorPrimitiveLineList
{
public:
    explicit eCPrimitiveSpotLight(TSU32 a_u32Colour);
    ~eCPrimitiveSpotLight() override;
};

// A unit cone along +z: eight spokes from the origin and the rim.
class ENGINE_EXPORT eCPrimitiveSpotLightCone : public eCIteratorPrimitiveLineList
{
public:
    explicit eCPrimitiveSpotLightCone(TSU32 a_u32Colour);
    ~eCPrimitiveSpotLightCone() override;
};

// One unit circle of n segments in the x-z plane.
class ENGINE_EXPORT eCPrimitiveWeatherZoneRadius : public eCIteratorPrimitiveLineList
{
public:
    eCPrimitiveWeatherZoneRadius(TSU32 a_u32Segments, TSU32 a_u32Colour);
    ~eCPrimitiveWeatherZoneRadius() override;
};

// The square from (-1, 0, -1) to (1, 0, 1) in the plane y = 0.
class ENGINE_EXPORT eCPrimitiveWeatherZoneRect : public eCIteratorPrimitiveLineList
{
public:
    explicit eCPrimitiveWeatherZoneRect(TSU32 a_u32Colour);
    ~eCPrimitiveWeatherZoneRect() override;
};

// One line from an entity's centre to each of its trigger targets' centres.
class ENGINE_EXPORT eCPrimitiveStateGraphLine : public eCIteratorPrimitiveLineList
{
public:
    static constexpr TSU32 ms_u32DefaultColour = 0xFF00FF00;

public:
    explicit eCPrimitiveStateGraphLine(TSU32 a_u32Colour = ms_u32DefaultColour);
    ~eCPrimitiveStateGraphLine() override;

public:
    // Empties the list (the colour stays), then adds a line from the centre
    // of the entity's world node boundary to the centre of each target that
    // resolves to a geometry entity, in target order.
    void SetupTriggerTargets(eCGeometryEntity * a_pEntity, bTObjArray<eCEntityProxy> const & a_arrTargets);
};

// A four-sided pyramid with its tip at the origin pointing along +z, 20 long
// and 10 wide: the arrow head of a state graph's trigger line.
class ENGINE_EXPORT eCPrimitiveStateGraphArrow : public eCIteratorPrimitiveTriangleList
{
public:
    static constexpr TSU32 ms_u32DefaultColour = 0xFF00FF00;

public:
    explicit eCPrimitiveStateGraphArrow(TSU32 a_u32Colour = ms_u32DefaultColour);
    ~eCPrimitiveStateGraphArrow() override;
};

// One class-wide instance: its owner and member, its class and the
// arguments of its construction (the segment count where the class takes
// one, the colour, or the texture name of a billboard).
struct eSDebugPrimitiveInstance
{
    char const * m_pcOwner;
    char const * m_pcMember;
    char const * m_pcClass;
    TSU32        m_u32Segments;
    TSU32        m_u32Colour;
    char const * m_pcTexture;
};

// The class-wide instances of every library, in their construction order.
ENGINE_EXPORT eSDebugPrimitiveInstance const * g_GetDebugPrimitiveTable(TSI32 & a_iCount);
// A new primitive made as the row says; null for a class the row does not
// name.
ENGINE_EXPORT eCIteratorPrimitive * g_CreateDebugPrimitive(eSDebugPrimitiveInstance const & a_Row);

// The built instances of one library: the rows whose owner name starts with
// the prefix ("e" the engine, "g" the game), made in table order when the
// registry is made. A library keeps its registry in one function-local
// static, as the engine does in GetEngineRegistry.
class ENGINE_EXPORT eCDebugPrimitiveRegistry
{
public:
    // The engine's owners' instances, built on first use.
    static eCDebugPrimitiveRegistry & GetEngineRegistry();

public:
    explicit eCDebugPrimitiveRegistry(char const * a_pcOwnerPrefix);
    ~eCDebugPrimitiveRegistry();
    eCDebugPrimitiveRegistry(eCDebugPrimitiveRegistry const &)             = delete;
    eCDebugPrimitiveRegistry & operator=(eCDebugPrimitiveRegistry const &) = delete;

public:
    TSI32                            GetCount() const { return m_arrPrimitives.GetCount(); }
    eCIteratorPrimitive *            GetAt(TSI32 a_i) const { return m_arrPrimitives[a_i]; }
    eSDebugPrimitiveInstance const & GetRowAt(TSI32 a_i) const { return *m_arrRows[a_i]; }
    // The instance of the owner's member, or null.
    eCIteratorPrimitive * Find(char const * a_pcOwner, char const * a_pcMember) const;
    // The instance as its class; a member the registry does not hold, or one
    // of another class, is a broken invariant (fatal).
    template <typename T> T & Get(char const * a_pcOwner, char const * a_pcMember) const
    {
        T * pPrimitive = dynamic_cast<T *>(Find(a_pcOwner, a_pcMember));
        if (!pPrimitive)
            Missing(a_pcOwner, a_pcMember);
        return *pPrimitive;
    }

private:
    [[noreturn]] static void Missing(char const * a_pcOwner, char const * a_pcMember);

    bTValArray<eSDebugPrimitiveInstance const *> m_arrRows;
    bTValArray<eCIteratorPrimitive *>            m_arrPrimitives;
};

#endif
