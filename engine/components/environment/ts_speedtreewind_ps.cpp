/*
 * Holds the wind settings of a tree wind property set and passes them to a TreeKit::SpeedWind
 * object that it owns. Create makes that object and registers the set with the speed tree admin;
 * Destroy and the destructor undo both through Unregister. Reading from a stream and setting the
 * defaults both end in an enter and exit notification, and the exit handler copies the members
 * into the wind through ApplyParameters. Until Create has run there is no wind, and the settings
 * rest in the members alone.
 */
#include "engine/components/environment/ts_speedtreewind_ps.h"

#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/environment/ts_speedtreeadmin.h"
#include "engine/components/scene/ts_numbertext.h"
#include "engine/core/ts_mathtypenames.h"
#include "platform/speedtree/ts_speedtree.h"

namespace
{
    // Two numbers as text, as the plain vector converter writes them.
    class eCTreeWindVector2Text
    {
    public:
        static constexpr bool ms_bHasTextForm = true;

        static void ValueToText(bCVector2 const & a_Value, bCString & a_strText)
        {
            TSF32 const arrNumbers[2] = {a_Value[0], a_Value[1]};
            g_NumbersToText(arrNumbers, 2, a_strText);
        }
        // Parses into a local array first, so text that does not yield two numbers returns TSFalse
        // and leaves a_Value as it was.
        static TSBool TextToValue(bCString const & a_strText, bCVector2 & a_Value)
        {
            TSF32 arrNumbers[2] = {};
            if (!g_TextToNumbers(a_strText, arrNumbers, 2))
                return TSFalse;
            a_Value[0] = arrNumbers[0];
            a_Value[1] = arrNumbers[1];
            return TSTrue;
        }
    };

    // Shared by GetVersion and OnWrite, so the version reported and the version written cannot
    // drift apart.
    constexpr TSU16 g_u16SpeedTreeWindVersion = 1;
} // namespace

#define TS_TREEWIND_FLOAT(MEMBER, NAME) TS_PROPERTY_MEMBER(eCSpeedTreeWind_PS, MEMBER, NAME)
// Vector members need the two-number converter above; float members go without a named one.
#define TS_TREEWIND_VECTOR(MEMBER, NAME)                                                                               \
    TS_PROPERTY_MEMBER_CONV(eCSpeedTreeWind_PS, MEMBER, eCTreeWindVector2Text, NAME)

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCSpeedTreeWind_PS, eCEntityPropertySet)
{
    TS_TREEWIND_FLOAT(m_fWindResponse, "WindResponse");
    TS_TREEWIND_FLOAT(m_fWindResponseLimit, "WindResponseLimit");
    TS_TREEWIND_FLOAT(m_fWindStrength, "WindStrength");
    TS_TREEWIND_FLOAT(m_fMaxBendAngle, "MaxBendAngle");
    TS_TREEWIND_FLOAT(m_fBranchExponent, "BranchExponent");
    TS_TREEWIND_FLOAT(m_fLeafExponent, "LeafExponent");
    TS_TREEWIND_VECTOR(m_vecGustStrength, "GustStrength");
    TS_TREEWIND_FLOAT(m_fGustFrequency, "GustFrequency");
    TS_TREEWIND_VECTOR(m_vecGustDuration, "GustDuration");
    TS_TREEWIND_VECTOR(m_vecBHWindAngle, "BHWindAngle");
    TS_TREEWIND_VECTOR(m_vecBHWindSpeed, "BHWindSpeed");
    TS_TREEWIND_VECTOR(m_vecBVWindAngle, "BVWindAngle");
    TS_TREEWIND_VECTOR(m_vecBVWindSpeed, "BVWindSpeed");
    TS_TREEWIND_VECTOR(m_vecLRockWindAngle, "LRockWindAngle");
    TS_TREEWIND_VECTOR(m_vecLRockWindSpeed, "LRockWindSpeed");
    TS_TREEWIND_VECTOR(m_vecLRustleWindAngle, "LRustleWindAngle");
    TS_TREEWIND_VECTOR(m_vecLRustleWindSpeed, "LRustleWindSpeed");
}

#undef TS_TREEWIND_FLOAT
#undef TS_TREEWIND_VECTOR

