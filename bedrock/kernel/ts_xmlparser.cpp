/*
 * Builds a tree of nodes from an XML string with expat and writes such a tree back as text. Parse
 * hands the document to expat, whose callbacks grow the tree through a state object on Parse's
 * stack; on success the caller receives the root and owns it, on failure the partial tree is
 * deleted. Each node owns its children and keeps its attributes as strings, which the typed
 * getters and setters convert without regard to the locale. Writing runs the same code twice,
 * first to measure and then to fill the buffer. Create must succeed before Parse can work.
 */
#include "bedrock/kernel/ts_xmlparser.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <expat.h>
#include <string>
#include <vector>

#include "bedrock/container/ts_insertionsort.h"
#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_guid.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/kernel/ts_wrappers.h"

namespace
{
    // --- numbers in the C locale -------------------------------------------------

    // The start of the leading number: white space skipped, a '+' dropped
    // (from_chars takes only '-').
    char const * SkipToNumber(char const * a_pcText, char const * a_pcEnd)
    {
        // The range '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage
        // return. The end pointer bounds the scan, so a text of nothing but white space gives an
        // empty range, which from_chars then rejects.
        while (a_pcText < a_pcEnd && (*a_pcText == ' ' || (*a_pcText >= '\t' && *a_pcText <= '\r')))
            ++a_pcText;
        // The '+' is dropped just when something other than '-' follows. So " +5" is read as 5,
        // while "+-5" keeps its '+' and fails instead of passing as -5.
        if (a_pcText < a_pcEnd && *a_pcText == '+' && a_pcText + 1 < a_pcEnd && a_pcText[1] != '-')
            ++a_pcText;
        return a_pcText;
    }

    // Reads a decimal number from the front of the text; what follows the digits is ignored, so
    // "12px" gives 12. No digits, or a number too large for T, gives TSFalse and leaves a_Value as
    // it was. For an unsigned T a leading '-' fails too, as from_chars takes a minus sign for
    // signed types alone.
    template <typename T> TSBool ReadInteger(bCString const & a_strText, T & a_Value)
    {
        char const * pcEnd   = a_strText.GetText() + a_strText.GetLength();
        char const * pcStart = SkipToNumber(a_strText.GetText(), pcEnd);
        T            Value{};
        auto const   Result = std::from_chars(pcStart, pcEnd, Value, 10);
        if (Result.ec != std::errc())
            return TSFalse;
        a_Value = Value;
        return TSTrue;
    }

    // Works like ReadInteger but takes both fixed and exponent notation, so "1.5" and "15e-1" give
    // the same value. The decimal separator is a point whatever locale the process has set.
    template <typename T> TSBool ReadFloat(bCString const & a_strText, T & a_Value)
    {
        char const * pcEnd   = a_strText.GetText() + a_strText.GetLength();
        char const * pcStart = SkipToNumber(a_strText.GetText(), pcEnd);
        T            Value{};
        auto const   Result = std::from_chars(pcStart, pcEnd, Value, std::chars_format::general);
        if (Result.ec != std::errc())
            return TSFalse;
        a_Value = Value;
        return TSTrue;
    }

    template <typename T> bCString IntegerText(T a_Value)
    {
        // The longest 64-bit value takes 20 characters with its sign, so 32 bytes are enough for
        // the types passed here and the result needs no error check. to_chars writes no
        // terminator, so the length comes from the returned pointer.
        char       acText[32];
        auto const Result = std::to_chars(acText, acText + sizeof(acText), a_Value);
        return bCString(acText, static_cast<TSI32>(Result.ptr - acText));
    }

    // "%f": fixed notation with six decimals.
    bCString FixedText(TSF64 a_dValue)
    {
        // The largest double has 309 digits before the point; with sign, point and six decimals
        // that is 317 characters, so 400 hold any finite value. Rounding to six decimals loses
        // small values: 0.0000001 is written as "0.000000".
        char       acText[400];
        auto const Result = std::to_chars(acText, acText + sizeof(acText), a_dValue, std::chars_format::fixed, 6);
        if (Result.ec != std::errc())
            return bCString();
        return bCString(acText, static_cast<TSI32>(Result.ptr - acText));
    }

    // --- UTF-8 and UTF-16 ------------------------------------------------------------

    void AppendUTF8(std::string & a_strOut, TSU32 a_u32CodePoint)
    {
        // The number of significant bits picks the form: up to 7 bits take one byte, 11 take two,
        // 16 take three and the rest four. The lead byte carries the top bits and each later byte
        // six more behind the marker 10. For example 0x20AC becomes E2 82 AC. Surrogates are not
        // checked here; EncodeUTF8 replaces them before it calls.
        if (a_u32CodePoint < 0x80)
            a_strOut += static_cast<char>(a_u32CodePoint);
        else if (a_u32CodePoint < 0x800)
        {
            a_strOut += static_cast<char>(0xC0 | (a_u32CodePoint >> 6));
            a_strOut += static_cast<char>(0x80 | (a_u32CodePoint & 0x3F));
        }
        else if (a_u32CodePoint < 0x10000)
        {
            a_strOut += static_cast<char>(0xE0 | (a_u32CodePoint >> 12));
            a_strOut += static_cast<char>(0x80 | ((a_u32CodePoint >> 6) & 0x3F));
            a_strOut += static_cast<char>(0x80 | (a_u32CodePoint & 0x3F));
        }
        else
        {
            a_strOut += static_cast<char>(0xF0 | (a_u32CodePoint >> 18));
            a_strOut += static_cast<char>(0x80 | ((a_u32CodePoint >> 12) & 0x3F));
            a_strOut += static_cast<char>(0x80 | ((a_u32CodePoint >> 6) & 0x3F));
            a_strOut += static_cast<char>(0x80 | (a_u32CodePoint & 0x3F));
        }
    }

    constexpr TSU32 g_u32Replacement = 0xFFFD;

    // UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
    bCString EncodeUTF8(TSWChar const * a_pText, TSI32 a_iLength)
    {
        std::string strOut;
        // This is a first guess that fits plain ASCII; the string grows when units need two or
        // three bytes.
        strOut.reserve(static_cast<std::size_t>(a_iLength));
        for (TSI32 i = 0; i < a_iLength; ++i)
        {
            TSU32 u32Unit = a_pText[i];
            // The test for i + 1 comes before the next unit is read, so a high surrogate at the
            // very end of the text falls through to the replacement branch.
            if (u32Unit >= 0xD800 && u32Unit <= 0xDBFF && i + 1 < a_iLength && a_pText[i + 1] >= 0xDC00 &&
                a_pText[i + 1] <= 0xDFFF)
            {
                // Each half of the pair gives ten bits on top of 0x10000. D83D DE00 gives 0x10000
                // + (0x3D << 10) + 0x200 = 0x1F600. The extra step of i uses up the second half,
                // which would otherwise be taken for an unpaired one.
                u32Unit = 0x10000 + ((u32Unit - 0xD800) << 10) + (static_cast<TSU32>(a_pText[i + 1]) - 0xDC00);
                ++i;
            }
            else if (u32Unit >= 0xD800 && u32Unit <= 0xDFFF)
                u32Unit = g_u32Replacement;
            AppendUTF8(strOut, u32Unit);
        }
        return bCString(strOut.data(), static_cast<TSI32>(strOut.size()));
    }

    // UTF-8 to UTF-16; a malformed, overlong or surrogate sequence gives
    // U+FFFD for its first byte and decoding goes on behind it.
    std::u16string DecodeUTF8(char const * a_pcText, TSI32 a_iLength)
    {
        std::u16string strOut;
        // The byte count is an upper bound for the UTF-16 units: a four-byte sequence gives two
        // units and every other case at most one unit per byte, so the string does not have to
        // grow.
        strOut.reserve(static_cast<std::size_t>(a_iLength));
        TSU8 const * p    = reinterpret_cast<TSU8 const *>(a_pcText);
        TSU8 const * pEnd = p + a_iLength;
        while (p < pEnd)
        {
            TSU32 const u32Lead = *p;
            TSI32       iCount  = 0;
            TSU32       u32Code = 0;
            TSU32       u32Min  = 0;
            if (u32Lead < 0x80)
            {
                strOut += static_cast<char16_t>(u32Lead);
                ++p;
                continue;
            }
            // iCount is the number of bytes expected after the lead, and u32Min the smallest code
            // point that needs this length. A byte that fits none of the patterns, such as a stray
            // 0x80, leaves iCount at 0 and is rejected below.
            if ((u32Lead & 0xE0) == 0xC0)
                iCount = 1, u32Code = u32Lead & 0x1F, u32Min = 0x80;
            else if ((u32Lead & 0xF0) == 0xE0)
                iCount = 2, u32Code = u32Lead & 0x0F, u32Min = 0x800;
            else if ((u32Lead & 0xF8) == 0xF0)
                iCount = 3, u32Code = u32Lead & 0x07, u32Min = 0x10000;
            // The lead and its iCount followers must all lie before pEnd, hence the strict
            // comparison. This check comes before the loop because the loop reads p[1] to
            // p[iCount].
            TSBool bValid = iCount > 0 && pEnd - p > iCount;
            for (TSI32 i = 1; bValid && i <= iCount; ++i)
            {
                // Every following byte must have the form 10xxxxxx and adds six bits. For E2 82 AC
                // the code runs 0x2, 0x82, 0x20AC.
                if ((p[i] & 0xC0) != 0x80)
                    bValid = TSFalse;
                else
                    u32Code = (u32Code << 6) | (p[i] & 0x3Fu);
            }
            // Overlong forms are refused so that a character has one encoding. C0 AF would decode
            // to 0x2F, below the minimum of 0x80; it gives one U+FFFD for C0 and a second for AF,
            // which cannot start a sequence.
            if (bValid && (u32Code < u32Min || u32Code > 0x10FFFF || (u32Code >= 0xD800 && u32Code <= 0xDFFF)))
                bValid = TSFalse;
            if (!bValid)
            {
                strOut += static_cast<char16_t>(g_u32Replacement);
                ++p;
                continue;
            }
            p += iCount + 1;
            if (u32Code >= 0x10000)
            {
                // The reverse of the pairing in EncodeUTF8: 0x1F600 less 0x10000 is 0xF600, whose
                // upper ten bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
                u32Code -= 0x10000;
                strOut += static_cast<char16_t>(0xD800 + (u32Code >> 10));
                strOut += static_cast<char16_t>(0xDC00 + (u32Code & 0x3FF));
            }
            else
                strOut += static_cast<char16_t>(u32Code);
        }
        return strOut;
    }

    // --- writing ---------------------------------------------------------------------

    // What the parser would misread becomes a reference; control characters
    // other than tab, line feed and carriage return have no form in XML and
    // are left out. The table gives the written length of each byte.
    struct bSEscapeTable
    {
        TSU8 m_arrLength[256];
        constexpr bSEscapeTable() : m_arrLength()
        {
            // Bytes from 0x80 up count as 1, so UTF-8 sequences pass through unchanged.
            for (int i = 0; i < 256; ++i)
                m_arrLength[i] = i < 0x20 ? 0 : 1;
            // Each length must equal that of the string EscapeOf returns for the same byte. The
            // counting sink adds up these numbers while the writing sink copies the strings, so a
            // difference would make the output overrun its buffer or fall short of it. A new
            // escape has to be entered in both places.
            m_arrLength[static_cast<TSU8>('&')]  = 5;
            m_arrLength[static_cast<TSU8>('<')]  = 4;
            m_arrLength[static_cast<TSU8>('>')]  = 4;
            m_arrLength[static_cast<TSU8>('"')]  = 6;
            m_arrLength[static_cast<TSU8>('\t')] = 4;
            m_arrLength[static_cast<TSU8>('\n')] = 5;
            m_arrLength[static_cast<TSU8>('\r')] = 5;
        }
    };
    constexpr bSEscapeTable g_EscapeTable;

    char const * EscapeOf(char a_c)
    {
        switch (a_c)
        {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '"':
            return "&quot;";
        case '\t':
            return "&#9;";
        case '\n':
            return "&#10;";
        case '\r':
            return "&#13;";
        // Reached for control characters that are left out; their table length of 0 matches the
        // empty string.
        default:
            return "";
        }
    }

    // The writer runs twice over a tree: once counting the bytes, once
    // writing them into a buffer of exactly that size.
    struct bSCountSink
    {
        std::size_t m_uCount = 0;

        void Put(char const *, std::size_t a_uLength) { m_uCount += a_uLength; }
        void Put(char) { ++m_uCount; }
        void Fill(char, std::size_t a_uCount) { m_uCount += a_uCount; }
        void PutEscaped(bCString const & a_strText)
        {
            // The bytes are read as unsigned because a plain char may be negative and would then
            // index in front of the table.
            TSU8 const * p = reinterpret_cast<TSU8 const *>(a_strText.GetText());
            for (TSI32 i = 0, iLength = a_strText.GetLength(); i < iLength; ++i)
                m_uCount += g_EscapeTable.m_arrLength[p[i]];
        }
    };

