// Game messages through a tree of about 1,000 windows four levels deep with
// 50 windows in one dispatch group, against a recursive walk over a plain
// tree calling a virtual function; and the binary read of a 500-window
// document from memory, against copying its bytes and decoding the counts
// and names of the same record by hand.

#include <cstdlib>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "panelkit/ts_guimodule.h"
#include "winframe/ts_gui.h"
#include "winframe/ts_wnd.h"

namespace
{
    // Times two jobs of the GUI window classes, each beside a hand-written counterpart. The
    // message pair builds a tree from one fan-out table, marks a handler in a dispatch group and
    // sends one message through the root per iteration. The document pair starts from the bytes of
    // WriteBenchDocument: eCGuiPanel2 reads them on one side, SRawDocumentReader steps over them
    // on the other. Windows are made while a CDocumentGuiSession is alive and released before it
    // ends, because its destructor clears the dispatch list, destroys the CFXGui instance and
    // releases the module, in that order.
    class CDocumentGuiSession
    {
    public:
        CDocumentGuiSession() : m_pModule(RKPanelkit_QueryModule())
        {
            if (!m_pModule)
                std::abort();
        }
        ~CDocumentGuiSession()
        {
            eCGuiWindow2::ClearDispatchList();
            CFXGui::DestroyInstance();
            m_pModule->Release();
        }
        CDocumentGuiSession(CDocumentGuiSession const &)             = delete;
        CDocumentGuiSession & operator=(CDocumentGuiSession const &) = delete;
        IRKModulePanelkit *   m_pModule;
    };

