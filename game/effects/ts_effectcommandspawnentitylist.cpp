/*
 * Spawns entities for a running effect from a list of template references, either all of them or
 * one drawn by weight, and converts the list's items to and from streams, text and XML nodes.
 * OnStart of either command resolves the templates and hands them to the base's Spawn with the
 * effect's target, owner, matrix and entity map; Prefetch and GetDependencies walk the same
 * m_arrItems. The text and node converters parse into locals and write the caller's item only when
 * both parts were read, so a failed parse leaves it as it was. The stream operators have no such
 * step and rely on reading in the order of writing.
 */
#include "game/effects/ts_effectcommandspawnentitylist.h"

#include <cstdio>
#include <cstring>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/effects/ts_effect.h"

namespace
{
    // The template reference as the child "Template" of an item's node.
    void EffectTemplateToNode(eCTemplateEntityProxy const & a_Template, bCXMLParserNode & a_Node)
    {
        // If no child can be inserted, the node stays without its template part, and NodeToValue
        // will later refuse such an item.
        bCXMLParserNode * pChild = a_Node.InsertChild();
        if (!pChild)
            return;
        pChild->SetTag(bCString("Template"));
        // The middle case keeps the bare ID, so saving while the template is not loaded does not
        // lose the reference. The placeholder name of the last case is recognised by
        // EffectNodeToTemplate and reads back as an empty reference.
        if (eCTemplateEntity const * pTemplate = a_Template.GetEntity())
        {
            pChild->SetAttribute(bCString("Name"), pTemplate->GetName());
            pChild->SetAttribute(bCString("ID"), a_Template.GetEntityID().GetText());
        }
        else if (a_Template.IsEntityIDValid())
            pChild->SetAttribute(bCString("ID"), a_Template.GetEntityID().GetText());
        else
            pChild->SetAttribute(bCString("Name"), "(no template)");
    }

    // A non-empty "ID" first, else the "Name"; false without the child.
    TSBool EffectNodeToTemplate(bCXMLParserNode const & a_Node, eCTemplateEntityProxy & a_Template)
    {
        bCXMLParserNode const * pChild = a_Node.GetChild(bCString("Template"));
        if (!pChild)
            return TSFalse;
        bCString              strID;
        bCString              strName;
        // Starts empty and replaces a_Template whatever the attributes hold. An item with neither
        // ID nor Name therefore succeeds with an empty reference; only a missing child is a
        // failure.
        eCTemplateEntityProxy Read;
        // A non-empty ID settles the branch. If SetText then rejects it, the Name is not tried and
        // the reference stays empty.
        if (pChild->GetAttribute(bCString("ID"), strID) && !strID.IsEmpty())
        {
            bCPropertyID ID;
            if (ID.SetText(strID))
                Read.SetEntity(ID);
        }
        else if (pChild->GetAttribute(bCString("Name"), strName) && !strName.IsEmpty() && strName != "(no template)")
            Read.SetEntity(strName);
        a_Template = Read;
        return TSTrue;
    }

} // namespace

// --- items -------------------------------------------------------------------------------

bool gSEffectCommandSpawnEntityListItem::operator==(gSEffectCommandSpawnEntityListItem const & a_Other) const
{
    return m_Template == a_Other.m_Template && m_iEntityIndex == a_Other.m_iEntityIndex;
}

// In these items << reads from the stream and >> writes to it. The order, template first and then
// the number, must stay the same in both, because nothing in the item's bytes marks where one part
// ends.
bCIStream & gSEffectCommandSpawnEntityListItem::operator<<(bCIStream & a_Stream)
{
    m_Template << a_Stream;
    a_Stream.Read(m_iEntityIndex);
    return a_Stream;
}

bCOStream & gSEffectCommandSpawnEntityListItem::operator>>(bCOStream & a_Stream) const
{
    m_Template >> a_Stream;
    a_Stream.Write(m_iEntityIndex);
    return a_Stream;
}

