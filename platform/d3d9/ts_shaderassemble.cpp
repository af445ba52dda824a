// The assembler's lowering: instruction lines of shader models 2.0 and 3.0
// to the machine's program (ts_shaderprogram.h). Declarations (dcl_*) name
// the inputs, outputs and samplers; def, defi and defb give literals, which
// the registers they name read from then on (a relative read goes to the
// constant file).

#include "ts_shaderassemble.h"

#include "ts_d3dxlexer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

namespace d3d9
{
    namespace
    {
        struct SAssemblyError
        {
            std::string m_strMessage;
        };

        [[noreturn]] void Fail(std::string a_strMessage)
        {
            throw SAssemblyError{std::move(a_strMessage)};
        }

        struct SOpName
        {
            char const * m_pcName;
            EShaderOp    m_enuOp;
            TSU32        m_u32Operands; // destination included
            bool         m_bDst;
        };

        SOpName const s_arrOps[] = {
            {"nop", EShaderOp::Nop, 0, false},         {"mov", EShaderOp::Mov, 2, true},
            {"mova", EShaderOp::Mova, 2, true},        {"add", EShaderOp::Add, 3, true},
            {"sub", EShaderOp::Sub, 3, true},          {"mul", EShaderOp::Mul, 3, true},
            {"mad", EShaderOp::Mad, 4, true},          {"dp2add", EShaderOp::Dp2Add, 4, true},
            {"dp3", EShaderOp::Dp3, 3, true},          {"dp4", EShaderOp::Dp4, 3, true},
            {"rcp", EShaderOp::Rcp, 2, true},          {"rsq", EShaderOp::Rsq, 2, true},
            {"exp", EShaderOp::Exp, 2, true},          {"expp", EShaderOp::Exp, 2, true},
            {"log", EShaderOp::Log, 2, true},          {"logp", EShaderOp::Log, 2, true},
            {"pow", EShaderOp::Pow, 3, true},          {"min", EShaderOp::Min, 3, true},
            {"max", EShaderOp::Max, 3, true},          {"frc", EShaderOp::Frc, 2, true},
            {"sincos", EShaderOp::SinCos, 2, true},    {"slt", EShaderOp::Slt, 3, true},
            {"sge", EShaderOp::Sge, 3, true},          {"cmp", EShaderOp::Cmp, 4, true},
            {"lrp", EShaderOp::Lrp, 4, true},          {"nrm", EShaderOp::Nrm, 2, true},
            {"crs", EShaderOp::Crs, 3, true},          {"abs", EShaderOp::Abs, 2, true},
            {"sgn", EShaderOp::Sgn, 2, true},          {"m4x4", EShaderOp::M4x4, 3, true},
            {"m4x3", EShaderOp::M4x3, 3, true},        {"m3x4", EShaderOp::M3x4, 3, true},
            {"m3x3", EShaderOp::M3x3, 3, true},        {"m3x2", EShaderOp::M3x2, 3, true},
            {"texld", EShaderOp::Texld, 3, true},      {"texldl", EShaderOp::Texldl, 3, true},
            {"texldb", EShaderOp::Texldb, 3, true},    {"texldp", EShaderOp::Texldp, 3, true},
            {"texldd", EShaderOp::Texldd, 5, true},    {"texkill", EShaderOp::Texkill, 1, false},
            {"dsx", EShaderOp::Dsx, 2, true},          {"dsy", EShaderOp::Dsy, 2, true},
            {"if", EShaderOp::IfB, 1, false},          {"else", EShaderOp::Else, 0, false},
            {"endif", EShaderOp::EndIf, 0, false},     {"loop", EShaderOp::Loop, 2, false},
            {"endloop", EShaderOp::EndLoop, 0, false}, {"rep", EShaderOp::Rep, 1, false},
            {"endrep", EShaderOp::EndRep, 0, false},   {"break", EShaderOp::Break, 0, false},
        };

