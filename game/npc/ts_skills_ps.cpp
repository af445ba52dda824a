/*
 * Keeps a base value and a modification value for each skill and derives the effective value from
 * their sum, the skill's table row and, for hit points, mana points and experience, a live
 * maximum. Base changes from editors, modifications and SetSkillValue all run through
 * SetSkillBaseValue, which clamps, runs the hero's script, stores and then notifies; bonuses run
 * through SetSkillModifyValue, which stores unclamped. Both then pull the current points down if
 * their maximum has fallen to them. Defaults, copying and loading write the arrays directly, with
 * no clamping, script or callback. Streams and table rows are matched by skill number alone, so
 * the order of the skills is part of the stored format.
 */
#include "game/npc/ts_skills_ps.h"

#include <charconv>
#include <cstring>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/session/ts_session.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCSkills_PS, eCEntityPropertySet)

namespace
{
    // Written by OnWrite and, through GetVersion, by WriteSaveGame. Both readers choose the layout
    // by the stored number, so a change of layout needs a new number here and a matching branch in
    // each reader.
    constexpr TSU16 g_u16SkillsVersion = 4;

    gCSkills_PS::gFChangedCallback g_pfnSkillsChanged = nullptr;

    // 32-bit sums and differences as the two's complement gives them.
    TSI32 SkillsAdd(TSI32 a_iFirst, TSI32 a_iSecond)
    {
        // The sum is formed unsigned because signed overflow is undefined in C++: 2147483647 + 1
        // gives -2147483648 here.
        return static_cast<TSI32>(static_cast<TSU32>(a_iFirst) + static_cast<TSU32>(a_iSecond));
    }

    TSI32 SkillsSub(TSI32 a_iFirst, TSI32 a_iSecond)
    {
        return static_cast<TSI32>(static_cast<TSU32>(a_iFirst) - static_cast<TSU32>(a_iSecond));
    }

    struct SSkillTable
    {
        // Rows are picked by the skill's number, so their order must match gESkill. The columns
        // are minimum, maximum, default, category, sub-index and tag: STR runs from 0 to 200,
        // starts at 100 and belongs to category 2, "Stat". A maximum of -1 leaves the skill
        // unbounded unless GetSkillMaxValue computes a live one.
        gSSkillInfo m_arrRows[gESkill_Count] = {
            {0, -1, 2000, 0, 0, "HP"},
            {0, -1, 1000, 0, 0, "MP"},
            {1, -1, 1, 1, 0, "LV"},
            {0, -1, 0, 1, 0, "XP"},
            {0, -1, 0, 1, 0, "LP"},
            {0, -1, 2000, 2, 3, "MAXHP"},
            {0, -1, 1000, 2, 4, "MAXMP"},
            {0, 200, 100, 2, 0, "STR"},
            {0, 200, 100, 2, 1, "DEX"},
            {0, 200, 0, 2, 2, "INT"},
            {-1, -1, 0, 3, 0, "ProtEdge"},
            {-1, -1, 0, 3, 1, "ProtBlunt"},
            {-1, -1, 0, 3, 2, "ProtPoint"},
            {-1, -1, 0, 3, 3, "ProtFire"},
            {-1, -1, 0, 3, 5, "ProtIce"},
            {-1, -1, 0, 3, 4, "ProtMagic"},
            {0, 10, 1, 4, 0, "CombatSword"},
            {0, 10, 0, 4, 1, "CombatAxe"},
            {0, 10, 0, 4, 2, "CombatStaff"},
            {0, 10, 0, 4, 3, "CombatBow"},
            {0, 10, 0, 4, 4, "CombatCrossBow"},
            {0, 4, 0, 5, 4, "MagicCircle"},
            {0, 10, 0, 5, 1, "MagicFireball"},
            {0, 10, 0, 5, 0, "MagicFrost"},
            {0, 10, 0, 5, 3, "MagicMissile"},
            {0, 3, 0, 6, 0, "Smith"},
            {0, 1, 0, 6, 1, "Mining"},
            {0, 3, 0, 6, 0, "Lockpick"},
            {0, 3, 0, 6, 1, "Pickpocket"},
            {0, 1, 0, 6, 2, "Sneak"},
            {0, 1, 0, 6, 3, "Acrobat"},
            {0, 3, 0, 6, 2, "Alchemy"},
            {0, 1, 0, 6, 3, "Scribe"},
            {0, 1, 0, 6, 4, "Trophy"},
        };
        // Stands in for skill numbers outside the table, so the getters can return a reference in
        // every case.
        gSSkillInfo m_Empty;
    };

