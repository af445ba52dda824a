#ifndef TS_SAMPLE_CHAPTER_H_INCLUDED
#define TS_SAMPLE_CHAPTER_H_INCLUDED

// The change to the story's second chapter: a herald (the character
// template "Sample_Herald", whom the play script brings in) brings the
// news of the old mine; his talk succeeds the quest "Sample_ChapterTwo",
// whose success is the chapter change of the script library
// ("OnQuestSuccess_ChangeToChapter2": among the rest, the traders get
// their goods of the new chapter, the trader Leto twenty more arrows).
// A steward (the template "Sample_Steward", brought in as the herald is)
// is given orders, eats and drinks and is released from them: his infos
// run the story's small commands on him.

extern char const * const g_pcSampleHeraldName;
extern char const * const g_pcSampleChapterQuestName;
extern char const * const g_pcSampleStewardName;

// The herald's and the steward's templates, the quest, their infos (raw documents) and the
// voice sounds of their lines; true when every file was written.
bool g_WriteSampleChapterDocuments();

#endif