    // Writes without checking for space: the buffer must hold what bSCountSink counted for the
    // same node, level and recursion flag. Both sinks offer the same methods, so the writer
    // template can be used with either.
    struct bSWriteSink
    {
        char * m_pcOut;

        void Put(char const * a_pcText, std::size_t a_uLength)
        {
            std::memcpy(m_pcOut, a_pcText, a_uLength);
            m_pcOut += a_uLength;
        }
        void Put(char a_c) { *m_pcOut++ = a_c; }
        void Fill(char a_c, std::size_t a_uCount)
        {
            std::memset(m_pcOut, a_c, a_uCount);
            m_pcOut += a_uCount;
        }
        void PutEscaped(bCString const & a_strText)
        {
            char const * const pcText  = a_strText.GetText();
            TSI32 const        iLength = a_strText.GetLength();
            TSI32              iRun    = 0; // start of the bytes copied as they are
            for (TSI32 i = 0; i < iLength; ++i)
            {
                // A length of 1 means the byte stands for itself, and no escape is that short.
                // Ordinary bytes are therefore gathered into runs and copied in one go: "a<b" is
                // put out as "a", "&lt;", "b", six bytes as counted.
                if (g_EscapeTable.m_arrLength[static_cast<TSU8>(pcText[i])] == 1)
                    continue;
                Put(pcText + iRun, static_cast<std::size_t>(i - iRun));
                char const * pcEscape = EscapeOf(pcText[i]);
                Put(pcEscape, std::strlen(pcEscape));
                iRun = i + 1;
            }
            // Copies the run behind the last escape, or the whole text if nothing had to be
            // escaped.
            Put(pcText + iRun, static_cast<std::size_t>(iLength - iRun));
        }
    };

    template <typename SINK> void PutText(SINK & a_Sink, bCString const & a_strText)
    {
        a_Sink.Put(a_strText.GetText(), static_cast<std::size_t>(a_strText.GetLength()));
    }

    template <typename SINK> void PutLiteral(SINK & a_Sink, char const * a_pcText)
    {
        a_Sink.Put(a_pcText, std::strlen(a_pcText));
    }

    void OutputLine(std::string const & a_strLine)
    {
        g_OutputDebugString(a_strLine.c_str());
    }
} // namespace

// ---------------------------------------------------------------------------
// bCXMLParserNode
// ---------------------------------------------------------------------------

void * bCXMLParserNode::operator new(std::size_t a_Size) noexcept
{
    // As this operator is noexcept, a null result makes the new expression skip the constructor
    // and yield null. That is why callers test the pointer after new instead of catching an
    // exception.
    return bCMemoryAdmin::GetInstance().NewObject(static_cast<TSU32>(a_Size));
}

void bCXMLParserNode::operator delete(void * a_pBlock) noexcept
{
    if (a_pBlock)
        bCMemoryAdmin::GetInstance().DeleteObject(a_pBlock);
}

bCXMLParserNode::bCXMLParserNode()
    : m_pParent(nullptr), m_pPrevSibling(nullptr), m_pNextSibling(nullptr), m_pFirstChild(nullptr),
      m_pLastChild(nullptr)
{
}

// Copies the tag, text and attributes but none of the links: the copy stands alone, without
// parent, siblings or children. Sharing the child pointers would make two destructors delete the
// same nodes.
bCXMLParserNode::bCXMLParserNode(bCXMLParserNode const & a_Source)
    : m_strTag(a_Source.m_strTag), m_strText(a_Source.m_strText), m_mapAttributes(a_Source.m_mapAttributes),
      m_pParent(nullptr), m_pPrevSibling(nullptr), m_pNextSibling(nullptr), m_pFirstChild(nullptr),
      m_pLastChild(nullptr)
{
}

// Takes over the content alone; the node keeps its own place in the tree and its own children.
bCXMLParserNode & bCXMLParserNode::operator=(bCXMLParserNode const & a_Source)
{
    if (this != &a_Source)
    {
        m_strTag        = a_Source.m_strTag;
        m_strText       = a_Source.m_strText;
        m_mapAttributes = a_Source.m_mapAttributes;
    }
    return *this;
}

// Deletes the whole subtree, since each child's destructor does the same in turn. The node does
// not unlink itself from its parent, so a linked child is to be deleted through the parent's
// RemoveChild.
bCXMLParserNode::~bCXMLParserNode()
{
    RemoveAllChildren();
}

bCXMLParserNode * bCXMLParserNode::GetLastChild() const
{
    return m_pLastChild;
}

bCXMLParserNode * bCXMLParserNode::GetFirstSibling() const
{
    bCXMLParserNode const * pNode = this;
    while (pNode->m_pPrevSibling)
        pNode = pNode->m_pPrevSibling;
    return const_cast<bCXMLParserNode *>(pNode);
}

bCXMLParserNode * bCXMLParserNode::GetLastSibling() const
{
    bCXMLParserNode const * pNode = this;
    while (pNode->m_pNextSibling)
        pNode = pNode->m_pNextSibling;
    return const_cast<bCXMLParserNode *>(pNode);
}

bCXMLParserNode * bCXMLParserNode::GetRoot() const
{
    bCXMLParserNode const * pNode = this;
    while (pNode->m_pParent)
        pNode = pNode->m_pParent;
    return const_cast<bCXMLParserNode *>(pNode);
}

// Counts the ancestors, so a root has level 0 and its children level 1.
TSI32 bCXMLParserNode::GetLevel() const
{
    TSI32 iLevel = 0;
    for (bCXMLParserNode const * pNode = m_pParent; pNode; pNode = pNode->m_pParent)
        ++iLevel;
    return iLevel;
}

TSI32 bCXMLParserNode::GetChildCount() const
{
    TSI32 iCount = 0;
    for (bCXMLParserNode const * pChild = m_pFirstChild; pChild; pChild = pChild->m_pNextSibling)
        ++iCount;
    return iCount;
}

// Looks at direct children alone and returns the first one with this tag, or null. Further
// children with the same tag are reached through the sibling links.
bCXMLParserNode * bCXMLParserNode::GetChild(bCString const & a_strTag) const
{
    for (bCXMLParserNode * pChild = m_pFirstChild; pChild; pChild = pChild->m_pNextSibling)
        if (pChild->m_strTag == a_strTag)
            return pChild;
    return nullptr;
}