    // Made on first use (after static start-up) and kept to the end.
    SSkillTable const & SkillTable()
    {
        static SSkillTable const s_Table;
        return s_Table;
    }

    // The effective value for a maximum: base + modification, bounded only
    // by a maximum above 0.
    TSI32 BoundedSkillValue(TSI32 a_iValue, TSI32 a_iMax, TSI32 a_iMin)
    {
        // Without a positive maximum the minimum is dropped too: the LV row has minimum 1 and
        // maximum -1, so a level of 0 passes through unchanged.
        if (a_iMax <= 0)
            return a_iValue;
        // The minimum is applied last and wins if the two bounds ever cross. With bounds 0 and
        // 200, 250 becomes 200 and -5 becomes 0.
        TSI32 const iValue = a_iValue < a_iMax ? a_iValue : a_iMax;
        return iValue < a_iMin ? a_iMin : iValue;
    }

    // The text form of a native skill: the base value as "%d"; one decimal
    // integer with an optional sign read back.
    struct gCSkillValuePropertyText
    {
        // The modification value is left out, so text written here and read back does not turn a
        // temporary bonus into a learned value.
        static void ValueToText(gSSkillValueProperty const & a_Value, bCString & a_strText)
        {
            a_strText.Format("%d", a_Value.m_iBase);
        }
        static TSBool TextToValue(bCString const & a_strText, gSSkillValueProperty & a_Value)
        {
            char const * pcBegin = a_strText.GetText();
            char const * pcEnd   = pcBegin + a_strText.GetLength();
            // std::from_chars accepts a minus sign but no plus sign, so a leading plus is stepped
            // over by hand.
            if (pcBegin != pcEnd && *pcBegin == '+')
                ++pcBegin;
            TSI32      iValue = 0;
            auto const Result = std::from_chars(pcBegin, pcEnd, iValue);
            // The whole text must be used up: "12a", an empty text, a lone "+" and numbers beyond
            // 32 bits all fail. The last test refuses "+-5", which would otherwise read as -5 once
            // the plus is skipped.
            if (Result.ec != std::errc() || Result.ptr != pcEnd || pcBegin == pcEnd ||
                (*pcBegin == '-' && a_strText.GetText()[0] == '+'))
                return TSFalse;
            // Written only after every check has passed, and only the number: the component and
            // skill held in a_Value stay as they were.
            a_Value.m_iBase = iValue;
            return TSTrue;
        }
    };

    // Presents one skill of one component as an editable property. It holds a plain pointer to the
    // component and does not own it, so the component must outlive the converter.
    class gCSkillValuePropertyConverter : public bTPropertyConverter<gSSkillValueProperty, gCSkillValuePropertyText>
    {
    public:
        gCSkillValuePropertyConverter(gCSkills_PS * a_pSkills, gESkill a_enuSkill)
        {
            m_Value.m_pSkills  = a_pSkills;
            m_Value.m_enuSkill = a_enuSkill;
        }

        bCString GetPropertyName() const override { return gCSkills_PS::GetSkillTag(m_Value.m_enuSkill); }
        void     GetPropertyCategory(bCString & a_strCategory) const override
        {
            a_strCategory = gCSkills_PS::GetCategoryName(gCSkills_PS::GetSkillInfoRow(m_Value.m_enuSkill).m_iCategory);
        }
        void   GetPropertyDescription(bCString & a_strDescription) const override { a_strDescription.Clear(); }
        TSBool IsReadOnly() const override { return TSFalse; }
        TSBool IsPatchable() const override { return TSFalse; }

