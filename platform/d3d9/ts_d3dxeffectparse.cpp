// The effect parser of the stand-in and the compiled-effect format: effect
// text (already preprocessed) into parameters, techniques, passes and render
// states, and those into bytes and back.

#include "ts_d3dxeffectdata.h"
#include "ts_d3dxlexer.h"
#include "ts_d3dxshadercode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

namespace d3d9
{
    namespace
    {
        // --- names and values of states -----------------------------------------------------

        struct SName
        {
            // A null name ends a list, because the lists are walked by pointer with no length kept
            // beside them.
            char const * m_pcName;
            // The number the device state takes for the name; ParseStateValue combines it with OR
            // when several names are joined.
            TSU32        m_u32Value;
        };

        // Holds nothing but its terminator. It serves the on/off states and also those that take a
        // plain number or colour, such as AlphaRef or FogColor: ParseStateValue finds no name here
        // and falls back to true, false and numbers.
        SName const s_arrBool[]    = {{nullptr, 0}};
        // UseW is the one extra name. "ZEnable = True" still works, since true and false are tried
        // after the list and give 1 and 0.
        SName const s_arrZEnable[] = {{"UseW", 2}, {nullptr, 0}};
        SName const s_arrFill[]    = {{"Point", 1}, {"Wireframe", 2}, {"Solid", 3}, {nullptr, 0}};
        SName const s_arrShade[]   = {{"Flat", 1}, {"Gouraud", 2}, {"Phong", 3}, {nullptr, 0}};
        // The same word may stand for different numbers in different lists: Zero is 1 for a blend
        // factor and 2 for a stencil operation, and None is 1 for culling but 0 for fog and
        // filters. So every state has to point at the list of its own enumeration.
        SName const s_arrBlend[]   = {{"Zero", 1},
                                      {"One", 2},
                                      {"SrcColor", 3},
                                      {"InvSrcColor", 4},
                                      {"SrcAlpha", 5},
                                      {"InvSrcAlpha", 6},
                                      {"DestAlpha", 7},
                                      {"InvDestAlpha", 8},
                                      {"DestColor", 9},
                                      {"InvDestColor", 10},
                                      {"SrcAlphaSat", 11},
                                      {"BothSrcAlpha", 12},
                                      {"BothInvSrcAlpha", 13},
                                      {"BlendFactor", 14},
                                      {"InvBlendFactor", 15},
                                      {nullptr, 0}};
        SName const s_arrCull[]    = {{"None", 1}, {"CW", 2}, {"CCW", 3}, {nullptr, 0}};
        SName const s_arrCmp[] = {{"Never", 1},    {"Less", 2},         {"Equal", 3},  {"LessEqual", 4}, {"Greater", 5},
                                  {"NotEqual", 6}, {"GreaterEqual", 7}, {"Always", 8}, {nullptr, 0}};
        SName const s_arrStencilOp[] = {{"Keep", 1},   {"Zero", 2}, {"Replace", 3}, {"IncrSat", 4}, {"DecrSat", 5},
                                        {"Invert", 6}, {"Incr", 7}, {"Decr", 8},    {nullptr, 0}};
        SName const s_arrFog[]       = {{"None", 0}, {"Exp", 1}, {"Exp2", 2}, {"Linear", 3}, {nullptr, 0}};
        SName const s_arrBlendOp[]   = {{"Add", 1}, {"Subtract", 2}, {"RevSubtract", 3},
                                        {"Min", 4}, {"Max", 5},      {nullptr, 0}};
        SName const s_arrMaterial[]  = {{"Material", 0}, {"Color1", 1}, {"Color2", 2}, {nullptr, 0}};
        // These are bits, not successive numbers, so that joined names add up to a mask: Red |
        // Green | Blue gives 1 | 2 | 4 = 7.
        SName const s_arrColour[]    = {{"Red", 1}, {"Green", 2}, {"Blue", 4}, {"Alpha", 8}, {nullptr, 0}};
        SName const s_arrAddress[]   = {{"Wrap", 1},   {"Mirror", 2},     {"Clamp", 3},
                                        {"Border", 4}, {"MirrorOnce", 5}, {nullptr, 0}};
        // The jump from 3 to 6 follows the platform's filter numbering.
        SName const s_arrFilter[]    = {{"None", 0},          {"Point", 1},        {"Linear", 2}, {"Anisotropic", 3},
                                        {"PyramidalQuad", 6}, {"GaussianQuad", 7}, {nullptr, 0}};

        // One row ties a state's name in effect text to its device number and to the way its value
        // is read. The rows serve both directions: the parser looks them up by name, and the
        // reader of the compiled form by number.
        struct SStateInfo
        {
            char const *  m_pcName;
            TSU32         m_u32State;
            // Must point at a list and never be null: ParseStateValue dereferences it without a
            // test and stops at the null name.
            SName const * m_pValues;
            // When set, a number in the text is stored as the bit pattern of a 32-bit float; when
            // clear, it must be written as an integer.
            bool          m_bFloat;
        };

        // This is also the set of states that ReadEffect accepts, through IsKnownRenderState. A
        // state missing here is refused in text and in compiled effects alike, so one new row
        // enables both.
        SStateInfo const s_arrRenderStates[] = {
            {"ZEnable", D3DRS_ZENABLE, s_arrZEnable, false},
            {"FillMode", D3DRS_FILLMODE, s_arrFill, false},
            {"ShadeMode", D3DRS_SHADEMODE, s_arrShade, false},
            {"ZWriteEnable", D3DRS_ZWRITEENABLE, s_arrBool, false},
            {"AlphaTestEnable", D3DRS_ALPHATESTENABLE, s_arrBool, false},
            {"LastPixel", D3DRS_LASTPIXEL, s_arrBool, false},
            {"SrcBlend", D3DRS_SRCBLEND, s_arrBlend, false},
            {"DestBlend", D3DRS_DESTBLEND, s_arrBlend, false},
            {"CullMode", D3DRS_CULLMODE, s_arrCull, false},
            {"ZFunc", D3DRS_ZFUNC, s_arrCmp, false},
            {"AlphaRef", D3DRS_ALPHAREF, s_arrBool, false},
            {"AlphaFunc", D3DRS_ALPHAFUNC, s_arrCmp, false},
            {"DitherEnable", D3DRS_DITHERENABLE, s_arrBool, false},
            {"AlphaBlendEnable", D3DRS_ALPHABLENDENABLE, s_arrBool, false},
            {"FogEnable", D3DRS_FOGENABLE, s_arrBool, false},
            {"SpecularEnable", D3DRS_SPECULARENABLE, s_arrBool, false},
            {"FogColor", D3DRS_FOGCOLOR, s_arrBool, false},
            {"FogTableMode", D3DRS_FOGTABLEMODE, s_arrFog, false},
            {"FogStart", D3DRS_FOGSTART, s_arrBool, true},
            {"FogEnd", D3DRS_FOGEND, s_arrBool, true},
            {"FogDensity", D3DRS_FOGDENSITY, s_arrBool, true},
            {"RangeFogEnable", D3DRS_RANGEFOGENABLE, s_arrBool, false},
            {"StencilEnable", D3DRS_STENCILENABLE, s_arrBool, false},
            {"StencilFail", D3DRS_STENCILFAIL, s_arrStencilOp, false},
            {"StencilZFail", D3DRS_STENCILZFAIL, s_arrStencilOp, false},
            {"StencilPass", D3DRS_STENCILPASS, s_arrStencilOp, false},
            {"StencilFunc", D3DRS_STENCILFUNC, s_arrCmp, false},
            {"StencilRef", D3DRS_STENCILREF, s_arrBool, false},
            {"StencilMask", D3DRS_STENCILMASK, s_arrBool, false},
            {"StencilWriteMask", D3DRS_STENCILWRITEMASK, s_arrBool, false},
            {"TextureFactor", D3DRS_TEXTUREFACTOR, s_arrBool, false},
            {"Wrap0", D3DRS_WRAP0, s_arrBool, false},
            {"Wrap1", D3DRS_WRAP0 + 1, s_arrBool, false},
            {"Wrap2", D3DRS_WRAP0 + 2, s_arrBool, false},
            {"Wrap3", D3DRS_WRAP0 + 3, s_arrBool, false},
            {"Wrap4", D3DRS_WRAP0 + 4, s_arrBool, false},
            {"Wrap5", D3DRS_WRAP0 + 5, s_arrBool, false},
            {"Wrap6", D3DRS_WRAP0 + 6, s_arrBool, false},
            {"Wrap7", D3DRS_WRAP7, s_arrBool, false},
            {"Clipping", D3DRS_CLIPPING, s_arrBool, false},
            {"Lighting", D3DRS_LIGHTING, s_arrBool, false},
            {"Ambient", D3DRS_AMBIENT, s_arrBool, false},
            {"FogVertexMode", D3DRS_FOGVERTEXMODE, s_arrFog, false},
            {"ColorVertex", D3DRS_COLORVERTEX, s_arrBool, false},
            {"LocalViewer", D3DRS_LOCALVIEWER, s_arrBool, false},
            {"NormalizeNormals", D3DRS_NORMALIZENORMALS, s_arrBool, false},
            {"DiffuseMaterialSource", D3DRS_DIFFUSEMATERIALSOURCE, s_arrMaterial, false},
            {"SpecularMaterialSource", D3DRS_SPECULARMATERIALSOURCE, s_arrMaterial, false},
            {"AmbientMaterialSource", D3DRS_AMBIENTMATERIALSOURCE, s_arrMaterial, false},
            {"EmissiveMaterialSource", D3DRS_EMISSIVEMATERIALSOURCE, s_arrMaterial, false},
            {"VertexBlend", D3DRS_VERTEXBLEND, s_arrBool, false},
            {"ClipPlaneEnable", D3DRS_CLIPPLANEENABLE, s_arrBool, false},
            {"PointSize", D3DRS_POINTSIZE, s_arrBool, true},
            {"PointSize_Min", D3DRS_POINTSIZE_MIN, s_arrBool, true},
            {"PointSpriteEnable", D3DRS_POINTSPRITEENABLE, s_arrBool, false},
            {"PointScaleEnable", D3DRS_POINTSCALEENABLE, s_arrBool, false},
            {"PointScale_A", D3DRS_POINTSCALE_A, s_arrBool, true},
            {"PointScale_B", D3DRS_POINTSCALE_B, s_arrBool, true},
            {"PointScale_C", D3DRS_POINTSCALE_C, s_arrBool, true},
            {"MultiSampleAntialias", D3DRS_MULTISAMPLEANTIALIAS, s_arrBool, false},
            {"MultiSampleMask", D3DRS_MULTISAMPLEMASK, s_arrBool, false},
            {"PatchEdgeStyle", D3DRS_PATCHEDGESTYLE, s_arrBool, false},
            {"PointSize_Max", D3DRS_POINTSIZE_MAX, s_arrBool, true},
            {"IndexedVertexBlendEnable", D3DRS_INDEXEDVERTEXBLENDENABLE, s_arrBool, false},
            {"ColorWriteEnable", D3DRS_COLORWRITEENABLE, s_arrColour, false},
            {"TweenFactor", D3DRS_TWEENFACTOR, s_arrBool, true},
            {"BlendOp", D3DRS_BLENDOP, s_arrBlendOp, false},
            {"ScissorTestEnable", D3DRS_SCISSORTESTENABLE, s_arrBool, false},
            {"SlopeScaleDepthBias", D3DRS_SLOPESCALEDEPTHBIAS, s_arrBool, true},
            {"AntialiasedLineEnable", D3DRS_ANTIALIASEDLINEENABLE, s_arrBool, false},
            {"TwoSidedStencilMode", D3DRS_TWOSIDEDSTENCILMODE, s_arrBool, false},
            {"CCW_StencilFail", D3DRS_CCW_STENCILFAIL, s_arrStencilOp, false},
            {"CCW_StencilZFail", D3DRS_CCW_STENCILZFAIL, s_arrStencilOp, false},
            {"CCW_StencilPass", D3DRS_CCW_STENCILPASS, s_arrStencilOp, false},
            {"CCW_StencilFunc", D3DRS_CCW_STENCILFUNC, s_arrCmp, false},
            {"ColorWriteEnable1", D3DRS_COLORWRITEENABLE1, s_arrColour, false},
            {"ColorWriteEnable2", D3DRS_COLORWRITEENABLE2, s_arrColour, false},
            {"ColorWriteEnable3", D3DRS_COLORWRITEENABLE3, s_arrColour, false},
            {"BlendFactor", D3DRS_BLENDFACTOR, s_arrBool, false},
            {"SRGBWriteEnable", D3DRS_SRGBWRITEENABLE, s_arrBool, false},
            {"DepthBias", D3DRS_DEPTHBIAS, s_arrBool, true},
            {"SeparateAlphaBlendEnable", D3DRS_SEPARATEALPHABLENDENABLE, s_arrBool, false},
            {"SrcBlendAlpha", D3DRS_SRCBLENDALPHA, s_arrBlend, false},
            {"DestBlendAlpha", D3DRS_DESTBLENDALPHA, s_arrBlend, false},
            {"BlendOpAlpha", D3DRS_BLENDOPALPHA, s_arrBlendOp, false},
        };

