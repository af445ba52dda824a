// Particles, lit per vertex in one pass by the ambient light, the
// directional light and up to four point lights. The engine compiles it
// with XFX_AMBIENTLIGHT, XFX_DIRLIGHT, XFX_PNTLIGHTCOUNT (0 to 4), XFX_FOG
// ("true" or "false") and the inputs' XFX_PS_DIFFUSE and XFX_PS_REFRACT;
// entries VS and PS. The inputs may read the vertex colour and the
// distance from the camera.

// Globals of the shader admin (vertex c0-c30, pixel c0-c5).
float4x4 g_matViewProj : register(c0);
float4 g_vCameraPosition : register(c11);
float4 g_vFogParams : register(c30);

float4 g_vFogColor : register(c3);

// The set every particle material shares (c31-c60): the world matrix,
// three rows; the global alpha in w of c34; the ambient block; the
// directional light (diffuse, specular, vector); four point lights of four
// registers each ((position, 1 / range squared), diffuse, specular, shadow
// mask).
float4 g_vWorld[3] : register(c31);
float4 g_vGlobalAlpha : register(c34);
float4 g_vAmbientSH[7] : register(c35);
float4 g_vDirLight[3] : register(c42);
float4 g_vPointLights[16] : register(c45);

// The material's pools; the vertex pool follows the fourth point light, so
// that no element's register shares one with it.
float4 g_vShaderData[20] : register(c61);
float4 g_ShaderData[8] : register(c6);
sampler2D g_SamplerData[7] : register(s9);

#ifndef XFX_PNTLIGHTCOUNT
#define XFX_PNTLIGHTCOUNT 0
#endif
#ifndef XFX_FOG
#define XFX_FOG false
#endif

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
    float4 vData : TEXCOORD0;
#ifdef XFX_VS_TEX0
    float2 vTex0 : TEXCOORD1;
#define XFX_PS_TEX0 In.vTex0
#endif
#ifdef XFX_VS_TEX1
    float2 vTex1 : TEXCOORD2;
#define XFX_PS_TEX1 In.vTex1
#endif
};

// What colour sources read of the pixel: its colour and its distance from
// the camera.
#define XFX_PS_VERTEXCOLOR In.vColor
#define XFX_PS_CAMDISTANCE In.vData.y

float3 PointLight(float3 vPosition, int iLight)
{
    float3 vToLight = g_vPointLights[iLight * 4].xyz - vPosition;
    return g_vPointLights[iLight * 4 + 1].xyz * saturate(1.0f - dot(vToLight, vToLight) * g_vPointLights[iLight * 4].w);
}

VS_OUTPUT VS(VS_INPUT In)
{
    VS_OUTPUT Out;
    float4 vWorld;
    vWorld.x = dot(In.vPosition, g_vWorld[0]);
    vWorld.y = dot(In.vPosition, g_vWorld[1]);
    vWorld.z = dot(In.vPosition, g_vWorld[2]);
    vWorld.w = 1.0f;
    Out.vPosition = mul(vWorld, g_matViewProj);
    float3 vLight = float3(1.0f, 1.0f, 1.0f);
#ifdef XFX_AMBIENTLIGHT
    vLight = float3(g_vAmbientSH[0].w, g_vAmbientSH[1].w, g_vAmbientSH[2].w);
#endif
#ifdef XFX_DIRLIGHT
    vLight += g_vDirLight[0].xyz;
#endif
#if XFX_PNTLIGHTCOUNT > 0
    vLight += PointLight(vWorld.xyz, 0);
#endif
#if XFX_PNTLIGHTCOUNT > 1
    vLight += PointLight(vWorld.xyz, 1);
#endif
#if XFX_PNTLIGHTCOUNT > 2
    vLight += PointLight(vWorld.xyz, 2);
#endif
#if XFX_PNTLIGHTCOUNT > 3
    vLight += PointLight(vWorld.xyz, 3);
#endif
    Out.vColor = float4(In.vColor.xyz * vLight, In.vColor.w * g_vGlobalAlpha.w);
    Out.vData = float4(saturate(Out.vPosition.z * g_vFogParams.y), distance(vWorld.xyz, g_vCameraPosition.xyz), 0.0f,
                       1.0f);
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
    vColor = vColor * XFX_PS_DIFFUSE;
#endif
#ifdef XFX_PS_REFRACT
    vColor.w = vColor.w * saturate(XFX_PS_REFRACT);
#endif
    if (XFX_FOG)
    {
        vColor.xyz = lerp(vColor.xyz, g_vFogColor.xyz, In.vData.x);
    }
    return vColor;
}