        // The base value is fetched anew on each call, so changes made elsewhere show up. The
        // result points into the converter's own copy; writing through it does not reach the
        // component, which takes SetTypedValue.
        gSSkillValueProperty * AccessTypedValue() override
        {
            if (!m_Value.m_pSkills)
                return nullptr;
            m_Value.m_iBase = m_Value.m_pSkills->GetSkillBaseValue(m_Value.m_enuSkill);
            return &m_Value;
        }
        // Only the number is taken from a_Value; the target is the converter's own component and
        // skill. Going through SetSkillBaseValue gives an edit the same clamping, script call and
        // callback as a change in play.
        void SetTypedValue(gSSkillValueProperty const & a_Value) override
        {
            if (m_Value.m_pSkills)
                m_Value.m_pSkills->SetSkillBaseValue(m_Value.m_enuSkill, a_Value.m_iBase);
        }

    private:
        gSSkillValueProperty m_Value;
    };
} // namespace

// --- the table ---------------------------------------------------------------------------------------------

gSSkillInfo::gSSkillInfo(TSI32 a_iMinValue, TSI32 a_iMaxValue, TSI32 a_iDefault, TSI32 a_iCategory, TSU8 a_u8SubIndex,
                         char const * a_pcTag)
    : m_iMinValue(a_iMinValue), m_iMaxValue(a_iMaxValue), m_iDefault(a_iDefault), m_iCategory(a_iCategory),
      m_u8SubIndex(a_u8SubIndex), m_strTag(a_pcTag), m_Name(bCString("skills:SKILL_") + a_pcTag),
      m_ShortName(bCString("skills:SKILLTAG_") + a_pcTag), m_Desc(bCString("skills:SKILLDESC_") + a_pcTag),
      m_RequDesc(bCString("skills:SKILLREQ_") + a_pcTag)
{
}

// The reference points into the static table and stays good until the program ends. The maximum in
// it is the table's; for hit points, mana points and experience the real bound comes from
// GetSkillMaxValue.
gSSkillInfo const & gCSkills_PS::GetSkillInfoRow(gESkill a_enuSkill)
{
    SSkillTable const & Table = SkillTable();
    return g_IsSkill(a_enuSkill) ? Table.m_arrRows[a_enuSkill] : Table.m_Empty;
}

// The tag is also the native property's name and the tail of the image tag and of the four text
// keys, so renaming one affects all of these together.
bCString const & gCSkills_PS::GetSkillTag(gESkill a_enuSkill)
{
    return GetSkillInfoRow(a_enuSkill).m_strTag;
}

eCLocString const & gCSkills_PS::GetSkillName(gESkill a_enuSkill)
{
    return GetSkillInfoRow(a_enuSkill).m_Name;
}

eCLocString const & gCSkills_PS::GetSkillShortName(gESkill a_enuSkill)
{
    return GetSkillInfoRow(a_enuSkill).m_ShortName;
}

eCLocString const & gCSkills_PS::GetSkillDesc(gESkill a_enuSkill)
{
    return GetSkillInfoRow(a_enuSkill).m_Desc;
}

eCLocString const & gCSkills_PS::GetSkillRequDesc(gESkill a_enuSkill)
{
    return GetSkillInfoRow(a_enuSkill).m_RequDesc;
}

bCString const & gCSkills_PS::GetCategoryName(TSI32 a_iCategory)
{
    static bCString const s_arrNames[] = {bCString("Attribute"),  bCString("Unique"), bCString("Stat"),
                                          bCString("Protection"), bCString("Combat"), bCString("Magic"),
                                          bCString("Misc"),       bCString()};
    // Slot 7 is the empty name; -1, 7 and anything else outside 0 to 6 land there.
    return s_arrNames[a_iCategory >= 0 && a_iCategory < 7 ? a_iCategory : 7];
}

// Walks the tags in alphabetical order, one per call: pass the last result back in as the current
// tag, and stop when it comes back unchanged. With prefix "Prot", "ProtBlunt" is followed by
// "ProtEdge", although the table lists them the other way round.
bCString gCSkills_PS::FindNextSkill(bCString const & a_strCurrent, bCString const & a_strPrefix)
{
    bCString const * pBest = nullptr;
    for (TSI32 i = 0; i < gESkill_Count; ++i)
    {
        bCString const & strTag = GetSkillTag(static_cast<gESkill>(i));
        if (!a_strPrefix.IsEmpty() && (strTag.GetLength() < a_strPrefix.GetLength() ||
                                       std::strncmp(strTag.GetText(), a_strPrefix.GetText(),
                                                    static_cast<std::size_t>(a_strPrefix.GetLength())) != 0))
            continue;
        // Skips the current tag itself and all before it; without this a walk would return the
        // same tag again and again.
        if (strTag.CompareNoCase(a_strCurrent) <= 0)
            continue;
        if (!pBest || strTag.CompareNoCase(*pBest) < 0)
            pBest = &strTag;
    }
    return pBest ? *pBest : a_strCurrent;
}

