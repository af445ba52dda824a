#include <algorithm>
#include <vector>

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_timer.h"
#include "game/world/ts_sector.h"
#include "game/world/ts_world.h"

// The name walks behind the console's completions: each answer is the
// smallest candidate above the typed text, so repeated calls visit every
// name once in alphabetical order and then answer the text itself.

namespace
{
    bool WorldNameBeginsWith(bCString const & a_strName, bCString const & a_strPrefix)
    {
        if (a_strPrefix.IsEmpty())
            return true;
        if (a_strName.GetLength() < a_strPrefix.GetLength())
            return false;
        return bCString(a_strName.GetText(), a_strPrefix.GetLength()).CompareNoCase(a_strPrefix) == 0;
    }

    // Keeps the candidate when it begins with the prefix, lies above the
    // current text and below the best so far (all ignoring case).
    void WorldNameConsider(bCString const & a_strName, bCString const & a_strCurrent, bCString const & a_strPrefix,
                           bCString const *& a_pBest)
    {
        if (a_strName.IsEmpty() || !WorldNameBeginsWith(a_strName, a_strPrefix))
            return;
        if (a_strName.CompareNoCase(a_strCurrent) <= 0)
            return;
        if (!a_pBest || a_strName.CompareNoCase(*a_pBest) < 0)
            a_pBest = &a_strName;
    }
} // namespace

bool World::GetSectorStatus(bCString const & a_strSector)
{
    gCWorld const * pWorld = gCWorld::GetCurrentWorld();
    return pWorld && pWorld->GetSectorStatus(a_strSector);
}

bCString World::FindNextSector(bCString const & a_strCurrent, bCString const & a_strPrefix)
{
    gCWorld const * pWorld = gCWorld::GetCurrentWorld();
    if (!pWorld)
        return a_strCurrent;
    bTObjArray<bCString> arrNames;
    for (TSI32 i = 0; i < pWorld->GetSectorCount(); ++i)
        if (gCSector const * pSector = pWorld->GetSectorAt(i))
            arrNames.Add(pSector->GetFileBaseName());
    bCString const * pBest = nullptr;
    for (TSI32 i = 0; i < arrNames.GetCount(); ++i)
        WorldNameConsider(arrNames[i], a_strCurrent, a_strPrefix, pBest);
    return pBest ? *pBest : a_strCurrent;
}

namespace
{
    // The templates' names in name order (ignoring case), gathered once a
    // frame (the engine timer's master frame) and again when the scene's
    // registry grew or shrank since, and always while the frame mark is 0,
    // so that a completion costs a search, not a walk of every template.
    struct STemplateNameIndex
    {
        struct SEntry
        {
            bCString m_strName;
        };
        std::vector<SEntry> m_arrEntries;
        TSU32               m_u32Frame = 0;
        TSI32               m_iCount   = -1;
    };

    STemplateNameIndex & TemplateNameIndex()
    {
        static auto * const  s_pIndex = new STemplateNameIndex;
        eCSceneAdmin const * pScene   = eCSceneAdmin::GetInstance();
        TSU32 const          u32Frame = eCTimer::GetInstance().GetMasterFrameCounter();
        TSI32 const          iCount   = pScene ? pScene->GetEntityRegistry().GetCount() : -1;
        if (s_pIndex->m_u32Frame != 0 && s_pIndex->m_u32Frame == u32Frame && s_pIndex->m_iCount == iCount)
            return *s_pIndex;
        s_pIndex->m_arrEntries.clear();
        s_pIndex->m_u32Frame = u32Frame;
        s_pIndex->m_iCount   = iCount;
        if (!pScene)
            return *s_pIndex;
        bTPtrArray<eCTemplateEntity *> arrTemplates;
        pScene->GetTemplateEntities(arrTemplates, TSTrue, TSFalse, TSFalse, TSTrue, TSTrue);
        s_pIndex->m_arrEntries.reserve(static_cast<std::size_t>(arrTemplates.GetCount()));
        for (TSI32 i = 0; i < arrTemplates.GetCount(); ++i)
            if (!arrTemplates[i]->GetName().IsEmpty())
                s_pIndex->m_arrEntries.push_back({arrTemplates[i]->GetName()});
        std::stable_sort(s_pIndex->m_arrEntries.begin(), s_pIndex->m_arrEntries.end(),
                         [](STemplateNameIndex::SEntry const & a_Left, STemplateNameIndex::SEntry const & a_Right)
                         { return a_Left.m_strName.CompareNoCase(a_Right.m_strName) < 0; });
        return *s_pIndex;
    }
} // namespace