        struct SCompareName
        {
            char const * m_pcName;
            TSU8         m_u8Compare;
        };
        SCompareName const s_arrCompares[] = {{"gt", EShaderCompare_Greater},      {"eq", EShaderCompare_Equal},
                                              {"ge", EShaderCompare_GreaterEqual}, {"lt", EShaderCompare_Less},
                                              {"ne", EShaderCompare_NotEqual},     {"le", EShaderCompare_LessEqual}};

        struct SUsageName
        {
            char const * m_pcName;
            TSU8         m_u8Usage;
        };
        SUsageName const s_arrUsages[] = {{"position", EShaderUsage_Position},
                                          {"blendweight", EShaderUsage_BlendWeight},
                                          {"blendindices", EShaderUsage_BlendIndices},
                                          {"normal", EShaderUsage_Normal},
                                          {"psize", EShaderUsage_PointSize},
                                          {"texcoord", EShaderUsage_TexCoord},
                                          {"tangent", EShaderUsage_Tangent},
                                          {"binormal", EShaderUsage_Binormal},
                                          {"color", EShaderUsage_Color},
                                          {"fog", EShaderUsage_Fog},
                                          {"depth", EShaderUsage_Depth}};

        std::string Lower(std::string a_str)
        {
            for (char & c : a_str)
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c - 'A' + 'a');
            return a_str;
        }

        TSU32 ParseIndex(std::string const & a_strDigits, std::string const & a_strWhole)
        {
            if (a_strDigits.empty() || a_strDigits.size() > 4)
                Fail("invalid register '" + a_strWhole + "'");
            TSU32 u32 = 0;
            for (char const c : a_strDigits)
            {
                if (!IsDigit(c))
                    Fail("invalid register '" + a_strWhole + "'");
                u32 = u32 * 10 + static_cast<TSU32>(c - '0');
            }
            return u32;
        }

        class CAssembler
        {
        public:
            CAssembler(TSU32 a_u32Version, SShaderProgram & a_Program)
                : m_bPixel((a_u32Version & 0xFFFF0000u) == 0xFFFF0000u), m_u32Major((a_u32Version >> 8) & 0xFF),
                  m_Program(a_Program)
            {
                m_Program          = SShaderProgram();
                m_Program.m_bPixel = m_bPixel;
            }

