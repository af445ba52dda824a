#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/math/ts_point.h"
#include "bedrock/math/ts_rect.h"

void g_PropertyConverterGenericWithoutInstance(TSI32 a_iLine)
{
    bCErrorAdmin::GetInstance().CallFatalError(
        "bTPropertyConverterGeneric<ELEMENT, OWNER, GETTER, SETTER, TYPECONVERTER, INDEXED>::bTPropertyConverterGeneric"
        " - Instance must not null!!",
        "bedrock/propertysystem/converters/ts_propertyconverter_generic", a_iLine);
}

// --- the parts of points and rectangles ------------------------------------------------------

TSI32 g_GetPropertyPointPart(bCPoint const & a_Point, TSI32 a_iIndex)
{
    return a_iIndex == 1 ? a_Point.GetY() : a_Point.GetX();
}

void g_SetPropertyPointPart(bCPoint & a_Point, TSI32 a_iIndex, TSI32 a_iValue)
{
    if (a_iIndex == 1)
        a_Point.SetY(a_iValue);
    else
        a_Point.SetX(a_iValue);
}

TSI32 g_GetPropertyRectPart(bCRect const & a_Rect, TSI32 a_iIndex)
{
    switch (a_iIndex)
    {
    case 1:
        return a_Rect.GetTop();
    case 2:
        return a_Rect.GetWidth();
    case 3:
        return a_Rect.GetHeight();
    default:
        return a_Rect.GetLeft();
    }
}

void g_SetPropertyRectPart(bCRect & a_Rect, TSI32 a_iIndex, TSI32 a_iValue)
{
    switch (a_iIndex)
    {
    case 1:
        a_Rect.SetPosY(a_iValue);
        break;
    case 2:
        a_Rect.SetSizeX(a_iValue);
        break;
    case 3:
        a_Rect.SetSizeY(a_iValue);
        break;
    default:
        a_Rect.SetPosX(a_iValue);
        break;
    }
}

char const * g_GetPropertyPartName(TSBool a_bRect, TSI32 a_iIndex)
{
    static char const * const s_arrPoint[2] = {"X", "Y"};
    static char const * const s_arrRect[4]  = {"PosX", "PosY", "SizeX", "SizeY"};
    if (a_bRect)
        return (a_iIndex >= 0 && a_iIndex < 4) ? s_arrRect[a_iIndex] : "";
    return (a_iIndex >= 0 && a_iIndex < 2) ? s_arrPoint[a_iIndex] : "";
}