        // The counterpart for sampler_state blocks, used by ParseSamplerState and, through
        // IsKnownSamplerState, by the reader.
        SStateInfo const s_arrSamplerStates[] = {
            {"AddressU", D3DSAMP_ADDRESSU, s_arrAddress, false},
            {"AddressV", D3DSAMP_ADDRESSV, s_arrAddress, false},
            {"AddressW", D3DSAMP_ADDRESSW, s_arrAddress, false},
            {"BorderColor", D3DSAMP_BORDERCOLOR, s_arrBool, false},
            {"MagFilter", D3DSAMP_MAGFILTER, s_arrFilter, false},
            {"MinFilter", D3DSAMP_MINFILTER, s_arrFilter, false},
            {"MipFilter", D3DSAMP_MIPFILTER, s_arrFilter, false},
            {"MipMapLodBias", D3DSAMP_MIPMAPLODBIAS, s_arrBool, true},
            {"MaxMipLevel", D3DSAMP_MAXMIPLEVEL, s_arrBool, false},
            {"MaxAnisotropy", D3DSAMP_MAXANISOTROPY, s_arrBool, false},
            {"SRGBTexture", D3DSAMP_SRGBTEXTURE, s_arrBool, false},
        };

        // Compares without regard to the case of ASCII letters and independently of the locale;
        // other characters must match exactly.
        bool EqualNoCase(std::string const & a_strA, char const * a_pcB)
        {
            size_t i = 0;
            for (; i < a_strA.size() && a_pcB[i]; ++i)
            {
                char ca = a_strA[i], cb = a_pcB[i];
                if (ca >= 'A' && ca <= 'Z')
                    ca = static_cast<char>(ca - 'A' + 'a');
                if (cb >= 'A' && cb <= 'Z')
                    cb = static_cast<char>(cb - 'A' + 'a');
                if (ca != cb)
                    return false;
            }
            // Both texts must end together, otherwise "PointSize" would match "PointSize_Min".
            return i == a_strA.size() && !a_pcB[i];
        }

        // Takes the table by reference to an array so that its length comes with the type. The
        // pointer returned leads into a static table and stays valid; it is null for an unknown
        // name, which the callers turn into an error at the name's line.
        template <size_t N>
        SStateInfo const * FindState(SStateInfo const (&a_arrStates)[N], std::string const & a_strName)
        {
            for (SStateInfo const & Info : a_arrStates)
                if (EqualNoCase(a_strName, Info.m_pcName))
                    return &Info;
            return nullptr;
        }

        // Lets the reader refuse a state number that no effect text could have produced.
        bool IsKnownRenderState(TSU32 a_u32State)
        {
            for (SStateInfo const & Info : s_arrRenderStates)
                if (Info.m_u32State == a_u32State)
                    return true;
            return false;
        }

        // Applied to the state half of each pair only; the reader does not check the value half.
        bool IsKnownSamplerState(TSU32 a_u32State)
        {
            for (SStateInfo const & Info : s_arrSamplerStates)
                if (Info.m_u32State == a_u32State)
                    return true;
            return false;
        }

        // --- tokens ------------------------------------------------------------------------------

        // Tokens come from the shared lexer: one character a punctuator,
        // numbers as written (ReadNumber reads them), strings by their
        // contents, and '#' lines the preprocessor passed through skipped.
        using ETok                    = ELexKind;
        using SToken                  = SLexToken;
        constexpr TSU32 s_u32LexFlags = ELexFlag_StringContents | ELexFlag_LengthLimit;

        struct SParseError
        {
            TSU32       m_u32Line;
            std::string m_strMessage;
        };

        [[noreturn]] void Fail(TSU32 a_u32Line, std::string a_strMessage)
        {
            throw SParseError{a_u32Line, std::move(a_strMessage)};
        }

        // A number token: its value, and whether it was written as an
        // integer.
        bool ReadNumber(std::string const & a_strText, double & a_dValue, bool & a_bInteger)
        {
            // Works on a copy, since the suffix letters are cut off its end before the digits are
            // read.
            std::string strDigits = a_strText;
            bool const  bHex      = strDigits.size() > 2 && strDigits[0] == '0' && (strDigits[1] | 0x20) == 'x';
            if (bHex)
            {
                // The sum is kept in 64 bits and tested after every digit, so it is caught as soon
                // as it passes 32 bits and cannot wrap. 0xFFFFFFFF passes; 0x100000000 is refused
                // rather than cut to 0.
                TSU64  u64Value = 0;
                size_t i        = 2;
                for (; i < strDigits.size(); ++i)
                {
                    // Setting bit 0x20 turns an upper-case letter into its lower-case form. Since
                    // f is a digit here, 0x1F reads as 31 and the F is not taken for a float
                    // suffix.
                    char const d      = static_cast<char>(strDigits[i] | 0x20);
                    int        iDigit = IsDigit(strDigits[i])    ? strDigits[i] - '0'
                                        : (d >= 'a' && d <= 'f') ? d - 'a' + 10
                                                                 : -1;
                    if (iDigit < 0)
                        break;
                    u64Value = u64Value * 16 + static_cast<TSU64>(iDigit);
                    if (u64Value > 0xFFFFFFFFull)
                        return false;
                }
                // After the digits only integer suffixes may follow, as in 0xFFu; anything else
                // makes the token a bad number.
                for (; i < strDigits.size(); ++i)
                    if ((strDigits[i] | 0x20) != 'u' && (strDigits[i] | 0x20) != 'l')
                        return false;
                a_dValue   = static_cast<double>(u64Value);
                a_bInteger = true;
                return true;
            }
            // Suffixes: f and h make a float, u and l an integer.
            bool bFloatSuffix = false;
            // Strips any run of suffix letters from the back. The emptiness test keeps back() from
            // being called on an empty string when the token holds nothing but such letters.
            while (!strDigits.empty())
            {
                char const s = static_cast<char>(strDigits.back() | 0x20);
                if (s == 'f' || s == 'h')
                    bFloatSuffix = true;
                else if (s != 'u' && s != 'l')
                    break;
                strDigits.pop_back();
            }
            // Reads the digits by hand in three steps: whole part, fraction, exponent. For "1.5f"
            // the f is already gone, the whole part gives 1, the fraction adds 5 * 0.1, and the
            // dot marks the result as no integer. "2e3" gives 2, then 2 * 10^3 = 2000, also no
            // integer because of the exponent.
            size_t i      = 0;
            double dValue = 0.0;
            bool   bDot = false, bExp = false;
            double dScale   = 0.1;
            int    iExp     = 0;
            int    iExpSign = 1;
            for (; i < strDigits.size() && IsDigit(strDigits[i]); ++i)
                dValue = dValue * 10.0 + (strDigits[i] - '0');
            if (i < strDigits.size() && strDigits[i] == '.')
            {
                bDot = true;
                for (++i; i < strDigits.size() && IsDigit(strDigits[i]); ++i, dScale *= 0.1)
                    dValue += (strDigits[i] - '0') * dScale;
            }
            if (i < strDigits.size() && (strDigits[i] | 0x20) == 'e')
            {
                bExp = true;
                ++i;
                if (i < strDigits.size() && (strDigits[i] == '+' || strDigits[i] == '-'))
                    iExpSign = strDigits[i++] == '-' ? -1 : 1;
                // An exponent mark needs at least one digit after it, so "1e" and "1e+" are
                // refused.
                if (i >= strDigits.size() || !IsDigit(strDigits[i]))
                    return false;
                // Once the exponent has reached 1000, further digits are read but dropped. It can
                // thus be 9999 at most, and a long run of digits cannot overflow the int.
                for (; i < strDigits.size() && IsDigit(strDigits[i]); ++i)
                    iExp = iExp < 1000 ? iExp * 10 + (strDigits[i] - '0') : iExp;
            }
            // Every character must have been used by one of the steps above; text left over, as in
            // "1.2.3", means a bad number.
            if (i != strDigits.size() || strDigits.empty())
                return false;
            if (bExp)
                dValue *= std::pow(10.0, iExpSign * iExp);
            a_dValue   = dValue;
            // How the number is written decides, not its value: 2.0, 2e0 and 2f are no integers
            // although each equals 2. Array sizes and integer states depend on this.
            a_bInteger = !bDot && !bExp && !bFloatSuffix;
            return true;
        }

        // Gives the 32 bits of the value as a float, for states and components that are kept as
        // plain words: 1.0 becomes 0x3F800000. The copy through memcpy reads the bits without
        // breaking the aliasing rules.
        TSU32 FloatBits(double a_dValue)
        {
            TSF32 const fValue = static_cast<TSF32>(a_dValue);
            TSU32       u32Bits;
            std::memcpy(&u32Bits, &fValue, 4);
            return u32Bits;
        }

        // A number within the range of a 32-bit integer as one (wrapping
        // unsigned values as the platform's DWORD states do).
        TSI32 IntOf(double a_dValue)
        {
            // Written with negated comparisons so that a NaN, for which both comparisons are
            // false, also ends here and gives 0. Values outside the range give 0 too, because
            // converting them to an integer would be undefined.
            if (!(a_dValue > -2147483649.0) || !(a_dValue < 4294967296.0))
                return 0;
            // The upper half of the unsigned range goes through TSU32 first, since a direct
            // conversion to a signed integer would be undefined there. 4294967295 becomes -1,
            // whose bits are 0xFFFFFFFF again once the caller casts back.
            if (a_dValue >= 2147483648.0)
                return static_cast<TSI32>(static_cast<TSU32>(a_dValue));
            // The conversion cuts toward zero: 2.7 gives 2 and -2.7 gives -2.
            return static_cast<TSI32>(a_dValue);
        }

        // --- types ---------------------------------------------------------------------------------

