// The window caches' key index: the first window of a key is the one found,
// a look-up reads exactly the length it is given (the caller's buffer is not
// terminated), and clearing forgets every key.
#include <gtest/gtest.h>

#include "game/hud/ts_windowcache2.h"

TEST(WindowKeyIndex, KeepsTheFirstWindowOfAKeyAndReadsOnlyTheGivenLength)
{
    int              aiWindows[3] = {};
    gCWindowKeyIndex Index;
    Index.Add("mod_actionkey", &aiWindows[0]);
    Index.Add("mod_actionkey", &aiWindows[1]);
    Index.Add("mod", &aiWindows[2]);

    struct SCase
    {
        char const * m_pcBuffer;
        std::size_t  m_uLength;
        void *       m_pExpected;
    };
    SCase const aCases[] = {
        {"mod_actionkey", 13, &aiWindows[0]},    // the later window of the same key is not taken
        {"mod_actionkeyXYZ", 13, &aiWindows[0]}, // the characters past the length are not read
        {"mod_actionkey", 3, &aiWindows[2]},     {"mod_action", 10, nullptr}, {"", 0, nullptr},
    };
    for (SCase const & Case : aCases)
        EXPECT_EQ(Index.Find(Case.m_pcBuffer, Case.m_uLength), Case.m_pExpected)
            << Case.m_pcBuffer << " / " << Case.m_uLength;

    Index.Clear();
    EXPECT_EQ(Index.Find("mod_actionkey", 13), nullptr);
    EXPECT_EQ(Index.Find("mod", 3), nullptr);
    Index.Add("mod", &aiWindows[1]);
    EXPECT_EQ(Index.Find("mod", 3), &aiWindows[1]);
}