bool gSEffectCommandSpawnEntitySwitchItem::operator==(gSEffectCommandSpawnEntitySwitchItem const & a_Other) const
{
    // Exact float comparison: two probabilities that differ only by rounding, such as one that
    // went through the text form, count as different.
    return m_Template == a_Other.m_Template && m_fProbability == a_Other.m_fProbability;
}

// The stream holds the fraction itself, so 0.25 is stored as 0.25; only the text form scales to a
// percentage.
bCIStream & gSEffectCommandSpawnEntitySwitchItem::operator<<(bCIStream & a_Stream)
{
    m_Template << a_Stream;
    a_Stream.Read(m_fProbability);
    return a_Stream;
}

bCOStream & gSEffectCommandSpawnEntitySwitchItem::operator>>(bCOStream & a_Stream) const
{
    m_Template >> a_Stream;
    a_Stream.Write(m_fProbability);
    return a_Stream;
}

void bTPropertyTypeConverter<gSEffectCommandSpawnEntityListItem>::ValueToText(
    gSEffectCommandSpawnEntityListItem const & a_Value, bCString & a_strText)
{
    bCString strTemplate;
    bTPropertyTypeConverter<eCTemplateEntityProxy>::ValueToText(a_Value.m_Template, strTemplate);
    a_strText = bCString::GetFormattedString("%s; %i", strTemplate.GetText(), a_Value.m_iEntityIndex);
}

TSBool
bTPropertyTypeConverter<gSEffectCommandSpawnEntityListItem>::TextToValue(bCString const &                     a_strText,
                                                                         gSEffectCommandSpawnEntityListItem & a_Value)
{
    char const * pcText = a_strText.GetText();
    // Splits at the last semicolon, so a template text that contains one survives: "A;B; 3" gives
    // the template text "A;B" and the index 3.
    char const * pcSep  = std::strrchr(pcText, ';');
    int          iIndex = 0;
    // %i skips the blank after the separator and also takes hexadecimal and octal, so "0x10" reads
    // as 16 and "010" as 8. Characters after the number are ignored here, unlike in NodeToValue.
    if (!pcSep || std::sscanf(pcSep + 1, "%i", &iIndex) != 1)
        return TSFalse;
    eCTemplateEntityProxy Template;
    // The length pcSep - pcText cuts the text just before the semicolon: for "Wolf; 3" it is 4,
    // which leaves "Wolf".
    if (!bTPropertyTypeConverter<eCTemplateEntityProxy>::TextToValue(
            bCString(pcText, static_cast<TSI32>(pcSep - pcText)), Template))
        return TSFalse;
    a_Value.m_Template     = Template;
    a_Value.m_iEntityIndex = iIndex;
    return TSTrue;
}

void bTPropertyTypeConverter<gSEffectCommandSpawnEntityListItem>::ValueToNode(
    gSEffectCommandSpawnEntityListItem const & a_Value, bCXMLParserNode & a_Node)
{
    EffectTemplateToNode(a_Value.m_Template, a_Node);
    a_Node.SetAttribute(bCString("EntityIndex"), bCString::GetFormattedString("%i", a_Value.m_iEntityIndex));
}

TSBool
bTPropertyTypeConverter<gSEffectCommandSpawnEntityListItem>::NodeToValue(bCXMLParserNode const &              a_Node,
                                                                         gSEffectCommandSpawnEntityListItem & a_Value)
{
    bCString strIndex;
    int      iIndex = 0;
    char     cRest  = 0;
    // The %c probes for leftovers. "12" and "12 " convert one field and pass, "12x" converts two
    // and is refused, and an empty attribute converts none. A missing attribute is refused before
    // the scan.
    if (!a_Node.GetAttribute(bCString("EntityIndex"), strIndex) ||
        std::sscanf(strIndex.GetText(), "%i %c", &iIndex, &cRest) != 1)
        return TSFalse;
    eCTemplateEntityProxy Template;
    if (!EffectNodeToTemplate(a_Node, Template))
        return TSFalse;
    a_Value.m_Template     = Template;
    a_Value.m_iEntityIndex = iIndex;
    return TSTrue;
}