bCString World::FindNextTemplate(bCString const & a_strCurrent, bCString const & a_strPrefix, int a_iPropertySetType)
{
    std::vector<STemplateNameIndex::SEntry> const & arrEntries = TemplateNameIndex().m_arrEntries;
    // Past the current text, and not before the names the prefix begins
    // (they stand together in this order).
    auto It = std::upper_bound(arrEntries.begin(), arrEntries.end(), a_strCurrent,
                               [](bCString const & a_strText, STemplateNameIndex::SEntry const & a_Entry)
                               { return a_strText.CompareNoCase(a_Entry.m_strName) < 0; });
    // The names the prefix begins stand from the first not before it: the
    // second search is needed only when the name found lies before it.
    if (!a_strPrefix.IsEmpty() && It != arrEntries.end() && It->m_strName.CompareNoCase(a_strPrefix) < 0)
    {
        auto const First = std::lower_bound(arrEntries.begin(), arrEntries.end(), a_strPrefix,
                                            [](STemplateNameIndex::SEntry const & a_Entry, bCString const & a_strText)
                                            { return a_Entry.m_strName.CompareNoCase(a_strText) < 0; });
        It               = std::max(It, First);
    }
    for (; It != arrEntries.end() && WorldNameBeginsWith(It->m_strName, a_strPrefix); ++It)
    {
        if (a_iPropertySetType == 0)
            return It->m_strName;
        // Asked by name, so that a template gone since the index was made
        // is passed over.
        eCTemplateEntity const * pTemplate = Template(It->m_strName).GetInstance();
        if (pTemplate && pTemplate->GetPropertySet(static_cast<eEPropertySetType>(a_iPropertySetType)))
            return It->m_strName;
    }
    return a_strCurrent;
}

namespace
{
    eCEntityPropertySet * EntityNamedSet(eCEntity * a_pEntity, bCString const & a_strSet)
    {
        if (!a_pEntity || a_strSet.IsEmpty())
            return nullptr;
        for (TSI32 i = 0; i < a_pEntity->GetPropertySetCount(); ++i)
            if (eCEntityPropertySet * pSet = a_pEntity->GetPropertySetAt(i))
                if (bCAccessorPropertyObject(pSet).GetClassName().CompareNoCase(a_strSet) == 0)
                    return pSet;
        return nullptr;
    }
} // namespace

bCString Entity::FindNextNPC(bCString const & a_strCurrent, bCString const & a_strPrefix)
{
    EntityList const      NPCs = GetNPCs();
    std::vector<bCString> arrNames;
    arrNames.reserve(NPCs.size());
    for (Entity const & Npc : NPCs)
        arrNames.push_back(Npc.GetName());
    bCString const * pBest = nullptr;
    for (bCString const & strName : arrNames)
        WorldNameConsider(strName, a_strCurrent, a_strPrefix, pBest);
    return pBest ? *pBest : a_strCurrent;
}

bCString Entity::FindNextPropertySet(bCString const & a_strCurrent) const
{
    eCEntity * pEntity = GetInstance();
    if (!pEntity)
        return a_strCurrent;
    std::vector<bCString> arrNames;
    for (TSI32 i = 0; i < pEntity->GetPropertySetCount(); ++i)
        if (eCEntityPropertySet * pSet = pEntity->GetPropertySetAt(i))
            arrNames.push_back(bCAccessorPropertyObject(pSet).GetClassName());
    bCString const * pBest = nullptr;
    for (bCString const & strName : arrNames)
        WorldNameConsider(strName, a_strCurrent, bCString(), pBest);
    return pBest ? *pBest : a_strCurrent;
}

bCString Entity::FindNextPropertySetAttribute(bCString const & a_strSet, bCString const & a_strCurrent) const
{
    eCEntityPropertySet * pSet = EntityNamedSet(GetInstance(), a_strSet);
    if (!pSet)
        return a_strCurrent;
    std::vector<bCString> arrNames;
    for (bCAccessorProperty Property(pSet); Property.IsValid(); ++Property)
        arrNames.push_back(Property.GetPropertyName());
    bCString const * pBest = nullptr;
    for (bCString const & strName : arrNames)
        WorldNameConsider(strName, a_strCurrent, bCString(), pBest);
    return pBest ? *pBest : a_strCurrent;
}

bCString Entity::GetPropertySetAttribute(bCString const & a_strSet, bCString const & a_strAttribute) const
{
    eCEntityPropertySet * pSet = EntityNamedSet(GetInstance(), a_strSet);
    if (!pSet || a_strAttribute.IsEmpty())
        return bCString();
    bCAccessorProperty const Property(pSet, a_strAttribute);
    return Property.IsValid() ? Property.ConvertValueToString() : bCString();
}

bool Entity::SetPropertySetAttribute(bCString const & a_strSet, bCString const & a_strAttribute,
                                     bCString const & a_strValue)
{
    eCEntityPropertySet * pSet = EntityNamedSet(GetInstance(), a_strSet);
    if (!pSet || a_strAttribute.IsEmpty())
        return false;
    bCAccessorProperty Property(pSet, a_strAttribute);
    return Property.IsValid() && !Property.IsPropertyReadOnly() && Property.ConvertStringToValue(a_strValue);
}