        bool ReadType(std::string const & a_strName, bool a_bRowMajor, SEffectValue & a_Value)
        {
            // Turns a type name into class, type, rows and columns, and leaves name, semantic and
            // elements alone. Names are matched with their case. On failure the type field may
            // already have been changed, so a caller must not use the value after false.
            struct SObject
            {
                char const * m_pcName;
                TSU32        m_u32Type;
            };
            static SObject const s_arrObjects[] = {
                {"string", D3DXPT_STRING},           {"texture", D3DXPT_TEXTURE},
                {"texture1D", D3DXPT_TEXTURE1D},     {"texture2D", D3DXPT_TEXTURE2D},
                {"texture3D", D3DXPT_TEXTURE3D},     {"textureCUBE", D3DXPT_TEXTURECUBE},
                {"sampler", D3DXPT_SAMPLER},         {"sampler1D", D3DXPT_SAMPLER1D},
                {"sampler2D", D3DXPT_SAMPLER2D},     {"sampler3D", D3DXPT_SAMPLER3D},
                {"samplerCUBE", D3DXPT_SAMPLERCUBE},
            };
            for (SObject const & Object : s_arrObjects)
                if (a_strName == Object.m_pcName)
                {
                    a_Value.m_u32Class = D3DXPC_OBJECT;
                    a_Value.m_u32Type  = Object.m_u32Type;
                    a_Value.m_u32Rows = a_Value.m_u32Columns = 1;
                    return true;
                }
            // The two long names are rewritten to their short spelling, so the code below has just
            // one form to take apart.
            std::string strBase = a_strName;
            if (strBase == "vector")
                strBase = "float4";
            else if (strBase == "matrix")
                strBase = "float4x4";
            struct SScalar
            {
                char const * m_pcName;
                TSU32        m_u32Type;
            };
            static SScalar const s_arrScalars[] = {{"bool", D3DXPT_BOOL},
                                                   {"int", D3DXPT_INT},
                                                   {"half", D3DXPT_FLOAT},
                                                   {"float", D3DXPT_FLOAT},
                                                   {"double", D3DXPT_FLOAT}};
            // The name is split into a scalar word and its dimensions. For "float3x4" the word is
            // "float" and the rest "3x4", which gives 3 rows and 4 columns; "float" alone leaves
            // an empty rest and is a scalar.
            for (SScalar const & Scalar : s_arrScalars)
            {
                size_t const uLength = std::strlen(Scalar.m_pcName);
                if (strBase.compare(0, uLength, Scalar.m_pcName) != 0)
                    continue;
                std::string const strRest = strBase.substr(uLength);
                a_Value.m_u32Type         = Scalar.m_u32Type;
                if (strRest.empty())
                {
                    a_Value.m_u32Class = D3DXPC_SCALAR;
                    a_Value.m_u32Rows = a_Value.m_u32Columns = 1;
                    return true;
                }
                // "float1" comes here too and becomes a vector of one column, not a scalar.
                if (strRest.size() == 1 && strRest[0] >= '1' && strRest[0] <= '4')
                {
                    a_Value.m_u32Class   = D3DXPC_VECTOR;
                    a_Value.m_u32Rows    = 1;
                    a_Value.m_u32Columns = static_cast<TSU32>(strRest[0] - '0');
                    return true;
                }
                if (strRest.size() == 3 && strRest[0] >= '1' && strRest[0] <= '4' && strRest[1] == 'x' &&
                    strRest[2] >= '1' && strRest[2] <= '4')
                {
                    // Only the class tells the two layouts apart; rows and columns mean the same
                    // in both, and the components are stored in the order in which they are
                    // written.
                    a_Value.m_u32Class   = a_bRowMajor ? D3DXPC_MATRIX_ROWS : D3DXPC_MATRIX_COLUMNS;
                    a_Value.m_u32Rows    = static_cast<TSU32>(strRest[0] - '0');
                    a_Value.m_u32Columns = static_cast<TSU32>(strRest[2] - '0');
                    return true;
                }
                // No scalar word is the beginning of another, so once one has matched with a bad
                // rest, as in "float5" or "integer", trying the others would be pointless.
                return false;
            }
            return false;
        }

        // Converts a number to the parameter's own type and writes it as the component at the
        // index. m_arrValue must already have its full size, since nothing is grown or checked
        // here: ParseDeclaration and ParseAnnotations size it before ParseInitializer runs. The
        // number 2.7 is stored as a float, as the int 2, or as the bool 1.
        void StoreComponent(SEffectValue & a_Value, size_t a_uIndex, double a_dNumber)
        {
            TSU32 u32Bits = 0;
            if (a_Value.m_u32Type == D3DXPT_FLOAT)
                u32Bits = FloatBits(a_dNumber);
            else if (a_Value.m_u32Type == D3DXPT_INT)
                u32Bits = static_cast<TSU32>(IntOf(a_dNumber));
            else
                u32Bits = a_dNumber != 0.0 ? 1u : 0u;
            std::memcpy(a_Value.m_arrValue.data() + 4 * a_uIndex, &u32Bits, 4);
        }

        // --- the parser ---------------------------------------------------------------------------

        constexpr TSU32 s_u32MaxElements = 65536;

        // A structure the effect declares: its members as parameters of
        // their types, and whether a parameter can be of its type.
        struct SStruct
        {
            // Serve as templates: MakeStruct copies them into a parameter, and does so only while
            // m_bParameter holds.
            std::vector<SEffectValue> m_arrMembers;
            // Once cleared it stays cleared for this structure, and a structure that nests this
            // one becomes unusable for parameters as well.
            bool                      m_bParameter = true;
            // Strings and arrays count as one value each, whatever their size.
            TSU32                     m_u32Values  = 0; // the values below it, nested members counted
            // A structure of plain members has 0; one that holds such a structure has 1.
            TSU32                     m_u32Depth   = 0; // the structures nested in it
        };

        // A parameter's structures nest at most this deep (the compiled
        // form's limit).
        constexpr TSU32 s_u32MaxParsedDepth = 8;

        // Walks the token list once, front to back, with a descent function per construct. It
        // fills three things side by side: the parameters and techniques in m_Data, the list of
        // shaders to compile, and a copy of the text in which the parts foreign to a shader are
        // painted over with spaces. An error leaves by exception, so the state of the object after
        // a failure does not matter.
        class CParser
        {
        public:
            // The whole text is split into tokens here, and the lexer may already throw
            // SParseError. The constructor must therefore run inside the try block of ParseEffect,
            // just as Run does.
            CParser(std::string const & a_strText, SParsedEffect & a_Effect)
                : m_arrTokens(LexShaderTextOrThrow<SParseError>(a_strText, s_u32LexFlags)), m_Effect(a_Effect)
            {
                // The copy must keep the length of the source text, because Blank addresses it
                // with the tokens' offsets into that text.
                m_Effect.m_strShaderText = a_strText;
            }

            // Handles one global construct per turn and then makes the checks that need the whole
            // text. It must be called once, on a fresh object.
            void Run()
            {
                while (Peek().m_enuKind != ETok::End)
                {
                    // Stray semicolons are allowed between constructs.
                    if (IsPunct(";"))
                        ++m_uPos;
                    else if (IsIdent("technique"))
                        ParseTechnique();
                    else if (IsIdent("struct"))
                        ParseStruct();
                    else if (IsIdent("typedef"))
                        SkipStatement();
                    else
                        ParseDeclaration();
                }
                if (m_Effect.m_Data.m_arrTechniques.empty())
                    Fail(Peek().m_u32Line, "the effect has no technique");
                // This waits until the end so that a technique may stand before the functions it
                // names. The line reported is that of the first request for the shader.
                for (SEffectShaderRequest const & Request : m_Effect.m_arrRequests)
                    if (!m_setFunctions.count(Request.m_strEntry))
                        Fail(Request.m_u32Line, "undeclared function '" + Request.m_strEntry + "'");
                // Shader i belongs to request i, and the pass states refer to it by that number.
                // Just the kind is set here; the tokens stay empty until the requests have been
                // compiled, and ReadEffect would refuse such an empty shader.
                m_Effect.m_Data.m_arrShaders.resize(m_Effect.m_arrRequests.size());
                for (size_t i = 0; i < m_Effect.m_arrRequests.size(); ++i)
                    m_Effect.m_Data.m_arrShaders[i].m_u32Kind = m_Effect.m_arrRequests[i].m_u32Kind;
            }

        private:
            // Looking beyond the list gives its last token again. The loops of the parser rely on
            // that token being of kind End, for that is how they notice that the text has run out.
            SToken const & Peek(size_t a_uAhead = 0) const
            {
                size_t const uIndex = m_uPos + a_uAhead;
                return uIndex < m_arrTokens.size() ? m_arrTokens[uIndex] : m_arrTokens.back();
            }
            // Steps on but never leaves the last token, so it may be called at the end any number
            // of times. The reference stays valid while parsing goes on, since the token list is
            // not changed after construction; that is why callers can hold on to tokens for later
            // messages. Code that raises m_uPos directly does so after it has seen that the
            // current token is not the end.
            SToken const & Next()
            {
                SToken const & Token = Peek();
                if (m_uPos < m_arrTokens.size() - 1)
                    ++m_uPos;
                return Token;
            }
            // The kind is compared as well as the text, so a string token whose contents are ";"
            // is not taken for the punctuator.
            bool IsPunct(char const * a_pcText, size_t a_uAhead = 0) const
            {
                return Peek(a_uAhead).m_enuKind == ETok::Punct && Peek(a_uAhead).m_strText == a_pcText;
            }
            // Keywords are matched with their case here, unlike state names, which go through
            // EqualNoCase.
            bool IsIdent(char const * a_pcText) const
            {
                return Peek().m_enuKind == ETok::Ident && Peek().m_strText == a_pcText;
            }
            // The end of the text gets its own wording, as that token has no text worth quoting.
            [[noreturn]] void Unexpected(SToken const & a_Token, char const * a_pcWanted)
            {
                if (a_Token.m_enuKind == ETok::End)
                    Fail(a_Token.m_u32Line,
                         std::string("syntax error: unexpected end of the effect, ") + a_pcWanted + " expected");
                Fail(a_Token.m_u32Line,
                     "syntax error: unexpected '" + a_Token.m_strText + "', " + a_pcWanted + " expected");
            }
            void Expect(char const * a_pcPunct)
            {
                if (!IsPunct(a_pcPunct))
                    Unexpected(Peek(), (std::string("'") + a_pcPunct + "'").c_str());
                ++m_uPos;
            }
            // The argument describes what is wanted, for the message alone. The text is returned
            // by value, so it does not depend on the token.
            std::string ExpectIdent(char const * a_pcWhat)
            {
                if (Peek().m_enuKind != ETok::Ident)
                    Unexpected(Peek(), a_pcWhat);
                return Next().m_strText;
            }

            // Blanks the text from a token's start to another's end, keeping
            // the line breaks.
            void Blank(size_t a_uBegin, size_t a_uEnd)
            {
                // Characters are replaced, not removed: offsets and line numbers of everything
                // that follows stay as they were, and later calls can go on using the offsets of
                // the source text.
                std::string & strText = m_Effect.m_strShaderText;
                for (size_t i = a_uBegin; i < a_uEnd && i < strText.size(); ++i)
                    if (strText[i] != '\n')
                        strText[i] = ' ';
            }

            // Skips a balanced group from the opening token at the current
            // position to its closing token.
            void SkipGroup(char const * a_pcOpen, char const * a_pcClose)
            {
                // The caller must stand on the opening token. Were it any other, the depth would
                // not start at 1, and a closing token would take the unsigned count below zero.
                // The token is remembered so that an unclosed group is reported where it starts,
                // not at the end of the text.
                SToken const & Open     = Peek();
                TSU32          u32Depth = 0;
                // The body runs before the test because the depth is 0 until the opening token has
                // been counted. Only the given pair is counted; for "( a ( b ) c )" the depth goes
                // 1, 2, 1, 0.
                do
                {
                    if (Peek().m_enuKind == ETok::End)
                        Fail(Open.m_u32Line,
                             std::string("syntax error: '") + a_pcOpen + "' without its '" + a_pcClose + "'");
                    if (IsPunct(a_pcOpen))
                        ++u32Depth;
                    else if (IsPunct(a_pcClose))
                        --u32Depth;
                    ++m_uPos;
                } while (u32Depth > 0);
            }