void bTPropertyTypeConverter<gSEffectCommandSpawnEntitySwitchItem>::ValueToText(
    gSEffectCommandSpawnEntitySwitchItem const & a_Value, bCString & a_strText)
{
    bCString strTemplate;
    bTPropertyTypeConverter<eCTemplateEntityProxy>::ValueToText(a_Value.m_Template, strTemplate);
    // The fraction is shown times 100 and %% prints one percent sign, so 0.25 becomes "25%". %g
    // keeps six significant digits, so a value like 1/3 comes back slightly changed.
    a_strText = bCString::GetFormattedString("%s; %g%%", strTemplate.GetText(), a_Value.m_fProbability * 100.0);
}

TSBool bTPropertyTypeConverter<gSEffectCommandSpawnEntitySwitchItem>::TextToValue(
    bCString const & a_strText, gSEffectCommandSpawnEntitySwitchItem & a_Value)
{
    char const * pcText   = a_strText.GetText();
    char const * pcSep    = std::strrchr(pcText, ';');
    float        fPercent = 0.0f;
    // %g stops at the percent sign, which is therefore optional: "Wolf; 25%" and "Wolf; 25" both
    // give 25, stored below as 0.25.
    if (!pcSep || std::sscanf(pcSep + 1, "%g", &fPercent) != 1)
        return TSFalse;
    eCTemplateEntityProxy Template;
    if (!bTPropertyTypeConverter<eCTemplateEntityProxy>::TextToValue(
            bCString(pcText, static_cast<TSI32>(pcSep - pcText)), Template))
        return TSFalse;
    a_Value.m_Template     = Template;
    a_Value.m_fProbability = fPercent / 100.0f;
    return TSTrue;
}

void bTPropertyTypeConverter<gSEffectCommandSpawnEntitySwitchItem>::ValueToNode(
    gSEffectCommandSpawnEntitySwitchItem const & a_Value, bCXMLParserNode & a_Node)
{
    EffectTemplateToNode(a_Value.m_Template, a_Node);
    // Writes the fraction, not the percentage of the text form: 0.25 becomes "0.25". NodeToValue
    // accordingly does not divide by 100, and the two must change together.
    a_Node.SetAttribute(bCString("Probability"), bCString::GetFormattedString("%g", a_Value.m_fProbability));
}

TSBool bTPropertyTypeConverter<gSEffectCommandSpawnEntitySwitchItem>::NodeToValue(
    bCXMLParserNode const & a_Node, gSEffectCommandSpawnEntitySwitchItem & a_Value)
{
    bCString strProbability;
    float    fProbability = 0.0f;
    // Takes the number at the front and ignores what follows it; an attribute with no number at
    // all refuses the item.
    if (!a_Node.GetAttribute(bCString("Probability"), strProbability) ||
        std::sscanf(strProbability.GetText(), "%g", &fProbability) != 1)
        return TSFalse;
    eCTemplateEntityProxy Template;
    if (!EffectNodeToTemplate(a_Node, Template))
        return TSFalse;
    a_Value.m_Template     = Template;
    a_Value.m_fProbability = fProbability;
    return TSTrue;
}

// --- list --------------------------------------------------------------------------------

namespace
{
    // The link property of the list and switch commands: the three names.
    // Every link property of the system shares one default, the first one
    // set (TargetEntity, by the spawn and sound commands); these classes
    // set none of their own.
    template <typename PROPERTY> void AddEffectLinkNames(PROPERTY && a_Property)
    {
        // The property comes in as a forwarding reference, so the call works whether the
        // registration macro yields an lvalue or a temporary.
        a_Property.AddEnumValue("gEEffectLink_Independent", gEEffectLink_Independent)
            .AddEnumValue("gEEffectLink_TargetEntity", gEEffectLink_TargetEntity)
            .AddEnumValue("gEEffectLink_TargetBone", gEEffectLink_TargetBone);
    }