void gCSkills_PS::SetChangedCallback(gFChangedCallback a_pfnCallback)
{
    g_pfnSkillsChanged = a_pfnCallback;
}

gCSkills_PS::gFChangedCallback gCSkills_PS::GetChangedCallback()
{
    return g_pfnSkillsChanged;
}

// --- life --------------------------------------------------------------------------------------------------

gCSkills_PS::gCSkills_PS()
{
    SetToDefaults();
}

// The copy starts without bonuses: modification values stay 0, and the base class is
// default-constructed rather than copied. Assignment differs, as it takes over the modification
// values as well.
gCSkills_PS::gCSkills_PS(gCSkills_PS const & a_Source) : eCEntityPropertySet()
{
    SetToDefaults();
    for (TSI32 i = 0; i < gESkill_Count; ++i)
        m_arrBaseValues[i] = a_Source.m_arrBaseValues[i];
}

gCSkills_PS & gCSkills_PS::operator=(gCSkills_PS const & a_Source)
{
    if (this != &a_Source)
    {
        eCEntityPropertySet::operator=(a_Source);
        for (TSI32 i = 0; i < gESkill_Count; ++i)
        {
            m_arrBaseValues[i]   = a_Source.m_arrBaseValues[i];
            m_arrModifyValues[i] = a_Source.m_arrModifyValues[i];
        }
    }
    return *this;
}

gCSkills_PS::~gCSkills_PS() = default;

// Writes the arrays directly, so neither the callback nor the script runs. The constructors rely
// on it to give both arrays their first values.
void gCSkills_PS::SetToDefaults()
{
    for (TSI32 i = 0; i < gESkill_Count; ++i)
    {
        m_arrBaseValues[i]   = SkillTable().m_arrRows[i].m_iDefault;
        m_arrModifyValues[i] = 0;
    }
}

void gCSkills_PS::Invalidate()
{
    SetToDefaults();
}

TSU16 gCSkills_PS::GetVersion() const
{
    return g_u16SkillsVersion;
}

// A second call on a component that is already valid does nothing and still reports success.
bEResult gCSkills_PS::Create()
{
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

// The base class is taken down first; after that the values are back at their defaults, so nothing
// learned carries over if the component is created again.
void gCSkills_PS::Destroy()
{
    eCEntityPropertySet::Destroy();
    Invalidate();
}

TSBool gCSkills_PS::OnCopyFrom(bCObjectBase const & a_Source)
{
    // The cast below holds only for this type or one derived from it. For any other source the
    // skills stay as they are and just the base class does its part.
    if (a_Source.IsKindOf(&GetThisType()))
    {
        auto const & Source = static_cast<gCSkills_PS const &>(a_Source);
        for (TSI32 i = 0; i < gESkill_Count; ++i)
            m_arrBaseValues[i] = Source.m_arrBaseValues[i];
    }
    return eCEntityPropertySet::OnCopyFrom(a_Source);
}

bEResult gCSkills_PS::PostInitializeProperties()
{
    return bCObjectBase::PostInitializeProperties();
}

// --- streams -----------------------------------------------------------------------------------------------

TSBool gCSkills_PS::OnWrite(bCOStream & a_Stream)
{
    // OnRead expects exactly this order: the version, then the base values by skill number.
    // Modification values are not part of this stream.
    a_Stream.Write(g_u16SkillsVersion);
    for (TSI32 iValue : m_arrBaseValues)
        a_Stream.Write(iValue);
    return !a_Stream.IsWriteFailed();
}

TSBool gCSkills_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    if (a_Stream.IsFailed() || u16Version == 0)
        return TSFalse;
    // Versions 2 and 3 carry one value more at the end, which is read but not stored. Every other
    // version except 0 is read as one value per skill.
    TSI32 const iStored = (u16Version == 2 || u16Version == 3) ? gESkill_Count + 1 : gESkill_Count;
    TSI32       arrRead[gESkill_Count + 1];
    for (TSI32 i = 0; i < iStored; ++i)
        a_Stream.Read(arrRead[i]);
    // A short stream changes nothing.
    if (a_Stream.IsFailed())
        return TSFalse;
    // Values are taken as stored, without clamping; the effective value is still bounded when
    // GetSkillValue is asked for it.
    for (TSI32 i = 0; i < gESkill_Count; ++i)
        m_arrBaseValues[i] = arrRead[i];
    return TSTrue;
}

