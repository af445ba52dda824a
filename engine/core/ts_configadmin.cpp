/*
 * Keeps the program's settings in one XML tree: the root's children are the layers, the elements
 * below them form paths, and the attributes hold the values as text. A key such as
 * "options:/Engine/Window/Width" asks one layer; without the part up to the colon, the last layer
 * that has the attribute answers. Typed reads convert text that comes from a cache of earlier
 * answers, and typed writes end in one text setter that remembers the node it last set. Whatever
 * changes the tree has to report it afterwards so that the cache is emptied, and nodes may leave
 * the tree only after the remembered node is forgotten. Files are read and written through two
 * functions that must be handed in first.
 */
#include "engine/core/ts_configadmin.h"

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bedrock/kernel/ts_changecount.h"
#include "bedrock/kernel/ts_xmlparser.h"

// Indexed by eECfgLayer, so the order must match the enumeration. The colon lets an entry serve as
// a key prefix ("options:" + "/Engine/Window/Width") and as a load or save target; CreateConfig
// strips it before it makes the layer's tag.
char const * const eCConfigAdmin::s_strCfgLayer[eECfgLayer_Count] = {"global:", "local:", "options:", "override:"};
char const * const eCConfigAdmin::s_strOptionsPath                = "#k4:/appdata/ConfigUser.xml";

namespace
{
    // Shared by the whole process. While one is null, loading or saving fails with false instead
    // of calling it.
    eCConfigAdmin::eFLoadXML s_pfnLoadXML = nullptr;
    eCConfigAdmin::eFSaveXML s_pfnSaveXML = nullptr;

    using View = std::string_view;

    // A cache of more entries than this is emptied before it grows: the keys
    // read are the program's settings, but a console may ask for any text.
    constexpr std::size_t g_MaxCachedKeys = 4096;

    // The elements of a node path below a layer. A saved layer file nests
    // the layer and its path below the root "CfgRoot" at most, and the XML
    // reader refuses documents nested deeper than its limit.
    constexpr TSI32 g_iMaxNodeDepth = bCXMLParser::ms_iMaxDepth - 2;

    View ViewOf(bCString const & a_strText)
    {
        // The view borrows the string's buffer, so it must not outlive the string or a change to
        // it.
        return View(a_strText.GetText(), static_cast<std::size_t>(a_strText.GetLength()));
    }

    bCString StringOf(View a_Text)
    {
        // Needed wherever a part of a path becomes a string: a view into the middle of a key has
        // no terminating zero, so the length has to go along.
        return bCString(a_Text.data(), static_cast<TSI32>(a_Text.size()));
    }

    TSBool TagIs(bCXMLParserNode const * a_pNode, View a_Tag)
    {
        return ViewOf(a_pNode->GetTag()) == a_Tag;
    }

    // The parts of a key path: layer (before the first ':'), node path and
    // attribute name, each a view into the path.
    struct SSplitPath
    {
        // For "options:/Engine/Window/Width" the parts are "options", "Engine/Window" and "Width".
        // The views are valid only as long as the text that was split.
        View m_Layer;
        View m_NodePath;
        View m_Attribute;
    };

    // False for an empty path and for a rest that does not start with '/';
    // the node path and the attribute stay empty then.
    TSBool SplitConfigPath(View a_Path, SSplitPath & a_Split)
    {
        a_Split = SSplitPath();
        if (a_Path.empty())
            return TSFalse;
        View              Rest   = a_Path;
        std::size_t const uColon = a_Path.find(':');
        // Without a colon the layer stays empty, which readers take as "all layers". A key that
        // starts with the colon gives the same empty layer.
        if (uColon != View::npos)
        {
            a_Split.m_Layer = a_Path.substr(0, uColon);
            Rest            = a_Path.substr(uColon + 1);
        }
        // "options:" alone is valid and names the layer itself, with an empty node path and an
        // empty attribute.
        if (Rest.empty())
            return TSTrue;
        if (Rest.front() != '/')
            return TSFalse;
        Rest.remove_prefix(1);
        std::size_t const uLast = Rest.rfind('/');
        // "/Width" has no further slash, so the whole rest is the attribute and it sits on the
        // layer node.
        if (uLast == View::npos)
            a_Split.m_Attribute = Rest;
        else
        {
            // The cut is at the last slash, so "/Engine/Window/" gives the node path
            // "Engine/Window" and an empty attribute, while "/Engine/Window" gives "Engine" and
            // the attribute "Window".
            a_Split.m_NodePath  = Rest.substr(0, uLast);
            a_Split.m_Attribute = Rest.substr(uLast + 1);
        }
        return TSTrue;
    }

    // Calls a_Visit with each component of the node path (one leading '/'
    // dropped; an empty path has none) until it answers false.
    template <typename VISIT> TSBool ForEachComponent(View a_NodePath, VISIT && a_Visit)
    {
        if (!a_NodePath.empty() && a_NodePath.front() == '/')
            a_NodePath.remove_prefix(1);
        if (a_NodePath.empty())
            return TSTrue;
        for (;;)
        {
            std::size_t const uSlash = a_NodePath.find('/');
            // Without another slash uSlash is npos and substr takes the whole rest. Doubled or
            // trailing slashes produce an empty component: "a//b" visits "a", "" and "b".
            if (!a_Visit(a_NodePath.substr(0, uSlash)))
                return TSFalse;
            if (uSlash == View::npos)
                return TSTrue;
            a_NodePath.remove_prefix(uSlash + 1);
        }
    }