    char const * const g_pcEffectBoneText =
        "The bone to spawn the template at. Please note that unless you set the CoordinateSystem property to "
        "gEEffectLink_TargetBone, the spawned entity will not be attached to the bone.";
    char const * const g_pcEffectLinkText =
        "The link type determines the parent entity to link the spawnee to. Specify gEEffectLink_Independant if you "
        "do not want the spawnee to be attached to neither the target entity nor a bone of the target entity's "
        "skeleton.";
} // namespace

// The names registered here are repeated as literals in the setters' AssignNotified calls, so a
// renamed property has to be changed in both places.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCEffectCommandSpawnEntityList, gCEffectCommandEntity)
{
    TS_PROPERTY_MEMBER(gCEffectCommandSpawnEntityList, m_strBoneName, "BoneName", "General", g_pcEffectBoneText,
                       bEPropertyType_Default, 0);
    AddEffectLinkNames(TS_PROPERTY_MEMBER(gCEffectCommandSpawnEntityList, m_enuCoordinateSystem, "CoordinateSystem",
                                          "General", g_pcEffectLinkText, bEPropertyType_Default, 0));
    TS_PROPERTY_MEMBER(gCEffectCommandSpawnEntityList, m_Offset, "Offset", "General", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandSpawnEntityList, m_arrItems, "Items", "General", "", bEPropertyType_Default, 0);
}

void gCEffectCommandSpawnEntityList::Destroy() {}

TSI32 gCEffectCommandSpawnEntityList::GetCommandPriority() const
{
    return 1100;
}

bCString gCEffectCommandSpawnEntityList::GetCommandString() const
{
    return bCString("SpawnEntityList");
}

// Appends without clearing, since gCEffectSystem::GetEffectDependencies passes the same arrays to
// every command of a sequence. The two unnamed arrays are left alone: this command reports
// templates only.
void gCEffectCommandSpawnEntityList::GetDependencies(bTObjArray<bCString> &, bTObjArray<bCString> &,
                                                     bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    for (gSEffectCommandSpawnEntityListItem const & Item : m_arrItems)
        a_arrTemplates.Add(Item.m_Template);
}

// The result of each template's own Prefetch is dropped and an unresolved template is skipped, so
// this command never makes gCEffectSystem::PrefetchEffect report an effect as not ready.
TSBool gCEffectCommandSpawnEntityList::Prefetch()
{
    for (gSEffectCommandSpawnEntityListItem const & Item : m_arrItems)
        if (eCTemplateEntity * pTemplate = Item.m_Template.GetEntity())
            pTemplate->Prefetch(bCVector(0.0f, 0.0f, 0.0f), TSTrue);
    return TSTrue;
}

void gCEffectCommandSpawnEntityList::OnStart(gSEffectCommandInstance & a_Instance) const
{
    gCEffect * pEffect = a_Instance.m_pEffect;
    if (!eCSceneAdmin::GetInstance() || !pEffect)
        return;
    TSI32 const iCount = m_arrItems.GetCount();
    // The count is taken once and also checked again each round. Items added during a Spawn are
    // not visited in this start, and if the list shrinks meanwhile the loop ends before GetAt runs
    // past the end.
    for (TSI32 i = 0; i < iCount && i < m_arrItems.GetCount(); ++i)
    {
        gSEffectCommandSpawnEntityListItem const & Item = m_arrItems.GetAt(i);
        // Item is a reference into m_arrItems and is used only for the arguments, which are
        // evaluated before Spawn runs. Do not read it after the call, when the array may have
        // changed.
        Spawn(Item.m_Template.GetEntity(), Item.m_iEntityIndex, m_enuCoordinateSystem.GetValue(), m_strBoneName,
              m_Offset, pEffect->GetTarget(), pEffect->GetOwner(), &pEffect->GetTargetMatrix(),
              pEffect->GetSpawnedEntityMap(), pEffect->GetSpawnedEntities(), pEffect->IsPermanentEnabled());
    }
}