            // Passes over text that concerns the shaders alone, up to and including its semicolon,
            // and leaves it unblanked.
            void SkipStatement()
            {
                while (!IsPunct(";"))
                {
                    if (Peek().m_enuKind == ETok::End)
                        Unexpected(Peek(), "';'");
                    // Groups are jumped as a whole, so a semicolon inside them, as in "typedef
                    // struct { float a; } T;", does not end the statement early.
                    if (IsPunct("{"))
                        SkipGroup("{", "}");
                    else if (IsPunct("("))
                        SkipGroup("(", ")");
                    else
                        ++m_uPos;
                }
                ++m_uPos;
            }

            // A structure stays in the shaders' text. Its members are kept
            // so that a parameter of its type can be made; a structure with
            // a member no parameter can be (a texture, a sampler, a type the
            // effect does not know) serves the shaders alone.
            void ParseStruct()
            {
                // Passes the keyword, which Run has already checked.
                ++m_uPos;
                SToken const &    NameToken = Peek();
                std::string const strName   = ExpectIdent("a structure name");
                if (!IsPunct("{"))
                    Unexpected(Peek(), "'{'");
                SStruct Struct;
                ++m_uPos;
                while (!IsPunct("}"))
                {
                    if (Peek().m_enuKind == ETok::End)
                        Fail(NameToken.m_u32Line, "syntax error: '{' without its '}'");
                    ParseMember(Struct);
                }
                ++m_uPos;
                Expect(";");
                // The entry is made after the closing brace, so a structure does not know its own
                // name while its members are read and cannot contain itself. A second declaration
                // of the name replaces the first; parameters made before keep their own copies.
                m_mapStructs[strName] = std::move(Struct);
            }

            // Reads one member and adds it to the structure, or clears m_bParameter when no
            // parameter could have it. The latter is no error, since the shaders may still use the
            // structure.
            void ParseMember(SStruct & a_Struct)
            {
                bool bRowMajor = false;
                // A word counts as a modifier when another identifier follows and it is no known
                // type. For "row_major float4x4 m" the first word is passed and the loop stops at
                // float4x4.
                while (Peek().m_enuKind == ETok::Ident && Peek(1).m_enuKind == ETok::Ident &&
                       !IsKnownType(Peek().m_strText))
                {
                    bRowMajor = bRowMajor || Peek().m_strText == "row_major";
                    ++m_uPos; // an interpolation or storage modifier
                }
                // An unknown type ends here: in "T x;" the loop above has passed T like a
                // modifier, which leaves x without a type before it.
                if (Peek().m_enuKind != ETok::Ident || Peek(1).m_enuKind != ETok::Ident)
                {
                    a_Struct.m_bParameter = false;
                    SkipStatement();
                    return;
                }
                std::string const strType = Next().m_strText;
                SEffectValue      Member;
                Member.m_strName = Next().m_strText;
                // Declared structures are looked up first and built-in types second, in the same
                // order as in ParseDeclaration.
                auto const It    = m_mapStructs.find(strType);
                if (It != m_mapStructs.end())
                {
                    // Nested too deep or too large for a parameter: the
                    // members are not copied, so hostile nesting stays small.
                    a_Struct.m_bParameter = a_Struct.m_bParameter && It->second.m_bParameter &&
                                            It->second.m_u32Depth + 1 < s_u32MaxParsedDepth &&
                                            a_Struct.m_u32Values + It->second.m_u32Values <= 4096;
                    // When the structure cannot be used, the member keeps its default shape of a
                    // scalar float. That does no harm, because it is dropped below instead of
                    // being stored.
                    if (a_Struct.m_bParameter)
                        MakeStruct(It->second, Member);
                    // The depth grows by one with every level and is taken over even from a
                    // refused member. A structure of depth 6 can still be nested and gives its
                    // holder depth 7; one of depth 7 makes its holder unusable for a parameter.
                    a_Struct.m_u32Depth = std::max(a_Struct.m_u32Depth, It->second.m_u32Depth + 1);
                }
                else if (!ReadType(strType, bRowMajor, Member) || Member.IsTexture() || Member.IsSampler())
                    a_Struct.m_bParameter = false;
                if (IsPunct("["))
                {
                    ++m_uPos;
                    SToken const & Count    = Next();
                    double         dCount   = 0;
                    bool           bInteger = false;
                    // The size has to be written as an integer, so 4.0 is refused. The range test
                    // comes before the conversion to TSU32, which therefore cannot overflow.
                    if (Count.m_enuKind != ETok::Number || !ReadNumber(Count.m_strText, dCount, bInteger) ||
                        !bInteger || dCount < 1 || dCount > s_u32MaxElements)
                        Fail(Count.m_u32Line, "bad array size of '" + Member.m_strName + "'");
                    Member.m_u32Elements = static_cast<TSU32>(dCount);
                    Expect("]");
                    // The compiled form knows no arrays of structures, so such a member rules the
                    // whole structure out as a parameter type.
                    a_Struct.m_bParameter = a_Struct.m_bParameter && !Member.IsStruct();
                }
                if (IsPunct(":"))
                {
                    ++m_uPos;
                    Member.m_strSemantic = ExpectIdent("a semantic");
                }
                // Names must be unique among the members of one structure; a nested structure may
                // use the same name again.
                for (SEffectValue const & Other : a_Struct.m_arrMembers)
                    if (Other.m_strName == Member.m_strName)
                        Fail(Peek().m_u32Line, "member '" + Member.m_strName + "' declared twice");
                // The same limit as the one the reader sets for a structure, so what is accepted
                // here can also be read back in that respect.
                if (a_Struct.m_arrMembers.size() >= 256)
                    Fail(Peek().m_u32Line, "too many structure members");
                Expect(";");
                // The value starts as zeros. Strings and structures get no bytes of their own;
                // those of a structure sit in its members.
                Member.m_arrValue.assign(Member.IsNumeric() ? 4 * static_cast<size_t>(Member.GetComponents()) : 0, 0);
                if (!a_Struct.m_bParameter)
                {
                    // Members collected earlier are of no further use once the structure is ruled
                    // out. This happens again after each later member that gets this far, so the
                    // list does not grow.
                    a_Struct.m_arrMembers.clear();
                    return;
                }
                // A nested structure adds the values inside it and not itself: with In { float b;
                // float c; }, a structure of one float and one In counts 1 + 2 = 3.
                a_Struct.m_u32Values += Member.IsStruct() ? CountValues(Member) : 1;
                a_Struct.m_arrMembers.push_back(std::move(Member));
            }

            bool IsKnownType(std::string const & a_strName) const
            {
                // Exists to give ReadType something to fill in; the result is thrown away.
                SEffectValue Probe;
                return m_mapStructs.count(a_strName) || ReadType(a_strName, false, Probe);
            }

            // Counts the members that are not structures, at every depth below the value.
            static TSU32 CountValues(SEffectValue const & a_Value)
            {
                TSU32 u32Count = 0;
                for (SEffectValue const & Member : a_Value.m_arrMembers)
                    u32Count += Member.IsStruct() ? CountValues(Member) : 1;
                return u32Count;
            }

            // Gives a value the shape that the reader demands of a structure, and leaves its name
            // and semantic untouched. The elements stay 0, as neither parameters nor members may
            // be arrays of structures.
            static void MakeStruct(SStruct const & a_Struct, SEffectValue & a_Value)
            {
                a_Value.m_u32Class   = D3DXPC_STRUCT;
                a_Value.m_u32Type    = D3DXPT_VOID;
                a_Value.m_u32Rows    = 1;
                a_Value.m_u32Columns = 1;
                // A deep copy: each parameter owns its members and their values, so two parameters
                // of one structure type share nothing.
                a_Value.m_arrMembers = a_Struct.m_arrMembers;
            }

            // Adds up what the shape of a value and its members needs, without looking at
            // m_arrValue. It can therefore be asked before the storage of a parameter is made.
            // Strings, textures and samplers count as 0.
            static size_t ValueBytes(SEffectValue const & a_Value)
            {
                size_t uBytes = a_Value.IsNumeric() ? 4 * static_cast<size_t>(a_Value.GetComponents()) : 0;
                for (SEffectValue const & Member : a_Value.m_arrMembers)
                    uBytes += ValueBytes(Member);
                return uBytes;
            }