eCEntityPropertySet::eEPSSaveGameRelevance gCSkills_PS::GetSaveGameRelevance()
{
    return eEPSSaveGameRelevance_Data;
}

// Modification values are saved beside the base values, so active bonuses come back with
// ReadSaveGame and must not be applied a second time after loading.
bEResult gCSkills_PS::WriteSaveGame(bCOStream & a_Stream)
{
    a_Stream.Write(GetVersion());
    for (TSI32 iValue : m_arrBaseValues)
        a_Stream.Write(iValue);
    for (TSI32 iValue : m_arrModifyValues)
        a_Stream.Write(iValue);
    return a_Stream.IsWriteFailed() ? bEResult_False : bEResult_Ok;
}

bEResult gCSkills_PS::ReadSaveGame(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    if (a_Stream.IsFailed())
        return bEResult_False;
    // Such a record is accepted with the present values kept, and nothing after the version is
    // read.
    if (u16Version <= 2)
        return bEResult_Ok;
    // Both arrays are filled completely before the members are touched, so a failure halfway
    // cannot leave new base values beside old modification values.
    TSI32 arrBase[gESkill_Count];
    TSI32 arrModify[gESkill_Count];
    for (TSI32 & iValue : arrBase)
        a_Stream.Read(iValue);
    for (TSI32 & iValue : arrModify)
        a_Stream.Read(iValue);
    // A short record keeps the values.
    if (a_Stream.IsFailed())
        return bEResult_False;
    for (TSI32 i = 0; i < gESkill_Count; ++i)
    {
        m_arrBaseValues[i]   = arrBase[i];
        m_arrModifyValues[i] = arrModify[i];
    }
    return bEResult_Ok;
}

// --- native properties -------------------------------------------------------------------------------------

TSI32 gCSkills_PS::GetNativePropertyCount() const
{
    return gESkill_Count;
}

// The index is the skill number. Each call makes a new converter bound to this component; an index
// outside the skills gives an empty pointer.
bCPropertyConverterPtr gCSkills_PS::GetNativePropertyAt(TSI32 a_iIndex)
{
    if (!g_IsSkill(a_iIndex))
        return bCPropertyConverterPtr();
    return bCPropertyConverterPtr(new gCSkillValuePropertyConverter(this, static_cast<gESkill>(a_iIndex)));
}

// --- values ------------------------------------------------------------------------------------------------

bCString gCSkills_PS::GetSkillImageTag(gESkill a_enuSkill) const
{
    return bCString::GetFormattedString("Skill_%s", GetSkillTag(a_enuSkill).GetText());
}

TSI32 gCSkills_PS::GetSkillBaseValue(gESkill a_enuSkill) const
{
    return g_IsSkill(a_enuSkill) ? m_arrBaseValues[a_enuSkill] : 0;
}

TSI32 gCSkills_PS::GetSkillModifyValue(gESkill a_enuSkill) const
{
    return g_IsSkill(a_enuSkill) ? m_arrModifyValues[a_enuSkill] : 0;
}

