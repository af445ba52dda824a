// The sky dome: the sky's colour blended towards the haze at the horizon
// and towards the sun around the sun's direction, with clouds over it. The
// engine compiles it with XFX_SUN_OCCLUSION_BILLBOARD (the sun is hidden
// behind the clouds) and the inputs' XFX_PS_CLOUDS and XFX_PS_ABSORBATION;
// entries VS and PS.

// Globals of the shader admin (vertex c0-c30).
float4x4 g_matViewProj : register(c0);

// The material's pools; their first registers are the material's own:
// vertex c31 the sun's direction, c32 the sun's colour, c33 the sky's, c34
// the haze's, c35-c37 the world matrix (three rows); pixel c6 the clouds'
// colour, c7 the sun's colour.
float4 g_vShaderData[24] : register(c31);
float4 g_ShaderData[10] : register(c6);
sampler2D g_SamplerData[7] : register(s9);

struct VS_INPUT
{
    float4 vPosition : POSITION;
    float3 vNormal : NORMAL;
    float2 vTexCoord : TEXCOORD0;
};

#define XFX_VS_INPUT_TEX0 In.vTexCoord

struct VS_OUTPUT
{
    float4 vPosition : POSITION;
    float4 vSky : TEXCOORD0;
    float2 vTexCoord : TEXCOORD1;
#ifdef XFX_VS_TEX0
    float2 vTex0 : TEXCOORD2;
#define XFX_PS_TEX0 In.vTex0
#endif
#ifdef XFX_VS_TEX1
    float2 vTex1 : TEXCOORD3;
#define XFX_PS_TEX1 In.vTex1
#endif
};

VS_OUTPUT VS(VS_INPUT In)
{
    VS_OUTPUT Out;
    float4 vWorld;
    vWorld.x = dot(In.vPosition, g_vShaderData[4]);
    vWorld.y = dot(In.vPosition, g_vShaderData[5]);
    vWorld.z = dot(In.vPosition, g_vShaderData[6]);
    vWorld.w = 1.0f;
    Out.vPosition = mul(vWorld, g_matViewProj);
    float3 vDirection = normalize(In.vNormal);
    float fHaze = 1.0f - saturate(vDirection.y);
    float fSun = saturate(dot(vDirection, -g_vShaderData[0].xyz));
    float3 vSky = lerp(g_vShaderData[2].xyz, g_vShaderData[3].xyz, fHaze);
    Out.vSky = float4(lerp(vSky, g_vShaderData[1].xyz, fSun * fSun), fSun);
    Out.vTexCoord = In.vTexCoord;
#ifdef XFX_VS_TEX0
    Out.vTex0 = XFX_VS_TEX0;
#endif
#ifdef XFX_VS_TEX1
    Out.vTex1 = XFX_VS_TEX1;
#endif
    return Out;
}

float4 PS(VS_OUTPUT In) : COLOR
{
    float3 vColor = In.vSky.xyz;
    float fClouds = 0.0f;
#ifdef XFX_PS_CLOUDS
    fClouds = saturate(XFX_PS_CLOUDS);
#endif
    float3 vClouds = g_ShaderData[0].xyz;
#ifdef XFX_PS_ABSORBATION
    vClouds = vClouds * XFX_PS_ABSORBATION;
#endif
    vColor = lerp(vColor, vClouds, fClouds * g_ShaderData[0].w);
#ifdef XFX_SUN_OCCLUSION_BILLBOARD
    vColor = vColor + g_ShaderData[1].xyz * In.vSky.w * (1.0f - fClouds);
#endif
    return float4(vColor, 1.0f);
}