            // Decides between a function, a static global and a parameter, since all three begin
            // with modifiers, a type and a name. Only a parameter is stored; the text of the other
            // two stays for the shader compiler. The steps after the name follow the order of the
            // grammar: array size, semantic or register, annotations, initializer, semicolon.
            void ParseDeclaration()
            {
                bool bStatic = false, bRowMajor = false;
                // Takes the modifiers in any order and number. uniform, extern, shared and
                // volatile are blanked as they are passed; the others stay in the shaders' text.
                // The first word that is no modifier is left for the type.
                for (;;)
                {
                    SToken const & Token = Peek();
                    if (Token.m_enuKind != ETok::Ident)
                        break;
                    if (Token.m_strText == "static")
                        bStatic = true;
                    else if (Token.m_strText == "row_major")
                        bRowMajor = true;
                    else if (Token.m_strText == "uniform" || Token.m_strText == "extern" ||
                             Token.m_strText == "shared" || Token.m_strText == "volatile")
                        Blank(Token.m_uBegin, Token.m_uEnd);
                    else if (Token.m_strText != "const" && Token.m_strText != "column_major" &&
                             Token.m_strText != "inline")
                        break;
                    ++m_uPos;
                }
                SToken const &    TypeToken = Peek();
                std::string const strType   = ExpectIdent("a type");
                SToken const &    NameToken = Peek();
                std::string const strName   = ExpectIdent("a name");
                // The opening parenthesis after the name is the one thing that tells a function
                // from a variable.
                if (IsPunct("("))
                {
                    // A function of the shaders' code.
                    m_setFunctions.insert(strName);
                    // The parameters of the function are not examined, nor is its body below; the
                    // shader compiler reads them from the text.
                    SkipGroup("(", ")");
                    // Passes whatever stands between the parameter list and the body, such as ":
                    // COLOR0".
                    while (!IsPunct("{") && !IsPunct(";"))
                    {
                        if (Peek().m_enuKind == ETok::End)
                            Unexpected(Peek(), "'{'");
                        ++m_uPos;
                    }
                    // A prototype ends with a semicolon instead of a body. Its name has been
                    // entered in m_setFunctions just the same, so the check in Run is content with
                    // it.
                    if (IsPunct("{"))
                        SkipGroup("{", "}");
                    else
                        ++m_uPos;
                    return;
                }
                // Comes after the test for a function, so that a static function is still entered
                // in m_setFunctions.
                if (bStatic)
                {
                    SkipStatement();
                    return;
                }
                SEffectValue Value;
                Value.m_strName     = strName;
                auto const ItStruct = m_mapStructs.find(strType);
                if (ItStruct != m_mapStructs.end())
                {
                    // The structure's declaration was accepted for the shaders' sake; the error
                    // arises here, when a parameter asks for its type.
                    if (!ItStruct->second.m_bParameter)
                        Fail(TypeToken.m_u32Line, "structure '" + strType + "' cannot be a parameter");
                    // A running total over all structure parameters of the effect: two parameters
                    // of a type with 2,500 values make 5,000 and are refused, although each alone
                    // would pass.
                    m_u32MemberValues += ItStruct->second.m_u32Values;
                    if (m_u32MemberValues > 4096)
                        Fail(NameToken.m_u32Line, "too many structure members");
                    MakeStruct(ItStruct->second, Value);
                }
                else if (!ReadType(strType, bRowMajor, Value))
                    Fail(TypeToken.m_u32Line, "unsupported parameter type '" + strType + "'");
                // Parameters are found by name, both by samplers and through the effect object, so
                // a name may occur once only. ReadEffect enforces the same rule.
                for (SEffectValue const & Other : m_Effect.m_Data.m_arrParameters)
                    if (Other.m_strName == strName)
                        Fail(NameToken.m_u32Line, "parameter '" + strName + "' declared twice");
                if (m_Effect.m_Data.m_arrParameters.size() >= 4096)
                    Fail(NameToken.m_u32Line, "too many parameters");
                if (IsPunct("[") && Value.IsStruct())
                    Fail(NameToken.m_u32Line, "an array of structures cannot be a parameter");
                if (IsPunct("["))
                {
                    ++m_uPos;
                    SToken const & Count    = Next();
                    double         dCount   = 0;
                    bool           bInteger = false;
                    // The bound of 65,536 elements keeps the size small enough for 32 bits: the
                    // largest parameter, a 4x4 matrix array, has 16 * 65,536 = 1,048,576
                    // components, or 4 MiB.
                    if (Count.m_enuKind != ETok::Number || !ReadNumber(Count.m_strText, dCount, bInteger) ||
                        !bInteger || dCount < 1 || dCount > s_u32MaxElements)
                        Fail(Count.m_u32Line, "bad array size of '" + strName + "'");
                    // 0 means no array, so "float a[1]" with 1 element stays distinct from "float
                    // a", although both have one component.
                    Value.m_u32Elements = static_cast<TSU32>(dCount);
                    Expect("]");
                }
                if (IsPunct(":"))
                {
                    SToken const &    Colon   = Next();
                    SToken const &    Word    = Peek();
                    std::string const strWord = ExpectIdent("a semantic");
                    // A register clause is skipped but left in the text, because it tells the
                    // shader compiler where to put the constant. A semantic is kept in the
                    // parameter and blanked from the colon to the word.
                    if (strWord == "register")
                    {
                        if (!IsPunct("("))
                            Unexpected(Peek(), "'('");
                        SkipGroup("(", ")");
                    }
                    else
                    {
                        Value.m_strSemantic = strWord;
                        Blank(Colon.m_uBegin, Word.m_uEnd);
                    }
                }
                if (IsPunct("<"))
                {
                    size_t const uBegin = Peek().m_uBegin;
                    ParseAnnotations(Value.m_arrAnnotations);
                    // ParseAnnotations has just passed the closing bracket, so the token before
                    // the current one is the last to blank.
                    Blank(uBegin, m_arrTokens[m_uPos - 1].m_uEnd);
                }
                // All values together stay within what a compiled effect may hold.
                m_uValueBytes += ValueBytes(Value);
                // Tested before the storage of a plain parameter is made. Four arrays
                // float4x4[65536] at 4 MiB each reach the limit exactly and pass; any further
                // number goes beyond it.
                if (m_uValueBytes > (16u << 20))
                    Fail(NameToken.m_u32Line, "the parameters' values are larger than 16 MiB");
                // A numeric parameter without an initializer keeps these zeros as its default. The
                // size must be right before ParseInitializer, which writes into it by index.
                Value.m_arrValue.assign(Value.IsNumeric() ? 4 * static_cast<size_t>(Value.GetComponents()) : 0, 0);
                if (IsPunct("=") && Value.IsStruct())
                    Fail(Peek().m_u32Line, "a structure parameter takes no initializer");
                if (IsPunct("="))
                {
                    size_t const uBegin = Peek().m_uBegin;
                    ++m_uPos;
                    ParseInitializer(Value);
                    // Blanks from the equals sign to the last token of the initializer and leaves
                    // the semicolon, so the shader compiler sees "float4 c ;" with the spaces
                    // between.
                    Blank(uBegin, m_arrTokens[m_uPos - 1].m_uEnd);
                }
                // A list of names would fail at the next line anyway; this gives it a message that
                // names the reason.
                if (IsPunct(","))
                    Fail(Peek().m_u32Line, "one parameter per declaration");
                // The semicolon is consumed here, which makes it the token before the current one,
                // and so the last to be blanked below. Samplers are not blanked, since the shaders
                // sample through them.
                Expect(";");
                // The shaders read neither objects nor structures of the effect.
                if (Value.IsTexture() || Value.m_u32Type == D3DXPT_STRING || Value.IsStruct())
                    Blank(TypeToken.m_uBegin, m_arrTokens[m_uPos - 1].m_uEnd);
                // Stored only when complete, so a sampler's initializer can find textures declared
                // before it and not the parameter being read.
                m_Effect.m_Data.m_arrParameters.push_back(std::move(Value));
            }

            // One value: numbers (with signs), true and false, taken from
            // lists in braces and constructors; or a string.
            void ParseInitializer(SEffectValue & a_Value)
            {
                // Kept for the message about the number of values, which should point at the start
                // of the initializer, not at its end.
                SToken const & First = Peek();
                // A sampler has a grammar of its own, and its contents go to the texture name and
                // the state list instead of m_arrValue.
                if (a_Value.IsSampler())
                {
                    if (!IsIdent("sampler_state"))
                        Unexpected(Peek(), "'sampler_state'");
                    ++m_uPos;
                    ParseSamplerState(a_Value);
                    return;
                }
                if (a_Value.IsTexture())
                    Fail(First.m_u32Line, "a texture parameter takes no initializer");
                if (a_Value.m_u32Type == D3DXPT_STRING)
                {
                    if (First.m_enuKind != ETok::String)
                        Unexpected(First, "a string");
                    // Stores the characters without a terminator; the length of the vector is the
                    // length of the text.
                    a_Value.m_arrValue.assign(First.m_strText.begin(), First.m_strText.end());
                    ++m_uPos;
                    return;
                }
                // Braces, parentheses and constructor names give structure to the reader of the
                // text alone: the numbers are gathered in one flat list, in the order written. For
                // "float2 a[2] = { {1, 2}, float2(3, 4) }" the list is 1, 2, 3, 4, which fits the
                // 1 * 2 * 2 = 4 components.
                std::vector<double> arrNumbers;
                TSU32               u32Depth = 0;
                double              dSign    = 1.0;
                // Ends at a semicolon or '>' outside all brackets and leaves it for the caller.
                // Stopping at '>' matters in annotations: there a forgotten semicolon is then
                // reported by the caller's Expect.
                while (u32Depth > 0 || (!IsPunct(";") && !IsPunct(">")))
                {
                    SToken const & Token = Next();
                    if (Token.m_enuKind == ETok::End)
                        Unexpected(Token, "';'");
                    if (Token.m_enuKind == ETok::Number)
                    {
                        double dValue   = 0;
                        bool   bInteger = false;
                        if (!ReadNumber(Token.m_strText, dValue, bInteger))
                            Fail(Token.m_u32Line, "bad number '" + Token.m_strText + "'");
                        // The minus sign is a token of its own, so it is remembered until the
                        // number arrives: "-1" gives dSign = -1 and then -1 * 1. A second minus
                        // turns the sign back.
                        arrNumbers.push_back(dSign * dValue);
                        dSign = 1.0;
                    }
                    else if (Token.m_enuKind == ETok::Ident &&
                             (Token.m_strText == "true" || Token.m_strText == "false"))
                        arrNumbers.push_back(Token.m_strText == "true" ? 1.0 : 0.0);
                    else if (Token.m_enuKind == ETok::Ident && IsPunct("("))
                    {
                        // Checks the name of the constructor and nothing else. Its parenthesis is
                        // still to come and is counted as a bracket in the next turn. The numbers
                        // are not matched to the constructor's size, and one number is not spread
                        // over several components: float4(1) supplies one value, not four.
                        SEffectValue Constructor;
                        if (!ReadType(Token.m_strText, false, Constructor) || !Constructor.IsNumeric())
                            Fail(Token.m_u32Line, "unsupported initializer '" + Token.m_strText + "'");
                    }
                    else if (Token.m_enuKind == ETok::Punct && (Token.m_strText == "{" || Token.m_strText == "("))
                        ++u32Depth;
                    else if (Token.m_enuKind == ETok::Punct && (Token.m_strText == "}" || Token.m_strText == ")"))
                    {
                        // A closing bracket without an opening one must stop here, or the unsigned
                        // depth would wrap and the loop would run on past the semicolon.
                        if (u32Depth == 0)
                            Unexpected(Token, "';'");
                        --u32Depth;
                    }
                    else if (Token.m_enuKind == ETok::Punct && Token.m_strText == "-")
                        dSign = -dSign;
                    else if (!(Token.m_enuKind == ETok::Punct && (Token.m_strText == "," || Token.m_strText == "+")))
                        Fail(Token.m_u32Line, "unsupported initializer '" + Token.m_strText + "'");
                    // One number too many settles the matter, so a very long list is not gathered
                    // to its end. For a float2 with four numbers the loop stops after the third,
                    // and the message says 3 values where 2 are expected.
                    if (arrNumbers.size() > a_Value.GetComponents())
                        break;
                }
                // The count must match exactly; missing components are not filled up with zeros.
                // This also covers an empty initializer and an early stop of the loop above.
                if (arrNumbers.size() != a_Value.GetComponents())
                    Fail(First.m_u32Line, "initializer of '" + a_Value.m_strName + "' has " +
                                              std::to_string(arrNumbers.size()) + " values, " +
                                              std::to_string(a_Value.GetComponents()) + " expected");
                for (size_t i = 0; i < arrNumbers.size(); ++i)
                    StoreComponent(a_Value, i, arrNumbers[i]);
            }

            // Reads the block from its opening to its closing brace. The states are kept in the
            // order written, and a state given twice is stored twice.
            void ParseSamplerState(SEffectValue & a_Value)
            {
                Expect("{");
                while (!IsPunct("}"))
                {
                    SToken const &    NameToken = Peek();
                    std::string const strState  = ExpectIdent("a sampler state");
                    Expect("=");
                    if (EqualNoCase(strState, "Texture"))
                    {
                        // The texture may be written as <Name>, (Name) or the bare name; which
                        // bracket was opened decides which one must close.
                        bool const bAngle = IsPunct("<");
                        bool const bParen = IsPunct("(");
                        if (bAngle || bParen)
                            ++m_uPos;
                        SToken const &    TextureToken = Peek();
                        std::string const strTexture   = ExpectIdent("a texture name");
                        if (bAngle)
                            Expect(">");
                        else if (bParen)
                            Expect(")");
                        bool bFound = false;
                        // Searches the parameters stored so far, so in effect text the texture has
                        // to be declared before the sampler. The reader of the compiled form has
                        // no such rule about order.
                        for (SEffectValue const & Parameter : m_Effect.m_Data.m_arrParameters)
                            if (Parameter.m_strName == strTexture && Parameter.IsTexture())
                                bFound = true;
                        if (!bFound)
                            Fail(TextureToken.m_u32Line, "undeclared texture '" + strTexture + "'");
                        // A later Texture entry in the same block replaces an earlier one.
                        a_Value.m_strTexture = strTexture;
                    }
                    else
                    {
                        SStateInfo const * pInfo = FindState(s_arrSamplerStates, strState);
                        if (!pInfo)
                            Fail(NameToken.m_u32Line, "unknown sampler state '" + strState + "'");
                        // The list holds two words per state, so 2 * 256 words are the 256 states
                        // that the reader allows.
                        if (a_Value.m_arrSamplerStates.size() >= 2 * 256)
                            Fail(NameToken.m_u32Line, "too many sampler states");
                        // State first, value second: WriteEffect halves the length to get the
                        // count, and the reader checks the words at even places as states. The
                        // list must never hold half a pair.
                        a_Value.m_arrSamplerStates.push_back(pInfo->m_u32State);
                        a_Value.m_arrSamplerStates.push_back(ParseStateValue(*pInfo));
                    }
                    Expect(";");
                }
                ++m_uPos;
            }