// Hit points, mana points and experience take their bound from the effective value of another
// skill. Those other skills have a plain table maximum, so the mutual calls with GetSkillValue end
// after one step; a new live maximum must not lead back to itself.
TSI32 gCSkills_PS::GetSkillMaxValue(gESkill a_enuSkill) const
{
    switch (a_enuSkill)
    {
    case gESkill_Atrib_HP:
        return GetSkillValue(gESkill_Stat_HP);
    case gESkill_Atrib_MP:
        return GetSkillValue(gESkill_Stat_MP);
    case gESkill_Stat_XP:
    {
        TSF64 const dLevel = static_cast<TSF32>(GetSkillValue(gESkill_Stat_LV));
        // Level 2 gives 4 * 0.5 * 500 * 3 = 3000, and level 10 gives 33000. The product is formed
        // in floating point, so a huge level cannot overflow an integer before the final
        // conversion.
        return g_TruncToI32((dLevel + 2.0) * 0.5 * 500.0 * (dLevel + 1.0));
    }
    default:
        return GetSkillInfoRow(a_enuSkill).m_iMaxValue;
    }
}

// The sum is bounded here on reading and not in the stored parts: STR with base 195 and a bonus of
// 20 reads as 200, and as 195 again once the bonus is gone.
TSI32 gCSkills_PS::GetSkillValue(gESkill a_enuSkill) const
{
    if (!g_IsSkill(a_enuSkill))
        return 0;
    return BoundedSkillValue(SkillsAdd(m_arrBaseValues[a_enuSkill], m_arrModifyValues[a_enuSkill]),
                             GetSkillMaxValue(a_enuSkill), GetSkillInfoRow(a_enuSkill).m_iMinValue);
}

// Experience keeps the table's maximum of -1 in this copy; its level-based bound comes from
// GetSkillMaxValue.
void gCSkills_PS::GetSkillInfo(gESkill a_enuSkill, gSSkillInfo & a_Info) const
{
    a_Info = GetSkillInfoRow(a_enuSkill);
    if (a_enuSkill == gESkill_Atrib_HP)
        a_Info.m_iMaxValue = GetSkillValue(gESkill_Stat_HP);
    else if (a_enuSkill == gESkill_Atrib_MP)
        a_Info.m_iMaxValue = GetSkillValue(gESkill_Stat_MP);
}

// Called after the new value is stored, so the callback can read it from the component.
void gCSkills_PS::NotifyChanged(gESkill a_enuSkill)
{
    if (g_pfnSkillsChanged)
        g_pfnSkillsChanged(this, a_enuSkill);
}

void gCSkills_PS::SetSkillBaseValue(gESkill a_enuSkill, TSI32 a_iValue)
{
    if (!g_IsSkill(a_enuSkill))
        return;
    gESkill enuSkill = a_enuSkill;
    TSI32   iValue   = a_iValue;
    // Each pass may hand the current points on when their maximum dropped
    // to them; the loop ends after the current points themselves.
    for (;;)
    {
        // The base value alone is clamped, without the modification. The maximum is asked for anew
        // on each pass, so the second pass already sees the lowered maximum stored by the first.
        iValue = BoundedSkillValue(iValue, GetSkillMaxValue(enuSkill), GetSkillInfoRow(enuSkill).m_iMinValue);
        // An unchanged value ends the whole call: no script, no callback, no second pass.
        if (iValue == m_arrBaseValues[enuSkill])
            return;
        eCEntity * pEntity = GetEntity();
        if (pEntity && pEntity->GetName() == "PC_Hero")
        {
            // The script runs before the store, so the component still holds the old value while
            // it runs. The array lives on the stack, so its address is good only during the call.
            TSI32                     arrChange[3] = {enuSkill, m_arrBaseValues[enuSkill], iValue};
            eCScriptProxyScript const Script{bCString("OnPlayer_Change_SkillBase")};
            Script.CallScript(pEntity, nullptr, reinterpret_cast<std::intptr_t>(arrChange));
        }
        m_arrBaseValues[enuSkill] = iValue;
        NotifyChanged(enuSkill);
        TSI32 const iNew = GetSkillValue(enuSkill);
        // The current points are read through the new maximum, so they equal it if they reached or
        // exceeded it. With 2000 of 2000 hit points and the maximum set to 1500, they read as 1500
        // and follow; with 1000 they differ from 1500 and stay.
        if (enuSkill == gESkill_Stat_HP && GetSkillValue(gESkill_Atrib_HP) == iNew)
            enuSkill = gESkill_Atrib_HP;
        else if (enuSkill == gESkill_Stat_MP && GetSkillValue(gESkill_Atrib_MP) == iNew)
            enuSkill = gESkill_Atrib_MP;
        else
            return;
        // Turns the effective target into a base value: with a new maximum of 1500 and a
        // modification of 100 on the current points, their base becomes 1400.
        iValue = SkillsSub(iNew, m_arrModifyValues[enuSkill]);
    }
}