// The setters go through AssignNotified with the property's name. Writing through the Access
// functions or the public members changes the value without that call.
void gCEffectCommandSpawnEntityList::SetBoneName(bCString const & a_strBoneName)
{
    AssignNotified("BoneName", m_strBoneName, a_strBoneName);
}

void gCEffectCommandSpawnEntityList::SetCoordinateSystem(bTPropertyContainer<gEEffectLink> const & a_enuLink)
{
    AssignNotified("CoordinateSystem", m_enuCoordinateSystem, a_enuLink);
}

void gCEffectCommandSpawnEntityList::SetOffset(bCMotion const & a_Offset)
{
    AssignNotified("Offset", m_Offset, a_Offset);
}

void gCEffectCommandSpawnEntityList::SetItems(bTObjArray<gSEffectCommandSpawnEntityListItem> const & a_arrItems)
{
    AssignNotified("Items", m_arrItems, a_arrItems);
}

// --- switch ------------------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCEffectCommandSpawnEntitySwitch, gCEffectCommandEntity)
{
    TS_PROPERTY_MEMBER(gCEffectCommandSpawnEntitySwitch, m_iEntityIndex, "EntityIndex", "General",
                       "The index in the effect's entity map to store the spawnee at. Pass a negative value if you "
                       "don't want to reference the entity later using modification or kill commands.",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandSpawnEntitySwitch, m_strBoneName, "BoneName", "General", g_pcEffectBoneText,
                       bEPropertyType_Default, 0);
    AddEffectLinkNames(TS_PROPERTY_MEMBER(gCEffectCommandSpawnEntitySwitch, m_enuCoordinateSystem, "CoordinateSystem",
                                          "General", g_pcEffectLinkText, bEPropertyType_Default, 0));
    TS_PROPERTY_MEMBER(gCEffectCommandSpawnEntitySwitch, m_Offset, "Offset", "General", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandSpawnEntitySwitch, m_arrItems, "Items", "Audibility", "", bEPropertyType_Default,
                       0);
}

void gCEffectCommandSpawnEntitySwitch::Destroy() {}

// The index is set before the base runs, so the base's own initialisation already sees -1, the
// value for a spawnee that is not filed.
bEResult gCEffectCommandSpawnEntitySwitch::PostInitializeProperties()
{
    m_iEntityIndex = -1;
    return gCEffectCommandEntity::PostInitializeProperties();
}

TSI32 gCEffectCommandSpawnEntitySwitch::GetCommandPriority() const
{
    return 1200;
}

bCString gCEffectCommandSpawnEntitySwitch::GetCommandString() const
{
    return bCString("SpawnEntitySwitch");
}

void gCEffectCommandSpawnEntitySwitch::GetDependencies(bTObjArray<bCString> &, bTObjArray<bCString> &,
                                                       bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    for (gSEffectCommandSpawnEntitySwitchItem const & Item : m_arrItems)
        a_arrTemplates.Add(Item.m_Template);
}

TSBool gCEffectCommandSpawnEntitySwitch::Prefetch()
{
    for (gSEffectCommandSpawnEntitySwitchItem const & Item : m_arrItems)
        if (eCTemplateEntity * pTemplate = Item.m_Template.GetEntity())
            pTemplate->Prefetch(bCVector(0.0f, 0.0f, 0.0f), TSTrue);
    return TSTrue;
}