            // Reads from '<' to '>' and appends to the list given. Parameters, techniques and
            // passes all use it; blanking the text is left to the caller, which for a pass happens
            // with its whole technique.
            void ParseAnnotations(std::vector<SEffectValue> & a_arrAnnotations)
            {
                Expect("<");
                while (!IsPunct(">"))
                {
                    SToken const &    TypeToken = Peek();
                    std::string const strType   = ExpectIdent("an annotation type");
                    SEffectValue      Annotation;
                    // Textures and samplers are refused here with the same message as an unknown
                    // type. An array is refused further on, because an equals sign must follow the
                    // name.
                    if (!ReadType(strType, false, Annotation) ||
                        !(Annotation.IsNumeric() || Annotation.m_u32Type == D3DXPT_STRING))
                        Fail(TypeToken.m_u32Line, "unsupported annotation type '" + strType + "'");
                    Annotation.m_strName = ExpectIdent("an annotation name");
                    if (a_arrAnnotations.size() >= 256)
                        Fail(TypeToken.m_u32Line, "too many annotations");
                    // For a string GetComponents gives 0, so the value starts empty and
                    // ParseInitializer replaces it with the text.
                    Annotation.m_arrValue.assign(4 * static_cast<size_t>(Annotation.GetComponents()), 0);
                    Expect("=");
                    ParseInitializer(Annotation);
                    Expect(";");
                    a_arrAnnotations.push_back(std::move(Annotation));
                }
                ++m_uPos;
            }

            // A state's value: names and numbers joined by '|'.
            TSU32 ParseStateValue(SStateInfo const & a_Info)
            {
                // Every part is merged in with OR. For "Red | Green | Blue | Alpha" the value goes
                // 1, 3, 7, 15; a single name or number is merged with 0 and stays as it is.
                TSU32 u32Value = 0;
                for (;;)
                {
                    SToken const & Token  = Next();
                    double         dSign  = 1.0;
                    // A pointer rather than the reference itself, because after a minus sign it
                    // has to move on to the token behind it.
                    SToken const * pToken = &Token;
                    if (Token.m_enuKind == ETok::Punct && Token.m_strText == "-")
                    {
                        dSign  = -1.0;
                        pToken = &Next();
                    }
                    if (pToken->m_enuKind == ETok::Ident)
                    {
                        bool bFound = false;
                        // The names of the state's own list come first; true and false are tried
                        // only when none of them fits.
                        for (SName const * pName = a_Info.m_pValues; pName->m_pcName; ++pName)
                            if (EqualNoCase(pToken->m_strText, pName->m_pcName))
                            {
                                u32Value |= pName->m_u32Value;
                                bFound = true;
                                break;
                            }
                        if (!bFound &&
                            (EqualNoCase(pToken->m_strText, "true") || EqualNoCase(pToken->m_strText, "false")))
                        {
                            u32Value |= EqualNoCase(pToken->m_strText, "true") ? 1u : 0u;
                            bFound = true;
                        }
                        // A minus sign makes sense before a number alone, so "-SrcAlpha" is
                        // refused like an unknown name.
                        if (!bFound || dSign < 0)
                            Fail(pToken->m_u32Line,
                                 "unknown value '" + pToken->m_strText + "' for state '" + a_Info.m_pcName + "'");
                    }
                    else if (pToken->m_enuKind == ETok::Number)
                    {
                        double dValue   = 0;
                        bool   bInteger = false;
                        if (!ReadNumber(pToken->m_strText, dValue, bInteger))
                            Fail(pToken->m_u32Line, "bad number '" + pToken->m_strText + "'");
                        // The sign is applied before the conversion: for a state that holds
                        // floats, -0.5 is stored as 0xBF000000. For the others, -1 goes through
                        // IntOf and is stored as 0xFFFFFFFF, while 1.0 is refused because it is
                        // not written as an integer.
                        if (a_Info.m_bFloat)
                            u32Value |= FloatBits(dSign * dValue);
                        else if (!bInteger)
                            Fail(pToken->m_u32Line, std::string("state '") + a_Info.m_pcName + "' takes an integer");
                        else
                            u32Value |= static_cast<TSU32>(IntOf(dSign * dValue));
                    }
                    else
                        Unexpected(*pToken, "a state value");
                    // Whatever follows the value other than '|' is left to the caller, which
                    // expects a semicolon.
                    if (!IsPunct("|"))
                        return u32Value;
                    ++m_uPos;
                }
            }

            // Reads a technique with its passes and adds it when it is complete. Its states refer
            // to shaders by the numbers that Request hands out while the passes are read.
            void ParseTechnique()
            {
                SToken const &   Keyword = Next();
                SEffectTechnique Technique;
                if (Peek().m_enuKind == ETok::Ident)
                    Technique.m_strName = Next().m_strText;
                if (m_Effect.m_Data.m_arrTechniques.size() >= 256)
                    Fail(Keyword.m_u32Line, "too many techniques");
                // Several techniques without a name are allowed; two with the same name are not,
                // since a lookup by name could reach just one of them.
                for (SEffectTechnique const & Other : m_Effect.m_Data.m_arrTechniques)
                    if (!Technique.m_strName.empty() && Other.m_strName == Technique.m_strName)
                        Fail(Keyword.m_u32Line, "technique '" + Technique.m_strName + "' declared twice");
                if (IsPunct("<"))
                    ParseAnnotations(Technique.m_arrAnnotations);
                Expect("{");
                while (!IsPunct("}"))
                {
                    if (!IsIdent("pass"))
                        Unexpected(Peek(), "'pass'");
                    SToken const & PassKeyword = Next();
                    SEffectPass    Pass;
                    if (Peek().m_enuKind == ETok::Ident)
                        Pass.m_strName = Next().m_strText;
                    if (Technique.m_arrPasses.size() >= 64)
                        Fail(PassKeyword.m_u32Line, "too many passes");
                    if (IsPunct("<"))
                        ParseAnnotations(Pass.m_arrAnnotations);
                    Expect("{");
                    // ParseState consumes at least one token or throws, so this loop ends even
                    // when the closing brace is missing. A pass without states is accepted.
                    while (!IsPunct("}"))
                        ParseState(Pass);
                    ++m_uPos;
                    Technique.m_arrPasses.push_back(std::move(Pass));
                }
                // Fetched as a token because its end marks how far the text has to be blanked.
                SToken const & Close = Next();
                if (Technique.m_arrPasses.empty())
                    Fail(Keyword.m_u32Line, "technique '" + Technique.m_strName + "' has no pass");
                // The whole technique is foreign to the shader language, so it vanishes from the
                // keyword to the closing brace, including all its annotations and passes.
                Blank(Keyword.m_uBegin, Close.m_uEnd);
                m_Effect.m_Data.m_arrTechniques.push_back(std::move(Technique));
            }

            // Reads one assignment of a pass. The state is appended in order of writing, which is
            // the order in which the pass later applies its render states.
            void ParseState(SEffectPass & a_Pass)
            {
                SToken const &    NameToken = Peek();
                std::string const strState  = ExpectIdent("a state name");
                if (a_Pass.m_arrStates.size() >= 256)
                    Fail(NameToken.m_u32Line, "too many states");
                SEffectState State;
                // For a shader the index stays at its default of 0, and ReadEffect insists on
                // that.
                if (EqualNoCase(strState, "VertexShader") || EqualNoCase(strState, "PixelShader"))
                {
                    TSU32 const u32Kind = EqualNoCase(strState, "PixelShader") ? 1u : 0u;
                    State.m_u32Kind     = u32Kind ? EEffectState_PixelShader : EEffectState_VertexShader;
                    Expect("=");
                    // Having no shader is itself a state with a value, so it is told apart from a
                    // pass that does not mention the shader at all.
                    if (IsIdent("NULL") || IsIdent("null"))
                    {
                        ++m_uPos;
                        State.m_u32Value = g_u32NoEffectShader;
                    }
                    else
                    {
                        if (!IsIdent("compile"))
                            Unexpected(Peek(), "'compile' or NULL");
                        ++m_uPos;
                        SToken const &            ProfileToken        = Peek();
                        std::string const         strProfile          = ExpectIdent("a profile");
                        // The row is chosen by the kind, so that a vertex profile cannot be used
                        // for a pixel shader or the other way round. The null at the end of each
                        // row stops the loop below.
                        static char const * const s_arrProfiles[2][5] = {
                            {"vs_1_1", "vs_2_0", "vs_2_a", "vs_3_0", nullptr},
                            {"ps_1_1", "ps_2_0", "ps_2_a", "ps_3_0", nullptr}};
                        // Further pixel profiles, tried for kind 1 alone.
                        static char const * const s_arrMoreProfiles[] = {"ps_1_2", "ps_1_3", "ps_1_4", "ps_2_b"};
                        bool                      bKnown              = false;
                        for (char const * const * ppcProfile = s_arrProfiles[u32Kind]; *ppcProfile; ++ppcProfile)
                            bKnown = bKnown || strProfile == *ppcProfile;
                        if (u32Kind == 1)
                            for (char const * pcProfile : s_arrMoreProfiles)
                                bKnown = bKnown || strProfile == pcProfile;
                        if (!bKnown)
                            Fail(ProfileToken.m_u32Line, "profile '" + strProfile + "' cannot make a " +
                                                             (u32Kind ? "pixel" : "vertex") + " shader");
                        SToken const &    EntryToken = Peek();
                        std::string const strEntry   = ExpectIdent("a function name");
                        Expect("(");
                        if (!IsPunct(")"))
                            Fail(Peek().m_u32Line, "arguments of a compiled shader are not supported");
                        ++m_uPos;
                        // Whether the function exists is not asked here, as it may be declared
                        // further down; Run checks it at the end with the line passed along.
                        State.m_u32Value = Request(u32Kind, strProfile, strEntry, EntryToken.m_u32Line);
                    }
                }
                else
                {
                    SStateInfo const * pInfo = FindState(s_arrRenderStates, strState);
                    if (!pInfo)
                        Fail(NameToken.m_u32Line, "unknown state '" + strState + "'");
                    Expect("=");
                    State.m_u32Kind  = EEffectState_Render;
                    State.m_u32Index = pInfo->m_u32State;
                    State.m_u32Value = ParseStateValue(*pInfo);
                }
                Expect(";");
                a_Pass.m_arrStates.push_back(State);
            }