// Does for a changed modification what the second pass in SetSkillBaseValue does for a changed
// base. It must run after the new modification is stored, since it compares against the new
// maximum.
void gCSkills_PS::CoupleCurrentPoints(gESkill a_enuSkill)
{
    TSI32 const iNew = GetSkillValue(a_enuSkill);
    if (a_enuSkill == gESkill_Stat_HP && GetSkillValue(gESkill_Atrib_HP) == iNew)
        SetSkillBaseValue(gESkill_Atrib_HP, SkillsSub(iNew, m_arrModifyValues[gESkill_Atrib_HP]));
    else if (a_enuSkill == gESkill_Stat_MP && GetSkillValue(gESkill_Atrib_MP) == iNew)
        SetSkillBaseValue(gESkill_Atrib_MP, SkillsSub(iNew, m_arrModifyValues[gESkill_Atrib_MP]));
}

// Taking a bonus of 500 off a maximum of 2500 brings full hit points down to 2000 for good;
// putting it back raises only the maximum. The hero's script is not run for the modification
// itself, but it is for the current points if they follow.
void gCSkills_PS::SetSkillModifyValue(gESkill a_enuSkill, TSI32 a_iValue)
{
    if (!g_IsSkill(a_enuSkill) || m_arrModifyValues[a_enuSkill] == a_iValue)
        return;
    m_arrModifyValues[a_enuSkill] = a_iValue;
    NotifyChanged(a_enuSkill);
    CoupleCurrentPoints(a_enuSkill);
}

void gCSkills_PS::SetSkillValue(gESkill a_enuSkill, TSI32 a_iValue)
{
    // With a modification of 20, a target of 100 stores a base of 80. The base is clamped
    // afterwards, so the target can be missed: for STR with a modification of 250 and a target of
    // 100, the base of -150 becomes 0 and the effective value is 200.
    if (g_IsSkill(a_enuSkill))
        SetSkillBaseValue(a_enuSkill, SkillsSub(a_iValue, m_arrModifyValues[a_enuSkill]));
}

void gCSkills_PS::ApplySkillModifyValue(gCSkillValue const & a_Value)
{
    gESkill const enuSkill = a_Value.GetSkill();
    if (g_IsSkill(enuSkill))
        SetSkillModifyValue(enuSkill, SkillsAdd(m_arrModifyValues[enuSkill], a_Value.GetAmount()));
}

// Undoes ApplySkillModifyValue exactly, since modification values are not clamped and both
// directions wrap alike. Each applied bonus must be taken off once with the same amount.
void gCSkills_PS::UnapplySkillModifyValue(gCSkillValue const & a_Value)
{
    gESkill const enuSkill = a_Value.GetSkill();
    if (g_IsSkill(enuSkill))
        SetSkillModifyValue(enuSkill, SkillsSub(m_arrModifyValues[enuSkill], a_Value.GetAmount()));
}

void gCSkills_PS::ApplySkillModifyValues(bTObjArray<gCSkillValue> const & a_arrValues)
{
    for (TSI32 i = 0; i < a_arrValues.GetCount(); ++i)
        ApplySkillModifyValue(a_arrValues[i]);
}

void gCSkills_PS::UnapplySkillModifyValues(bTObjArray<gCSkillValue> const & a_arrValues)
{
    for (TSI32 i = 0; i < a_arrValues.GetCount(); ++i)
        UnapplySkillModifyValue(a_arrValues[i]);
}

