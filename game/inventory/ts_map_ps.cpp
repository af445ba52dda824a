/*
 * Keeps a map's marker list and works out where world entities fall on its picture. Markers refer
 * to entities by name, and GetMarkerEntity is the gate through which the picture, position and
 * text queries reach them. The two corner vectors are the shared state: CalcMarkerData turns world
 * positions into picture fractions with them, InsideMap tests positions against them and the size
 * methods measure them. The quest methods first build a temporary marker list through
 * MapQuestMarkers, then insert, remove or test it.
 */
#include "game/inventory/ts_map_ps.h"

#include <cmath>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/inventory/ts_mapinfo_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questactor.h"
#include "game/quests/ts_questmanager.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCMapEntry, bCObjectBase)
{
    TS_PROPERTY_MEMBER(gCMapEntry, m_Entity, "Entity", "Setup", "", bEPropertyType_Default,
                       bCPropertyTypeBase::ms_u8AttributePatchable);
    TS_PROPERTY_MEMBER(gCMapEntry, m_Overlay, "Overlay", "Setup", "", bEPropertyType_Default,
                       bCPropertyTypeBase::ms_u8AttributeReadOnly);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCMap_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER(gCMap_PS, m_arrMarker, "Marker");
    TS_PROPERTY_MEMBER(gCMap_PS, m_Title, "Title");
    TS_PROPERTY_MEMBER(gCMap_PS, m_Image, "Image");
    TS_PROPERTY_MEMBER(gCMap_PS, m_DefaultMarkerImage, "DefaultMarkerImage");
    TS_PROPERTY_MEMBER_CONV(gCMap_PS, m_vecMapTopLeft, bTPropertyTypeConverterVector2<bCPropertyTypeConverterUnit>,
                            "MapTopLeft");
    TS_PROPERTY_MEMBER_CONV(gCMap_PS, m_vecMapBottomRight, bTPropertyTypeConverterVector2<bCPropertyTypeConverterUnit>,
                            "MapBottomRight");
    TS_PROPERTY_MEMBER(gCMap_PS, m_CanUse, "CanUse");
    TS_PROPERTY_MEMBER(gCMap_PS, m_u32Priority, "Priority");
}

namespace
{
    // OnRead tests for the literal 1, so raising this number does not change how old data is read.
    constexpr TSU16 g_u16MapVersion = 2;
    // A legacy record: at least a string index, a vector and a bool.
    constexpr TSI64 g_i64MapLegacyRecordBytes = 2 + 12 + 1;
    constexpr TSF32 g_fMapPickDistance        = 0.012f;

    // Dead: a routine component in AI mode 12.
    bool MapIsDead(eCEntity const & a_Entity)
    {
        // The set in the routine slot may be absent or of another class, so its kind is checked
        // before the static_cast. An entity without a routine counts as alive.
        eCEntityPropertySet const * pSet = a_Entity.GetPropertySet(eEPropertySetType_ScriptRoutine);
        if (!pSet || !pSet->IsKindOf(&gCScriptRoutine_PS::GetThisType()))
            return false;
        return static_cast<gCScriptRoutine_PS const *>(pSet)->GetAIMode().GetValue() == gEAIMode_Dead;
    }

    // The marker list of a quest's actors, in order; false for an unknown quest.
    bool MapQuestMarkers(bCString const & a_strQuest, bTObjArray<gCMapEntry> & a_arrMarkers)
    {
        // A missing manager is treated like an unknown quest. Markers are appended without
        // clearing the caller's list, so callers pass an empty one.
        gCQuestManager * pManager = gCQuestManager::GetInstance();
        gCQuest *        pQuest   = pManager ? pManager->GetQuest(a_strQuest) : nullptr;
        if (!pQuest)
            return false;
        // A copy: inserting and removing markers must not walk a list that
        // could change under it.
        bTObjArray<gCQuestActor> const arrActors = pQuest->GetActors();
        // The index i selects both the actor and its overlay, so the two must stay in step. Actors
        // with an empty entity name get an entry too; InsertQuest filters them.
        for (TSI32 i = 0; i < arrActors.GetCount(); ++i)
            a_arrMarkers.Add(gCMapEntry(arrActors[i].GetActor().GetEntityName(), pQuest->GetActorOverlay(i)));
        return true;
    }
} // namespace

