/*
 * Turns the material part of an ASE text into the material lists of the shared scene data.
 * BeginMaterialPasses scans the text and notes one item per record; RunMaterialPass then reads one
 * item by its index, so it has to come later and with rising indices. The map readers pass a text
 * position along by reference. Class names are first looked up ahead on a copy of that position to
 * learn how the bitmaps are nested, then names, paths and transforms are read from the position
 * itself. A finished record lands in its list at the place of its sub-material number.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "importer/readers/ase/ts_asefilereader.h"

namespace
{
    // Every search of the material group stops at the first zero byte.
    constexpr TSBool g_bMaterialSearch = TSFalse;

    // These numbers are matched against the layout table of ReadDiffuseMap, where -1 means any
    // class, so none of them may be negative.
    constexpr TSI32 g_iMapNone     = 999;
    constexpr TSI32 g_iMapBitmap   = 0;
    constexpr TSI32 g_iMapMultiply = 1;
    constexpr TSI32 g_iMapMix      = 2;

    // Material lists and sub-materials a file may ask for: each stands for
    // a list or a record that is made before anything of it is read.
    constexpr TSI32 g_iMaxMaterialNumber = 65535;

    // The title of a path: without its directory and its extension; the
    // extension with its point.
    void SplitTitle(std::string const & a_strPath, std::string & a_strTitle, std::string & a_strExtension)
    {
        // The directory goes first, so a point inside it cannot pass for the start of an
        // extension: a.b/wall gives the title wall and no extension. A colon separates too. For
        // C:wall.old.tga the last point decides, which gives wall.old and .tga.
        size_t const uSlash  = a_strPath.find_last_of("/\\:");
        std::string  strFile = uSlash == std::string::npos ? a_strPath : a_strPath.substr(uSlash + 1);
        size_t const uPoint  = strFile.find_last_of('.');
        if (uPoint == std::string::npos)
        {
            a_strTitle = strFile;
            a_strExtension.clear();
            return;
        }
        a_strTitle     = strFile.substr(0, uPoint);
        a_strExtension = strFile.substr(uPoint);
    }

    TSI32 MapClassOf(bCString const & a_strClass)
    {
        if (a_strClass == "Bitmap")
            return g_iMapBitmap;
        if (a_strClass == "RGB Multiply")
            return g_iMapMultiply;
        if (a_strClass == "Mix")
            return g_iMapMix;
        return g_iMapNone;
    }

    // These two classes hold further maps, whose class names follow their own in the text. A
    // bitmap ends the nesting.
    bool IsLayered(TSI32 a_iKind)
    {
        return a_iKind == g_iMapMultiply || a_iKind == g_iMapMix;
    }

    // The first integer at or after the position of the text; false when
    // there is none.
    bool FirstIntegerIn(std::string const & a_strText, size_t a_uPos, TSI32 & a_iValue)
    {
        for (size_t i = a_uPos; i < a_strText.size(); ++i)
        {
            char const c = a_strText[i];
            if (!((c >= '0' && c <= '9') || c == '+' || c == '-'))
                continue;
            TSI64  i64Value  = 0;
            bool   bNegative = c == '-';
            size_t j         = (c == '+' || c == '-') ? i + 1 : i;
            // Digits beyond the 32-bit range are stepped over without being added, so the 64-bit
            // value cannot overflow: 99999999999 stops growing at 9999999999 and is then clamped
            // to 2147483647.
            for (; j < a_strText.size() && a_strText[j] >= '0' && a_strText[j] <= '9'; ++j)
                if (i64Value <= 0x80000000LL)
                    i64Value = i64Value * 10 + (a_strText[j] - '0');
            a_iValue = static_cast<TSI32>(std::clamp<TSI64>(bNegative ? -i64Value : i64Value, INT32_MIN, INT32_MAX));
            return true;
        }
        return false;
    }
} // namespace

// Walks both keywords in text order and returns the number of items, which is the number of passes
// to run. A material 0 with sub-materials 0 and 1, followed by a material 1 without any, gives the
// items (0,0), (0,1) and (1,0).
TSU32 iCASEFileReader::BeginMaterialPasses()
{
    iSImportSceneData & Scene = iSImportSceneData::GetInstance();
    Scene.m_arrMaterialLists.RemoveAll();
    m_arrMaterialItems.RemoveAll();
    // The bookkeeping of stored sub-materials describes the lists just
    // freed: a second file read without a reset in between would otherwise
    // skip its first records.
    Scene.m_iLastStoredMaterial = -1;
    Scene.m_iStoredSubMaterials = -1;
    TSI32      iMaterial        = -1;
    // The asterisk and the trailing blank belong to the keyword: they keep the search from
    // stopping inside *SUBMATERIAL or at *MATERIAL_NAME.
    TSI32      iA               = Find("*MATERIAL ", 0, g_bMaterialSearch);
    TSI32      iB               = Find("*SUBMATERIAL ", 0, g_bMaterialSearch);
    auto const NumberAt         = [&](TSI32 a_iKeyword, TSI32 a_iLength, TSI32 & a_iNumber)
    {
        TSI32 iAt = a_iKeyword + a_iLength;
        return ReadInteger(iAt, a_iNumber, g_bMaterialSearch);
    };
    // A keyword without a number voids the whole scan. The items found so far are dropped, so that
    // RunMaterialPass refuses every index instead of working on half a list.
    auto const Fail = [&]
    {
        m_arrMaterialItems.RemoveAll();
        return 0u;
    };
    while (iA >= 0 || iB >= 0)
    {
        iSASEMaterialItem Item;
        // The sub-material belongs to the material number read last. Before the first material
        // that number is still -1, and RunMaterialPass turns such an item away.
        if (iB >= 0 && (iA < 0 || iB < iA))
        {
            Item.m_iKeywordPos = iB;
            Item.m_iMaterialNo = iMaterial;
            if (!NumberAt(iB, 13, Item.m_iSubMaterialNo))
                return Fail();
        }
        else
        {
            if (!NumberAt(iA, 10, iMaterial))
                return Fail();
            // The keyword that comes next decides what the material is. If it is a sub-material,
            // the item points there and the parent's own record gets no item. Otherwise the
            // material stands for itself as sub-material 0.
            TSI32 const iSub   = Find("*SUBMATERIAL ", iA, g_bMaterialSearch);
            TSI32 const iNext  = Find("*MATERIAL ", iA + 10, g_bMaterialSearch);
            Item.m_iMaterialNo = iMaterial;
            if (iSub >= 0 && (iNext < 0 || iSub < iNext))
            {
                Item.m_iKeywordPos = iSub;
                if (!NumberAt(iSub, 13, Item.m_iSubMaterialNo))
                    return Fail();
            }
            else
            {
                Item.m_iKeywordPos    = iA;
                Item.m_iSubMaterialNo = 0;
            }
        }
        m_arrMaterialItems.Add(Item);
        // Both searches go on behind the keyword of the item just added, so a sub-material taken
        // together with its material is not listed twice. Ten characters are the length of the
        // shorter keyword, so no following keyword is jumped over.
        iA = Find("*MATERIAL ", Item.m_iKeywordPos + 10, g_bMaterialSearch);
        iB = Find("*SUBMATERIAL ", Item.m_iKeywordPos + 10, g_bMaterialSearch);
    }
    // One list per material number; a number no text of this size can
    // hold lists for is refused before the lists are made.
    if (iMaterial > g_iMaxMaterialNumber || iMaterial >= m_iTextEnd)
        return Fail();
    // The last number read sets the size: 4 makes the lists 0 to 4, still empty until the passes
    // fill them. RunMaterialPass checks its item against this count.
    if (iMaterial >= 0)
        Scene.m_arrMaterialLists.SetCountExact(iMaterial + 1);
    return static_cast<TSU32>(m_arrMaterialItems.GetCount());
}

// The position tells two cases apart that return the same value: after a class name of an unknown
// kind it stands behind that name, while -1 means that no further class could be read. Callers
// must test for -1 before they search on.
TSI32 iCASEFileReader::ReadMapClass(TSI32 & a_iPos) const
{
    TSI32 const iClass = Find("*MAP_CLASS ", a_iPos, g_bMaterialSearch);
    if (iClass < 0)
    {
        a_iPos = -1;
        return g_iMapNone;
    }
    a_iPos = iClass + 11;
    bCString strClass;
    if (!ReadQuoted(a_iPos, strClass, g_bMaterialSearch))
    {
        a_iPos = -1;
        return g_iMapNone;
    }
    return MapClassOf(strClass);
}

// Gives the outer class and the classes of its first two layers, as far as they exist; the rest
// stay g_iMapNone. The result is TSTrue in every case, so callers judge by the kinds.
TSBool iCASEFileReader::ReadMapClasses(TSI32 & a_iPos, TSI32 & a_iKind1, TSI32 & a_iKind2, TSI32 & a_iKind3) const
{
    a_iKind1 = a_iKind2 = a_iKind3 = g_iMapNone;
    a_iKind1                       = ReadMapClass(a_iPos);
    if (a_iPos < 0 || !IsLayered(a_iKind1))
        return TSTrue;
    a_iKind2 = ReadMapClass(a_iPos);
    if (a_iPos < 0)
        return TSTrue;
    // A layered first layer brings two classes of its own, which have to be passed to reach the
    // second layer. For Mix, RGB Multiply, Bitmap, Bitmap, Bitmap the two middle bitmaps are
    // dropped and the kinds are Mix, RGB Multiply and Bitmap.
    if (IsLayered(a_iKind2))
        for (TSI32 i = 0; i < 2 && a_iPos >= 0; ++i)
            ReadMapClass(a_iPos);
    if (a_iPos < 0)
        return TSTrue;
    a_iKind3 = ReadMapClass(a_iPos);
    return TSTrue;
}

void iCASEFileReader::SkipMapName(TSI32 & a_iPos) const
{
    TSI32 const iName = Find("*MAP_NAME ", a_iPos, g_bMaterialSearch);
    // Without a further name the position goes to the search limit, so a following read does not
    // pick up a map that was already passed.
    a_iPos            = iName < 0 ? Limit(g_bMaterialSearch) : iName + 10;
}

// Reads one bitmap: its name, its path and four transform values, in that order. On failure the
// map may be partly filled and the position may have moved, so a caller that carries on has to
// make sure itself that it gets ahead.
TSBool iCASEFileReader::ReadBitmapMap(TSI32 & a_iPos, iSImportMaterialMap & a_Map, TSBool & a_bAlphaTest) const
{
    iSImportSettings const & Settings = iSImportSettings::GetInstance();
    TSI32                    iName    = Find("*MAP_NAME ", a_iPos, g_bMaterialSearch);
    if (iName < 0)
        return TSFalse;
    TSI32 const iOpen = FindChar('"', iName, g_bMaterialSearch);
    bCString    strName;
    if (iOpen < 0 || !ReadQuoted(iName, strName, g_bMaterialSearch))
        return TSFalse;
    TSI32 iBitmap = Find("*BITMAP ", iOpen + 1, g_bMaterialSearch);
    if (iBitmap < 0)
        return TSFalse;
    bCString strPath;
    if (!ReadQuoted(iBitmap, strPath, g_bMaterialSearch))
        return TSFalse;
    std::string strTitle, strExtension;
    SplitTitle(strPath.GetText(), strTitle, strExtension);
    // The directory stored in the file is replaced by the image path of the settings: with the
    // image path img, C:\art\wall.tga becomes img/wall.tga.
    a_Map.m_strPath     = Settings.m_strImagePath + "/" + (strTitle + strExtension).c_str();
    a_iPos              = iBitmap - 1; // the path's closing quote
    char const * pcName = strName.GetText();
    // A name such as CH2_wall selects channel 1 and CH4_wall channel 3; another character in third
    // place gives 0. The length is tested first because four characters are looked at. Without the
    // prefix the map keeps the channel it came with.
    if (strName.GetLength() >= 4 && (pcName[0] == 'C' || pcName[0] == 'c') && (pcName[1] == 'H' || pcName[1] == 'h') &&
        pcName[3] == '_')
        a_Map.m_iChannel = pcName[2] == '2' ? 1 : pcName[2] == '3' ? 2 : pcName[2] == '4' ? 3 : 0;
    // The flag belongs to the material and is raised here but not cleared, so one marked bitmap
    // among several is enough.
    if (std::strstr(pcName, "AT_") || std::strstr(pcName, "at_"))
        a_bAlphaTest = TSTrue;
    a_Map.m_matTransform.SetIdentity();
    static char const * const s_arrKeywords[4]    = {"*UVW_U_OFFSET ", "*UVW_V_OFFSET ", "*UVW_U_TILING ",
                                                     "*UVW_V_TILING "};
    // Row and column for each keyword above: offsets go to the third row, tilings to the diagonal.
    // A U offset of 0.25 and a U tiling of 2 set element (2,0) to 0.25 and (0,0) to 2. Each search
    // starts behind the previous value, so the two tables must keep the same order, which is also
    // the order expected in the text.
    static TSI32 const        s_arrElements[4][2] = {{2, 0}, {2, 1}, {0, 0}, {1, 1}};
    for (TSI32 i = 0; i < 4; ++i)
    {
        TSI32 iAt = Find(s_arrKeywords[i], a_iPos, g_bMaterialSearch);
        if (iAt < 0)
            return TSFalse;
        iAt += static_cast<TSI32>(std::strlen(s_arrKeywords[i]));
        TSF32 fValue = 0.0f;
        if (!ReadReal(iAt, fValue, g_bMaterialSearch))
            return TSFalse;
        a_Map.m_matTransform(s_arrElements[i][0], s_arrElements[i][1]) = fValue;
        a_iPos                                                         = iAt;
    }
    return TSTrue;
}

// Fills two neighbouring slots from one map block. A single bitmap uses the first slot, a multiply
// or a mix of two bitmaps uses both, and the pair flag is raised for the multiply alone.
TSBool iCASEFileReader::ReadMapPair(TSI32 & a_iPos, iSImportMaterial & a_Material, TSI32 a_iFirstSlot,
                                    TSBool & a_bPair) const
{
    // The look ahead works on a copy, since the names and paths to be read stand between the class
    // names it runs over.
    TSI32 iClasses = a_iPos;
    TSI32 iKind1 = g_iMapNone, iKind2 = g_iMapNone, iKind3 = g_iMapNone;
    ReadMapClasses(iClasses, iKind1, iKind2, iKind3);
    iSImportMaterialMap & First  = a_Material.m_arrMaps[a_iFirstSlot];
    iSImportMaterialMap & Second = a_Material.m_arrMaps[a_iFirstSlot + 1];
    if (iKind1 == g_iMapBitmap)
        return ReadBitmapMap(a_iPos, First, a_Material.m_bAlphaTest);
    if (iKind1 == g_iMapMultiply)
    {
        // The layered map has a name of its own before those of its bitmaps. Left in place, it
        // would be taken for the name of the first bitmap and its channel prefix be lost.
        SkipMapName(a_iPos);
        if (iKind2 != g_iMapBitmap || !ReadBitmapMap(a_iPos, First, a_Material.m_bAlphaTest) ||
            !ReadBitmapMap(a_iPos, Second, a_Material.m_bAlphaTest))
            return TSFalse;
        a_bPair = TSTrue;
        return TSTrue;
    }
    if (iKind1 == g_iMapMix)
    {
        SkipMapName(a_iPos);
        if (iKind2 != g_iMapBitmap || !ReadBitmapMap(a_iPos, First, a_Material.m_bAlphaTest))
            return TSFalse;
        return iKind3 == g_iMapBitmap && ReadBitmapMap(a_iPos, Second, a_Material.m_bAlphaTest);
    }
    // An unknown or missing class is no error here: the slots stay as they were.
    return TSTrue;
}

TSBool iCASEFileReader::ReadBumpMap(TSI32 & a_iPos, iSImportMaterial & a_Material) const
{
    // Bump maps own the slots 4 and 5 and shininess maps 6 and 7; ReadDiffuseMap uses 0 to 3.
    return ReadMapPair(a_iPos, a_Material, 4, a_Material.m_bBumpMapPair);
}

TSBool iCASEFileReader::ReadShininessMap(TSI32 & a_iPos, iSImportMaterial & a_Material) const
{
    return ReadMapPair(a_iPos, a_Material, 6, a_Material.m_bShininessMapPair);
}

// The settings are written into the name of a map, as in UseLightmaps=1. Keys are matched with
// their case, and a key that is absent leaves its field unchanged.
TSBool iCASEFileReader::ReadUserProperties(TSI32 & a_iPos, iSImportMaterial & a_Material) const
{
    TSI32 iName = Find("*MAP_NAME ", a_iPos, g_bMaterialSearch);
    if (iName < 0)
        return TSFalse;
    bCString strName;
    if (!ReadQuoted(iName, strName, g_bMaterialSearch))
        return TSFalse;
    a_iPos                    = iName;
    std::string const strText = strName.GetText();
    auto const        ValueOf = [&](char const * a_pcKey, TSI32 & a_iValue)
    {
        size_t const uKey = strText.find(a_pcKey);
        // A key without a number after it is no setting.
        return uKey != std::string::npos && FirstIntegerIn(strText, uKey + std::strlen(a_pcKey), a_iValue);
    };
    TSI32 iValue = 0;
    if (ValueOf("ShapeMaterial", iValue))
        a_Material.m_byPhysicMaterial = static_cast<TSU8>(iValue);
    if (ValueOf("IsIgnoredByTraceRay", iValue))
        a_Material.m_bIgnoredByTraceRay = iValue == 1;
    if (ValueOf("DisableCollision", iValue))
        a_Material.m_bDisableCollision = iValue == 1;
    if (ValueOf("DisableResponse", iValue))
        a_Material.m_bDisableResponse = iValue == 1;
    if (ValueOf("UseLightmaps", iValue))
        a_Material.m_bUseLightmaps = iValue != 0;
    return TSTrue;
}

// Picks the row of the table that fits the three kinds and reads the bitmaps in text order into
// the slots it names. A combination without a row, such as a mix within a mix, fails, and
// RunMaterialPass then gives up the record.
TSBool iCASEFileReader::ReadDiffuseMap(TSI32 & a_iPos, iSImportMaterial & a_Material, TSI32 a_iKind1, TSI32 a_iKind2,
                                       TSI32 a_iKind3) const
{
    // The layouts: how many map names to pass over first, the slots read,
    // whether one more name is passed over before the last two slots, and
    // whether the layers are more than one bitmap.
    struct SLayout
    {
        TSI32 m_iKind1, m_iKind2, m_iKind3; // -1: any
        TSI32 m_iSkips;
        TSI32 m_arrSlots[4];
        TSI32 m_iSlots;
        TSI32 m_iSkipBefore; // the slot index before which one more name is passed over; -1 none
        bool  m_bSimple;
    };
    // The first fitting row wins. For a mix of two bitmaps one name is skipped, that of the mix,
    // and then the first, second and third bitmap go to the slots 0, 2 and 1.
    static SLayout const s_arrLayouts[] = {
        {g_iMapBitmap, -1, -1, 0, {0}, 1, -1, true},
        {g_iMapMultiply, g_iMapBitmap, -1, 1, {0, 2}, 2, -1, true},
        {g_iMapMultiply, g_iMapMultiply, -1, 2, {0, 2, 3}, 3, -1, false},
        {g_iMapMultiply, g_iMapMix, -1, 2, {0, 1, 2}, 3, -1, true},
        {g_iMapMix, g_iMapBitmap, g_iMapBitmap, 1, {0, 2, 1}, 3, -1, true},
        {g_iMapMix, g_iMapBitmap, g_iMapMultiply, 1, {0, 2, 1, 3}, 4, 2, false},
        {g_iMapMix, g_iMapMultiply, g_iMapBitmap, 2, {0, 2, 1}, 3, -1, false},
        {g_iMapMix, g_iMapMultiply, g_iMapMultiply, 2, {0, 2, 1, 3}, 4, 2, false},
    };
    for (SLayout const & Layout : s_arrLayouts)
    {
        if (Layout.m_iKind1 != a_iKind1 || (Layout.m_iKind2 >= 0 && Layout.m_iKind2 != a_iKind2) ||
            (Layout.m_iKind3 >= 0 && Layout.m_iKind3 != a_iKind3))
            continue;
        for (TSI32 i = 0; i < Layout.m_iSkips; ++i)
            SkipMapName(a_iPos);
        for (TSI32 i = 0; i < Layout.m_iSlots; ++i)
        {
            if (i == Layout.m_iSkipBefore)
                SkipMapName(a_iPos);
            if (!ReadBitmapMap(a_iPos, a_Material.m_arrMaps[Layout.m_arrSlots[i]], a_Material.m_bAlphaTest))
                return TSFalse;
        }
        // Simple rows leave the flag alone, so they rely on the value a new material starts with.
        if (!Layout.m_bSimple)
            a_Material.m_bSimpleLayers = TSFalse;
        return TSTrue;
    }
    return TSFalse;
}

// Reads the record of one item into a local material and adds it to the list at the very end, so a
// record that fails on the way leaves the list untouched.
TSBool iCASEFileReader::RunMaterialPass(TSU32 a_u32Index)
{
    if (a_u32Index >= static_cast<TSU32>(m_arrMaterialItems.GetCount()))
        return TSFalse;
    iSImportSceneData &       Scene    = iSImportSceneData::GetInstance();
    iSImportSettings const &  Settings = iSImportSettings::GetInstance();
    iSASEMaterialItem const & Item     = m_arrMaterialItems[static_cast<TSI32>(a_u32Index)];
    TSI32 const               iM       = Item.m_iMaterialNo;
    TSI32 const               iN       = Item.m_iSubMaterialNo;
    Scene.m_iMaterialList              = iM;
    Scene.m_iSubMaterial               = iN;
    // The count of stored sub-materials holds for one list. On a change of material it restarts at
    // -1, the state of an empty list.
    if (iM != Scene.m_iLastStoredMaterial)
        Scene.m_iStoredSubMaterials = -1;
    // A sub-material before every material belongs to no list; one beyond
    // what a file can ask for is never filled up to.
    if (iM < 0 || iM >= Scene.m_arrMaterialLists.GetCount() || iN > g_iMaxMaterialNumber)
        return TSFalse;
    TSBool const bLast     = a_u32Index + 1 == static_cast<TSU32>(m_arrMaterialItems.GetCount());
    // The start of the next item is the border for the maps below, because the searches themselves
    // would run on into later records.
    TSI32 const  iNextItem = bLast ? -1 : m_arrMaterialItems[static_cast<TSI32>(a_u32Index + 1)].m_iKeywordPos;

    iSImportMaterial Material;
    TSI32            iPos  = Find("*MATERIAL_NAME ", Item.m_iKeywordPos, g_bMaterialSearch);
    TSI32 const      iOpen = iPos < 0 ? -1 : FindChar('"', iPos, g_bMaterialSearch);
    if (iOpen < 0)
        return TSFalse;
    TSI32 iEnd = iOpen + 1;
    // The name ends at a bar as well as at the closing quote: Steel|old gives Steel.
    while (iEnd < m_iTextEnd && m_strText[static_cast<size_t>(iEnd)] != '"' &&
           m_strText[static_cast<size_t>(iEnd)] != '|')
        ++iEnd;
    if (iEnd >= m_iTextEnd)
        return TSFalse;
    std::string strTitle, strExtension;
    SplitTitle(std::string(m_strText, static_cast<size_t>(iOpen + 1), static_cast<size_t>(iEnd - iOpen - 1)), strTitle,
               strExtension);
    Material.m_strName = Settings.m_strMaterialPath + "/" + strTitle.c_str();
    iPos               = iEnd;

    // Moves iPos behind the values it has read, so the five calls below must keep the order of the
    // keywords in the text. One that is missing or has no number ends the pass.
    auto const ReadAfter = [&](char const * a_pcKeyword, TSF32 * a_pValues, TSI32 a_iCount)
    {
        TSI32 const iAt = Find(a_pcKeyword, iPos, g_bMaterialSearch);
        if (iAt < 0)
            return false;
        iPos = iAt + static_cast<TSI32>(std::strlen(a_pcKeyword));
        return static_cast<bool>(ReadReals(iPos, a_pValues, a_iCount, g_bMaterialSearch));
    };
    TSF32 arrAmbient[3], arrDiffuse[3], arrSpecular[3], fShine = 0.0f, fStrength = 0.0f;
    if (!ReadAfter("*MATERIAL_AMBIENT ", arrAmbient, 3) || !ReadAfter("*MATERIAL_DIFFUSE ", arrDiffuse, 3) ||
        !ReadAfter("*MATERIAL_SPECULAR ", arrSpecular, 3) || !ReadAfter("*MATERIAL_SHINE ", &fShine, 1) ||
        !ReadAfter("*MATERIAL_SHINESTRENGTH ", &fStrength, 1))
        return TSFalse;
    Material.m_vecAmbient  = bCVector(arrAmbient[0], arrAmbient[1], arrAmbient[2]);
    Material.m_vecDiffuse  = bCVector(arrDiffuse[0], arrDiffuse[1], arrDiffuse[2]);
    Material.m_fShininess  = fShine * 70.0f;
    // Half the strength scales the specular colour: with a strength of 0.5, a red of 0.8 becomes
    // 0.2. The flag depends on the strength alone, not on the colour.
    TSF32 const fHalf      = fStrength * 0.5f;
    Material.m_vecSpecular = bCVector(arrSpecular[0] * fHalf, arrSpecular[1] * fHalf, arrSpecular[2] * fHalf);
    Material.m_bSpecular   = fHalf != 0.0f;
    TSI32 const iShineEnd  = iPos;

    TSI32 iClasses = iShineEnd;
    TSI32 iKind1 = g_iMapNone, iKind2 = g_iMapNone, iKind3 = g_iMapNone;
    ReadMapClasses(iClasses, iKind1, iKind2, iKind3);
    if (iKind1 == g_iMapNone)
    {
        // No known map class: only the first refraction map from here on,
        // wherever it stands, still gives the user properties.
        for (TSI32 iBrace = FindChar('}', iShineEnd, g_bMaterialSearch); iBrace >= 0;)
        {
            // *MAP_NAME and *MAP_CLASS start with the same characters as a map block. Searching
            // behind a closing brace keeps the lines at the head of the block just seen from being
            // taken for the next one.
            TSI32 iMap = Find("*MAP_", iBrace, g_bMaterialSearch);
            if (iMap < 0)
                break;
            if (m_strText.compare(static_cast<size_t>(iMap), 9, "*MAP_REFR") == 0)
            {
                ReadUserProperties(iMap, Material);
                break;
            }
            iBrace = FindChar('}', iMap, g_bMaterialSearch);
        }
    }
    else
    {
        TSI32 const iDiffuse = Find("*MAP_DIFFUSE ", iShineEnd, g_bMaterialSearch);
        // A diffuse map behind the next item belongs to another record. This one is then stored
        // with its colours and without maps.
        if (iDiffuse >= 0 && (bLast || iDiffuse <= iNextItem))
        {
            iPos = iDiffuse;
            if (!ReadDiffuseMap(iPos, Material, iKind1, iKind2, iKind3))
                return TSFalse;
            TSI32 iBrace = FindChar('}', iPos, g_bMaterialSearch);
            TSI32 iMap   = iBrace < 0 ? -1 : Find("*MAP_", iBrace, g_bMaterialSearch);
            while (iMap >= 0)
            {
                if (m_strText.compare(static_cast<size_t>(iMap), 9, "*MAP_DIFF") == 0)
                    break;
                // Nine characters of the keyword are compared, so they have to lie before the next
                // item.
                if (!bLast && iNextItem < iMap + 9)
                    break;
                TSI32 iAt = iMap;
                // Opacity and specular maps are only noted as present. The results of the three
                // readers below are dropped on purpose of control flow: a failed secondary map
                // does not cost the record.
                if (m_strText.compare(static_cast<size_t>(iMap), 9, "*MAP_OPAC") == 0)
                    Material.m_bOpacityMap = TSTrue;
                else if (m_strText.compare(static_cast<size_t>(iMap), 9, "*MAP_SPEC") == 0)
                    Material.m_bSpecularMap = TSTrue;
                else if (m_strText.compare(static_cast<size_t>(iMap), 9, "*MAP_SHIN") == 0)
                    ReadShininessMap(iAt, Material);
                else if (m_strText.compare(static_cast<size_t>(iMap), 9, "*MAP_BUMP") == 0)
                    ReadBumpMap(iAt, Material);
                else if (m_strText.compare(static_cast<size_t>(iMap), 9, "*MAP_REFR") == 0)
                    ReadUserProperties(iAt, Material);
                // Always forward, whatever a failed read left behind.
                iPos   = std::max(iAt, iMap + 1);
                iBrace = FindChar('}', iPos, g_bMaterialSearch);
                iMap   = iBrace < 0 ? -1 : Find("*MAP_", iBrace, g_bMaterialSearch);
            }
        }
    }

    bTObjArray<iSImportMaterial> & arrList = Scene.m_arrMaterialLists[iM];
    // Gaps are filled with copies so that the index in the list equals the sub-material number. If
    // 0 is stored and 3 comes next, the same material is added three times, as 1, 2 and 3. A
    // sub-material whose pass failed is covered by its successor in this way.
    while (Scene.m_iStoredSubMaterials < iN)
    {
        arrList.Add(Material);
        ++Scene.m_iStoredSubMaterials;
    }
    Scene.m_iStoredSubMaterials = iN;
    Scene.m_iLastStoredMaterial = iM;
    return TSTrue;
}