    bCXMLParserNode * FindChild(bCXMLParserNode const * a_pNode, View a_Tag)
    {
        // With several children of one tag the first wins. All lookups go through here, so
        // reading, setting and merging agree on the same node.
        for (bCXMLParserNode * pChild = a_pNode->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
            if (TagIs(pChild, a_Tag))
                return pChild;
        return nullptr;
    }

    // The node along the path below the layer node (the layer node itself
    // for an empty path), the first child of each matching tag; null when a
    // step is missing.
    bCXMLParserNode * FindConfigNode(bCXMLParserNode * a_pLayer, View a_NodePath)
    {
        bCXMLParserNode * pNode = a_pLayer;
        ForEachComponent(a_NodePath,
                         [&pNode](View a_Tag)
                         {
                             // A missing step sets the node to null and stops the walk at once, so
                             // FindChild is never entered with a null parent.
                             pNode = FindChild(pNode, a_Tag);
                             return pNode != nullptr;
                         });
        return pNode;
    }

    TSBool IsNameStart(unsigned char a_cChar)
    {
        // Bytes from 0x80 up only compare correctly because the parameter is unsigned; a plain
        // char may be negative.
        return (a_cChar >= 'a' && a_cChar <= 'z') || (a_cChar >= 'A' && a_cChar <= 'Z') || a_cChar == '_' ||
               a_cChar >= 0x80;
    }

    // A name an XML element or attribute can carry (bytes above 127 are
    // taken as parts of UTF-8 letters).
    TSBool IsXMLName(View a_Name)
    {
        if (a_Name.empty() || !IsNameStart(static_cast<unsigned char>(a_Name.front())))
            return TSFalse;
        for (char const cChar : a_Name)
        {
            unsigned char const c = static_cast<unsigned char>(cChar);
            // Digits, '-', '.' and ':' may follow but not start a name: "Key2" passes, "2Key" does
            // not.
            if (!IsNameStart(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.' && c != ':')
                return TSFalse;
        }
        return TSTrue;
    }

    // The path can be created: every element name is one an XML file can
    // hold and the path is not deeper than a saved file may nest.
    TSBool IsCreatablePath(View a_NodePath)
    {
        TSI32 iDepth = 0;
        // An empty component fails IsXMLName, so "a//b" cannot be created. An empty path has no
        // components and passes, which lets callers address the layer node itself.
        return ForEachComponent(a_NodePath,
                                [&iDepth](View a_Tag) { return IsXMLName(a_Tag) && ++iDepth <= g_iMaxNodeDepth; });
    }

    // As FindConfigNode, appending a child for each missing step; null, and
    // nothing created, when the path cannot be created.
    bCXMLParserNode * FindOrCreateConfigNode(bCXMLParserNode * a_pLayer, View a_NodePath)
    {
        // The whole path is checked before the first insertion; checking step by step would leave
        // the valid front part behind when a later name is refused.
        if (!IsCreatablePath(a_NodePath))
            return nullptr;
        bCXMLParserNode * pNode = a_pLayer;
        ForEachComponent(a_NodePath,
                         [&pNode](View a_Tag)
                         {
                             bCXMLParserNode * pChild = FindChild(pNode, a_Tag);
                             if (!pChild)
                             {
                                 pChild = pNode->InsertChild();
                                 if (!pChild)
                                     return TSFalse;
                                 pChild->SetTag(StringOf(a_Tag));
                             }
                             pNode = pChild;
                             return TSTrue;
                         });
        return pNode;
    }

    // Every attribute of the source into the target, then each child of the
    // source into the target's first child of its tag (appended when
    // missing).
    void MergeConfigNode(bCXMLParserNode * a_pTarget, bCXMLParserNode const * a_pSource)
    {
        // The source wins where both have the attribute; attributes only the target has stay as
        // they are.
        for (auto const & Pair : a_pSource->GetAttributes())
            a_pTarget->SetAttribute(Pair.GetKey(), Pair.GetValue());
        for (bCXMLParserNode * pChild = a_pSource->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        {
            View const        Tag     = ViewOf(pChild->GetTag());
            // Looked up anew for each child, so two source siblings of one tag end in the same
            // target node and the later one's attributes win.
            bCXMLParserNode * pTarget = FindChild(a_pTarget, Tag);
            if (!pTarget)
            {
                pTarget = a_pTarget->InsertChild();
                if (!pTarget)
                    return;
                pTarget->SetTag(pChild->GetTag());
            }
            MergeConfigNode(pTarget, pChild);
        }
    }

    // --- text forms (the C library's "%i", "%u" and "%f", whatever the locale) ----------

    TSBool IsSpace(char a_cChar)
    {
        // The range '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage
        // return.
        return a_cChar == ' ' || (a_cChar >= '\t' && a_cChar <= '\r');
    }

    TSI32 DigitValue(char a_cChar)
    {
        if (a_cChar >= '0' && a_cChar <= '9')
            return a_cChar - '0';
        if (a_cChar >= 'a' && a_cChar <= 'f')
            return a_cChar - 'a' + 10;
        if (a_cChar >= 'A' && a_cChar <= 'F')
            return a_cChar - 'A' + 10;
        // Larger than any base used here, so a single comparison with the base also ends a number
        // at a foreign character or at the terminating zero.
        return 99;
    }

    // Blanks, then an optional sign; true for a minus.
    TSBool SkipBlanksAndSign(char const *& a_pcText)
    {
        while (IsSpace(*a_pcText))
            ++a_pcText;
        TSBool const bNegative = *a_pcText == '-';
        if (*a_pcText == '+' || *a_pcText == '-')
            ++a_pcText;
        return bNegative;
    }

    // The digits of the base from the text; false without any. The
    // magnitude stops growing once it passes the limit.
    TSBool ReadMagnitude(char const * a_pcText, TSI32 a_iBase, TSU64 a_u64Limit, TSU64 & a_u64Magnitude)
    {
        // Tested before the magnitude is written, so a text without digits leaves the caller's
        // variable alone.
        if (DigitValue(*a_pcText) >= a_iBase)
            return TSFalse;
        a_u64Magnitude = 0;
        // The loop still runs over the remaining digits, but the value grows at most one step past
        // the limit. With limit 0xFFFFFFFF and base 10 that is below 43 billion, so 64 bits cannot
        // overflow and callers can still tell "too large" from the limit itself.
        for (; DigitValue(*a_pcText) < a_iBase; ++a_pcText)
            if (a_u64Magnitude <= a_u64Limit)
                a_u64Magnitude =
                    a_u64Magnitude * static_cast<TSU64>(a_iBase) + static_cast<TSU64>(DigitValue(*a_pcText));
        return TSTrue;
    }

    TSBool ParseI32(char const * a_pcText, TSI32 & a_iValue)
    {
        // The prefix picks the base: "0x1F" gives 31, "010" gives 8 and "12abc" gives 12, since
        // reading stops at the first character that is no digit of the base.
        TSBool const bNegative = SkipBlanksAndSign(a_pcText);
        TSI32        iBase     = 10;
        if (a_pcText[0] == '0')
        {
            iBase = 8;
            // A hexadecimal digit must follow the x. For "0x" or "0xg" the base stays 8, and the
            // leading zero alone is read as 0.
            if ((a_pcText[1] == 'x' || a_pcText[1] == 'X') && DigitValue(a_pcText[2]) < 16)
            {
                iBase = 16;
                a_pcText += 2;
            }
        }
        TSU64 u64Magnitude = 0;
        // The limit is the magnitude of INT32_MIN, one more than the largest positive value, so
        // both signs can be clamped afterwards.
        if (!ReadMagnitude(a_pcText, iBase, 0x80000000ull, u64Magnitude))
            return TSFalse;
        // 0x80000000 does not fit a TSI32 and so cannot be cast and then negated; INT32_MIN is
        // assigned directly. "-3000000000" clamps to it as well, and "3000000000" clamps to
        // INT32_MAX.
        if (bNegative)
            a_iValue = u64Magnitude >= 0x80000000ull ? INT32_MIN : -static_cast<TSI32>(u64Magnitude);
        else
            a_iValue = u64Magnitude > 0x7FFFFFFFull ? INT32_MAX : static_cast<TSI32>(u64Magnitude);
        return TSTrue;
    }

    TSBool ParseU32(char const * a_pcText, TSU32 & a_u32Value)
    {
        // Only decimal digits count here, so "0x10" reads as 0 and "010" as 10, unlike in
        // ParseI32.
        TSBool const bNegative    = SkipBlanksAndSign(a_pcText);
        TSU64        u64Magnitude = 0;
        if (!ReadMagnitude(a_pcText, 10, 0xFFFFFFFFull, u64Magnitude))
            return TSFalse;
        // Too large a magnitude clamps whatever the sign. Below that a minus wraps around: "-1"
        // gives 4294967295.
        if (u64Magnitude > 0xFFFFFFFFull)
            a_u32Value = 0xFFFFFFFFu;
        else
            a_u32Value = bNegative ? 0u - static_cast<TSU32>(u64Magnitude) : static_cast<TSU32>(u64Magnitude);
        return TSTrue;
    }

    // Decimal and hexadecimal notation, "inf" and "nan"; a value beyond the
    // float range does not parse.
    TSBool ParseF32(char const * a_pcText, TSF32 & a_fValue)
    {
        TSBool const bNegative = SkipBlanksAndSign(a_pcText);
        // The sign is already consumed, and from_chars accepts a minus of its own; without this
        // test "--1" would parse as 1.
        if (*a_pcText == '-' || *a_pcText == '+')
            return TSFalse;
        char const *      pcEnd     = a_pcText + std::strlen(a_pcText);
        std::chars_format enuFormat = std::chars_format::general;
        // from_chars expects hexadecimal text without its prefix, so "0x" is skipped here: "0x1p3"
        // is read from "1p3" and gives 8.
        if (a_pcText[0] == '0' && (a_pcText[1] == 'x' || a_pcText[1] == 'X'))
        {
            a_pcText += 2;
            enuFormat = std::chars_format::hex;
        }
        TSF32      fValue = 0.0f;
        // from_chars ignores the locale, so the decimal separator is always a point. It reports no
        // number and out of range alike through ec; text after the number is ignored, so "1.5px"
        // gives 1.5.
        auto const Result = std::from_chars(a_pcText, pcEnd, fValue, enuFormat);
        if (Result.ec != std::errc())
            return TSFalse;
        a_fValue = bNegative ? -fValue : fValue;
        return TSTrue;
    }

    TSBool EqualsNoCase(char const * a_pcText, char const * a_pcLower)
    {
        // The second text must already be in lower case. A shorter first text fails at its
        // terminating zero, and the check after the loop refuses a longer one such as "trueish".
        for (; *a_pcLower; ++a_pcText, ++a_pcLower)
        {
            char cChar = *a_pcText;
            if (cChar >= 'A' && cChar <= 'Z')
                cChar = static_cast<char>(cChar - 'A' + 'a');
            if (cChar != *a_pcLower)
                return TSFalse;
        }
        return *a_pcText == '\0';
    }
    // Visits the node the path names ("/Engine/Window", a trailing "/"
    // allowed) in every layer that has it, from the last layer to the
    // first; true when any layer has it.
    template <typename Visit>
    TSBool ForEachLayerNode(bCXMLParserNode * a_pRoot, bCString const & a_strNodePath, Visit a_Visit)
    {
        // The trailing slash has to go, as it would add an empty last component that no node
        // matches. "/" alone becomes the empty path, which names every layer node itself.
        View NodePath = ViewOf(a_strNodePath);
        if (!NodePath.empty() && NodePath.back() == '/')
            NodePath.remove_suffix(1);
        TSBool bFound = TSFalse;
        for (bCXMLParserNode * pLayer = a_pRoot->GetLastChild(); pLayer; pLayer = pLayer->GetPrevSibling())
        {
            if (bCXMLParserNode const * pNode = FindConfigNode(pLayer, NodePath))
            {
                bFound = TSTrue;
                a_Visit(*pNode);
            }
        }
        return bFound;
    }
} // namespace

// The answers of earlier reads by whole key path, found or not; emptied by
// every change of the store.
struct eCConfigAdmin::SReadCache
{
    // Marks the hash as usable with other key types. Together with std::equal_to<> this lets find
    // take a view directly, so a cached read builds no std::string.
    struct SHash
    {
        using is_transparent = void;
        std::size_t operator()(View a_Key) const { return std::hash<View>()(a_Key); }
    };
    struct SEntry
    {
        // False keeps a miss, so asking repeatedly for an absent key does not walk the layers each
        // time.
        TSBool   m_bFound;
        bCString m_strValue;
    };

    // The map's elements keep their addresses when it grows, so a pointer to an entry's text stays
    // valid until the map is cleared.
    std::unordered_map<std::string, SEntry, SHash, std::equal_to<>> m_mapEntries;

    // The key of the last set and the node and attribute it named: a
    // slider sets one key at every scroll message. Nodes are only ever
    // appended, so the first node of each tag along a path stays the same
    // until one leaves the tree (ForgetSetNode).
    std::string       m_strSetKey;
    // Not owned; the node belongs to the tree. Null means that nothing is remembered.
    bCXMLParserNode * m_pSetNode = nullptr;
    bCString          m_strSetAttribute;

    // Clearing the pointer is enough, because SetValueString tests it before it compares the key.
    void ForgetSetNode() { m_pSetNode = nullptr; }
};

eCConfigAdmin & eCConfigAdmin::GetInstance()
{
    // Made at the first call and never deleted, so the settings can still be read while other
    // static objects are being destroyed.
    static eCConfigAdmin * const s_pAdmin = new eCConfigAdmin;
    return *s_pAdmin;
}

eCConfigAdmin::eCConfigAdmin() : m_pRoot(new bCXMLParserNode()), m_pCache(new SReadCache)
{
    m_pRoot->SetTag(bCString("CfgRoot"));
}

eCConfigAdmin::~eCConfigAdmin()
{
    delete m_pCache;
    delete m_pRoot;
}

// To be called after a change of the tree: a cached answer, a miss included, would otherwise
// outlive it. The remembered set node is left alone, since appended nodes and changed attributes
// do not invalidate it.
void eCConfigAdmin::StoreChanged()
{
    m_pCache->m_mapEntries.clear();
    g_RaiseChangeCount(m_u32ChangeCount);
}

bCXMLParserNode * eCConfigAdmin::FindLayer(char const * a_pcName, TSI32 a_iLength) const
{
    // Takes pointer and length because the name is mostly a piece of a longer key and not
    // terminated.
    return FindChild(m_pRoot, View(a_pcName, static_cast<std::size_t>(a_iLength)));
}

// --- layers and files ---------------------------------------------------------------------

TSBool eCConfigAdmin::CreateConfig(bCString const & a_strLayer)
{
    View Name = ViewOf(a_strLayer);
    if (!Name.empty() && Name.back() == ':')
        Name.remove_suffix(1);
    // False also means that the layer exists already; LoadConfigXML therefore ignores the result
    // and looks the layer up afterwards.
    if (!IsXMLName(Name) || FindLayer(Name.data(), static_cast<TSI32>(Name.size())))
        return TSFalse;
    // A new layer goes to the end, and reads without a layer start there, so the order of creation
    // decides which layer wins.
    bCXMLParserNode * pLayer = m_pRoot->InsertChild();
    if (!pLayer)
        return TSFalse;
    pLayer->SetTag(StringOf(Name));
    StoreChanged();
    return TSTrue;
}

TSBool eCConfigAdmin::CreateConfig(eECfgLayer a_enuLayer)
{
    if (a_enuLayer < 0 || a_enuLayer >= eECfgLayer_Count)
        return TSFalse;
    return CreateConfig(bCString(s_strCfgLayer[a_enuLayer]));
}

void eCConfigAdmin::DropLayers()
{
    // Must come before the removal; the next set with the same key would otherwise write to a node
    // that has left the tree.
    m_pCache->ForgetSetNode();
    m_pRoot->RemoveAllChildren();
    StoreChanged();
}

void eCConfigAdmin::SetXMLFileAccess(eFLoadXML a_pfnLoad, eFSaveXML a_pfnSave)
{
    s_pfnLoadXML = a_pfnLoad;
    s_pfnSaveXML = a_pfnSave;
}

TSBool eCConfigAdmin::LoadConfigXML(bCString const & a_strPath, bCString const & a_strTarget, TSBool a_bMerge)
{
    SSplitPath Split;
    // The file's root must carry the layer's name, which an empty layer
    // never matches: nothing is created for it.
    if (!SplitConfigPath(ViewOf(a_strTarget), Split) || Split.m_Layer.empty())
        return TSFalse;
    // The layer and the path are made before the file is read, and they stay when reading fails.
    CreateConfig(StringOf(Split.m_Layer));
    bCXMLParserNode * pLayer = FindLayer(Split.m_Layer.data(), static_cast<TSI32>(Split.m_Layer.size()));
    if (!pLayer)
        return TSFalse;
    // The node path ends at the last slash: "options:/Engine/Window/" loads into Window, while
    // "options:/Engine/Window" loads into Engine and the name after the slash goes unused.
    bCXMLParserNode * pTarget = FindOrCreateConfigNode(pLayer, Split.m_NodePath);
    // Reported here already, because the tree may have grown and the load below can still return
    // early.
    StoreChanged();
    if (!pTarget || !pTarget->GetParent())
        return TSFalse;
    bCXMLParserNode * pLoaded = nullptr;
    // The file's root must carry the layer's name even when the target lies below the layer. A
    // tree the loader handed over is owned here, so it is deleted on refusal; deleting null does
    // nothing.
    if (!s_pfnLoadXML || !s_pfnLoadXML(a_strPath, pLoaded) || !pLoaded || !TagIs(pLoaded, Split.m_Layer))
    {
        delete pLoaded;
        return TSFalse;
    }
    if (a_bMerge)
    {
        // Merging copies tags and attributes into the target, so the loaded tree is no longer
        // needed and is deleted.
        MergeConfigNode(pTarget, pLoaded);
        delete pLoaded;
    }
    else
    {
        // A node below the layer keeps its own name in its new place.
        if (pTarget != pLayer)
            pLoaded->SetTag(pTarget->GetTag());
        // Taken before the removal, while the target is still linked to its parent.
        bCXMLParserNode * pParent = pTarget->GetParent();
        // The remembered node may be the target or lie below it, so it is forgotten before the
        // subtree goes.
        m_pCache->ForgetSetNode();
        pParent->RemoveChild(pTarget);
        // Here the loaded tree itself moves into the store, so it must not be deleted as in the
        // merge case. It goes behind its siblings; for a whole layer this means that it is asked
        // first by later reads without a layer.
        pParent->InsertChild(pLoaded);
    }
    StoreChanged();
    return TSTrue;
}

TSBool eCConfigAdmin::LoadConfigXML(bCString const & a_strPath, eECfgLayer a_enuLayer, TSBool a_bMerge)
{
    if (a_enuLayer < 0 || a_enuLayer >= eECfgLayer_Count)
        return TSFalse;
    return LoadConfigXML(a_strPath, bCString(s_strCfgLayer[a_enuLayer]), a_bMerge);
}

TSBool eCConfigAdmin::SaveConfigXML(bCString const & a_strPath, bCString const & a_strTarget)
{
    bCXMLParserNode * pNode = m_pRoot;
    // An empty target writes the root, that is all layers in one file.
    if (!a_strTarget.IsEmpty())
    {
        SSplitPath Split;
        if (!SplitConfigPath(ViewOf(a_strTarget), Split))
            return TSFalse;
        // Without a layer the walk starts at the root, so the path's first element is then a
        // layer's name: "/options/Engine/" reaches the same node as "options:/Engine/".
        if (!Split.m_Layer.empty())
            pNode = FindLayer(Split.m_Layer.data(), static_cast<TSI32>(Split.m_Layer.size()));
        if (pNode)
            pNode = FindConfigNode(pNode, Split.m_NodePath);
        if (!pNode)
            return TSFalse;
    }
    return s_pfnSaveXML && s_pfnSaveXML(a_strPath, pNode);
}

TSBool eCConfigAdmin::SaveConfigXML(bCString const & a_strPath, eECfgLayer a_enuLayer)
{
    if (a_enuLayer < 0 || a_enuLayer >= eECfgLayer_Count)
        return TSFalse;
    return SaveConfigXML(a_strPath, bCString(s_strCfgLayer[a_enuLayer]));
}

// --- values ---------------------------------------------------------------------------------

bCString const * eCConfigAdmin::FindValue(bCString const & a_strKey)
{
    // The result points into the cache. It holds only until the store changes or a later read
    // empties the full cache, so callers copy or convert it at once.
    View const Key   = ViewOf(a_strKey);
    auto       itHit = m_pCache->m_mapEntries.find(Key);
    if (itHit != m_pCache->m_mapEntries.end())
        return itHit->second.m_bFound ? &itHit->second.m_strValue : nullptr;

    bCString const * pFound = nullptr;
    SSplitPath       Split;
    // A key that ends in a slash names no attribute and is a miss, as is every key while there are
    // no layers. Such misses are cached too.
    if (m_pRoot->GetFirstChild() && SplitConfigPath(Key, Split) && !Split.m_Attribute.empty())
    {
        bCString const strAttribute = StringOf(Split.m_Attribute);
        auto           Lookup       = [&](bCXMLParserNode * a_pLayer) -> bCString const *
        {
            bCXMLParserNode * pNode = FindConfigNode(a_pLayer, Split.m_NodePath);
            if (!pNode)
                return nullptr;
            auto const * pPair = pNode->GetAttributes().Find(strAttribute);
            return pPair ? &pPair->GetValue() : nullptr;
        };
        if (!Split.m_Layer.empty())
        {
            // A named layer is the only one asked; its miss does not fall back to the others.
            bCXMLParserNode * pLayer = FindLayer(Split.m_Layer.data(), static_cast<TSI32>(Split.m_Layer.size()));
            pFound                   = pLayer ? Lookup(pLayer) : nullptr;
        }
        else
            for (bCXMLParserNode * pLayer = m_pRoot->GetLastChild(); pLayer && !pFound;
                 pLayer                   = pLayer->GetPrevSibling())
                pFound = Lookup(pLayer);
    }
    // Emptied before the new entry goes in, so the returned pointer survives. pFound is not
    // affected, as it points into the tree and not into the cache.
    if (m_pCache->m_mapEntries.size() >= g_MaxCachedKeys)
        m_pCache->m_mapEntries.clear();
    // The value is copied into the entry.
    SReadCache::SEntry & Entry =
        m_pCache->m_mapEntries
            .emplace(std::string(Key), SReadCache::SEntry{pFound != nullptr, pFound ? *pFound : bCString()})
            .first->second;
    return Entry.m_bFound ? &Entry.m_strValue : nullptr;
}

TSBool eCConfigAdmin::GetValueString(bCString const & a_strKey, bCString & a_strValue, bCString const & a_strDefault)
{
    // Set first, so that a miss leaves the default in the value and returns false.
    a_strValue             = a_strDefault;
    bCString const * pText = FindValue(a_strKey);
    if (!pText)
        return TSFalse;
    a_strValue = *pText;
    return TSTrue;
}

TSBool eCConfigAdmin::SetValueString(bCString const & a_strKey, bCString const & a_strValue)
{
    View const   Key   = ViewOf(a_strKey);
    SReadCache & Cache = *m_pCache;
    // The same key as last time skips splitting, checking and walking; any other key replaces the
    // remembered one below.
    if (!Cache.m_pSetNode || Cache.m_strSetKey != Key)
    {
        SSplitPath Split;
        // A write must name its layer, since without one there is no single node to change. The
        // attribute must be a valid XML name so that the tree can be saved.
        if (!SplitConfigPath(Key, Split) || Split.m_Layer.empty() || !IsXMLName(Split.m_Attribute))
            return TSFalse;
        bCXMLParserNode * pLayer = FindLayer(Split.m_Layer.data(), static_cast<TSI32>(Split.m_Layer.size()));
        // Layers are not created by a write: the key fails until CreateConfig or a load has made
        // its layer.
        if (!pLayer)
            return TSFalse;
        bCXMLParserNode * pFound = FindOrCreateConfigNode(pLayer, Split.m_NodePath);
        if (!pFound)
            return TSFalse;
        // Remembered only after every check has passed, so a refused key leaves the previous one
        // in place.
        Cache.m_strSetKey.assign(Key);
        Cache.m_pSetNode        = pFound;
        Cache.m_strSetAttribute = StringOf(Split.m_Attribute);
    }
    bCXMLParserNode * const pNode        = Cache.m_pSetNode;
    bCString const &        strAttribute = Cache.m_strSetAttribute;
    // The text the attribute already holds changes nothing: the kept reads
    // stay valid, and the options read from the store keep their values
    // instead of reading them again (a slider sets its value at every
    // scroll message, most of them the same).
    if (auto const * pPair = pNode->GetAttributes().Find(strAttribute))
        if (ViewOf(pPair->GetValue()) == ViewOf(a_strValue))
            return TSTrue;
    pNode->SetAttribute(strAttribute, a_strValue);
    StoreChanged();
    return TSTrue;
}

TSBool eCConfigAdmin::RemoveValue(bCString const & a_strKey)
{
    SSplitPath Split;
    if (!SplitConfigPath(ViewOf(a_strKey), Split) || Split.m_Layer.empty())
        return TSFalse;
    // Nothing is created on this path: an unknown layer or node returns false and leaves the cache
    // as it is.
    bCXMLParserNode * pNode = FindLayer(Split.m_Layer.data(), static_cast<TSI32>(Split.m_Layer.size()));
    if (pNode)
        pNode = FindConfigNode(pNode, Split.m_NodePath);
    if (!pNode)
        return TSFalse;
    // "options:/Engine/" has an empty attribute and clears all attributes of Engine; its child
    // elements stay. As no node leaves the tree, the remembered set node remains valid.
    if (Split.m_Attribute.empty())
        pNode->GetAttributes().RemoveAll();
    else
        pNode->GetAttributes().Remove(StringOf(Split.m_Attribute));
    StoreChanged();
    return TSTrue;
}

TSBool eCConfigAdmin::RemoveValue(eECfgLayer a_enuLayer, bCString const & a_strKey)
{
    if (a_enuLayer < 0 || a_enuLayer >= eECfgLayer_Count)
        return TSFalse;
    // The key must begin with a slash, because the layer's prefix ends in the colon and
    // SplitConfigPath refuses anything else after it.
    return RemoveValue(bCString(s_strCfgLayer[a_enuLayer]) + a_strKey);
}

// --- walks ----------------------------------------------------------------------------------

TSBool eCConfigAdmin::GetKeysFromNode(bTObjArray<bCString> & a_arrKeys, bCString const & a_strNodePath)
{
    // Appends to the array without clearing it. A tag that several layers have is added once for
    // each of them.
    return ForEachLayerNode(m_pRoot, a_strNodePath,
                            [&](bCXMLParserNode const & a_Node)
                            {
                                for (bCXMLParserNode const * pChild = a_Node.GetFirstChild(); pChild;
                                     pChild                         = pChild->GetNextSibling())
                                    a_arrKeys.Add(pChild->GetTag());
                            });
}

TSBool eCConfigAdmin::GetAttributesFromNode(bTObjArray<eSCfgKeyValuePair> & a_arrPairs, bCString const & a_strNodePath)
{
    // The last layer's pairs come first, so the first pair of a key holds the value that a read
    // without a layer returns; later pairs of that key come from layers it hides.
    return ForEachLayerNode(m_pRoot, a_strNodePath,
                            [&](bCXMLParserNode const & a_Node)
                            {
                                for (auto const & Pair : a_Node.GetAttributes())
                                    a_arrPairs.Add(eSCfgKeyValuePair{Pair.GetKey(), Pair.GetValue()});
                            });
}

bCString eCConfigAdmin::FindNextCfgEntry(bCString const & a_strCurrent)
{
    View const            Current = ViewOf(a_strCurrent);
    std::vector<bCString> arrCandidates;
    // Both a colon and a slash are needed to look inside a layer. Otherwise the candidates are the
    // layer names, so "opt" can advance to "options:".
    TSBool const bInLayer = !Current.empty() && Current.find(':') != View::npos && Current.find('/') != View::npos;
    if (bInLayer)
    {
        SSplitPath Split;
        if (!SplitConfigPath(Current, Split) || Split.m_Layer.empty())
            return a_strCurrent;
        bCXMLParserNode * pLayer = FindLayer(Split.m_Layer.data(), static_cast<TSI32>(Split.m_Layer.size()));
        if (!pLayer)
            return a_strCurrent;
        bCXMLParserNode * pNode = Split.m_NodePath.empty() ? pLayer : FindConfigNode(pLayer, Split.m_NodePath);
        if (!pNode)
            pNode = pLayer;
        // Each candidate is a full key and not just a name, because it is compared with the whole
        // current text and handed back as the next one. For "options:/Engine/W" the prefix is
        // "options:/Engine/".
        bCString strPrefix = StringOf(Split.m_Layer) + ":/";
        if (!Split.m_NodePath.empty())
            strPrefix += StringOf(Split.m_NodePath) + "/";
        for (bCXMLParserNode const * pChild = pNode->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
            arrCandidates.push_back(strPrefix + pChild->GetTag());
        for (auto const & Pair : pNode->GetAttributes())
            arrCandidates.push_back(strPrefix + Pair.GetKey());
    }
    else
        for (bCXMLParserNode const * pLayer = m_pRoot->GetFirstChild(); pLayer; pLayer = pLayer->GetNextSibling())
            arrCandidates.push_back(pLayer->GetTag() + ":");

    // One pass finds both the smallest candidate above the current text and the smallest of all.
    // The pointers into the vector hold because it no longer grows.
    bCString const * pNext     = nullptr;
    bCString const * pSmallest = nullptr;
    for (bCString const & strCandidate : arrCandidates)
    {
        if (!pSmallest || strCandidate.CompareNoCase(*pSmallest) < 0)
            pSmallest = &strCandidate;
        // Strictly greater, so an entry equal to the current text apart from case is passed over
        // and repeated calls move on. With "global:", "local:" and "options:", the text "local:"
        // gives "options:".
        if (strCandidate.CompareNoCase(a_strCurrent) > 0 && (!pNext || strCandidate.CompareNoCase(*pNext) < 0))
            pNext = &strCandidate;
    }
    if (pNext)
        return *pNext;
    // Nothing lies above the current text, so the walk wraps around: "options:" is followed by
    // "global:".
    if (pSmallest)
        return *pSmallest;
    return bInLayer ? a_strCurrent : bCString();
}

// --- text forms -----------------------------------------------------------------------------

void eCConfigAdmin::ConvertToString(bool a_bValue, bCString & a_strText)
{
    a_strText = a_bValue ? "true" : "false";
}

void eCConfigAdmin::ConvertToString(TSI32 a_iValue, bCString & a_strText)
{
    // The longest text, "-2147483648", has 11 characters. to_chars writes no terminating zero, so
    // the length is taken from the end pointer it returns.
    char       acText[16];
    auto const Result = std::to_chars(acText, acText + sizeof(acText), a_iValue);
    a_strText.SetText(acText, static_cast<TSI32>(Result.ptr - acText));
}

void eCConfigAdmin::ConvertToString(TSU32 a_u32Value, bCString & a_strText)
{
    char       acText[16];
    auto const Result = std::to_chars(acText, acText + sizeof(acText), a_u32Value);
    a_strText.SetText(acText, static_cast<TSI32>(Result.ptr - acText));
}

void eCConfigAdmin::ConvertToString(TSF32 a_fValue, bCString & a_strText)
{
    // "%f" prints the value promoted to double with six decimals.
    char       acText[64];
    // The largest float has 39 digits before the point; with sign, point and six decimals that
    // makes 47 characters, so the buffer suffices. Values below half a millionth come out as
    // "0.000000".
    auto const Result =
        std::to_chars(acText, acText + sizeof(acText), static_cast<TSF64>(a_fValue), std::chars_format::fixed, 6);
    a_strText.SetText(acText, static_cast<TSI32>(Result.ptr - acText));
}

void eCConfigAdmin::ConvertToString(bCString const & a_strValue, bCString & a_strText)
{
    a_strText = a_strValue;
}

TSBool eCConfigAdmin::ConvertFromString(bCString const & a_strText, bool & a_bValue)
{
    // Every text but "true" in any case reads as false, "1" and "yes" included, and the conversion
    // still succeeds.
    a_bValue = EqualsNoCase(a_strText.GetText(), "true");
    return TSTrue;
}

TSBool eCConfigAdmin::ConvertFromString(bCString const & a_strText, TSI32 & a_iValue)
{
    // The value is written only when a number was read; on false it keeps what the caller had. The
    // TSU32 and TSF32 forms do the same.
    return ParseI32(a_strText.GetText(), a_iValue);
}

TSBool eCConfigAdmin::ConvertFromString(bCString const & a_strText, TSU32 & a_u32Value)
{
    return ParseU32(a_strText.GetText(), a_u32Value);
}

TSBool eCConfigAdmin::ConvertFromString(bCString const & a_strText, TSF32 & a_fValue)
{
    return ParseF32(a_strText.GetText(), a_fValue);
}

TSBool eCConfigAdmin::ConvertFromString(bCString const & a_strText, bCString & a_strValue)
{
    a_strValue = a_strText;
    return TSTrue;
}

// --- typed access ---------------------------------------------------------------------------

// A found key's text goes into the value; a missing key's default goes
// through its text form.
#define TS_CONFIGADMIN_TYPED_ACCESS(TYPE)                                                                              \
    template <>                                                                                                        \
    TSBool eCConfigAdmin::GetValue<TYPE>(bCString const & a_strKey, TYPE & a_Value, TYPE const & a_Default)            \
    {                                                                                                                  \
        if (bCString const * pText = FindValue(a_strKey))                                                              \
        {                                                                                                              \
            ConvertFromString(*pText, a_Value);                                                                        \
            return TSTrue;                                                                                             \
        }                                                                                                              \
        bCString strDefault;                                                                                           \
        ConvertToString(a_Default, strDefault);                                                                        \
        ConvertFromString(strDefault, a_Value);                                                                        \
        return TSFalse;                                                                                                \
    }                                                                                                                  \
    template <> TSBool eCConfigAdmin::SetValue<TYPE>(bCString const & a_strKey, TYPE const & a_Value)                  \
    {                                                                                                                  \
        bCString strText;                                                                                              \
        ConvertToString(a_Value, strText);                                                                             \
        return SetValueString(a_strKey, strText);                                                                      \
    }                                                                                                                  \
    template <>                                                                                                        \
    TSBool eCConfigAdmin::SetValue<TYPE>(eECfgLayer a_enuLayer, bCString const & a_strKey, TYPE const & a_Value)       \
    {                                                                                                                  \
        if (a_enuLayer < 0 || a_enuLayer >= eECfgLayer_Count)                                                          \
            return TSFalse;                                                                                            \
        return SetValue<TYPE>(bCString(s_strCfgLayer[a_enuLayer]) + a_strKey, a_Value);                                \
    }

// Defines the typed reads and writes for the five supported types; another type needs its own
// ConvertToString and ConvertFromString first. GetValue's result tells only whether the key
// exists. A default takes the same way through text as a stored value, so a TSF32 default of
// 0.1234567 arrives as 0.123457, just as it would after SetValue.
TS_CONFIGADMIN_TYPED_ACCESS(bool)
TS_CONFIGADMIN_TYPED_ACCESS(TSI32)
TS_CONFIGADMIN_TYPED_ACCESS(TSU32)
TS_CONFIGADMIN_TYPED_ACCESS(TSF32)
TS_CONFIGADMIN_TYPED_ACCESS(bCString)

#undef TS_CONFIGADMIN_TYPED_ACCESS