            void Line(std::string const & a_strLine)
            {
                size_t uAt = 0;
                while (uAt < a_strLine.size() && !IsSpace(a_strLine[uAt]))
                    ++uAt;
                std::string const        strName     = Lower(a_strLine.substr(0, uAt));
                std::string const        strOperands = Trim(a_strLine.substr(uAt));
                std::vector<std::string> arrOperands;
                if (!strOperands.empty())
                {
                    size_t uStart = 0;
                    while (uStart <= strOperands.size())
                    {
                        size_t uComma = strOperands.find(',', uStart);
                        if (uComma == std::string::npos)
                            uComma = strOperands.size();
                        arrOperands.push_back(Trim(strOperands.substr(uStart, uComma - uStart)));
                        uStart = uComma + 1;
                    }
                }
                if (strName.compare(0, 3, "dcl") == 0)
                    return Declare(strName, arrOperands);
                if (strName == "def" || strName == "defi" || strName == "defb")
                    return Define(strName, arrOperands);
                // The name and its suffixes: _sat, _pp, _centroid, or a comparison.
                std::vector<std::string> arrParts;
                size_t                   uPart = 0;
                while (uPart <= strName.size())
                {
                    size_t uEnd = strName.find('_', uPart);
                    if (uEnd == std::string::npos)
                        uEnd = strName.size();
                    arrParts.push_back(strName.substr(uPart, uEnd - uPart));
                    uPart = uEnd + 1;
                }
                SShaderInstruction  Instruction;
                TSU32               u32Operands = 0;
                bool                bDst        = false;
                std::string const & strBase     = arrParts[0];
                bool                bFound      = false;
                for (SOpName const & Op : s_arrOps)
                    if (strBase == Op.m_pcName)
                    {
                        Instruction.m_enuOp = Op.m_enuOp;
                        u32Operands         = Op.m_u32Operands;
                        bDst                = Op.m_bDst;
                        bFound              = true;
                    }
                if (!bFound)
                    Fail("'" + strName + "' cannot be lowered to the shader machine");
                for (size_t p = 1; p < arrParts.size(); ++p)
                {
                    std::string const & strPart = arrParts[p];
                    if (strPart == "sat" && bDst)
                        Instruction.m_bSaturate = true;
                    else if (strPart == "pp" || strPart == "centroid")
                        continue;
                    else
                    {
                        TSU8 u8Compare = 0;
                        for (SCompareName const & Compare : s_arrCompares)
                            if (strPart == Compare.m_pcName)
                                u8Compare = Compare.m_u8Compare;
                        if (!u8Compare || (strBase != "if" && strBase != "break") || p != 1)
                            Fail("unknown modifier '_" + strPart + "' of '" + strBase + "'");
                        Instruction.m_u8Compare = u8Compare;
                        Instruction.m_enuOp     = strBase == "if" ? EShaderOp::IfC : EShaderOp::BreakC;
                        u32Operands             = 2;
                    }
                }
                // Model 2 writes sincos with two scratch constants and sgn with two temporaries.
                if ((Instruction.m_enuOp == EShaderOp::SinCos && arrOperands.size() == 4) ||
                    (Instruction.m_enuOp == EShaderOp::Sgn && arrOperands.size() == 4))
                    arrOperands.resize(2);
                // texld's model 1 form and ps_2_0's: dst, coordinates, sampler.
                if (arrOperands.size() != u32Operands)
                    Fail("'" + strBase + "' takes " + std::to_string(u32Operands) + " operand(s), not " +
                         std::to_string(arrOperands.size()));
                size_t uSource = 0;
                if (bDst)
                    Instruction.m_Dst = Operand(arrOperands[uSource++], true);
                bool const bTexture =
                    Instruction.m_enuOp >= EShaderOp::Texld && Instruction.m_enuOp <= EShaderOp::Texldd;
                TSU32 u32Source = 0;
                for (; uSource < arrOperands.size(); ++uSource)
                {
                    if (bTexture && uSource == 2)
                    {
                        TSU32 const u32Sampler  = Sampler(arrOperands[uSource]);
                        Instruction.m_u8Sampler = static_cast<TSU8>(u32Sampler);
                        Instruction.m_u8TexKind = m_arrSamplerKinds[u32Sampler];
                        continue;
                    }
                    if (Instruction.m_enuOp == EShaderOp::Loop && uSource == 0)
                    {
                        if (Lower(arrOperands[0]) != "al")
                            Fail("loop counts in aL, not '" + arrOperands[0] + "'");
                        continue;
                    }
                    Instruction.m_arrSrc[u32Source++] = Operand(arrOperands[uSource], false);
                }
                m_Program.m_arrCode.push_back(Instruction);
            }

            void Finish()
            {
                m_Program.m_u32Temps = m_u32Temps;
                std::string strError;
                // The decoder's checks (nesting, registers) on what was written.
                std::vector<TSU32> const arrTokens = EncodeShaderProgram(m_Program);
                SShaderProgram           Decoded;
                if (!DecodeShaderProgram(arrTokens.data(), static_cast<TSU32>(arrTokens.size()), Decoded, strError))
                    Fail(strError);
            }

        private:
            TSU8 Register(std::vector<SShaderDeclaration> & a_arrDeclarations, TSU8 a_u8Usage, TSU8 a_u8Index,
                          TSI32 a_iRegister)
            {
                for (SShaderDeclaration const & Declaration : a_arrDeclarations)
                    if (Declaration.m_u8Usage == a_u8Usage && Declaration.m_u8UsageIndex == a_u8Index)
                        return Declaration.m_u8Register;
                TSU8 u8Register = a_iRegister >= 0 ? static_cast<TSU8>(a_iRegister) : 0;
                if (a_iRegister < 0)
                    for (SShaderDeclaration const & Declaration : a_arrDeclarations)
                        u8Register = std::max<TSU8>(u8Register, static_cast<TSU8>(Declaration.m_u8Register + 1));
                if (u8Register >= g_u32ShaderMaxIO)
                    Fail("too many inputs or outputs");
                a_arrDeclarations.push_back({u8Register, a_u8Usage, a_u8Index});
                return u8Register;
            }

