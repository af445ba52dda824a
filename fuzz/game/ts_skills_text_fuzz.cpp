// Gives arbitrary text to a native skill property. Text that is not one
// decimal integer with an optional sign is refused and changes nothing;
// taken text stores the base value as setting it does (clamped), and the
// property then shows that value.
//
// Seeds: plain, signed and malformed numbers (fuzz/corpus/skills_text).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "game/npc/ts_skills_ps.h"

namespace
{
    void Check(bool a_bCondition)
    {
        if (!a_bCondition)
            std::abort();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_uSize)
{
    if (a_uSize < 1 || a_uSize > 256)
        return 0;
    // The first byte picks the skill, the rest is the text (up to a NUL).
    gESkill const     enuSkill = static_cast<gESkill>(a_pData[0] % gESkill_Count);
    std::string const strText(reinterpret_cast<char const *>(a_pData + 1), a_uSize - 1);
    auto *            pSkills = static_cast<gCSkills_PS *>(gCSkills_PS::CreateObject());
    {
        bCPropertyConverterPtr const Property = pSkills->GetNativePropertyAt(enuSkill);
        Check(Property.IsValid());
        TSI32 const    iBefore = pSkills->GetSkillBaseValue(enuSkill);
        bCString const strInput(strText.c_str());
        if (!Property->SetValueFromString(strInput))
            Check(pSkills->GetSkillBaseValue(enuSkill) == iBefore);
        else
        {
            bCString strShown;
            Check(Property->GetValueAsString(strShown));
            Check(strShown == bCString::GetFormattedString("%d", pSkills->GetSkillBaseValue(enuSkill)));
            // What is shown is taken again without change.
            TSI32 const iAfter = pSkills->GetSkillBaseValue(enuSkill);
            Check(Property->SetValueFromString(strShown));
            Check(pSkills->GetSkillBaseValue(enuSkill) == iAfter);
        }
    }
    pSkills->ReleaseReference();
    return 0;
}
