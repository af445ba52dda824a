#ifndef TS_SAMPLE_TALK_H_INCLUDED
#define TS_SAMPLE_TALK_H_INCLUDED

// The story's talk after the courier's letter. A scholar (the character
// template "Sample_Scholar", which the play script brings in behind the
// player) is spoken to by the player, who chooses his lines from the
// dialogue page's choice list: the scholar asks him to tell the courier
// that his books are to go with him (the quest "Sample_ScholarsBooks",
// noted in its log); the courier's answer solves it (experience), and the
// scholar, once it has succeeded, teaches the player's sword skill.
//
// The writer's own tools these parts use are defined in
// ts_sampleworldwriter.cpp.

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"

class eCEntity;
class eCTemplateEntity;
class gCInfo;
class gCInfoCommandSay;

extern char const * const g_pcSampleScholarName;
extern char const * const g_pcSampleBooksQuestName;
extern unsigned const     g_u32SampleBooksExperience;

// The player's use of a story character: the talk, which the character
// answers with his dialogue (the entity's interaction component gets the
// interaction).
void g_SampleAddTalkUse(eCEntity & a_Entity);
// The scholar's template, the quest, the scholar's and the courier's infos
// (raw documents) and the voice sounds of their lines; true when every file
// was written.
bool g_WriteSampleTalkDocuments();
// A talker's template of that name (a human of the sample's walker with the
// talk use, placed by the play script; his routine the default one unless
// named), saved; true when it was written.
bool g_SampleWriteTalkerTemplate(char const * a_pcName, char const * a_pcRoutine = nullptr);

void g_SampleAddInteractionUse(eCEntity & a_Entity, gEInteractionUseType a_enuUseType,
                               std::initializer_list<gEInteractionType> a_Types);
// A spoken line's sound: the line's key (its file's name), the pitches of
// its syllables in turn, and how many syllables it lasts.
struct SSampleVoiceLine
{
    char const *        m_pcKey;
    std::vector<double> m_arrFrequencies;
    size_t              m_uSyllables;
};
bool g_SampleWriteVoiceLine(SSampleVoiceLine const & a_Line);
// The sounds of every line of the table; true when each was written.
template <size_t N> bool g_SampleWriteVoiceLines(SSampleVoiceLine const (&a_arrLines)[N])
{
    bool bDone = true;
    for (SSampleVoiceLine const & Line : a_arrLines)
        bDone = g_SampleWriteVoiceLine(Line) && bDone;
    return bDone;
}
bool               g_SampleMakeRawFolder(bCString const & a_strFolder);
gCInfoCommandSay * g_SampleAddSay(gCInfo & a_Info, char const * a_pcSpeaker, bCString const & a_strKey);
// Saves a sample info as a raw document of that name and lets it go.
bool g_SampleSaveInfo(gCInfo * a_pInfo, char const * a_pcName);
// The text key under which the sample's string tables hold an info line.
bCString g_SampleInfoLineKey(char const * a_pcKey);
// A template of one entity, its identifiers made from its name; saved to
// the templates' folder and released.
eCTemplateEntity * g_SampleCreateTemplate(char const * a_pcName);
bool               g_SampleSaveAndReleaseTemplate(eCTemplateEntity * a_pTemplate, char const * a_pcName);
// The walker's actor, which the sample's spawned characters show.
char const * g_SampleWalkerActor();

#endif