            void Declare(std::string const & a_strName, std::vector<std::string> const & a_arrOperands)
            {
                if (a_arrOperands.size() != 1)
                    Fail("'" + a_strName + "' takes one register");
                std::string       strUsage    = a_strName.size() > 4 ? a_strName.substr(4) : std::string();
                size_t            uDot        = a_arrOperands[0].find('.');
                std::string const strRegister = Lower(a_arrOperands[0].substr(0, uDot));
                if (strUsage == "2d" || strUsage == "cube" || strUsage == "volume")
                {
                    TSU32 const u32Sampler        = Sampler(strRegister);
                    m_arrSamplerKinds[u32Sampler] = strUsage == "2d" ? 0 : strUsage == "cube" ? 1 : 2;
                    return;
                }
                if (strRegister == "vface" || strRegister == "vpos")
                    return;
                for (char const * pcSuffix : {"_pp", "_centroid"})
                {
                    size_t const uSuffix = strUsage.find(pcSuffix);
                    if (uSuffix != std::string::npos)
                        strUsage.erase(uSuffix);
                }
                TSU8 u8Usage = 0, u8Index = 0;
                if (strUsage.empty())
                {
                    // Model 2 pixel inputs: t# texture coordinates, v# colours.
                    if (strRegister.size() >= 2 && strRegister[0] == 't')
                        u8Usage = EShaderUsage_TexCoord;
                    else if (strRegister.size() >= 2 && strRegister[0] == 'v')
                        u8Usage = EShaderUsage_Color;
                    else
                        Fail("'dcl' needs a usage for '" + strRegister + "'");
                    u8Index = static_cast<TSU8>(ParseIndex(strRegister.substr(1), strRegister));
                    Register(m_Program.m_arrInputs, u8Usage, u8Index, -1);
                    return;
                }
                size_t uDigits = strUsage.size();
                while (uDigits > 0 && IsDigit(strUsage[uDigits - 1]))
                    --uDigits;
                bool bKnown = false;
                for (SUsageName const & Usage : s_arrUsages)
                    if (strUsage.substr(0, uDigits) == Usage.m_pcName)
                    {
                        u8Usage = Usage.m_u8Usage;
                        bKnown  = true;
                    }
                if (!bKnown)
                    Fail("unknown usage '" + strUsage + "'");
                if (uDigits < strUsage.size())
                    u8Index = static_cast<TSU8>(ParseIndex(strUsage.substr(uDigits), strUsage));
                if (strRegister.size() < 2 || (strRegister[0] != 'v' && strRegister[0] != 'o'))
                    Fail("'" + a_strName + "' declares an input v# or an output o#, not '" + strRegister + "'");
                TSU32 const u32Register = ParseIndex(strRegister.substr(1), strRegister);
                if (u32Register >= g_u32ShaderMaxIO)
                    Fail("invalid register '" + strRegister + "'");
                if (strRegister[0] == 'v')
                {
                    m_mapInputs[u32Register] =
                        Register(m_Program.m_arrInputs, u8Usage, u8Index, static_cast<TSI32>(u32Register));
                }
                else
                    Register(m_Program.m_arrOutputs, u8Usage, u8Index, static_cast<TSI32>(u32Register));
            }

