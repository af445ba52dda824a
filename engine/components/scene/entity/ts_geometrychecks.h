#ifndef TS_GEOMETRYCHECKS_H_INCLUDED
#define TS_GEOMETRYCHECKS_H_INCLUDED

// What the readers of entity records and save data do with matrices, boxes
// and spheres whose coordinates are not numbers or are infinite: such a box
// is taken as invalid, such a matrix as the identity and such a sphere as
// the invalidated one, so that nothing that is not finite spreads through a
// tree. The invalid box's sentinels are finite and pass.

#include <cmath>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_sphere.h"

inline bool g_IsFiniteValue(bCMatrix const & a_matValue)
{
    for (TSI32 i = 0; i < 16; ++i)
        if (!std::isfinite(a_matValue.GetElement(i)))
            return false;
    return true;
}

inline bool g_IsFiniteValue(bCBox const & a_Box)
{
    for (TSI32 i = 0; i < 6; ++i)
        if (!std::isfinite(a_Box.GetCoordinate(i)))
            return false;
    return true;
}

inline bool g_IsFiniteValue(bCSphere const & a_Sphere)
{
    bCVector const & vecCenter = a_Sphere.GetPosition();
    return std::isfinite(a_Sphere.GetRadius()) && std::isfinite(vecCenter.GetX()) && std::isfinite(vecCenter.GetY()) &&
           std::isfinite(vecCenter.GetZ());
}

// Each value that is not finite is replaced; true when all were finite.
inline bool g_MakeFinite(bCMatrix & a_matValue)
{
    if (g_IsFiniteValue(a_matValue))
        return true;
    a_matValue.SetIdentity();
    return false;
}

inline bool g_MakeFinite(bCBox & a_Box)
{
    if (g_IsFiniteValue(a_Box))
        return true;
    a_Box.Invalidate();
    return false;
}

inline bool g_MakeFinite(bCSphere & a_Sphere)
{
    if (g_IsFiniteValue(a_Sphere))
        return true;
    a_Sphere.Invalidate();
    return false;
}

// Every value is checked (none is skipped after a first that was not
// finite); true when all were finite.
template <typename... T> bool g_MakeAllFinite(T &... a_Values)
{
    bool const arrFinite[] = {g_MakeFinite(a_Values)...};
    for (bool bFinite : arrFinite)
        if (!bFinite)
            return false;
    return true;
}

// What a writer puts into a record in place of the value: the value as its
// reader would take it. A box, sphere or matrix derived from huge but
// finite coordinates can overflow to infinity; written as it is, every read
// replaces it and the next write derives it again from a different state,
// so the bytes never settle.
template <typename T> T g_FiniteForWriting(T a_Value)
{
    g_MakeFinite(a_Value);
    return a_Value;
}

#endif
