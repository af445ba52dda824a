// Light streaks: streaks of light drawn additively once per light, the
// light's colour and reach giving each pass its brightness. The engine
// compiles it with XFX_DIRECTIONALLIGHT (the pass's light is the
// directional one), XFX_PNTLIGHT (a point light), XFX_RANDOMFADE (the
// streak fades along its length) and the Diffuse input's XFX_PS_DIFFUSE;
// entries VS and PS.

// Globals of the shader admin (vertex c0-c30).
float4x4 g_matViewProj : register(c0);
float4 g_vCameraPosition : register(c11);

// The set every light-streak material shares (c31-c41): the world matrix,
// three rows; the directional light (diffuse, specular, vector); one point
// light ((position, 1 / range squared), diffuse, specular, shadow mask).
float4 g_vWorld[3] : register(c31);
float4 g_vDirLight[3] : register(c34);
float4 g_vPointLight[4] : register(c37);

// The material's pools, above the shared set; c42 is the material's own: x
// the fade wave length, y the time.
float4 g_vShaderData[21] : register(c42);
float4 g_ShaderData[8] : register(c6);
sampler2D g_SamplerData[7] : register(s9);

struct VS_INPUT
{
    float4 vPosition : POSITION;
    float4 vColor : COLOR0;
    float2 vTexCoord : TEXCOORD0;
};

#define XFX_VS_INPUT_TEX0 In.vTexCoord

struct VS_OUTPUT
{
    float4 vPosition : POSITION;
    float4 vColor : COLOR0;
    float2 vTexCoord : TEXCOORD0;
#ifdef XFX_VS_TEX0
    float2 vTex0 : TEXCOORD1;
#define XFX_PS_TEX0 In.vTex0
#endif
#ifdef XFX_VS_TEX1
    float2 vTex1 : TEXCOORD2;
#define XFX_PS_TEX1 In.vTex1
#endif
};

#define XFX_PS_VERTEXCOLOR In.vColor

VS_OUTPUT VS(VS_INPUT In)
{
    VS_OUTPUT Out;
    float4 vWorld;
    vWorld.x = dot(In.vPosition, g_vWorld[0]);
    vWorld.y = dot(In.vPosition, g_vWorld[1]);
    vWorld.z = dot(In.vPosition, g_vWorld[2]);
    vWorld.w = 1.0f;
    Out.vPosition = mul(vWorld, g_matViewProj);
    float3 vLight = float3(0.0f, 0.0f, 0.0f);
#ifdef XFX_DIRECTIONALLIGHT
    vLight = g_vDirLight[0].xyz;
#endif
#ifdef XFX_PNTLIGHT
    float3 vToLight = g_vPointLight[0].xyz - vWorld.xyz;
    vLight = g_vPointLight[1].xyz * saturate(1.0f - dot(vToLight, vToLight) * g_vPointLight[0].w);
#endif
    float fFade = 1.0f;
#ifdef XFX_RANDOMFADE
    fFade = 0.5f + 0.5f * sin(g_vShaderData[0].y + In.vTexCoord.y * g_vShaderData[0].x);
#endif
    Out.vColor = float4(In.vColor.xyz * vLight, In.vColor.w * fFade);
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
    float4 vColor = In.vColor;
#ifdef XFX_PS_DIFFUSE
    vColor.xyz = vColor.xyz * XFX_PS_DIFFUSE;
#endif
    return vColor;
}