// This and the following tests ask what a_pNode is to this node: here, whether a_pNode is the
// parent of this one. A null argument gives TSFalse in all of them, and a node is not its own
// sibling, ancestor or descendant.
TSBool bCXMLParserNode::IsParent(bCXMLParserNode const * a_pNode) const
{
    return a_pNode && m_pParent == a_pNode;
}

TSBool bCXMLParserNode::IsChild(bCXMLParserNode const * a_pNode) const
{
    for (bCXMLParserNode const * pChild = m_pFirstChild; a_pNode && pChild; pChild = pChild->m_pNextSibling)
        if (pChild == a_pNode)
            return TSTrue;
    return TSFalse;
}

TSBool bCXMLParserNode::IsPredecessor(bCXMLParserNode const * a_pNode) const
{
    for (bCXMLParserNode const * pNode = m_pPrevSibling; a_pNode && pNode; pNode = pNode->m_pPrevSibling)
        if (pNode == a_pNode)
            return TSTrue;
    return TSFalse;
}

TSBool bCXMLParserNode::IsSuccessor(bCXMLParserNode const * a_pNode) const
{
    for (bCXMLParserNode const * pNode = m_pNextSibling; a_pNode && pNode; pNode = pNode->m_pNextSibling)
        if (pNode == a_pNode)
            return TSTrue;
    return TSFalse;
}

TSBool bCXMLParserNode::IsSibling(bCXMLParserNode const * a_pNode) const
{
    return IsPredecessor(a_pNode) || IsSuccessor(a_pNode);
}

TSBool bCXMLParserNode::IsAncestor(bCXMLParserNode const * a_pNode) const
{
    for (bCXMLParserNode const * pNode = m_pParent; a_pNode && pNode; pNode = pNode->m_pParent)
        if (pNode == a_pNode)
            return TSTrue;
    return TSFalse;
}

// Climbs from a_pNode towards its root, which takes as many steps as the tree is deep, instead of
// searching the subtree below this node.
TSBool bCXMLParserNode::IsDescendant(bCXMLParserNode const * a_pNode) const
{
    return a_pNode && a_pNode->IsAncestor(this);
}

bCXMLParserNode * bCXMLParserNode::InsertChild()
{
    bCXMLParserNode * pChild = new bCXMLParserNode;
    if (pChild)
        InsertChild(pChild);
    return pChild;
}

// Appends the node as last child and takes ownership of it. The node must come from new and must
// not be linked anywhere: its former neighbours are not updated, and its own next link is taken to
// be null already.
TSBool bCXMLParserNode::InsertChild(bCXMLParserNode * a_pNode)
{
    if (!a_pNode)
        return TSFalse;
    bCXMLParserNode * pLast = GetLastChild();
    a_pNode->m_pPrevSibling = pLast;
    a_pNode->m_pParent      = this;
    if (pLast)
        pLast->m_pNextSibling = a_pNode;
    else
        m_pFirstChild = a_pNode;
    m_pLastChild = a_pNode;
    return TSTrue;
}

// Unlinks the node and deletes it together with its subtree, so the caller's pointer is invalid
// after TSTrue. A null pointer or a node that is not a direct child is refused and left alone.
TSBool bCXMLParserNode::RemoveChild(bCXMLParserNode * a_pNode)
{
    if (!IsChild(a_pNode))
        return TSFalse;
    // At either end of the list there is no neighbour to relink, so the parent's first or last
    // pointer moves instead. Removing a sole child sets both to null.
    if (a_pNode->m_pPrevSibling)
        a_pNode->m_pPrevSibling->m_pNextSibling = a_pNode->m_pNextSibling;
    else
        m_pFirstChild = a_pNode->m_pNextSibling;
    if (a_pNode->m_pNextSibling)
        a_pNode->m_pNextSibling->m_pPrevSibling = a_pNode->m_pPrevSibling;
    else
        m_pLastChild = a_pNode->m_pPrevSibling;
    a_pNode->m_pParent = a_pNode->m_pPrevSibling = a_pNode->m_pNextSibling = nullptr;
    delete a_pNode;
    return TSTrue;
}

void bCXMLParserNode::RemoveAllChildren()
{
    // RemoveChild moves m_pFirstChild on to the next sibling each time. Its search finds the first
    // child at once, so the loop stays linear in the number of children.
    while (m_pFirstChild)
        RemoveChild(m_pFirstChild);
}

// The strings of one parse: tags, attribute names and short values repeat
// throughout a document, so equal ones share one buffer instead of each
// taking a block of its own. A slot keeps the last string that hashed to
// it; longer texts are made anew every time.
struct bSXMLStringCache
{
    // Must stay a power of two, because the slot index is formed by masking the hash with the
    // count less one.
    static constexpr std::size_t ms_uSlotCount = 1024;
    static constexpr std::size_t ms_uMaxLength = 32;

    std::vector<bCString> m_arrSlots = std::vector<bCString>(ms_uSlotCount);

    bCString Get(char const * a_pcText)
    {
        TSU32       u32Hash = 2166136261u;
        std::size_t uLength = 0;
        // The scan stops after 33 bytes at most, which is enough to tell that a text is too long
        // without measuring all of it. A text of exactly 32 bytes still goes into the cache.
        for (; a_pcText[uLength] && uLength <= ms_uMaxLength; ++uLength)
            u32Hash = (u32Hash ^ static_cast<TSU8>(a_pcText[uLength])) * 16777619u;
        if (uLength > ms_uMaxLength)
            return bCString(a_pcText);
        bCString & strSlot = m_arrSlots[u32Hash & (ms_uSlotCount - 1)];
        // Two texts may share a slot, so the content is compared and a different string is
        // replaced. The length test comes first, so that memcmp reads no more than both texts
        // hold.
        if (static_cast<std::size_t>(strSlot.GetLength()) != uLength ||
            std::memcmp(strSlot.GetText(), a_pcText, uLength) != 0)
            strSlot = bCString(a_pcText, static_cast<TSI32>(uLength));
        return strSlot;
    }
};

namespace
{
    // Without a cache, as in the public SetAttributes, each string is made directly.
    bCString MakeString(bSXMLStringCache * a_pCache, char const * a_pcText)
    {
        return a_pCache ? a_pCache->Get(a_pcText) : bCString(a_pcText);
    }
} // namespace

void bCXMLParserNode::SetAttributes(char const ** a_ppcAttributes)
{
    SetAttributes(a_ppcAttributes, nullptr);
}