// The type given here must match the member: TSF32 for the single values, bCVector2 for the pairs.
TS_PROPERTYSET_SETTER(eCSpeedTreeWind_PS, TSF32, WindResponse, m_fWindResponse)
TS_PROPERTYSET_SETTER(eCSpeedTreeWind_PS, TSF32, WindResponseLimit, m_fWindResponseLimit)
TS_PROPERTYSET_SETTER(eCSpeedTreeWind_PS, TSF32, WindStrength, m_fWindStrength)
TS_PROPERTYSET_SETTER(eCSpeedTreeWind_PS, TSF32, MaxBendAngle, m_fMaxBendAngle)
TS_PROPERTYSET_SETTER(eCSpeedTreeWind_PS, TSF32, BranchExponent, m_fBranchExponent)
TS_PROPERTYSET_SETTER(eCSpeedTreeWind_PS, TSF32, LeafExponent, m_fLeafExponent)
TS_PROPERTYSET_SETTER(eCSpeedTreeWind_PS, bCVector2, GustStrength, m_vecGustStrength)
TS_PROPERTYSET_SETTER(eCSpeedTreeWind_PS, TSF32, GustFrequency, m_fGustFrequency)
TS_PROPERTYSET_SETTER(eCSpeedTreeWind_PS, bCVector2, GustDuration, m_vecGustDuration)
TS_PROPERTYSET_SETTER(eCSpeedTreeWind_PS, bCVector2, BHWindAngle, m_vecBHWindAngle)
TS_PROPERTYSET_SETTER(eCSpeedTreeWind_PS, bCVector2, BHWindSpeed, m_vecBHWindSpeed)
TS_PROPERTYSET_SETTER(eCSpeedTreeWind_PS, bCVector2, BVWindAngle, m_vecBVWindAngle)
TS_PROPERTYSET_SETTER(eCSpeedTreeWind_PS, bCVector2, BVWindSpeed, m_vecBVWindSpeed)
TS_PROPERTYSET_SETTER(eCSpeedTreeWind_PS, bCVector2, LRockWindAngle, m_vecLRockWindAngle)
TS_PROPERTYSET_SETTER(eCSpeedTreeWind_PS, bCVector2, LRockWindSpeed, m_vecLRockWindSpeed)
TS_PROPERTYSET_SETTER(eCSpeedTreeWind_PS, bCVector2, LRustleWindAngle, m_vecLRustleWindAngle)
TS_PROPERTYSET_SETTER(eCSpeedTreeWind_PS, bCVector2, LRustleWindSpeed, m_vecLRustleWindSpeed)

eCSpeedTreeWind_PS::eCSpeedTreeWind_PS() = default;

// Covers a set that is deleted without Destroy; after Destroy the wind is already gone and the
// call does nothing.
eCSpeedTreeWind_PS::~eCSpeedTreeWind_PS()
{
    Unregister();
}

void eCSpeedTreeWind_PS::Unregister()
{
    // The wind pointer doubles as the mark that there is something to undo, which makes repeated
    // calls harmless.
    if (!m_pWind)
        return;
    // The admin was given this set's address, so the set is taken out before its wind is freed.
    // Without an admin only the wind is freed.
    if (eCSpeedTreeAdmin * pAdmin = eCSpeedTreeAdmin::GetInstance())
        pAdmin->RemoveSpeedWindPS(this);
    m_pWind.reset();
}

TSU16 eCSpeedTreeWind_PS::GetVersion() const
{
    return g_u16SpeedTreeWindVersion;
}

TSBool eCSpeedTreeWind_PS::OnRead(bCIStream & a_Stream)
{
    TSBool const bRead = ReadOwnVersionAndBase(a_Stream);
    // The empty name stands for no single property. The pair is sent even when the read failed,
    // and the read's result is still what the caller gets.
    NotifyPropertyValueChangedEnterEx("", TSTrue);
    NotifyPropertyValueChangedExitEx("", TSTrue);
    return bRead;
}

TSBool eCSpeedTreeWind_PS::OnWrite(bCOStream & a_Stream)
{
    return WriteOwnVersionAndBase(a_Stream, g_u16SpeedTreeWindVersion);
}

bEResult eCSpeedTreeWind_PS::Create()
{
    eCEntityPropertySet::Create();
    // A second Create without a Destroy between keeps the existing wind and does not add the set
    // to the admin again.
    if (!m_pWind)
    {
        m_pWind = std::make_unique<TreeKit::SpeedWind>();
        if (eCSpeedTreeAdmin * pAdmin = eCSpeedTreeAdmin::GetInstance())
            pAdmin->AddSpeedWindPS(this);
    }
    return bEResult_Ok;
}