            // The number of the shader compiled from the function with the
            // profile, one per pair.
            TSU32 Request(TSU32 a_u32Kind, std::string const & a_strProfile, std::string const & a_strEntry,
                          TSU32 a_u32Line)
            {
                // The kind is not compared, because the profile already implies it: ParseState
                // lets vs profiles through for kind 0 and ps profiles for kind 1. Two passes with
                // "compile vs_2_0 Main()" both get the same number, while vs_3_0 with the same
                // function gets a new one.
                std::vector<SEffectShaderRequest> & arrRequests = m_Effect.m_arrRequests;
                for (size_t i = 0; i < arrRequests.size(); ++i)
                    if (arrRequests[i].m_strProfile == a_strProfile && arrRequests[i].m_strEntry == a_strEntry)
                        return static_cast<TSU32>(i);
                if (arrRequests.size() >= 1024)
                    Fail(a_u32Line, "too many shaders");
                arrRequests.push_back({a_u32Kind, a_strProfile, a_strEntry, a_u32Line});
                // The number is the position in the list and stays valid, since requests are
                // appended and never removed or reordered.
                return static_cast<TSU32>(arrRequests.size() - 1);
            }

            std::vector<SToken>            m_arrTokens;
            size_t                         m_uPos = 0;
            // Belongs to the caller and is filled in place; ParseEffect empties it again when
            // parsing fails.
            SParsedEffect &                m_Effect;
            // Names of functions and prototypes seen so far, static ones included; Run compares
            // the requests with it.
            std::set<std::string>          m_setFunctions;
            std::map<std::string, SStruct> m_mapStructs;
            // Values in all structure parameters together, in contrast to m_u32Values, which
            // belongs to one structure type.
            TSU32                          m_u32MemberValues = 0;
            size_t                         m_uValueBytes     = 0;
        };

        // --- the compiled form ---------------------------------------------------------------------

        constexpr TSU32  s_u32MaxString      = 65536;
        // Has to agree with s_u32MaxParsedDepth, or the parser could accept an effect whose
        // compiled form the reader then refuses.
        constexpr TSU32  s_u32MaxStructDepth = 8;
        constexpr size_t s_MaxCompiledBytes  = 16u << 20;

        // Appends the parts of the compiled form to a growing byte list. It checks nothing: the
        // limits are kept by the parser and tested again by the reader. Each method here has a
        // counterpart in CReader that must take the same fields in the same order.
        class CWriter
        {
        public:
            // Writes the lowest byte first whatever the machine's byte order: the magic 0x3158464B
            // goes out as 4B 46 58 31, which reads "KFX1".
            void U32(TSU32 a_u32Value)
            {
                for (int i = 0; i < 4; ++i)
                    m_arrBytes.push_back(static_cast<TSU8>(a_u32Value >> (8 * i)));
            }
            // The length comes before the data and no padding follows, so later words may stand at
            // odd offsets.
            void Bytes(void const * a_pData, size_t a_Size)
            {
                U32(static_cast<TSU32>(a_Size));
                TSU8 const * pBytes = static_cast<TSU8 const *>(a_pData);
                m_arrBytes.insert(m_arrBytes.end(), pBytes, pBytes + a_Size);
            }
            void String(std::string const & a_strText) { Bytes(a_strText.data(), a_strText.size()); }
            // Calls itself for annotations and members, which are records of the same layout.
            void Value(SEffectValue const & a_Value)
            {
                String(a_Value.m_strName);
                String(a_Value.m_strSemantic);
                U32(a_Value.m_u32Class);
                U32(a_Value.m_u32Type);
                U32(a_Value.m_u32Rows);
                U32(a_Value.m_u32Columns);
                U32(a_Value.m_u32Elements);
                Annotations(a_Value.m_arrAnnotations);
                Bytes(a_Value.m_arrValue.data(), a_Value.m_arrValue.size());
                String(a_Value.m_strTexture);
                // The list holds two words per state, but the format counts states; 6 words are
                // written as the count 3, followed by the 6 words.
                U32(static_cast<TSU32>(a_Value.m_arrSamplerStates.size() / 2));
                for (TSU32 u32Word : a_Value.m_arrSamplerStates)
                    U32(u32Word);
                // A record of any other class ends here, without a member count. The reader knows
                // from the class whether one follows.
                if (!a_Value.IsStruct())
                    return;
                // Each member is a full record, including an annotation count, which is 0 since
                // members are parsed without annotations.
                U32(static_cast<TSU32>(a_Value.m_arrMembers.size()));
                for (SEffectValue const & Member : a_Value.m_arrMembers)
                    Value(Member);
            }
            void Annotations(std::vector<SEffectValue> const & a_arrAnnotations)
            {
                U32(static_cast<TSU32>(a_arrAnnotations.size()));
                for (SEffectValue const & Annotation : a_arrAnnotations)
                    Value(Annotation);
            }

            std::vector<TSU8> m_arrBytes;
        };

        // Steps through the bytes with a position that is never beyond the end. Each read first
        // compares its size with the bytes that remain, and each list is sized only after Count
        // has accepted it, so a damaged count leads to an error and not to a huge allocation.
        // Errors are thrown as SParseError.
        class CReader
        {
        public:
            // Keeps the pointer and copies nothing, so the bytes must stay in place while the
            // reader is used.
            CReader(void const * a_pData, size_t a_Size) : m_pBytes(static_cast<TSU8 const *>(a_pData)), m_Size(a_Size)
            {
            }

            TSU32 U32(char const * a_pcWhat)
            {
                // Compares what is left instead of adding to the position. As m_Pos never exceeds
                // m_Size, the subtraction cannot wrap.
                if (m_Size - m_Pos < 4)
                    Fail(std::string("the data ends inside ") + a_pcWhat);
                // Put together byte by byte, so neither the alignment of the data nor the byte
                // order of the machine matters.
                TSU32 u32Value = 0;
                for (int i = 0; i < 4; ++i)
                    u32Value |= static_cast<TSU32>(m_pBytes[m_Pos + i]) << (8 * i);
                m_Pos += 4;
                return u32Value;
            }
            // A count that the bytes left can hold, at a_uMinBytes each, and
            // within the limit.
            TSU32 Count(char const * a_pcWhat, TSU32 a_u32Limit, size_t a_uMinBytes)
            {
                TSU32 const u32Count = U32(a_pcWhat);
                // Example: with 1,000 bytes left, a count of 100 records at 40 bytes would need
                // 4,000 and is refused, even if the limit is 4,096. The position already stands
                // behind the count, so the bytes compared are those available to the items.
                if (u32Count > a_u32Limit || static_cast<size_t>(u32Count) * a_uMinBytes > m_Size - m_Pos)
                    Fail(std::string("bad count of ") + a_pcWhat);
                return u32Count;
            }
            std::string String(char const * a_pcWhat)
            {
                TSU32 const u32Length = Count(a_pcWhat, s_u32MaxString, 1);
                // Count has made sure that the characters are there. The length is given, so a
                // zero byte inside the text is kept.
                std::string strText(reinterpret_cast<char const *>(m_pBytes + m_Pos), u32Length);
                m_Pos += u32Length;
                return strText;
            }
            // Reads one record and checks it field by field before the next part depends on it.
            // The depth is 0 for parameters and annotations and grows by one with each level of
            // members; it decides what a record may be.
            void Value(SEffectValue & a_Value, bool a_bAnnotation, TSU32 a_u32Depth = 0)
            {
                a_Value.m_strName     = String("a name");
                a_Value.m_strSemantic = String("a semantic");
                a_Value.m_u32Class    = U32("a class");
                a_Value.m_u32Type     = U32("a type");
                a_Value.m_u32Rows     = U32("a row count");
                a_Value.m_u32Columns  = U32("a column count");
                a_Value.m_u32Elements = U32("an element count");
                bool bTypeFits        = false;
                // A class that matches none of the three branches leaves the flag false and is
                // refused. The comparisons rely on the order of the platform's enumerations, where
                // the numeric classes come first and the string, texture and sampler types follow
                // one another. Inside a structure a string is the only object allowed, as in the
                // parser.
                if (a_Value.m_u32Class <= D3DXPC_MATRIX_COLUMNS)
                    bTypeFits = a_Value.m_u32Type >= D3DXPT_BOOL && a_Value.m_u32Type <= D3DXPT_FLOAT &&
                                a_Value.m_u32Rows >= 1 && a_Value.m_u32Rows <= 4 && a_Value.m_u32Columns >= 1 &&
                                a_Value.m_u32Columns <= 4;
                else if (a_Value.m_u32Class == D3DXPC_OBJECT)
                    bTypeFits = a_Value.m_u32Type >= D3DXPT_STRING && a_Value.m_u32Type <= D3DXPT_SAMPLERCUBE &&
                                a_Value.m_u32Rows == 1 && a_Value.m_u32Columns == 1 &&
                                (a_u32Depth == 0 || a_Value.m_u32Type == D3DXPT_STRING);
                else if (a_Value.IsStruct())
                    bTypeFits = a_Value.m_u32Type == D3DXPT_VOID && a_Value.m_u32Rows == 1 &&
                                a_Value.m_u32Columns == 1 && a_Value.m_u32Elements == 0 && !a_bAnnotation &&
                                a_u32Depth < s_u32MaxStructDepth;
                // Rows and columns are known to be 1 to 4 for numbers, so with at most 65,536
                // elements the size computed below is 4 MiB at most and fits 32 bits.
                if (!bTypeFits || a_Value.m_u32Elements > s_u32MaxElements ||
                    (a_bAnnotation && !(a_Value.IsNumeric() || a_Value.m_u32Type == D3DXPT_STRING)))
                    Fail("a value of a bad type: '" + a_Value.m_strName + "'");
                // For an annotation or a member the limit is 0, which turns any count but 0 into
                // an error and keeps annotations from nesting. A record has at least eleven 32-bit
                // words, 44 bytes, so asking for 40 per item never refuses a count that is valid.
                TSU32 const u32Annotations = Count("annotations", a_bAnnotation || a_u32Depth ? 0 : 256, 40);
                a_Value.m_arrAnnotations.resize(u32Annotations);
                for (SEffectValue & Annotation : a_Value.m_arrAnnotations)
                    Value(Annotation, true);
                // No fixed limit here, as the bytes that remain bound it and the next check
                // settles the size for everything but strings.
                TSU32 const u32Bytes = Count("a value", 0xFFFFFFFFu, 1);
                // Numbers must bring exactly their components: a float4x4 with 2 elements needs 4
                // * 16 * 2 = 128 bytes. A string may have any length, while textures, samplers and
                // structures carry no bytes.
                if (a_Value.IsNumeric() ? u32Bytes != 4 * a_Value.GetComponents()
                                        : (a_Value.m_u32Type != D3DXPT_STRING && u32Bytes != 0))
                    Fail("a value of the wrong size: '" + a_Value.m_strName + "'");
                a_Value.m_arrValue.assign(m_pBytes + m_Pos, m_pBytes + m_Pos + u32Bytes);
                m_Pos += u32Bytes;
                a_Value.m_strTexture         = String("a texture name");
                // Two words of 4 bytes per state, hence 8.
                TSU32 const u32SamplerStates = Count("sampler states", 256, 8);
                if ((u32SamplerStates || !a_Value.m_strTexture.empty()) && !a_Value.IsSampler())
                    Fail("sampler states on a parameter that is no sampler: '" + a_Value.m_strName + "'");
                for (TSU32 i = 0; i < 2 * u32SamplerStates; ++i)
                    a_Value.m_arrSamplerStates.push_back(U32("a sampler state"));
                // Steps over the values in pairs: the words at even places are states and must be
                // known, the ones after them are values and are taken as they come.
                for (size_t i = 0; i < a_Value.m_arrSamplerStates.size(); i += 2)
                    if (!IsKnownSamplerState(a_Value.m_arrSamplerStates[i]))
                        Fail("an unknown sampler state");
                if (!a_Value.IsStruct())
                    return;
                a_Value.m_arrMembers.resize(Count("structure members", 256, 40));
                for (size_t i = 0; i < a_Value.m_arrMembers.size(); ++i)
                {
                    // Counted over the whole effect and not per structure, since the limit of 256
                    // members alone would let nested structures multiply. Nested structures
                    // themselves count here, too.
                    if (++m_u32Members > 4096)
                        Fail("too many structure members");
                    // The deeper level is what stops the recursion: at depth 8 a structure no
                    // longer passes the type check.
                    Value(a_Value.m_arrMembers[i], false, a_u32Depth + 1);
                    // Compares with the members already read in this structure, so the first
                    // repeated name is found as soon as its record is complete.
                    for (size_t j = 0; j < i; ++j)
                        if (a_Value.m_arrMembers[j].m_strName == a_Value.m_arrMembers[i].m_strName)
                            Fail("member '" + a_Value.m_arrMembers[i].m_strName + "' is there twice");
                }
            }
            void Annotations(std::vector<SEffectValue> & a_arrAnnotations)
            {
                // For techniques and passes; a parameter's annotations are read in Value, where
                // the limit depends on the kind of record.
                a_arrAnnotations.resize(Count("annotations", 256, 40));
                for (SEffectValue & Annotation : a_arrAnnotations)
                    Value(Annotation, true);
            }
            bool AtEnd() const { return m_Pos == m_Size; }