void bCXMLParserNode::SetAttributes(char const ** a_ppcAttributes, bSXMLStringCache * a_pCache)
{
    // A null list leaves the present attributes as they are, whereas an empty list, with null as
    // its first entry, clears them.
    if (!a_ppcAttributes)
        return;
    m_mapAttributes.RemoveAll();
    TSI32 iCount = 0;
    // The list alternates names and values and ends with a null name, the form expat passes to its
    // start handler.
    while (a_ppcAttributes[2 * iCount])
        ++iCount;
    auto const ValueOf = [a_ppcAttributes](TSI32 a_iPair)
    {
        // A missing value and the literal text "(null)" are both stored as an empty string.
        char const * pcValue = a_ppcAttributes[2 * a_iPair + 1] ? a_ppcAttributes[2 * a_iPair + 1] : "";
        return std::strcmp(pcValue, "(null)") == 0 ? "" : pcValue;
    };
    auto const NameOf = [a_ppcAttributes](TSI32 a_iPair) { return a_ppcAttributes[2 * a_iPair]; };
    if (iCount == 0)
        return;
    m_mapAttributes.Reserve(iCount);
    // With a single pair there is nothing to sort and no duplicate to resolve, so this common case
    // skips the work below.
    if (iCount == 1)
    {
        m_mapAttributes.AccessAt(MakeString(a_pCache, NameOf(0))) = MakeString(a_pCache, ValueOf(0));
        return;
    }

    // The result of storing the pairs one after another by SetAttribute,
    // built with one sort: each name once with its last value; every lookup
    // sorts the pairs, so all stand in name order, except that the last pair
    // stays at the end when its name is new (no lookup followed it). The
    // order of an element's few pairs is kept on the stack and sorted by
    // insertion (stable, as the list order of equal names must stay).
    constexpr TSI32    c_iStackOrder = 16;
    // The order holds indexes into the list, not the strings themselves. For c, b, a it becomes 2,
    // 1, 0; as a is last and new, the map ends up as b, c, a.
    TSI32              arrStackOrder[c_iStackOrder];
    std::vector<TSI32> arrHeapOrder;
    TSI32 *            pOrder = arrStackOrder;
    if (iCount > c_iStackOrder)
    {
        arrHeapOrder.resize(static_cast<std::size_t>(iCount));
        pOrder = arrHeapOrder.data();
    }
    for (TSI32 i = 0; i < iCount; ++i)
        pOrder[i] = i;
    auto const Less = [&NameOf](TSI32 a_iLeft, TSI32 a_iRight)
    { return std::strcmp(NameOf(a_iLeft), NameOf(a_iRight)) < 0; };
    if (iCount > c_iStackOrder)
        std::stable_sort(pOrder, pOrder + iCount, Less);
    else
        g_InsertionSort(pOrder, pOrder + iCount, Less);
    TSI32 const iLast      = iCount - 1;
    TSBool      bLastIsNew = TSTrue;
    // After sorting, equal names are neighbours, and the last pair stands behind any others of its
    // name. Comparing the neighbours that involve it therefore shows whether its name came up
    // earlier.
    for (TSI32 i = 0; i + 1 < iCount; ++i)
        if ((pOrder[i] == iLast || pOrder[i + 1] == iLast) &&
            std::strcmp(NameOf(pOrder[i]), NameOf(pOrder[i + 1])) == 0)
            bLastIsNew = TSFalse;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        // Of equal names (kept in list order) the last one gives the value.
        TSI32 const iPair = pOrder[i];
        if (bLastIsNew && iPair == iLast)
            continue;
        // For b, a, b the order is 1, 0, 2: a is stored, the first b is skipped because its
        // neighbour has the same name, and the second b gives the value.
        if (i + 1 < iCount && std::strcmp(NameOf(iPair), NameOf(pOrder[i + 1])) == 0)
            continue;
        m_mapAttributes.AccessAt(MakeString(a_pCache, NameOf(iPair))) = MakeString(a_pCache, ValueOf(iPair));
    }
    if (bLastIsNew)
        m_mapAttributes.AccessAt(MakeString(a_pCache, NameOf(iLast))) = MakeString(a_pCache, ValueOf(iLast));
    else
        m_mapAttributes.Sort();
}

// Returns a pointer into the map, or null if the name is absent. Use it at once, as the getters
// do: storing or removing attributes can move the pairs, and so can the sorting done by a lookup.
bCString const * bCXMLParserNode::FindAttribute(bCString const & a_strName) const
{
    auto const * pPair = m_mapAttributes.Find(a_strName);
    return pPair ? &pPair->GetValue() : nullptr;
}

void bCXMLParserNode::SetAttribute(bCString const & a_strName, bCString const & a_strValue)
{
    // Looking the name up first sorts the pairs, so a new pair stands at the
    // end only until the next lookup.
    auto * pPair = m_mapAttributes.Find(a_strName);
    if (pPair)
        pPair->GetValue() = a_strValue;
    else
        m_mapAttributes.AccessAt(a_strName) = a_strValue;
}

// Needed beside the bool overload: a string literal converts to bool by a built-in conversion,
// which C++ prefers to building a bCString, so without this one a literal would be stored as
// "true".
void bCXMLParserNode::SetAttribute(bCString const & a_strName, char const * a_pcValue)
{
    SetAttribute(a_strName, bCString(a_pcValue));
}

void bCXMLParserNode::SetAttribute(bCString const & a_strName, bool a_bValue)
{
    SetAttribute(a_strName, bCString(a_bValue ? "true" : "false"));
}

// Stores the character itself, while the TSI8 and TSU8 overloads store a number: 'A' gives "A"
// here, and 65 gives "65" there.
void bCXMLParserNode::SetAttribute(bCString const & a_strName, char a_cValue)
{
    SetAttribute(a_strName, bCString(&a_cValue, 1));
}

void bCXMLParserNode::SetAttribute(bCString const & a_strName, TSI8 a_i8Value)
{
    SetAttribute(a_strName, IntegerText(static_cast<TSI32>(a_i8Value)));
}

void bCXMLParserNode::SetAttribute(bCString const & a_strName, TSU8 a_u8Value)
{
    SetAttribute(a_strName, IntegerText(static_cast<TSU32>(a_u8Value)));
}

void bCXMLParserNode::SetAttribute(bCString const & a_strName, TSI16 a_i16Value)
{
    SetAttribute(a_strName, IntegerText(static_cast<TSI32>(a_i16Value)));
}

