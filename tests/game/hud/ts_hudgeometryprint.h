#ifndef TS_HUDGEOMETRYPRINT_H_INCLUDED
#define TS_HUDGEOMETRYPRINT_H_INCLUDED

// How the HUD tests print points and rectangles when an expectation fails.

#include <ostream>

#include "bedrock/math/ts_point.h"
#include "bedrock/math/ts_rect.h"

inline void PrintTo(bCPoint const & a_Point, std::ostream * a_pOut)
{
    *a_pOut << "(" << a_Point.GetX() << ", " << a_Point.GetY() << ")";
}

inline void PrintTo(bCRect const & a_Rect, std::ostream * a_pOut)
{
    *a_pOut << "(" << a_Rect.GetLeft() << ", " << a_Rect.GetTop() << ")-(" << a_Rect.GetRight() << ", "
            << a_Rect.GetBottom() << ")";
}

#endif