    // A panel that handles the message when it is the chosen one.
    class CMessageBenchPanel : public eCGuiPanel2
    {
    public:
        // Counts the call whether or not it is handled, and accepts just message 7 with a
        // parameter that is not negative, on a panel with m_bHandles set. The benchmark sends (7,
        // 1, 2), so the one flagged panel accepts and the others decline.
        TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t) override
        {
            ++m_iCalls;
            return m_bHandles && a_iID == 7 && a_iParamA >= 0;
        }
        TSBool m_bHandles = TSFalse;
        TSI32  m_iCalls   = 0;
    };

    // Root, 10, 100 and 900 windows: 1,011 in four levels.
    constexpr TSI32 s_aMessageBenchFanOut[] = {10, 10, 9};

    void BM_GuiWindow_SendGameMessage1000(benchmark::State & a_State)
    {
        CDocumentGuiSession               Session;
        std::vector<CMessageBenchPanel *> arrAll;
        CMessageBenchPanel *              pRoot = new CMessageBenchPanel;
        if (!pRoot->Create(static_cast<IRKGuiWnd2 *>(nullptr), bCPoint(0, 0), "Root"))
            std::abort();
        // arrAll keeps creation order, level by level: the root at 0, then 1 to 10, 11 to 110, and
        // the leaves from 111 to 1010. The index arithmetic further down depends on it.
        arrAll.push_back(pRoot);
        std::vector<CMessageBenchPanel *> arrLevel{pRoot};
        for (TSI32 iFanOut : s_aMessageBenchFanOut)
        {
            std::vector<CMessageBenchPanel *> arrNext;
            for (CMessageBenchPanel * pParent : arrLevel)
                for (TSI32 i = 0; i < iFanOut; ++i)
                {
                    CMessageBenchPanel * pChild = new CMessageBenchPanel;
                    if (!pChild->Create(pParent, bCPoint(0, 0), ""))
                        std::abort();
                    arrNext.push_back(pChild);
                    arrAll.push_back(pChild);
                }
            arrLevel.swap(arrNext);
        }
        // The leaf asked last handles it; 50 other leaves share its group.
        for (TSI32 i = 0; i < 50; ++i)
            arrAll[arrAll.size() - 1 - static_cast<std::size_t>(i) * 19]->SetDispatchID(5);
        // A new window stands first among its siblings, so the first leaf
        // made is the last one asked.
        CMessageBenchPanel * pHandler = arrAll[1 + 10 + 100];
        // Index 111 is the first leaf. The steps of 19 above run from 1010 down to 1010 - 49 * 19
        // = 79 and miss 111, so the handler joins the group as its 51st window.
        pHandler->m_bHandles          = TSTrue;
        pHandler->SetDispatchID(5);
        for (auto _ : a_State)
            benchmark::DoNotOptimize(pRoot->SendGameMessage(7, 1, 2));
        benchmark::DoNotOptimize(pHandler->m_iCalls);
        // Runs from the last index down to 1, so children are released before their parents; the
        // root, at 0, follows on its own. This has to be done before Session goes out of scope and
        // tears the GUI down.
        for (std::size_t i = arrAll.size(); i-- > 1;)
            arrAll[i]->ReleaseReference();
        pRoot->ReleaseReference();
    }
    BENCHMARK(BM_GuiWindow_SendGameMessage1000);

    // The baseline: the same tree of plain nodes, the same walk and group.
    struct SMessageBenchNode
    {
        virtual ~SMessageBenchNode() = default;
        virtual bool OnMessage(TSI32 a_iID, std::intptr_t a_iParamA)
        {
            ++m_iCalls;
            return m_bHandles && a_iID == 7 && a_iParamA >= 0;
        }
        std::vector<SMessageBenchNode *> m_arrChildren;
        // 0 stands for no group; RawMessageWalk forwards nothing from such a node.
        TSU32                            m_u32Group = 0;
        bool                             m_bHandles = false;
        TSI32                            m_iCalls   = 0;
    };

    // Asks the children first and the node itself only if none of them handled the message, so the
    // ancestors of the handler are not asked. The attribute keeps the walk a real call inside the
    // timed loop.
    __attribute__((noinline)) bool RawMessageWalk(SMessageBenchNode &                a_Node,
                                                  std::vector<SMessageBenchNode *> & a_arrGroup, TSI32 a_iID,
                                                  std::intptr_t a_iParamA)
    {
        bool bHandled = false;
        for (SMessageBenchNode * pChild : a_Node.m_arrChildren)
            if (RawMessageWalk(*pChild, a_arrGroup, a_iID, a_iParamA))
            {
                bHandled = true;
                break;
            }
        if (!bHandled && !a_Node.OnMessage(a_iID, a_iParamA))
            return false;
        // Reached only for a handled message. The other members of the node's group get it too,
        // but their answers are ignored and the walk goes on returning true.
        if (a_Node.m_u32Group)
            for (SMessageBenchNode * pOther : a_arrGroup)
                if (pOther != &a_Node && pOther->m_u32Group == a_Node.m_u32Group)
                    pOther->OnMessage(a_iID, a_iParamA);
        return true;
    }

    void BM_Baseline_RawMessageTree1000(benchmark::State & a_State)
    {
        // Sized once for 1 + 10 + 100 + 900 nodes, because the child lists and the group hold
        // pointers into this vector and a reallocation would leave them dangling. A change to the
        // fan-out table needs a matching change here.
        std::vector<SMessageBenchNode>   arrNodes(1011);
        std::size_t                      uUsed = 1;
        std::vector<SMessageBenchNode *> arrLevel{&arrNodes[0]};
        for (TSI32 iFanOut : s_aMessageBenchFanOut)
        {
            std::vector<SMessageBenchNode *> arrNext;
            for (SMessageBenchNode * pParent : arrLevel)
                for (TSI32 i = 0; i < iFanOut; ++i)
                {
                    SMessageBenchNode * pChild = &arrNodes[uUsed++];
                    pParent->m_arrChildren.push_back(pChild);
                    arrNext.push_back(pChild);
                }
            arrLevel.swap(arrNext);
        }
        std::vector<SMessageBenchNode *> arrGroup;
        for (TSI32 i = 0; i < 50; ++i)
        {
            SMessageBenchNode * pNode = &arrNodes[arrNodes.size() - 1 - static_cast<std::size_t>(i) * 19];
            pNode->m_u32Group         = 5;
            arrGroup.push_back(pNode);
        }
        // Children are visited in the order they were added, so following the last child down
        // leads to the leaf asked last, arrNodes[1010]. That node entered arrGroup above with i =
        // 0 and is not added again.
        SMessageBenchNode * pHandler = &arrNodes[0];
        while (!pHandler->m_arrChildren.empty())
            pHandler = pHandler->m_arrChildren.back();
        pHandler->m_bHandles = true;
        pHandler->m_u32Group = 5;
        // One walk asks 1,008 nodes, all but the handler's three ancestors, and then forwards the
        // message to the 49 other group members: 1,057 calls of OnMessage.
        for (auto _ : a_State)
            benchmark::DoNotOptimize(RawMessageWalk(arrNodes[0], arrGroup, 7, 1));
        benchmark::DoNotOptimize(pHandler->m_iCalls);
    }
    BENCHMARK(BM_Baseline_RawMessageTree1000);

    // A frame-less document: a panel with 499 panel children.
    std::vector<TSU8> WriteBenchDocument()
    {
        eCGuiPanel2 * pRoot = new eCGuiPanel2;
        if (!pRoot->Create(static_cast<IRKGuiWnd2 *>(nullptr), bCPoint(0, 0), "Root"))
            std::abort();
        for (TSI32 i = 0; i < 499; ++i)
        {
            eCGuiPanel2 * pChild = new eCGuiPanel2;
            if (!pChild->Create(pRoot, bCPoint(i % 40, i % 30), ""))
                std::abort();
            // Gives up this function's reference at once; the child has to live on through its
            // parent until the Write below.
            pChild->ReleaseReference();
        }
        bCMemoryStream Stream;
        pRoot->Write(Stream);
        pRoot->ReleaseReference();
        std::vector<TSU8> arrBytes(static_cast<std::size_t>(Stream.GetSize()));
        // Writing left the position at the end of the stream, so it goes back to the start before
        // the bytes are read out.
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        Stream.Read(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
        return arrBytes;
    }

    void BM_GuiWindow_ReadBinary500(benchmark::State & a_State)
    {
        CDocumentGuiSession     Session;
        std::vector<TSU8> const arrBytes = WriteBenchDocument();
        for (auto _ : a_State)
        {
            // The stream, its copy of the bytes and the release of the finished tree all lie
            // inside the timed loop, so the result covers more than Read alone.
            bCMemoryStream Stream;
            Stream.Write(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
            Stream.SetPosition(0, bEStreamSeekMode_Begin);
            eCGuiPanel2 * pRead = new eCGuiPanel2;
            if (!pRead->Read(Stream))
                std::abort();
            pRead->ReleaseReference();
        }
    }
    BENCHMARK(BM_GuiWindow_ReadBinary500);

    // The hand decode: versions, sizes, the property names and type names
    // (values skipped by their sizes), the child count and class names.
    struct SRawDocumentReader
    {
        TSU8 const * m_pAt;
        TSU8 const * m_pEnd;
        TSU32        m_u32Names = 0;

        // Copies the value out with memcpy, since fields in the byte stream need not be aligned
        // for T. With too few bytes left the result is 0, yet m_pAt still moves on; the loops in
        // TakeRecord compare it with m_pEnd to stop.
        template <typename T> T Take()
        {
            T Value{};
            if (m_pEnd - m_pAt >= static_cast<std::ptrdiff_t>(sizeof(T)))
                std::memcpy(&Value, m_pAt, sizeof(T));
            m_pAt += sizeof(T);
            return Value;
        }
        void TakeName()
        {
            TSU16 const u16Length = Take<TSU16>();
            // Adds the first byte of the name to a sum that the benchmark hands to DoNotOptimize,
            // so the decoding has a result that is used.
            m_u32Names += m_pAt < m_pEnd ? m_pAt[0] : 0;
            m_pAt += u16Length;
        }
        // Reads one window and, by recursion, its children, each preceded by a class name. For the
        // benchmark document it runs 500 times: once for the root and once for each of its 499
        // children.
        void TakeRecord()
        {
            Take<TSU16>();
            Take<TSU32>();
            Take<TSU16>();
            TSU32 const u32Count = Take<TSU32>();
            for (TSU32 i = 0; i < u32Count && m_pAt < m_pEnd; ++i)
            {
                TakeName();
                TakeName();
                Take<TSU16>();
                // Take first moves m_pAt past the size field itself; the size it returns then
                // skips the value. Since C++17 the right side is evaluated first, which this line
                // relies on.
                m_pAt += Take<TSU32>();
            }
            TSI32 const iChildren = Take<TSI32>();
            for (TSI32 i = 0; i < iChildren && m_pAt < m_pEnd; ++i)
            {
                TakeName();
                TakeRecord();
            }
            Take<TSU16>();
        }
    };

    void BM_Baseline_RawDocumentDecode500(benchmark::State & a_State)
    {
        std::vector<TSU8> arrBytes;
        {
            // The session is needed only while the document is written, so it ends with this
            // block, before the timing starts.
            CDocumentGuiSession Session;
            arrBytes = WriteBenchDocument();
        }
        std::vector<TSU8> arrCopy(arrBytes.size());
        for (auto _ : a_State)
        {
            std::memcpy(arrCopy.data(), arrBytes.data(), arrBytes.size());
            SRawDocumentReader Reader{arrCopy.data(), arrCopy.data() + arrCopy.size()};
            Reader.TakeRecord();
            benchmark::DoNotOptimize(Reader.m_u32Names);
        }
    }
    BENCHMARK(BM_Baseline_RawDocumentDecode500);
} // namespace