void bCXMLParserNode::SetAttribute(bCString const & a_strName, TSU16 a_u16Value)
{
    SetAttribute(a_strName, IntegerText(static_cast<TSU32>(a_u16Value)));
}

void bCXMLParserNode::SetAttribute(bCString const & a_strName, TSI32 a_i32Value)
{
    SetAttribute(a_strName, IntegerText(a_i32Value));
}

void bCXMLParserNode::SetAttribute(bCString const & a_strName, TSU32 a_u32Value)
{
    SetAttribute(a_strName, IntegerText(a_u32Value));
}

void bCXMLParserNode::SetAttribute(bCString const & a_strName, TSI64 a_i64Value)
{
    SetAttribute(a_strName, IntegerText(a_i64Value));
}

void bCXMLParserNode::SetAttribute(bCString const & a_strName, TSU64 a_u64Value)
{
    SetAttribute(a_strName, IntegerText(a_u64Value));
}

// The value is widened to double and written with six decimals, so reading it back may give a
// slightly different number.
void bCXMLParserNode::SetAttribute(bCString const & a_strName, TSF32 a_fValue)
{
    SetAttribute(a_strName, FixedText(a_fValue));
}

void bCXMLParserNode::SetAttribute(bCString const & a_strName, TSF64 a_dValue)
{
    SetAttribute(a_strName, FixedText(a_dValue));
}

void bCXMLParserNode::SetAttribute(bCString const & a_strName, bCGuid const & a_Guid)
{
    SetAttribute(a_strName, a_Guid.GetText());
}

void bCXMLParserNode::SetAttribute(bCString const & a_strName, bCUnicodeString const & a_strValue)
{
    SetAttribute(a_strName, EncodeUTF8(a_strValue.GetText(), a_strValue.GetLength()));
}

TSBool bCXMLParserNode::GetAttribute(bCString const & a_strName, bCString & a_strValue) const
{
    bCString const * pValue = FindAttribute(a_strName);
    if (!pValue)
        return TSFalse;
    a_strValue = *pValue;
    return TSTrue;
}

TSBool bCXMLParserNode::GetAttribute(bCString const & a_strName, bool & a_bValue) const
{
    bCString const * pValue = FindAttribute(a_strName);
    if (!pValue)
        return TSFalse;
    a_bValue = pValue->GetBool();
    return TSTrue;
}

// The value must be exactly one byte long; an empty or longer one gives TSFalse and leaves
// a_cValue alone.
TSBool bCXMLParserNode::GetAttribute(bCString const & a_strName, char & a_cValue) const
{
    bCString const * pValue = FindAttribute(a_strName);
    if (!pValue || pValue->GetLength() != 1)
        return TSFalse;
    a_cValue = pValue->GetText()[0];
    return TSTrue;
}

namespace
{
    // Shared by the integer getters. A missing attribute and one without a readable number both
    // give TSFalse without touching a_Value, so a caller can set a default beforehand. WIDE is
    // named by the caller and T follows from the argument.
    template <typename WIDE, typename T> TSBool ReadNarrow(bCString const * a_pValue, T & a_Value)
    {
        WIDE Wide{};
        if (!a_pValue || !ReadInteger(*a_pValue, Wide))
            return TSFalse;
        a_Value = static_cast<T>(Wide);
        return TSTrue;
    }
} // namespace

TSBool bCXMLParserNode::GetAttribute(bCString const & a_strName, TSI8 & a_i8Value) const
{
    return ReadNarrow<TSI32>(FindAttribute(a_strName), a_i8Value);
}

TSBool bCXMLParserNode::GetAttribute(bCString const & a_strName, TSU8 & a_u8Value) const
{
    return ReadNarrow<TSU32>(FindAttribute(a_strName), a_u8Value);
}

TSBool bCXMLParserNode::GetAttribute(bCString const & a_strName, TSI16 & a_i16Value) const
{
    return ReadNarrow<TSI32>(FindAttribute(a_strName), a_i16Value);
}

TSBool bCXMLParserNode::GetAttribute(bCString const & a_strName, TSU16 & a_u16Value) const
{
    return ReadNarrow<TSU32>(FindAttribute(a_strName), a_u16Value);
}

TSBool bCXMLParserNode::GetAttribute(bCString const & a_strName, TSI32 & a_i32Value) const
{
    return ReadNarrow<TSI32>(FindAttribute(a_strName), a_i32Value);
}

TSBool bCXMLParserNode::GetAttribute(bCString const & a_strName, TSU32 & a_u32Value) const
{
    return ReadNarrow<TSU32>(FindAttribute(a_strName), a_u32Value);
}

TSBool bCXMLParserNode::GetAttribute(bCString const & a_strName, TSI64 & a_i64Value) const
{
    return ReadNarrow<TSI64>(FindAttribute(a_strName), a_i64Value);
}

TSBool bCXMLParserNode::GetAttribute(bCString const & a_strName, TSU64 & a_u64Value) const
{
    return ReadNarrow<TSU64>(FindAttribute(a_strName), a_u64Value);
}

TSBool bCXMLParserNode::GetAttribute(bCString const & a_strName, TSF32 & a_fValue) const
{
    bCString const * pValue = FindAttribute(a_strName);
    return pValue && ReadFloat(*pValue, a_fValue);
}

TSBool bCXMLParserNode::GetAttribute(bCString const & a_strName, TSF64 & a_dValue) const
{
    bCString const * pValue = FindAttribute(a_strName);
    return pValue && ReadFloat(*pValue, a_dValue);
}

TSBool bCXMLParserNode::GetAttribute(bCString const & a_strName, bCGuid & a_Guid) const
{
    bCString const * pValue = FindAttribute(a_strName);
    if (!pValue)
        return TSFalse;
    // "{}" is the text of an invalid GUID; anything else must be a GUID.
    bCGuid Guid;
    // The text is read into a local GUID first, so a_Guid keeps its value when the attribute holds
    // something else.
    if (!Guid.SetText(*pValue) && *pValue != "{}")
        return TSFalse;
    a_Guid = Guid;
    return TSTrue;
}

TSBool bCXMLParserNode::GetAttribute(bCString const & a_strName, bCUnicodeString & a_strValue) const
{
    bCString const * pValue = FindAttribute(a_strName);
    if (!pValue)
        return TSFalse;
    // Undecodable bytes do not make the call fail; they arrive in the result as U+FFFD.
    std::u16string const strWide = DecodeUTF8(pValue->GetText(), pValue->GetLength());
    a_strValue                   = bCUnicodeString(strWide.data(), static_cast<TSI32>(strWide.size()));
    return TSTrue;
}