void gCSkills_PS::ModifySkillValue(gCModifySkill const & a_Modify, bool a_bReport)
{
    gESkill const enuSkill = a_Modify.GetSkill();
    if (!g_IsSkill(enuSkill))
        return;
    // Taken before the change so that the report can show what was really gained in the effective
    // value, not the amount asked for: STR at 195 plus 10 stops at 200 and reports 5.
    TSI32 const iBefore = GetSkillValue(enuSkill);
    TSI32 const iAmount = a_Modify.GetAmount();
    switch (a_Modify.GetModifier().GetValue())
    {
    case gESkillModifier_AddValue:
        SetSkillBaseValue(enuSkill, SkillsAdd(m_arrBaseValues[enuSkill], iAmount));
        break;
    case gESkillModifier_SetToMax:
        SetSkillBaseValue(enuSkill, GetSkillMaxValue(enuSkill));
        break;
    case gESkillModifier_SetToValue:
        // The amount becomes the base value, and any modification still comes on top;
        // SetSkillValue is the one that aims at the effective value.
        SetSkillBaseValue(enuSkill, iAmount);
        break;
    case gESkillModifier_AddPercentOfMax:
    {
        // The share is of the maximum, not of the present value: 10 percent with a maximum of 1500
        // adds 150. The fraction is dropped only at the end, so 5 percent of 10 adds 0.
        TSF64 const dShare = static_cast<TSF64>(GetSkillMaxValue(enuSkill)) * (static_cast<TSF64>(iAmount) / 100.0);
        SetSkillBaseValue(enuSkill, SkillsAdd(m_arrBaseValues[enuSkill], g_TruncToI32(dShare)));
        break;
    }
    default:
        return;
    }
    TSI32 const iAfter = GetSkillValue(enuSkill);
    // The 64-bit difference cannot overflow, so the sign test below holds even for values at
    // opposite ends of the 32-bit range.
    TSI64 const iRaise = static_cast<TSI64>(iAfter) - iBefore;
    if (!a_bReport || enuSkill == gESkill_Atrib_HP || enuSkill == gESkill_Atrib_MP || iRaise <= 0)
        return;
    gCSession *    pSession = gCSession::GetInstance();
    gCHudSystem2 * pHud     = gCHudSystem2::GetInstance();
    eCEntity *     pEntity  = GetEntity();
    // The message appears only for the entity the session holds as its player. The change itself
    // is already made, so a missing session, HUD or entity costs just the message.
    if (!pSession || !pHud || !pEntity || pEntity != static_cast<eCEntity *>(pSession->GetPlayer()))
        return;
    bCUnicodeString strText = GetSkillName(enuSkill).GetText();
    strText += u" + ";
    strText += bCUnicodeString(static_cast<TSI32>(iRaise));
    pHud->PrintGameLog(strText, gELogMessageType(2), nullptr, false, nullptr);
}

void gCSkills_PS::ModifySkillValues(bTObjArray<gCModifySkill> const & a_arrModify, bool a_bReport)
{
    for (TSI32 i = 0; i < a_arrModify.GetCount(); ++i)
        ModifySkillValue(a_arrModify[i], a_bReport);
}

// The effective value counts, so bonuses help to meet a requirement. When it is met, a_pOut is
// left untouched.
bool gCSkills_PS::HasRequiredSkill(gCSkillValue const & a_Required, gSMissingSkill * a_pOut) const
{
    gESkill const enuSkill = a_Required.GetSkill();
    if (!g_IsSkill(enuSkill))
        return true;
    // Widened so that a large requirement against a very low value cannot wrap round and look as
    // if it were met.
    TSI64 const iMissing = static_cast<TSI64>(a_Required.GetAmount()) - GetSkillValue(enuSkill);
    if (iMissing <= 0)
        return true;
    if (a_pOut)
    {
        a_pOut->m_enuSkill = enuSkill;
        a_pOut->m_iMissing = SkillsSub(a_Required.GetAmount(), GetSkillValue(enuSkill));
        GetSkillInfo(enuSkill, a_pOut->m_Info);
    }
    return false;
}

// Unmet requirements are appended to a_pOut, which is not emptied first. An empty requirement list
// counts as met.
bool gCSkills_PS::HasRequiredSkills(bTObjArray<gCSkillValue> const & a_arrRequired,
                                    bTObjArray<gSMissingSkill> *     a_pOut) const
{
    bool bMet = true;
    for (TSI32 i = 0; i < a_arrRequired.GetCount(); ++i)
    {
        gSMissingSkill Missing;
        if (HasRequiredSkill(a_arrRequired[i], &Missing))
            continue;
        if (!a_pOut)
            return false;
        a_pOut->Add(Missing);
        bMet = false;
    }
    return bMet;
}
