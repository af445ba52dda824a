// Reads the skills component's entity stream and its save record from
// arbitrary bytes. Whatever the bytes say, the readers stay inside them; a
// read that fails changes no value; one that succeeds writes a stream (or
// record) that reads back into the same bytes.
//
// Seeds: the entity stream of a fresh component, one of version 3 with 35
// values, and a save record with values set (fuzz/corpus/skills_stream).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "game/npc/ts_skills_ps.h"

namespace
{
    void Check(bool a_bCondition)
    {
        if (!a_bCondition)
            std::abort();
    }

    std::string Bytes(bCMemoryStream & a_Stream)
    {
        std::string strBytes(static_cast<std::size_t>(a_Stream.GetSize()), '\0');
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
        if (!strBytes.empty())
            a_Stream.Read(strBytes.data(), static_cast<TSU32>(strBytes.size()));
        return strBytes;
    }

    void Load(bCMemoryStream & a_Stream, void const * a_pData, std::size_t a_uSize)
    {
        if (a_uSize)
            a_Stream.Write(a_pData, static_cast<TSU32>(a_uSize));
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
    }

    bool SameValues(gCSkills_PS const & a_First, gCSkills_PS const & a_Second)
    {
        for (TSI32 i = 0; i < gESkill_Count; ++i)
        {
            gESkill const enuSkill = static_cast<gESkill>(i);
            if (a_First.GetSkillBaseValue(enuSkill) != a_Second.GetSkillBaseValue(enuSkill) ||
                a_First.GetSkillModifyValue(enuSkill) != a_Second.GetSkillModifyValue(enuSkill))
                return false;
        }
        return true;
    }

    struct CSkills
    {
        gCSkills_PS * m_pSkills = static_cast<gCSkills_PS *>(gCSkills_PS::CreateObject());
        ~CSkills() { m_pSkills->ReleaseReference(); }
    };
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_uSize)
{
    if (a_uSize > 1 << 16)
        return 0;
    CSkills const Fresh;
    {
        // The entity stream.
        CSkills        Read;
        bCMemoryStream In;
        Load(In, a_pData, a_uSize);
        if (!Read.m_pSkills->OnRead(In))
            Check(SameValues(*Read.m_pSkills, *Fresh.m_pSkills));
        else
        {
            bCMemoryStream Out;
            Check(Read.m_pSkills->OnWrite(Out));
            std::string const strFirst = Bytes(Out);
            Check(strFirst.size() == 138);
            CSkills        Again;
            bCMemoryStream AgainIn;
            Load(AgainIn, strFirst.data(), strFirst.size());
            Check(Again.m_pSkills->OnRead(AgainIn));
            Check(SameValues(*Again.m_pSkills, *Read.m_pSkills));
        }
    }
    {
        // The save record.
        CSkills        Read;
        bCMemoryStream In;
        Load(In, a_pData, a_uSize);
        if (Read.m_pSkills->ReadSaveGame(In) != bEResult_Ok)
            Check(SameValues(*Read.m_pSkills, *Fresh.m_pSkills));
        else
        {
            bCMemoryStream Out;
            Check(Read.m_pSkills->WriteSaveGame(Out) == bEResult_Ok);
            std::string const strFirst = Bytes(Out);
            Check(strFirst.size() == 274);
            CSkills        Again;
            bCMemoryStream AgainIn;
            Load(AgainIn, strFirst.data(), strFirst.size());
            Check(Again.m_pSkills->ReadSaveGame(AgainIn) == bEResult_Ok);
            bCMemoryStream AgainOut;
            Check(Again.m_pSkills->WriteSaveGame(AgainOut) == bEResult_Ok);
            Check(Bytes(AgainOut) == strFirst);
        }
    }
    return 0;
}