// Writes a node through a sink (counting or writing); reads the fields in
// place instead of through the copying getters.
struct bSXMLNodeWriter
{
    // Both passes of GetXML run through this one function, so the counted and the written size
    // agree as long as nothing changes the node in between. A node with tag a and nothing else
    // gives "<a>", a line end, "</a>" and a line end: 11 bytes.
    template <typename SINK>
    static void Write(SINK & a_Sink, bCXMLParserNode const & a_Node, TSI32 a_iLevel, TSBool a_bRecursive)
    {
        // A negative level counts as 0, since the indent is used as an unsigned count.
        std::size_t const uIndent = a_iLevel > 0 ? static_cast<std::size_t>(a_iLevel) : 0u;
        auto const &      Map     = a_Node.m_mapAttributes;

        a_Sink.Fill('\t', uIndent);
        a_Sink.Put('<');
        // The tag, like the attribute names below, goes out without escaping, so it must already
        // be a valid XML name.
        PutText(a_Sink, a_Node.m_strTag);
        if (Map.IsEmpty())
            PutLiteral(a_Sink, ">\r\n");
        else
        {
            PutLiteral(a_Sink, "\r\n");
            for (auto const & Pair : Map)
            {
                a_Sink.Fill('\t', uIndent + 1);
                PutText(a_Sink, Pair.GetKey());
                PutLiteral(a_Sink, "=\"");
                a_Sink.PutEscaped(Pair.GetValue());
                PutLiteral(a_Sink, "\"\r\n");
            }
            a_Sink.Fill('\t', uIndent);
            PutLiteral(a_Sink, a_Node.m_pFirstChild ? "\t>\r\n" : ">\r\n");
        }
        // The text gets a line of its own, one tab deeper than the tag. The white space this adds
        // around it does no harm on reading, because EndElement trims both ends.
        if (!a_Node.m_strText.IsEmpty())
        {
            a_Sink.Fill('\t', uIndent + 1);
            a_Sink.PutEscaped(a_Node.m_strText);
            PutLiteral(a_Sink, "\r\n");
        }
        if (a_bRecursive)
            for (bCXMLParserNode const * pChild = a_Node.m_pFirstChild; pChild; pChild = pChild->m_pNextSibling)
                Write(a_Sink, *pChild, static_cast<TSI32>(uIndent) + 1, a_bRecursive);
        a_Sink.Fill('\t', uIndent);
        PutLiteral(a_Sink, "</");
        PutText(a_Sink, a_Node.m_strTag);
        PutLiteral(a_Sink, ">\r\n");
    }
};

bCString bCXMLParserNode::GetXML(TSI32 a_iLevel, TSBool a_bRecursive) const
{
    // Counted first, then written straight into the result's buffer.
    bSCountSink Counter;
    bSXMLNodeWriter::Write(Counter, *this, a_iLevel, a_bRecursive);
    bCString strXML;
    // String lengths are TSI32, so a larger result cannot be held and an empty string is returned.
    // The check must come before the cast below.
    if (Counter.m_uCount > static_cast<std::size_t>(INT32_MAX - 16))
        return strXML;
    char * pcOut = strXML.GetBufferSetLength(static_cast<TSI32>(Counter.m_uCount));
    if (!pcOut)
        return bCString();
    bSWriteSink Writer{pcOut};
    bSXMLNodeWriter::Write(Writer, *this, a_iLevel, a_bRecursive);
    return strXML;
}

TSBool bCXMLParserNode::GetXML(bCString & a_strXML, TSI32 a_iLevel, TSBool a_bRecursive) const
{
    a_strXML = GetXML(a_iLevel, a_bRecursive);
    return TSTrue;
}

void bCXMLParserNode::DumpNode(TSI32 a_iLevel, TSBool a_bRecursive) const
{
    // One space, and two more a level.
    std::string const strIndent(1 + (a_iLevel > 0 ? 2 * static_cast<std::size_t>(a_iLevel) : 0u), ' ');
    std::string const strTag(m_strTag.GetText(), static_cast<std::size_t>(m_strTag.GetLength()));
    OutputLine(strIndent + "<" + strTag + ">\n");
    for (TSI32 i = 0; i < m_mapAttributes.GetCount(); ++i)
    {
        auto const & Pair = m_mapAttributes.GetAt(i);
        OutputLine(strIndent + " [" + Pair.GetKey().GetText() + "] = '" + Pair.GetValue().GetText() + "'\n");
    }
    if (a_bRecursive)
        for (bCXMLParserNode const * pChild = m_pFirstChild; pChild; pChild = pChild->m_pNextSibling)
            pChild->DumpNode(a_iLevel + 1, TSTrue);
    OutputLine(strIndent + "</" + strTag + ">\n");
}

// ---------------------------------------------------------------------------
// bCXMLParser
// ---------------------------------------------------------------------------

// The state of one parse: the tree built so far and the character data of
// each open element.
struct bCXMLParser::bSBuildState
{
    XML_Parser        m_Parser   = nullptr;
    // Each node is linked into the tree as soon as it exists, so deleting the root frees
    // everything built so far. m_pCurrent is the innermost open element and owns nothing.
    bCXMLParserNode * m_pRoot    = nullptr;
    bCXMLParserNode * m_pCurrent = nullptr;
    // The character data of each open element; buffers of closed elements
    // are kept for the next ones at their depth.
    std::vector<std::string> m_arrTexts;
    bSXMLStringCache         m_Strings;
    std::size_t              m_uDepth  = 0;       // open elements
    char const *             m_pcAbort = nullptr; // why the handlers stopped the parse
};

bCXMLParser::bCXMLParser() : m_pParser(nullptr), m_bUsed(TSFalse), m_u32ErrorLine(0) {}

bCXMLParser::~bCXMLParser()
{
    Destroy();
}

// Drops an earlier parser first, so calling it again starts afresh. The encoding argument has no
// effect.
TSBool bCXMLParser::Create(EEncoding)
{
    Destroy();
    // No forced encoding: the document's byte-order mark or declaration
    // decides. No external-entity handler is ever installed, so nothing
    // outside the string is read.
    m_pParser = XML_ParserCreate(nullptr);
    if (!m_pParser)
        return TSFalse;
    InstallHandlers();
    m_bUsed = TSFalse;
    return TSTrue;
}