void eCSpeedTreeWind_PS::Destroy()
{
    // Leaves the admin and frees the wind before the base class tears down its part.
    Unregister();
    eCEntityPropertySet::Destroy();
}

bEResult eCSpeedTreeWind_PS::PostInitializeProperties()
{
    // The defaults are in place before the base class runs and before the notification, so both
    // see the full set.
    m_fWindResponse          = 0.5f;
    m_fWindResponseLimit     = 0.01f;
    m_fWindStrength          = 0.1f;
    m_fMaxBendAngle          = 20.0f;
    m_fBranchExponent        = 1.0f;
    m_fLeafExponent          = 1.0f;
    m_vecGustStrength        = bCVector2(0.1f, 0.5f);
    m_fGustFrequency         = 30.0f;
    m_vecGustDuration        = bCVector2(0.1f, 3.0f);
    m_vecBHWindAngle         = bCVector2(0.3f, 4.0f);
    m_vecBHWindSpeed         = bCVector2(1.0f, 2.0f);
    m_vecBVWindAngle         = bCVector2(0.1f, 5.0f);
    m_vecBVWindSpeed         = bCVector2(2.0f, 3.0f);
    m_vecLRockWindAngle      = bCVector2(2.0f, 5.0f);
    m_vecLRockWindSpeed      = bCVector2(1.0f, 5.0f);
    m_vecLRustleWindAngle    = bCVector2(7.0f, 8.0f);
    m_vecLRustleWindSpeed    = bCVector2(3.0f, 5.0f);
    bEResult const enuResult = eCEntityPropertySet::PostInitializeProperties();
    // TSFalse marks the change as not coming from a stream, unlike the pair in OnRead.
    NotifyPropertyValueChangedEnterEx("", TSFalse);
    NotifyPropertyValueChangedExitEx("", TSFalse);
    return enuResult;
}

TSBool eCSpeedTreeWind_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // The name is not looked at: whichever property changed, the whole set is applied again,
    // before the base class handles the change.
    ApplyParameters();
    return eCEntityPropertySet::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

void eCSpeedTreeWind_PS::ApplyParameters()
{
    if (!m_pWind)
        return;
    TreeKit::SpeedWind & Wind = *m_pWind;
    Wind.SetStrength(m_fWindStrength);
    // Direction and quantities are constants, not properties, so each apply puts them back to
    // these values.
    Wind.SetDirection(1.0f, 0.0f, 0.0f);
    Wind.SetQuantities(3, 4);
    Wind.SetExponents(m_fBranchExponent, m_fLeafExponent);
    Wind.SetMaxBendAngle(m_fMaxBendAngle);
    // The frequency goes between the two pairs: the defaults arrive as 0.1, 0.5, 30, 0.1, 3.
    Wind.SetGusting(m_vecGustStrength[0], m_vecGustStrength[1], m_fGustFrequency, m_vecGustDuration[0],
                    m_vecGustDuration[1]);
    // From here on each call takes the angle pair, then the speed pair; the horizontal defaults
    // arrive as 0.3, 4, 1, 2.
    Wind.SetBranchHorizontal(m_vecBHWindAngle[0], m_vecBHWindAngle[1], m_vecBHWindSpeed[0], m_vecBHWindSpeed[1]);
    Wind.SetBranchVertical(m_vecBVWindAngle[0], m_vecBVWindAngle[1], m_vecBVWindSpeed[0], m_vecBVWindSpeed[1]);
    Wind.SetLeafRocking(m_vecLRockWindAngle[0], m_vecLRockWindAngle[1], m_vecLRockWindSpeed[0], m_vecLRockWindSpeed[1]);
    Wind.SetLeafRustling(m_vecLRustleWindAngle[0], m_vecLRustleWindAngle[1], m_vecLRustleWindSpeed[0],
                         m_vecLRustleWindSpeed[1]);
}

void eCSpeedTreeWind_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    // Wind has no extent of its own, so whatever the caller's box held is discarded.
    a_Box.Invalidate();
}

TSBool eCSpeedTreeWind_PS::IsResourceLoaded() const
{
    // The wind is built directly in Create, so there is no resource to wait for.
    return TSTrue;
}

bool eCSpeedTreeWind_PS::ConvertFrom(eCSpeedTreeWind_PS const &)
{
    // Refuses every source and leaves this set unchanged.
    return false;
}