            void Define(std::string const & a_strName, std::vector<std::string> const & a_arrOperands)
            {
                bool const bBool = a_strName == "defb";
                if (a_arrOperands.size() != (bBool ? 2u : 5u))
                    Fail("'" + a_strName + "' takes a register and " + (bBool ? "a value" : "four values"));
                std::string const strRegister = Lower(a_arrOperands[0]);
                char const        cFile       = a_strName == "def" ? 'c' : a_strName == "defi" ? 'i' : 'b';
                if (strRegister.empty() || strRegister[0] != cFile)
                    Fail("'" + a_strName + "' defines a " + cFile + " register, not '" + a_arrOperands[0] + "'");
                TSU32 const    u32Index = ParseIndex(strRegister.substr(1), strRegister);
                SShaderLiteral Literal;
                for (size_t v = 1; v < a_arrOperands.size(); ++v)
                {
                    std::string const & strValue = a_arrOperands[v];
                    if (bBool)
                    {
                        std::string const strLower = Lower(strValue);
                        if (strLower != "true" && strLower != "false")
                            Fail("invalid value '" + strValue + "'");
                        Literal.m_arrValue[0] = Literal.m_arrValue[1] = Literal.m_arrValue[2] = Literal.m_arrValue[3] =
                            strLower == "true" ? 1.0f : 0.0f;
                        continue;
                    }
                    char *      pcEnd = nullptr;
                    TSF32 const f     = std::strtof(strValue.c_str(), &pcEnd);
                    if (strValue.empty() || *pcEnd != 0)
                        Fail("invalid value '" + strValue + "'");
                    Literal.m_arrValue[v - 1] = cFile == 'i' ? static_cast<TSF32>(static_cast<TSI32>(f)) : f;
                }
                if (m_Program.m_arrLiterals.size() >= 4095)
                    Fail("too many literals");
                std::string strKey(1, cFile);
                strKey += std::to_string(u32Index);
                m_mapLiterals[strKey] = static_cast<TSU16>(m_Program.m_arrLiterals.size());
                m_Program.m_arrLiterals.push_back(Literal);
            }

            TSU32 Sampler(std::string const & a_strOperand)
            {
                std::string const strRegister = Lower(a_strOperand);
                if (strRegister.size() < 2 || strRegister[0] != 's')
                    Fail("a sampler s# expected, not '" + a_strOperand + "'");
                TSU32 const u32Index = ParseIndex(strRegister.substr(1), strRegister);
                if (u32Index >= g_u32ShaderSamplers)
                    Fail("invalid register '" + a_strOperand + "'");
                return u32Index;
            }

            TSU8 Swizzle(std::string const & a_strText, bool a_bMask, std::string const & a_strWhole)
            {
                if (a_strText.empty() || a_strText.size() > 4)
                    Fail("invalid swizzle '" + a_strWhole + "'");
                TSU8 arrComponents[4];
                for (size_t i = 0; i < a_strText.size(); ++i)
                {
                    char const * pcAt   = std::strchr("xyzw", a_strText[i]);
                    char const * pcRgba = std::strchr("rgba", a_strText[i]);
                    if (!pcAt && !pcRgba)
                        Fail("invalid swizzle '" + a_strWhole + "'");
                    arrComponents[i] = static_cast<TSU8>(pcAt ? pcAt - "xyzw" : pcRgba - "rgba");
                }
                if (a_bMask)
                {
                    TSU8 u8Mask = 0;
                    for (size_t i = 0; i < a_strText.size(); ++i)
                    {
                        if (i > 0 && arrComponents[i] <= arrComponents[i - 1])
                            Fail("invalid write mask '" + a_strWhole + "'");
                        u8Mask = static_cast<TSU8>(u8Mask | 1u << arrComponents[i]);
                    }
                    return u8Mask;
                }
                TSU8 u8Swizzle = 0;
                for (size_t i = 0; i < 4; ++i)
                    u8Swizzle =
                        static_cast<TSU8>(u8Swizzle | arrComponents[std::min(i, a_strText.size() - 1)] << (2 * i));
                return u8Swizzle;
            }