// Called after every reset as well as after creation, because XML_ParserReset clears the handlers.
void bCXMLParser::InstallHandlers()
{
    XML_Parser Parser = static_cast<XML_Parser>(m_pParser);
    XML_SetElementHandler(Parser, &bCXMLParser::StartElement, &bCXMLParser::EndElement);
    XML_SetCharacterDataHandler(Parser, &bCXMLParser::CharacterData);
}

void bCXMLParser::Destroy()
{
    if (m_pParser)
        XML_ParserFree(static_cast<XML_Parser>(m_pParser));
    // Cleared so that a second Destroy does nothing and Parse sees that there is no parser.
    m_pParser = nullptr;
}

// Returns the root of a new tree, which the caller must delete, or null on failure. The parser
// keeps no pointer to the tree, so it may parse again or be destroyed while the tree lives on.
bCXMLParserNode * bCXMLParser::Parse(bCString const & a_strDocument)
{
    if (!m_pParser)
        return nullptr;
    XML_Parser Parser = static_cast<XML_Parser>(m_pParser);
    // An expat parser takes one document, so each use after the first needs a reset, whether or
    // not the previous parse succeeded.
    if (m_bUsed)
    {
        if (!XML_ParserReset(Parser, nullptr))
            return nullptr;
        InstallHandlers();
    }
    m_bUsed        = TSTrue;
    m_u32ErrorLine = 0;
    m_strErrorText.Clear();

    bSBuildState State;
    State.m_Parser = Parser;
    // The handlers are static and get at the tree through this pointer. It is cleared again right
    // after the parse because State lives on this function's stack.
    XML_SetUserData(Parser, &State);
    // XML_TRUE marks this as the last piece of input, so an element left open is reported as an
    // error rather than waiting for more text.
    XML_Status const enuStatus = XML_Parse(Parser, a_strDocument.GetText(), a_strDocument.GetLength(), XML_TRUE);
    XML_SetUserData(Parser, nullptr);
    if (enuStatus == XML_STATUS_OK && State.m_pRoot)
        return State.m_pRoot;

    m_u32ErrorLine         = static_cast<TSU32>(XML_GetCurrentLineNumber(Parser));
    // If a handler stopped the parse, expat itself could report no more than an abort, so the
    // reason recorded by the handler takes precedence.
    char const * pcMessage = State.m_pcAbort ? State.m_pcAbort : XML_ErrorString(XML_GetErrorCode(Parser));
    m_strErrorText         = pcMessage ? pcMessage : "unknown error";
    bCString strReport;
    strReport.Format("Parse error at line %u:\n%s\n", m_u32ErrorLine, m_strErrorText.GetText());
    g_OutputDebugString(strReport.GetText());
    // Frees the part of the tree built before the error; the root is null if no element was
    // opened, and deleting null does nothing.
    delete State.m_pRoot;
    return nullptr;
}

void bCXMLParser::StartElement(void * a_pUserData, char const * a_pcName, char const ** a_ppcAttributes)
{
    bSBuildState & State = *static_cast<bSBuildState *>(a_pUserData);
    // Writing, dumping and destroying a tree all recurse once per level, so this limit also bounds
    // the stack they need for a parsed tree.
    if (State.m_uDepth >= static_cast<std::size_t>(ms_iMaxDepth))
    {
        State.m_pcAbort = "elements nested too deeply";
        XML_StopParser(State.m_Parser, XML_FALSE);
        return;
    }
    // Only the root comes from plain new, since expat reports a second top-level element as an
    // error before it reaches this handler. InsertChild links a child at once, so it is freed with
    // the root if the parse fails later.
    bCXMLParserNode * pNode = State.m_pCurrent ? State.m_pCurrent->InsertChild() : new bCXMLParserNode;
    if (!pNode)
    {
        State.m_pcAbort = "out of memory";
        XML_StopParser(State.m_Parser, XML_FALSE);
        return;
    }
    if (!State.m_pRoot)
        State.m_pRoot = pNode;
    State.m_pCurrent = pNode;
    pNode->m_strTag  = State.m_Strings.Get(a_pcName);
    pNode->SetAttributes(a_ppcAttributes, &State.m_Strings);
    // The slot for this depth is added the first time the depth is reached and merely emptied
    // afterwards, which keeps its memory. With "<a><b/><c/></a>", b and c use the same slot 1.
    if (State.m_uDepth == State.m_arrTexts.size())
        State.m_arrTexts.emplace_back();
    else
        State.m_arrTexts[State.m_uDepth].clear();
    ++State.m_uDepth;
}

void bCXMLParser::EndElement(void * a_pUserData, char const *)
{
    bSBuildState & State = *static_cast<bSBuildState *>(a_pUserData);
    // After XML_StopParser expat may still report the end of an empty element, so this can be
    // called when no element is open.
    if (!State.m_pCurrent || State.m_uDepth == 0)
        return;
    std::string const & strText = State.m_arrTexts[State.m_uDepth - 1];
    // Trim white space at both ends.
    std::size_t iBegin = 0, iEnd = strText.size();
    auto const  IsSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    // White space written as a character reference has been resolved by now and is trimmed like
    // any other. White space inside the text stays.
    while (iBegin < iEnd && IsSpace(strText[iBegin]))
        ++iBegin;
    while (iEnd > iBegin && IsSpace(strText[iEnd - 1]))
        --iEnd;
    // An element with nothing but white space, such as the indentation between its children, keeps
    // an empty text.
    if (iEnd > iBegin)
        State.m_pCurrent->m_strText = bCString(strText.data() + iBegin, static_cast<TSI32>(iEnd - iBegin));
    --State.m_uDepth;
    // Closing the root sets this to null, as it has no parent.
    State.m_pCurrent = State.m_pCurrent->m_pParent;
}

void bCXMLParser::CharacterData(void * a_pUserData, char const * a_pcText, int a_iLength)
{
    bSBuildState & State = *static_cast<bSBuildState *>(a_pUserData);
    // Character data counts for an open element alone; the slot index below relies on a depth of
    // at least 1.
    if (!State.m_pCurrent || State.m_uDepth == 0 || a_iLength <= 0)
        return;
    // expat may deliver one text in several pieces, for instance around line ends and references,
    // and they are not null-terminated, so each is appended by its length. Text on both sides of a
    // child is joined: "<a>x<b/>y</a>" gives a the text "xy".
    State.m_arrTexts[State.m_uDepth - 1].append(a_pcText, static_cast<std::size_t>(a_iLength));
}