// Only the ratios between the probabilities matter, as the largest one sets the scale. With 0.5,
// 0.25 and 0.25 the scale is 1 / (3 * 0.5), about 0.667, and the parts are about 0.333, 0.167 and
// 0.167. A draw below 0.333 takes item 0, below 0.5 item 1, below 0.667 item 2, and the rest falls
// back to item 0, which thus wins about two times in three.
TSI32 gCEffectCommandSpawnEntitySwitch::SelectTemplate() const
{
    TSI32 const iCount = m_arrItems.GetCount();
    // Returns before the draw, so an empty list uses up no random number. The 0 is then no valid
    // position, and a caller must test for an empty list itself.
    if (iCount == 0)
        return 0;
    TSF32 fMax = 0.0f;
    for (gSEffectCommandSpawnEntitySwitchItem const & Item : m_arrItems)
        if (Item.m_fProbability > fMax)
            fMax = Item.m_fProbability;
    // All zero: an infinite scale, every sum a NaN, no comparison true, so
    // item 0 is drawn.
    TSF32 const fScale = 1.0f / (static_cast<TSF32>(iCount) * fMax);
    // Takes one number from the shared generator per call, so an extra call shifts the sequence
    // for its other users.
    TSF32 const fDraw  = bCMersenneTwister::GetInstance().Rand(0.0f, 1.0f);
    TSF32       fSum   = 0.0f;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        TSF32 const fPart = m_arrItems.GetAt(i).m_fProbability * fScale;
        fSum              = fSum + fPart;
        // Strictly greater, so an item of probability 0 is never taken here: it leaves the sum at
        // a value that has already failed the test, or at 0 for the first item.
        if (fSum > fDraw)
            return i;
    }
    // Reached when the parts add up to less than the draw. With equal probabilities they fill the
    // whole range, for example four parts of 0.25, and hardly anything is left over.
    return 0;
}

void gCEffectCommandSpawnEntitySwitch::OnStart(gSEffectCommandInstance & a_Instance) const
{
    gCEffect * pEffect = a_Instance.m_pEffect;
    // The empty test guards GetAt below, because SelectTemplate answers 0 for an empty list too.
    // All three tests come before the draw, so a start that cannot spawn leaves the random
    // sequence untouched.
    if (!eCSceneAdmin::GetInstance() || !pEffect || m_arrItems.IsEmpty())
        return;
    TSI32 const iItem = SelectTemplate();
    // The item gives only the template; index, bone, link and offset are the command's own and the
    // same whichever item is drawn.
    Spawn(m_arrItems.GetAt(iItem).m_Template.GetEntity(), m_iEntityIndex, m_enuCoordinateSystem.GetValue(),
          m_strBoneName, m_Offset, pEffect->GetTarget(), pEffect->GetOwner(), &pEffect->GetTargetMatrix(),
          pEffect->GetSpawnedEntityMap(), pEffect->GetSpawnedEntities(), pEffect->IsPermanentEnabled());
}

void gCEffectCommandSpawnEntitySwitch::SetEntityIndex(TSI32 const & a_iEntityIndex)
{
    AssignNotified("EntityIndex", m_iEntityIndex, a_iEntityIndex);
}

void gCEffectCommandSpawnEntitySwitch::SetBoneName(bCString const & a_strBoneName)
{
    AssignNotified("BoneName", m_strBoneName, a_strBoneName);
}

void gCEffectCommandSpawnEntitySwitch::SetCoordinateSystem(bTPropertyContainer<gEEffectLink> const & a_enuLink)
{
    AssignNotified("CoordinateSystem", m_enuCoordinateSystem, a_enuLink);
}

void gCEffectCommandSpawnEntitySwitch::SetOffset(bCMotion const & a_Offset)
{
    AssignNotified("Offset", m_Offset, a_Offset);
}

void gCEffectCommandSpawnEntitySwitch::SetItems(bTObjArray<gSEffectCommandSpawnEntitySwitchItem> const & a_arrItems)
{
    AssignNotified("Items", m_arrItems, a_arrItems);
}
