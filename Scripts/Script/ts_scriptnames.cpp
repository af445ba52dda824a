#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/kernel/ts_codec.h"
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
    // A name's key: A-Z folded to a-z, up to the first NUL. Keys compare
    // (the empty string first, then as unsigned bytes, then by length)
    // exactly as the names compare with CompareNoCase; the first eight
    // bytes, high byte first and padded with zeros, decide most comparisons
    // as one number.
    struct SNameKey
    {
        bool          m_bEmpty  = true;
        std::uint64_t m_u64Head = 0;
        std::string   m_strFolded;
    };

    SNameKey NameKey(bCString const & a_strName)
    {
        SNameKey Key;
        Key.m_bEmpty              = a_strName.IsEmpty();
        char const *      pcText  = a_strName.GetText();
        std::size_t const iLength = pcText ? static_cast<std::size_t>(a_strName.GetLength()) : 0;
        for (std::size_t i = 0; i < iLength && pcText[i] != '\0'; ++i)
            Key.m_strFolded.push_back(g_AsciiToLower(pcText[i]));
        for (std::size_t i = 0; i < 8; ++i)
        {
            unsigned char const c = i < Key.m_strFolded.size() ? static_cast<unsigned char>(Key.m_strFolded[i]) : 0;
            Key.m_u64Head         = (Key.m_u64Head << 8) | c;
        }
        return Key;
    }

    int CompareKeys(SNameKey const & a_Left, SNameKey const & a_Right)
    {
        if (a_Left.m_bEmpty || a_Right.m_bEmpty)
            return a_Left.m_bEmpty == a_Right.m_bEmpty ? 0 : (a_Left.m_bEmpty ? -1 : 1);
        if (a_Left.m_u64Head != a_Right.m_u64Head)
            return a_Left.m_u64Head < a_Right.m_u64Head ? -1 : 1;
        return a_Left.m_strFolded.compare(a_Right.m_strFolded);
    }

    // The key's first bytes, as many as the prefix has, are the prefix's.
    bool KeyBeginsWith(SNameKey const & a_Key, SNameKey const & a_Prefix)
    {
        std::string const & strPrefix = a_Prefix.m_strFolded;
        return a_Key.m_strFolded.size() >= strPrefix.size() &&
               a_Key.m_strFolded.compare(0, strPrefix.size(), strPrefix) == 0;
    }

    // The templates' names in name order (ignoring case), gathered once a
    // frame (the engine timer's master frame) and again when the scene's
    // registry grew or shrank since, and always while the frame mark is 0,
    // so that a completion costs a search, not a walk of every template.
    // Each name keeps, for the index's life, whether its template carries
    // the component type last asked of it.
    struct STemplateNameIndex
    {
        struct SEntry
        {
            bCString m_strName;
            SNameKey m_Key;
            int      m_iAskedType = 0;
            bool     m_bHasType   = false;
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
                s_pIndex->m_arrEntries.push_back({arrTemplates[i]->GetName(), NameKey(arrTemplates[i]->GetName())});
        std::stable_sort(s_pIndex->m_arrEntries.begin(), s_pIndex->m_arrEntries.end(),
                         [](STemplateNameIndex::SEntry const & a_Left, STemplateNameIndex::SEntry const & a_Right)
                         { return CompareKeys(a_Left.m_Key, a_Right.m_Key) < 0; });
        return *s_pIndex;
    }
} // namespace

bCString World::FindNextTemplate(bCString const & a_strCurrent, bCString const & a_strPrefix, int a_iPropertySetType)
{
    std::vector<STemplateNameIndex::SEntry> & arrEntries = TemplateNameIndex().m_arrEntries;
    // The empty text sorts before every name, and so does its key.
    SNameKey const Current = NameKey(a_strCurrent);
    SNameKey const Prefix  = NameKey(a_strPrefix);
    // Past the current text, and not before the names the prefix begins
    // (they stand together in this order).
    auto It = std::upper_bound(arrEntries.begin(), arrEntries.end(), Current,
                               [](SNameKey const & a_Text, STemplateNameIndex::SEntry const & a_Entry)
                               { return CompareKeys(a_Text, a_Entry.m_Key) < 0; });
    // The names the prefix begins stand from the first not before it: the
    // second search is needed only when the name found lies before it.
    if (!a_strPrefix.IsEmpty() && It != arrEntries.end() && CompareKeys(It->m_Key, Prefix) < 0)
    {
        auto const First = std::lower_bound(arrEntries.begin(), arrEntries.end(), Prefix,
                                            [](STemplateNameIndex::SEntry const & a_Entry, SNameKey const & a_Text)
                                            { return CompareKeys(a_Entry.m_Key, a_Text) < 0; });
        It               = std::max(It, First);
    }
    // A prefix holding a NUL compares as it did, byte by byte.
    bool const bPlainPrefix = Prefix.m_strFolded.size() == static_cast<std::size_t>(a_strPrefix.GetLength());
    auto const BeginsWith   = [&](STemplateNameIndex::SEntry const & a_Entry)
    {
        if (a_strPrefix.IsEmpty())
            return true;
        return bPlainPrefix ? KeyBeginsWith(a_Entry.m_Key, Prefix)
                            : WorldNameBeginsWith(a_Entry.m_strName, a_strPrefix);
    };
    for (; It != arrEntries.end() && BeginsWith(*It); ++It)
    {
        if (a_iPropertySetType == 0)
            return It->m_strName;
        // Asked by name once for the index's life, so that a template gone
        // since the index was made is passed over.
        if (It->m_iAskedType != a_iPropertySetType)
        {
            eCTemplateEntity const * pTemplate = Template(It->m_strName).GetInstance();
            It->m_bHasType = pTemplate && pTemplate->GetPropertySet(static_cast<eEPropertySetType>(a_iPropertySetType));
            It->m_iAskedType = a_iPropertySetType;
        }
        if (It->m_bHasType)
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
