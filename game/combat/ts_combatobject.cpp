/*
 * Reads and writes the XML element of one combat object so that it can inherit from the sibling
 * element its Template names. Reading follows the template chain to its far end first, then reads
 * the elements into the same object on the way back, so the nearer value wins. Writing puts out
 * the full element and then strips what an earlier sibling already holds. Both directions search
 * from the parent's first child, and have to agree on that for a reduced element to read back with
 * the same values.
 */
#include "game/combat/ts_combatobject.h"

#include <vector>

#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "corekit/ts_rkthread.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCombatObject, bCObjectRefBase)
{
    TS_PROPERTY_MEMBER(gCCombatObject, m_strName, "Name", "Misc", "The name", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatObject, m_strTemplate, "Template", "Misc", "The template", bEPropertyType_Default, 0);
}

namespace
{
    bCString const & CombatObjectNameAttribute()
    {
        // Built on first use and never deleted, so the reference stays usable even while other
        // statics are being destroyed.
        static bCString const * s_pName = new bCString("Name");
        return *s_pName;
    }

    // The first element among the parent's children, from the first, whose
    // "Name" is the text exactly; the search stops at the element itself
    // when one is given.
    bCXMLParserNode * FindNamedSibling(bCXMLParserNode const * a_pNode, bCString const & a_strName,
                                       bCXMLParserNode const * a_pStop)
    {
        bCXMLParserNode const * pParent = a_pNode->GetParent();
        if (!pParent)
            return nullptr;
        // With a stop element the search covers just the siblings ahead of it; with null it covers
        // them all and can return a_pNode itself.
        for (bCXMLParserNode * pChild = pParent->GetFirstChild(); pChild && pChild != a_pStop;
             pChild                   = pChild->GetNextSibling())
        {
            bCString strName;
            if (pChild->GetAttribute(CombatObjectNameAttribute(), strName) && strName == a_strName)
                return pChild;
        }
        return nullptr;
    }

    // Drops what the element has in common with its template element.
    void ReduceAgainstTemplate(bCXMLParserNode & a_Node, bCXMLParserNode const & a_Template)
    {
        // The names are collected first, since removing an attribute during the walk would change
        // the very list being walked.
        std::vector<bCString> arrEqual;
        for (auto const & Pair : a_Node.GetAttributes())
        {
            bCString strValue;
            if (a_Template.GetAttribute(Pair.GetKey(), strValue) && strValue == Pair.GetValue())
                arrEqual.push_back(Pair.GetKey());
        }
        for (bCString const & strName : arrEqual)
            a_Node.GetAttributes().Remove(strName);
        bCXMLParserNode * pChild = a_Node.GetFirstChild();
        while (pChild)
        {
            // Taken before the child may be removed, because its sibling link can't be relied on
            // afterwards.
            bCXMLParserNode * pNext = pChild->GetNextSibling();
            if (bCXMLParserNode const * pTemplateChild = a_Template.GetChild(pChild->GetTag()))
            {
                ReduceAgainstTemplate(*pChild, *pTemplateChild);
                // A child with a=1 and b=2 against a template child with a=1 and b=3 keeps b=2 and
                // stays; with b=2 on both sides nothing is left and it goes.
                if (pChild->GetAttributes().IsEmpty() && !pChild->GetFirstChild())
                    a_Node.RemoveChild(pChild);
            }
            pChild = pNext;
        }
    }
} // namespace

// The elements of the template chain being read, the first one first.
struct gCCombatObject::SChain
{
    // Borrowed pointers into the parsed document; nothing here owns or frees them.
    std::vector<bCXMLParserNode const *> m_arrNodes;
};

gCCombatObject::gCCombatObject() = default;

gCCombatObject::gCCombatObject(gCCombatObject const & a_Source)
    : bCObjectRefBase(a_Source), m_strName(a_Source.m_strName), m_strTemplate(a_Source.m_strTemplate)
{
}

gCCombatObject & gCCombatObject::operator=(gCCombatObject const & a_Source)
{
    if (this != &a_Source)
    {
        m_strName     = a_Source.m_strName;
        m_strTemplate = a_Source.m_strTemplate;
    }
    return *this;
}

gCCombatObject::~gCCombatObject() = default;

TSBool gCCombatObject::Deserialize(bCXMLParserNode * a_pNode)
{
    // Each read starts with an empty chain, so the repeat test and the depth limit apply to one
    // element's own chain.
    SChain Chain;
    return DeserializeChain(a_pNode, Chain);
}

TSBool gCCombatObject::DeserializeChain(bCXMLParserNode * a_pNode, SChain & a_Chain)
{
    if (!a_pNode)
        return TSFalse;
    bCString strClassName;
    if (!a_pNode->GetAttribute(bCString("ClassName"), strClassName) || strClassName != GetClassName())
        return TSFalse;
    // Pushed before the template is looked up, so that an element naming itself is already on the
    // chain and counts as a repeat.
    a_Chain.m_arrNodes.push_back(a_pNode);
    bCString strTemplate;
    if (a_pNode->GetAttribute(bCString("Template"), strTemplate) && !strTemplate.IsEmpty())
    {
        if (bCXMLParserNode * pTemplate = FindNamedSibling(a_pNode, strTemplate, nullptr))
        {
            bool bRepeats = false;
            for (bCXMLParserNode const * pOnChain : a_Chain.m_arrNodes)
                bRepeats = bRepeats || pOnChain == pTemplate;
            // The chain holds the element itself plus the templates taken so far. At size 64 the
            // 64th template is still followed; at size 65 the next one is refused.
            if (bRepeats || static_cast<TSI32>(a_Chain.m_arrNodes.size()) > ms_iMaxTemplateDepth)
            {
                bCString strName;
                a_pNode->GetAttribute(CombatObjectNameAttribute(), strName);
                g_RKReportDataFault(bCString::GetFormattedString(
                                        "gCCombatObject: the template chain of \"%s\" %s at the template \"%s\"; "
                                        "the chain is not followed further",
                                        strName.GetText(), bRepeats ? "repeats" : "is too deep", strTemplate.GetText()),
                                    "game/combat/ts_combatobject", __LINE__);
            }
            else
                // A template of another class contributes nothing.
                DeserializeChain(pTemplate, a_Chain);
        }
    }
    // Comes after the recursion so that the element's own values overwrite the template's. It also
    // runs when the chain was cut or no template was found, and the result tells of this element's
    // read alone.
    return bCObjectBase::Deserialize(a_pNode);
}

TSBool gCCombatObject::Serialize(bCXMLParserNode * a_pNode)
{
    if (!a_pNode)
        return TSFalse;
    // The search stops at the element being written, so just a sibling ahead of it serves as
    // template. When the template comes later in the file, the element is written in full.
    bCXMLParserNode const * pTemplate =
        m_strTemplate.IsEmpty() ? nullptr : FindNamedSibling(a_pNode, m_strTemplate, a_pNode);
    TSBool const bWritten = bCObjectBase::Serialize(a_pNode);
    if (pTemplate)
    {
        ReduceAgainstTemplate(*a_pNode, *pTemplate);
        // The reduction drops ClassName when the template has the same one, yet DeserializeChain
        // refuses an element without it.
        a_pNode->SetAttribute(bCString("ClassName"), GetClassName());
    }
    return bWritten;
}