            // Static, so that ReadEffect can raise its own errors in the same way. Inside this
            // class it hides the function of the same name that takes a line number.
            [[noreturn]] static void Fail(std::string a_strMessage) { throw SParseError{0, std::move(a_strMessage)}; }

        private:
            TSU8 const * m_pBytes;
            size_t       m_Size;
            // Never greater than m_Size; the size checks in U32 and Count depend on it.
            size_t       m_Pos        = 0;
            TSU32        m_u32Members = 0;
        };
    } // namespace

    // The first error ends the parsing, so one line at most is added to the errors. They are
    // appended, so text that is already there, such as the preprocessor's messages, is kept.
    bool ParseEffect(std::string const & a_strText, SParsedEffect & a_Effect, std::string & a_strErrors)
    {
        // Drops whatever the caller passed in, so the source text must not be a string that lives
        // inside a_Effect.
        a_Effect = SParsedEffect();
        try
        {
            CParser Parser(a_strText, a_Effect);
            Parser.Run();
            return true;
        }
        catch (SParseError const & Error)
        {
            a_strErrors += "(source)(" + std::to_string(Error.m_u32Line) + "): error: " + Error.m_strMessage + "\n";
            // Takes back what was filled in before the error, so the caller sees either a complete
            // effect or an empty one.
            a_Effect = SParsedEffect();
            return false;
        }
    }

    // Writes parameters, then shaders, then techniques. The order matters to the reader: when it
    // meets a state that names a shader, the shaders are already known and the number can be
    // checked at once.
    std::vector<TSU8> WriteEffect(SEffectData const & a_Data)
    {
        CWriter Writer;
        Writer.U32(g_u32EffectMagic);
        Writer.U32(static_cast<TSU32>(a_Data.m_arrParameters.size()));
        for (SEffectValue const & Parameter : a_Data.m_arrParameters)
            Writer.Value(Parameter);
        // The tokens must have been filled in by now. ParseEffect leaves them empty, and an effect
        // written like that would be refused by ReadEffect.
        Writer.U32(static_cast<TSU32>(a_Data.m_arrShaders.size()));
        for (SEffectShader const & Shader : a_Data.m_arrShaders)
        {
            Writer.U32(Shader.m_u32Kind);
            Writer.U32(static_cast<TSU32>(Shader.m_arrTokens.size()));
            for (TSU32 u32Token : Shader.m_arrTokens)
                Writer.U32(u32Token);
        }
        Writer.U32(static_cast<TSU32>(a_Data.m_arrTechniques.size()));
        for (SEffectTechnique const & Technique : a_Data.m_arrTechniques)
        {
            Writer.String(Technique.m_strName);
            Writer.Annotations(Technique.m_arrAnnotations);
            Writer.U32(static_cast<TSU32>(Technique.m_arrPasses.size()));
            for (SEffectPass const & Pass : Technique.m_arrPasses)
            {
                Writer.String(Pass.m_strName);
                Writer.Annotations(Pass.m_arrAnnotations);
                Writer.U32(static_cast<TSU32>(Pass.m_arrStates.size()));
                for (SEffectState const & State : Pass.m_arrStates)
                {
                    Writer.U32(State.m_u32Kind);
                    Writer.U32(State.m_u32Index);
                    Writer.U32(State.m_u32Value);
                }
            }
        }
        // The list is a member of a local object, so a plain return would copy it; the move hands
        // it over.
        return std::move(Writer.m_arrBytes);
    }

    bool IsCompiledEffect(void const * a_pData, std::size_t a_Size)
    {
        // Null and data too short for the magic count as not compiled, so the next lines can read
        // four bytes.
        if (!a_pData || a_Size < 4)
            return false;
        TSU8 const * pBytes = static_cast<TSU8 const *>(a_pData);
        // The top byte is widened to unsigned before the shift, because shifting a byte of 0x80 or
        // more by 24 in a signed int would overflow. The OR then makes the whole expression
        // unsigned.
        return (pBytes[0] | pBytes[1] << 8 | pBytes[2] << 16 | static_cast<TSU32>(pBytes[3]) << 24) == g_u32EffectMagic;
    }

    // Rebuilds the effect in the order in which WriteEffect wrote it, and checks what spans
    // several records, such as texture names and shader numbers, as soon as the records involved
    // are there. Unlike ParseEffect, it replaces the error text instead of adding to it, and it
    // reports no line.
    bool ReadEffect(void const * a_pData, std::size_t a_Size, SEffectData & a_Data, std::string & a_strError)
    {
        a_Data = SEffectData();
        // Covers a null pointer and short data as well, so the reader starts with at least four
        // bytes.
        if (!IsCompiledEffect(a_pData, a_Size))
        {
            a_strError = "not a compiled effect";
            return false;
        }
        if (a_Size > s_MaxCompiledBytes)
        {
            a_strError = "the compiled effect is larger than 16 MiB";
            return false;
        }
        try
        {
            CReader Reader(a_pData, a_Size);
            // Read again just to move past it; its value has been checked above.
            Reader.U32("the magic");
            a_Data.m_arrParameters.resize(Reader.Count("parameters", 4096, 40));
            for (SEffectValue & Parameter : a_Data.m_arrParameters)
                Reader.Value(Parameter, false);
            // A second pass after all parameters have been read, so that a sampler may bind a
            // texture which stands after it in the data.
            for (size_t i = 0; i < a_Data.m_arrParameters.size(); ++i)
            {
                SEffectValue const & Parameter = a_Data.m_arrParameters[i];
                for (size_t j = 0; j < i; ++j)
                    if (a_Data.m_arrParameters[j].m_strName == Parameter.m_strName)
                        CReader::Fail("parameter '" + Parameter.m_strName + "' is there twice");
                // From here on the parameter is a sampler, since Value refuses a texture name on
                // anything else.
                if (Parameter.m_strTexture.empty())
                    continue;
                bool bFound = false;
                for (SEffectValue const & Texture : a_Data.m_arrParameters)
                    bFound = bFound || (Texture.IsTexture() && Texture.m_strName == Parameter.m_strTexture);
                if (!bFound)
                    CReader::Fail("sampler '" + Parameter.m_strName + "' binds no texture parameter");
            }
            // A shader needs at least its kind and its token count, two words, hence 8 bytes.
            a_Data.m_arrShaders.resize(Reader.Count("shaders", 1024, 8));
            for (SEffectShader & Shader : a_Data.m_arrShaders)
            {
                Shader.m_u32Kind = Reader.U32("a shader kind");
                if (Shader.m_u32Kind > 1)
                    CReader::Fail("a shader of an unknown kind");
                // The bytes that remain are the only bound on the number of tokens, at 4 bytes
                // each.
                Shader.m_arrTokens.resize(Reader.Count("shader tokens", 0xFFFFFFFFu, 4));
                for (TSU32 & u32Token : Shader.m_arrTokens)
                    u32Token = Reader.U32("shader tokens");
                // A whole function of its kind, ending within its tokens.
                TSU32 const u32Kind = Shader.m_u32Kind ? 0xFFFF0000u : 0xFFFE0000u;
                // The upper half of the first token gives the kind of shader: 0xFFFE for vertex
                // and 0xFFFF for pixel. A ps_3_0 shader starts with 0xFFFF0300, which the mask
                // reduces to 0xFFFF0000. The test for an empty list must come first, as the others
                // read the first token.
                if (Shader.m_arrTokens.empty() || (Shader.m_arrTokens[0] & 0xFFFF0000u) != u32Kind ||
                    CountShaderTokens(Shader.m_arrTokens.data(), static_cast<TSU32>(Shader.m_arrTokens.size())) == 0)
                    CReader::Fail("a shader that is no function of its kind");
            }
            // Three words at least, the lengths of an empty name, the annotations and the passes,
            // make 12 bytes. The same holds for a pass with its states, and a state is always
            // three words.
            a_Data.m_arrTechniques.resize(Reader.Count("techniques", 256, 12));
            for (SEffectTechnique & Technique : a_Data.m_arrTechniques)
            {
                Technique.m_strName = Reader.String("a technique name");
                Reader.Annotations(Technique.m_arrAnnotations);
                Technique.m_arrPasses.resize(Reader.Count("passes", 64, 12));
                if (Technique.m_arrPasses.empty())
                    CReader::Fail("technique '" + Technique.m_strName + "' has no pass");
                for (SEffectPass & Pass : Technique.m_arrPasses)
                {
                    Pass.m_strName = Reader.String("a pass name");
                    Reader.Annotations(Pass.m_arrAnnotations);
                    Pass.m_arrStates.resize(Reader.Count("states", 256, 12));
                    for (SEffectState & State : Pass.m_arrStates)
                    {
                        State.m_u32Kind  = Reader.U32("a state");
                        State.m_u32Index = Reader.U32("a state");
                        State.m_u32Value = Reader.U32("a state");
                        // A render state must be in the table, with any value. Any other kind must
                        // be one of the two shader kinds, with index 0 and either no shader or the
                        // number of one that exists and is of the same kind: a pixel-shader state
                        // that points at a vertex shader is refused. The number is compared with
                        // the list's size before it is used as an index.
                        bool const bGood = State.m_u32Kind == EEffectState_Render
                                               ? IsKnownRenderState(State.m_u32Index)
                                               : State.m_u32Kind <= EEffectState_PixelShader && State.m_u32Index == 0 &&
                                                     (State.m_u32Value == g_u32NoEffectShader ||
                                                      (State.m_u32Value < a_Data.m_arrShaders.size() &&
                                                       a_Data.m_arrShaders[State.m_u32Value].m_u32Kind ==
                                                           (State.m_u32Kind == EEffectState_PixelShader ? 1u : 0u)));
                        if (!bGood)
                            CReader::Fail("an unknown state or shader in pass '" + Pass.m_strName + "'");
                    }
                }
            }
            // Mirrors the rule of the parser, so an effect from either form has at least one
            // technique, each with at least one pass.
            if (a_Data.m_arrTechniques.empty())
                CReader::Fail("the effect has no technique");
            // Everything must have been used up; left-over bytes mean that the counts and the data
            // do not belong together.
            if (!Reader.AtEnd())
                CReader::Fail("bytes after the last technique");
            return true;
        }
        catch (SParseError const & Error)
        {
            a_strError = Error.m_strMessage;
            // Leaves nothing half-read behind: on failure the caller gets an empty effect along
            // with the message.
            a_Data     = SEffectData();
            return false;
        }
    }
} // namespace d3d9