            SShaderOperand Operand(std::string const & a_strOperand, bool a_bDst)
            {
                SShaderOperand Operand;
                std::string    strText = Lower(a_strOperand);
                if (!strText.empty() && strText[0] == '-' && !a_bDst)
                {
                    Operand.m_bNegate = true;
                    strText.erase(0, 1);
                }
                // The swizzle or mask after the last dot outside brackets.
                size_t const uClose = strText.rfind(']');
                size_t const uDot   = strText.rfind('.');
                std::string  strSwizzle;
                if (uDot != std::string::npos && (uClose == std::string::npos || uDot > uClose))
                {
                    strSwizzle = strText.substr(uDot + 1);
                    strText.resize(uDot);
                }
                if (strText.size() > 4 && strText.compare(strText.size() - 4, 4, "_abs") == 0 && !a_bDst)
                {
                    Operand.m_bAbsolute = true;
                    strText.resize(strText.size() - 4);
                }
                // A relative part: c[a0.x + 2], c2[aL], v[aL].
                std::string  strRelative;
                size_t const uOpen = strText.find('[');
                if (uOpen != std::string::npos)
                {
                    if (strText.back() != ']')
                        Fail("invalid operand '" + a_strOperand + "'");
                    strRelative = strText.substr(uOpen + 1, strText.size() - uOpen - 2);
                    strText.resize(uOpen);
                }
                TSI64  i64Index = 0;
                size_t uDigits  = strText.size();
                while (uDigits > 0 && IsDigit(strText[uDigits - 1]))
                    --uDigits;
                std::string const strFile = strText.substr(0, uDigits);
                if (uDigits < strText.size())
                    i64Index = ParseIndex(strText.substr(uDigits), a_strOperand);
                if (!strRelative.empty())
                {
                    // a0.c or aL, then optionally + N.
                    std::string  strBase = strRelative;
                    size_t const uPlus   = strRelative.find('+');
                    if (uPlus != std::string::npos)
                    {
                        strBase = Trim(strRelative.substr(0, uPlus));
                        i64Index += ParseIndex(Trim(strRelative.substr(uPlus + 1)), a_strOperand);
                    }
                    strBase             = Trim(strBase);
                    Operand.m_bRelative = true;
                    if (strBase == "al")
                        Operand.m_bRelLoop = true;
                    else if (strBase.compare(0, 3, "a0.") == 0 && strBase.size() == 4 &&
                             std::strchr("xyzw", strBase[3]))
                        Operand.m_u8RelComp = static_cast<TSU8>(std::strchr("xyzw", strBase[3]) - "xyzw");
                    else if (strBase == "a0")
                        Operand.m_u8RelComp = 0;
                    else
                        Fail("invalid relative address '" + strRelative + "'");
                }
                if (i64Index > 4095)
                    Fail("invalid register '" + a_strOperand + "'");
                TSU16      u16Index = static_cast<TSU16>(i64Index);
                auto const Io = [&](std::vector<SShaderDeclaration> & a_arrDeclarations, TSU8 a_u8Usage, TSU8 a_u8Index)
                { return static_cast<TSU16>(Register(a_arrDeclarations, a_u8Usage, a_u8Index, -1)); };
                if (strFile == "r")
                {
                    Operand.m_u8File = EShaderFile_Temp;
                    m_u32Temps       = std::max<TSU32>(m_u32Temps, u16Index + 1u);
                    if (m_u32Temps > g_u32ShaderMaxTemps)
                        Fail("invalid register '" + a_strOperand + "'");
                }
                else if (strFile == "c" || strFile == "i" || strFile == "b")
                {
                    Operand.m_u8File   = strFile == "c"   ? EShaderFile_Const
                                         : strFile == "i" ? EShaderFile_Int
                                                          : EShaderFile_Bool;
                    std::string strKey = strFile;
                    strKey += std::to_string(u16Index);
                    auto const it = m_mapLiterals.find(strKey);
                    if (!Operand.m_bRelative && it != m_mapLiterals.end())
                    {
                        Operand.m_u8File = EShaderFile_Literal;
                        u16Index         = it->second;
                    }
                }
                else if (strFile == "v" && !(m_bPixel && m_u32Major < 3))
                {
                    Operand.m_u8File = EShaderFile_Input;
                    auto const it    = m_mapInputs.find(u16Index);
                    if (it == m_mapInputs.end() && !Operand.m_bRelative)
                        Fail("input '" + a_strOperand + "' is not declared");
                    if (it != m_mapInputs.end())
                        u16Index = it->second;
                }
                else if (strFile == "v")
                {
                    Operand.m_u8File = EShaderFile_Input;
                    u16Index         = Io(m_Program.m_arrInputs, EShaderUsage_Color, static_cast<TSU8>(u16Index));
                }
                else if (strFile == "t" && m_bPixel)
                {
                    Operand.m_u8File = EShaderFile_Input;
                    u16Index         = Io(m_Program.m_arrInputs, EShaderUsage_TexCoord, static_cast<TSU8>(u16Index));
                }
                else if (strFile == "a" && u16Index == 0)
                    Operand.m_u8File = EShaderFile_Address;
                else if (strFile == "al")
                    Operand.m_u8File = EShaderFile_LoopReg;
                else if (strFile == "vface")
                    Operand.m_u8File = EShaderFile_Face;
                else if (strFile == "vpos")
                    Operand.m_u8File = EShaderFile_Position;
                else if (strFile == "o" && !m_bPixel)
                {
                    Operand.m_u8File = EShaderFile_Output;
                    bool bDeclared   = false;
                    for (SShaderDeclaration const & Output : m_Program.m_arrOutputs)
                        bDeclared = bDeclared || Output.m_u8Register == u16Index;
                    if (!bDeclared && !Operand.m_bRelative)
                        Fail("output '" + a_strOperand + "' is not declared");
                }
                else if (!m_bPixel && (strFile == "opos" || strFile == "od" || strFile == "ot" || strFile == "ofog" ||
                                       strFile == "opts"))
                {
                    Operand.m_u8File   = EShaderFile_Output;
                    TSU8 const u8Usage = strFile == "opos"   ? EShaderUsage_Position
                                         : strFile == "od"   ? EShaderUsage_Color
                                         : strFile == "ot"   ? EShaderUsage_TexCoord
                                         : strFile == "ofog" ? EShaderUsage_Fog
                                                             : EShaderUsage_PointSize;
                    u16Index           = Io(m_Program.m_arrOutputs, u8Usage, static_cast<TSU8>(u16Index));
                }
                else if (m_bPixel && (strFile == "oc" || strFile == "odepth"))
                {
                    Operand.m_u8File = EShaderFile_Output;
                    u16Index = Io(m_Program.m_arrOutputs, strFile == "oc" ? EShaderUsage_Color : EShaderUsage_Depth,
                                  static_cast<TSU8>(u16Index));
                }
                else
                    Fail("invalid register '" + a_strOperand + "'");
                Operand.m_u16Index = u16Index;
                if (a_bDst)
                    Operand.m_u8Swizzle = strSwizzle.empty() ? 0xF : Swizzle(strSwizzle, true, a_strOperand);
                else
                    Operand.m_u8Swizzle =
                        strSwizzle.empty() ? g_u8ShaderIdentity : Swizzle(strSwizzle, false, a_strOperand);
                return Operand;
            }