// --- gCMapEntry --------------------------------------------------------------------------------------------

gCMapEntry::gCMapEntry() = default;

gCMapEntry::gCMapEntry(bCString const & a_strEntity, bCString const & a_strOverlay)
{
    m_Entity.SetEntity(a_strEntity);
    m_Overlay.SetName(a_strOverlay);
}

gCMapEntry::gCMapEntry(gCMapEntry const & a_Source)
    : bCObjectBase(a_Source), m_Entity(a_Source.m_Entity), m_Overlay(a_Source.m_Overlay)
{
}

gCMapEntry & gCMapEntry::operator=(gCMapEntry const & a_Source)
{
    if (this != &a_Source)
    {
        bCObjectBase::operator=(a_Source);
        m_Entity  = a_Source.m_Entity;
        m_Overlay = a_Source.m_Overlay;
    }
    return *this;
}

gCMapEntry::~gCMapEntry() = default;

// Overlays are compared by the bitmap they yield, not by name, so two names that give the same
// bitmap, or both null, match. RemoveEntity finds its marker this way.
bool gCMapEntry::operator==(gCMapEntry const & a_Other) const
{
    return m_Entity.GetEntityName() == a_Other.m_Entity.GetEntityName() &&
           m_Overlay.GetBitmap() == a_Other.m_Overlay.GetBitmap();
}

// --- gCMap_PS: life cycle ----------------------------------------------------------------------------------

gCMap_PS::gCMap_PS()
{
    // As the class registry's binding leaves a new object.
    gCMap_PS::PostInitializeProperties();
}

gCMap_PS::gCMap_PS(gCMap_PS const & a_Source) : eCEntityPropertySet()
{
    CopyFrom(a_Source, TSFalse);
}

// Every property is copied by hand: one added to the class but not here would keep its old value
// after an assignment.
gCMap_PS & gCMap_PS::operator=(gCMap_PS const & a_Source)
{
    if (this != &a_Source)
    {
        eCEntityPropertySet::operator=(a_Source);
        m_arrMarker          = a_Source.m_arrMarker;
        m_Title              = a_Source.m_Title;
        m_Image              = a_Source.m_Image;
        m_DefaultMarkerImage = a_Source.m_DefaultMarkerImage;
        m_vecMapTopLeft      = a_Source.m_vecMapTopLeft;
        m_vecMapBottomRight  = a_Source.m_vecMapBottomRight;
        m_CanUse             = a_Source.m_CanUse;
        m_u32Priority        = a_Source.m_u32Priority;
    }
    return *this;
}

gCMap_PS::~gCMap_PS() = default;

TSU16 gCMap_PS::GetVersion() const
{
    return g_u16MapVersion;
}

// Only a version-1 part holds more than the version number. Its records are read just to move the
// stream past them; m_arrMarker is not touched.
TSBool gCMap_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    if (u16Version != 1)
        return TSTrue;
    TSI32 iCount   = 0;
    TSU32 u32Dummy = 0;
    a_Stream.Read(iCount);
    a_Stream.Read(u32Dummy);
    // Stops a damaged count before the loop starts. A record takes at least 15 bytes, so a count
    // of 10 with 140 bytes left fails, as 150 are needed. A negative remaining size skips this
    // test and leaves only the fixed limit.
    TSI64 const i64Left = a_Stream.GetRemainingSize();
    if (a_Stream.IsFailed() || iCount < 0 || iCount > ms_iMaxLegacyRecords ||
        (i64Left >= 0 && static_cast<TSI64>(iCount) * g_i64MapLegacyRecordBytes > i64Left))
    {
        a_Stream.SetFailed();
        bCErrorAdmin::GetInstance().CallFaultError(
            bCString::GetFormattedString("gCMap_PS: the old marker block claims %d records, more than its stream holds",
                                         iCount)
                .GetText(),
            "game/inventory/ts_map_ps", __LINE__);
        return TSFalse;
    }
    for (TSI32 i = 0; i < iCount && !a_Stream.IsFailed(); ++i)
    {
        bCString strName;
        TSF32    arrPosition[3] = {};
        bool     bFlag          = false;
        a_Stream >> strName;
        for (TSF32 & fCoordinate : arrPosition)
            a_Stream.Read(fCoordinate);
        a_Stream >> bFlag;
    }
    return !a_Stream.IsFailed();
}

