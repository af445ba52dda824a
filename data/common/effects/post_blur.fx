// The blur of the terrain's variance shadow map: seven taps along one
// axis, horizontal (Blur7H) then vertical (Blur7V), over the two moments
// in TEXTURE0. The filter draws a screen grid (clip-space position,
// texture coordinate 0) into the bound target.

float2 TexelSize = {0.0009765625, 0.0009765625};

texture InputTexture : TEXTURE0;

sampler2D InputSampler = sampler_state { Texture = <InputTexture>; MinFilter = Point; MagFilter = Point; };

struct VS_OUTPUT
{
    float4 vPosition : POSITION;
    float2 vTexCoord : TEXCOORD0;
};

VS_OUTPUT ScreenVS(float4 vPosition : POSITION, float2 vTexCoord : TEXCOORD0)
{
    VS_OUTPUT Out;
    Out.vPosition = vPosition;
    Out.vTexCoord = vTexCoord;
    return Out;
}

float4 Blur7(float2 vTexCoord, float2 vStep)
{
    float4 vSum = tex2D(InputSampler, vTexCoord) * 0.1964825501511404;
    vSum += tex2D(InputSampler, vTexCoord + vStep) * 0.2969069646728344;
    vSum += tex2D(InputSampler, vTexCoord - vStep) * 0.2969069646728344;
    vSum += tex2D(InputSampler, vTexCoord + vStep * 2.0) * 0.09447039785044732;
    vSum += tex2D(InputSampler, vTexCoord - vStep * 2.0) * 0.09447039785044732;
    vSum += tex2D(InputSampler, vTexCoord + vStep * 3.0) * 0.010381362401148057;
    vSum += tex2D(InputSampler, vTexCoord - vStep * 3.0) * 0.010381362401148057;
    return vSum;
}

float4 Blur7HPS(float2 vTexCoord : TEXCOORD0) : COLOR
{
    return Blur7(vTexCoord, float2(TexelSize.x, 0.0));
}

float4 Blur7VPS(float2 vTexCoord : TEXCOORD0) : COLOR
{
    return Blur7(vTexCoord, float2(0.0, TexelSize.y));
}

technique Blur7H
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        VertexShader = compile vs_2_0 ScreenVS();
        PixelShader = compile ps_2_0 Blur7HPS();
    }
}

technique Blur7V
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        VertexShader = compile vs_2_0 ScreenVS();
        PixelShader = compile ps_2_0 Blur7VPS();
    }
}