            bool                         m_bPixel;
            TSU32                        m_u32Major;
            SShaderProgram &             m_Program;
            TSU32                        m_u32Temps = 0;
            std::map<std::string, TSU16> m_mapLiterals;
            std::map<TSU32, TSU8>        m_mapInputs;
            TSU8                         m_arrSamplerKinds[g_u32ShaderSamplers] = {};
        };
    } // namespace

    bool AssembleShaderProgram(TSU32 a_u32Version, std::vector<SAssemblyLine> const & a_arrLines,
                               SShaderProgram & a_Program, TSU32 & a_u32ErrorLine, std::string & a_strError)
    {
        CAssembler Assembler(a_u32Version, a_Program);
        a_u32ErrorLine = 0;
        for (SAssemblyLine const & Line : a_arrLines)
        {
            try
            {
                Assembler.Line(Line.m_strText);
            }
            catch (SAssemblyError const & Error)
            {
                a_u32ErrorLine = Line.m_u32Line;
                a_strError     = Error.m_strMessage;
                return false;
            }
        }
        try
        {
            Assembler.Finish();
        }
        catch (SAssemblyError const & Error)
        {
            a_u32ErrorLine = a_arrLines.empty() ? 1 : a_arrLines.back().m_u32Line;
            a_strError     = Error.m_strMessage;
            return false;
        }
        return true;
    }
} // namespace d3d9