TSBool gCMap_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16MapVersion);
    return TSTrue;
}

bEResult gCMap_PS::Create()
{
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void gCMap_PS::Destroy()
{
    eCEntityPropertySet::Destroy();
}

// The defaults are set whatever the base returns, and the marker list is left alone. With both
// corners at (0, 0) the map has no area, so CalcMarkerData fails and GetWorldSize gives 0 until
// real corners are set.
bEResult gCMap_PS::PostInitializeProperties()
{
    bEResult const enuResult = eCEntityPropertySet::PostInitializeProperties();
    m_Title.SetID(bCString("HUD2_Written_Map_Default"));
    m_Image.SetName(bCString("img_map_defaultmap"));
    m_DefaultMarkerImage.SetName(bCString("img_map_defaultmarker"));
    m_vecMapTopLeft     = bCVector2(0.0f, 0.0f);
    m_vecMapBottomRight = bCVector2(0.0f, 0.0f);
    m_CanUse            = bCString();
    m_u32Priority       = 0;
    return enuResult;
}

// --- gCMap_PS: markers -------------------------------------------------------------------------------------

TSI32 gCMap_PS::GetMarkerCount() const
{
    return m_arrMarker.GetCount();
}

// False means an index outside the list or a marker whose entity cannot be resolved; the output is
// then left untouched. A null a_ppEntity just tests the marker. GetInfo relies on -1 being refused
// here.
TSBool gCMap_PS::GetMarkerEntity(TSI32 a_iIndex, eCEntity ** a_ppEntity) const
{
    if (a_iIndex < 0 || a_iIndex >= m_arrMarker.GetCount())
        return TSFalse;
    eCEntity * pEntity = m_arrMarker[a_iIndex].GetEntity().GetEntity();
    if (!pEntity)
        return TSFalse;
    if (a_ppEntity)
        *a_ppEntity = pEntity;
    return TSTrue;
}

// GetMarkerEntity's range check also covers the direct m_arrMarker access below. An early false
// leaves the outputs untouched, but when neither bitmap exists they are set to null before false
// is returned.
TSBool gCMap_PS::GetMarkerImage(TSI32 a_iIndex, void ** a_ppImage, void ** a_ppOverlay) const
{
    eCEntity * pEntity = nullptr;
    if (!GetMarkerEntity(a_iIndex, &pEntity) || MapIsDead(*pEntity))
        return TSFalse;
    gCMapInfo_PS const * pInfo    = g_GetInventoryComponent<gCMapInfo_PS>(static_cast<eCEntity const *>(pEntity));
    void *               pImage   = pInfo ? pInfo->GetMapImage().GetBitmap() : m_DefaultMarkerImage.GetBitmap();
    void *               pOverlay = m_arrMarker[a_iIndex].GetOverlay().GetBitmap();
    if (a_ppImage)
        *a_ppImage = pImage;
    if (a_ppOverlay)
        *a_ppOverlay = pOverlay;
    return pImage || pOverlay;
}

// With MapTopLeft (-1000, 1000) and MapBottomRight (1000, -1000), an entity at X 500, Z 500 gets U
// = 1500 / 2000 = 0.75 and V = -500 / -2000 = 0.25. Dead entities are placed as well.
TSBool gCMap_PS::CalcMarkerData(TSI32 a_iIndex, TSF32 & a_fU, TSF32 & a_fV, TSF32 & a_fAngle) const
{
    eCEntity * pEntity = nullptr;
    if (!GetMarkerEntity(a_iIndex, &pEntity))
        return TSFalse;
    eCGeometryEntity * pGeometry = pEntity->QueryGeometryEntity();
    if (!pGeometry)
        return TSFalse;
    // The signs are kept on purpose: the height is normally negative because Z falls from top to
    // bottom, and dividing by it makes V grow downwards. An absolute value here would turn the
    // 0.25 of the example into -0.25.
    TSF32 const fWidth  = m_vecMapBottomRight.GetX() - m_vecMapTopLeft.GetX();
    TSF32 const fHeight = m_vecMapBottomRight.GetY() - m_vecMapTopLeft.GetY();
    // Corners that meet on an axis give no coordinates.
    if (fWidth == 0.0f || fHeight == 0.0f)
        return TSFalse;
    bCVector const & vecPosition = pGeometry->GetWorldPosition();
    a_fU                         = (vecPosition.GetX() - m_vecMapTopLeft.GetX()) / fWidth;
    a_fV                         = (vecPosition.GetZ() - m_vecMapTopLeft.GetY()) / fHeight;
    gCMapInfo_PS const * pInfo   = g_GetInventoryComponent<gCMapInfo_PS>(static_cast<eCEntity const *>(pEntity));
    // This path succeeds without writing a_fAngle, so the caller must set it beforehand, as
    // GetInfo does with 0.
    if (!pInfo || !pInfo->GetCalcRotation())
        return TSTrue;
    // The heading is the entity's Z axis flattened onto the ground, so tilt does not count. Once
    // normalized, its Z component is the cosine of the angle.
    bCVector vecForward = pGeometry->GetWorldMatrix().GetZAxis();
    vecForward.SetY(0.0f);
    vecForward.Normalize();
    TSF32 fCos = vecForward.GetZ();
    // Rounding can push the cosine slightly past 1, where acos would give NaN.
    fCos       = fCos < -1.0f ? -1.0f : (fCos > 1.0f ? 1.0f : fCos);
    a_fAngle   = std::acos(fCos);
    // acos gives only 0 to pi, so the sign of X picks the side: facing +Z gives 0, +X gives pi/2
    // and -X gives -pi/2.
    if (vecForward.GetX() < 0.0f)
        a_fAngle = -a_fAngle;
    return TSTrue;
}

// Each source is tried only when the one before it has nothing to offer. An entity named Harbor is
// looked up as focus_unique:FO_MAP_Harbor. An unresolved marker gives an empty text.
bCUnicodeString gCMap_PS::GetMarkerInfo(TSI32 a_iIndex) const
{
    eCEntity * pEntity = nullptr;
    if (!GetMarkerEntity(a_iIndex, &pEntity))
        return bCUnicodeString();
    gCMapInfo_PS const * pInfo = g_GetInventoryComponent<gCMapInfo_PS>(static_cast<eCEntity const *>(pEntity));
    if (pInfo && pInfo->GetToolTip().ExistsID())
        return pInfo->GetToolTip().GetPlainText();
    eCLocString const Focus(bCString("focus_unique:FO_MAP_") + pEntity->GetName());
    if (Focus.ExistsID())
        return Focus.GetPlainText();
    if (gCInteraction_PS const * pInteraction =
            g_GetInventoryComponent<gCInteraction_PS>(static_cast<eCEntity const *>(pEntity)))
        return pInteraction->GetFocusName();
    return bCUnicodeString();
}

// iBest stays -1 when no marker is in reach, and GetMarkerInfo turns that into an empty text.
bCUnicodeString gCMap_PS::GetInfo(TSF32 a_fU, TSF32 a_fV, bCRect const &) const
{
    TSF32 fBest = 1.0f;
    TSI32 iBest = -1;
    for (TSI32 i = 0; i < m_arrMarker.GetCount(); ++i)
    {
        TSF32 fU     = 0.0f;
        TSF32 fV     = 0.0f;
        TSF32 fAngle = 0.0f;
        if (!CalcMarkerData(i, fU, fV, fAngle))
            continue;
        // The distance is in picture fractions, so on a map of 2000 by 1000 units the reach of
        // 0.012 is 24 units along X but 12 along Z.
        TSF32 const fDistance = std::sqrt((a_fV - fV) * (a_fV - fV) + (a_fU - fU) * (a_fU - fU));
        if (fDistance <= g_fMapPickDistance && fDistance < fBest)
        {
            fBest = fDistance;
            iBest = i;
        }
    }
    return GetMarkerInfo(iBest);
}

// --- gCMap_PS: containment ---------------------------------------------------------------------------------

bool gCMap_PS::InsideMap(bCVector const & a_vecPosition) const
{
    // The comparisons are strict, so a position on an edge is outside. The top edge has the larger
    // Z, hence the reversed order of the corners in the second half. A map with both corners at
    // (0, 0) contains no position.
    return m_vecMapTopLeft.GetX() < a_vecPosition.GetX() && a_vecPosition.GetX() < m_vecMapBottomRight.GetX() &&
           m_vecMapBottomRight.GetY() < a_vecPosition.GetZ() && a_vecPosition.GetZ() < m_vecMapTopLeft.GetY();
}

// Whatever cannot be placed counts as contained, including when there is no scene. Only a living
// geometry entity outside the rectangle gives false.
TSBool gCMap_PS::ContainsEntity(bCString const & a_strName) const
{
    eCSceneAdmin *     pScene    = eCSceneAdmin::GetInstance();
    eCEntity *         pEntity   = pScene ? pScene->GetEntityByName(a_strName) : nullptr;
    eCGeometryEntity * pGeometry = pEntity ? pEntity->QueryGeometryEntity() : nullptr;
    if (!pGeometry || MapIsDead(*pEntity))
        return TSTrue;
    return InsideMap(pGeometry->GetWorldPosition());
}

// A bad index gives false, whereas a valid marker whose entity is missing gives true through the
// name overload.
TSBool gCMap_PS::ContainsEntity(TSI32 a_iIndex) const
{
    if (a_iIndex < 0 || a_iIndex >= m_arrMarker.GetCount())
        return TSFalse;
    return ContainsEntity(m_arrMarker[a_iIndex].GetEntity().GetEntityName());
}

// Follows the rules of the name overload, but takes the entity from the marker's own proxy instead
// of a scene lookup. An empty list is contained.
TSBool gCMap_PS::ContainsEntity(bTObjArray<gCMapEntry> const & a_arrMarkers) const
{
    for (TSI32 i = 0; i < a_arrMarkers.GetCount(); ++i)
    {
        eCEntity *         pEntity   = a_arrMarkers[i].GetEntity().GetEntity();
        eCGeometryEntity * pGeometry = pEntity ? pEntity->QueryGeometryEntity() : nullptr;
        if (!pGeometry || MapIsDead(*pEntity))
            continue;
        if (!InsideMap(pGeometry->GetWorldPosition()))
            return TSFalse;
    }
    return TSTrue;
}

TSBool gCMap_PS::ContainsContent() const
{
    for (TSI32 i = 0; i < m_arrMarker.GetCount(); ++i)
        if (!ContainsEntity(m_arrMarker[i].GetEntity().GetEntityName()))
            return TSFalse;
    return TSTrue;
}

// An unknown quest gives false, while a known quest without actors gives true because its list is
// empty.
TSBool gCMap_PS::ContainsQuest(bCString const & a_strQuest) const
{
    bTObjArray<gCMapEntry> arrMarkers;
    if (!MapQuestMarkers(a_strQuest, arrMarkers))
        return TSFalse;
    return ContainsEntity(arrMarkers);
}

// Neither the entity's existence nor a marker already present is checked, so inserting the same
// pair twice gives two markers.
TSBool gCMap_PS::InsertEntity(bCString const & a_strEntity, bCString const & a_strOverlay)
{
    if (a_strEntity.IsEmpty())
        return TSFalse;
    m_arrMarker.Add(gCMapEntry(a_strEntity, a_strOverlay));
    return TSTrue;
}

TSBool gCMap_PS::RemoveEntity(bCString const & a_strEntity, bCString const & a_strOverlay)
{
    gCMapEntry const Wanted(a_strEntity, a_strOverlay);
    // Searching from the end takes out the latest match and only that one: removing A from A, B, A
    // leaves A, B.
    for (TSI32 i = m_arrMarker.GetCount() - 1; i >= 0; --i)
    {
        if (m_arrMarker[i] == Wanted)
        {
            m_arrMarker.RemoveAt(i);
            return TSTrue;
        }
    }
    return TSFalse;
}

// True means that the quest was found, not that a marker was added.
TSBool gCMap_PS::InsertQuest(bCString const & a_strQuest)
{
    bTObjArray<gCMapEntry> arrMarkers;
    if (!MapQuestMarkers(a_strQuest, arrMarkers))
        return TSFalse;
    for (TSI32 i = 0; i < arrMarkers.GetCount(); ++i)
        if (!arrMarkers[i].GetEntity().GetEntityName().IsEmpty())
            InsertEntity(arrMarkers[i].GetEntity().GetEntityName(), arrMarkers[i].GetOverlay().GetName());
    return TSTrue;
}

// The list is built from the quest as it stands now, so a marker is found only while its actor's
// name and overlay bitmap match. One marker goes per actor entry, and entries without a match do
// not change the result.
TSBool gCMap_PS::RemoveQuest(bCString const & a_strQuest)
{
    bTObjArray<gCMapEntry> arrMarkers;
    if (!MapQuestMarkers(a_strQuest, arrMarkers))
        return TSFalse;
    for (TSI32 i = 0; i < arrMarkers.GetCount(); ++i)
        RemoveEntity(arrMarkers[i].GetEntity().GetEntityName(), arrMarkers[i].GetOverlay().GetName());
    return TSTrue;
}

// A map without a valid script can be used. Otherwise the script is called with the owning entity,
// and only a result above 0 allows use.
TSBool gCMap_PS::CanUse() const
{
    if (!m_CanUse.IsScriptValid())
        return TSTrue;
    return m_CanUse.CallScript(const_cast<gCMap_PS *>(this)->GetEntity(), nullptr, 0) > 0;
}

// --- gCMap_PS: sizes ---------------------------------------------------------------------------------------

TSI32 gCMap_PS::GetWorldSize() const
{
    TSF32 const fWidth  = std::fabs(m_vecMapBottomRight.GetX() - m_vecMapTopLeft.GetX());
    TSF32 const fHeight = std::fabs(m_vecMapBottomRight.GetY() - m_vecMapTopLeft.GetY());
    // The negated comparison below also catches NaN, which gives 0. Sides of 50000 by 50000 make
    // 2.5e9 and give 2147483647; casting such a float to a 32-bit integer would be undefined.
    TSF32 const fArea   = fWidth * fHeight;
    // A realistic map of 463 m square already exceeds 32 bits.
    if (!(fArea < 2147483648.0f))
        return fArea != fArea ? 0 : 2147483647;
    return static_cast<TSI32>(fArea);
}

// Sides of 2000 by 1000 give 2.0. The result 0 stands for a map that is flat on either axis, and
// it avoids a division by zero.
TSF32 gCMap_PS::GetWorldAspectRatio() const
{
    TSF32 const fWidth  = std::fabs(m_vecMapBottomRight.GetX() - m_vecMapTopLeft.GetX());
    TSF32 const fHeight = std::fabs(m_vecMapBottomRight.GetY() - m_vecMapTopLeft.GetY());
    if (fWidth > 0.0f && fHeight > 0.0f)
        return fWidth / fHeight;
    return 0.0f;
}

TSF32 gCMap_PS::GetImageAspectRatio() const
{
    // The bitmaps have no picture to measure yet: a map without one
    // answers 0.
    return 0.0f;
}
